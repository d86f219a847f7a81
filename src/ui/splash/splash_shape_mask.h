#pragma once

#include <QImage>
#include <QPoint>
#include <QRectF>
#include <functional>

class QBrush;
class QPainter;

namespace quorvane {

// The coverage of a shape whose outline stays while its colours change from frame to frame (the splash's
// title and logo glyph). Filling it with a brush through the kept coverage costs a few blends of its small
// box, where filling the outline anew rasterises every curve of it.
class SplashShapeMask {
public:
    // Keeps the coverage of what `paint` draws (in white, in canvas coordinates) within `box`; paints anew
    // only when the box changed.
    void keep(const QRectF& box, const std::function<void(QPainter&)>& paint);
    // Fills the kept shape with `brush` (in canvas coordinates) onto `painter` at its opacity. Returns
    // false, painting nothing, when the painter's transformation is more than a whole-pixel move, under
    // which the kept coverage would not match the shape.
    bool fill(QPainter& painter, const QRectF& box, const QBrush& brush);

    // Scales every pixel of `picture` by the alpha of the same pixel of `coverage` (as the Destination In
    // composition does), over the size of `picture`, which `coverage` must hold. The raster engine hands
    // such a blend of a hundred rows or more to its thread pool, which costs more than the blend.
    static void keepCovered(QImage& picture, const QImage& coverage);

private:
    QRectF box_;
    QPoint origin_;
    QImage mask_;
    QImage filled_;
};

}  // namespace quorvane
