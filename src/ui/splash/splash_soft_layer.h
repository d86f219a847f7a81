#pragma once

#include <QImage>
#include <QRect>
#include <array>
#include <functional>

class QPainter;

namespace quorvane {

// A cached layer of the splash scene, repainted only when its canvas size or its key (the frame-rounded
// animation values it shows) changes. A soft (blurred) layer is painted at half or a quarter of the
// canvas resolution, where its blur loses nothing, and brought to full size once per repaint. Only the
// part that has pixels is kept, brought to full size and drawn.
class SplashSoftLayer {
public:
    using Key = std::array<double, 2>;
    // The quarter suits only blurs several canvas pixels wide.
    enum class Resolution { half, quarter, full };

    explicit SplashSoftLayer(Resolution resolution = Resolution::half) : resolution_(resolution) {}

    // Repaints the layer when the canvas size or the key changed; `paint` draws in canvas coordinates.
    // Returns whether it repainted. The pictures are kept and reused from one repaint to the next.
    bool update(QSize canvas, Key key, const std::function<void(QPainter&)>& paint);
    // Blends the layer onto `painter`, which paints the canvas, with every pixel scaled by `opacity`.
    void draw(QPainter& painter, double opacity = 1.0) const;

    // The kept pixels: the canvas area `bounds`, which holds every pixel that is not fully transparent, is
    // the top-left part of `image`.
    const QImage& image() const { return image_; }
    QRect bounds() const { return bounds_; }

    // Fills `into` (reused when its size fits) with transparency and draws `paint` at 1 / `divisor` scale
    // on a picture of the canvas divided by `divisor`, rounded up.
    static void paintReduced(QSize canvas, int divisor, const std::function<void(QPainter&)>& paint, QImage& into);
    static void paintHalf(QSize canvas, const std::function<void(QPainter&)>& paint, QImage& into) {
        paintReduced(canvas, 2, paint, into);
    }
    // Writes the area `target` of the canvas twice the size of `half` into `into`, at `target` less
    // `origin`, from `half` brought to twice its size with bilinear filtering: output pixel x samples the
    // picture at x / 2 - 1/4, clamped at its edges. `into` must hold `target` less `origin`.
    static void upscaleTwice(const QImage& half, QRect target, QImage& into, QPoint origin = {});
    // The smallest rectangle holding every pixel that is not fully transparent; empty when none is.
    static QRect paintedBounds(const QImage& image);
    // Frees the pictures every layer paints on before it keeps its part (the splash is gone).
    static void releaseScratch();

private:
    // Brings the painted part of `reduced` (the canvas at half resolution) to full size into the kept
    // picture.
    void keepUpscaled(const QImage& reduced, QSize canvas);
    void repaint(QSize canvas, const std::function<void(QPainter&)>& paint);

    Resolution resolution_;
    QImage image_;
    QImage kept_;  // the part of image_ that bounds hold, drawn as a whole picture (which the raster engine blends in
                   // one go)
    QRect bounds_;
    QSize canvas_;
    Key key_{-1, -1};
};

}  // namespace quorvane
