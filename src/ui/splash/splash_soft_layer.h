#pragma once

#include <QImage>
#include <QRect>
#include <array>
#include <functional>

class QPainter;

namespace quorvane {

// A cached layer of the splash scene, repainted only when its canvas size or its key (the frame-rounded
// animation values it shows) changes. A soft (blurred) layer is painted at half resolution, where the
// blur loses nothing, and brought to full size once per repaint. Only the part that has pixels is
// brought to full size and drawn.
class SplashSoftLayer {
public:
    using Key = std::array<double, 2>;
    enum class Resolution { half, full };

    explicit SplashSoftLayer(Resolution resolution = Resolution::half) : resolution_(resolution) {}

    // Repaints the layer when the canvas size or the key changed; `paint` draws in canvas coordinates.
    // Returns whether it repainted. The pictures are kept and reused from one repaint to the next.
    bool update(QSize canvas, Key key, const std::function<void(QPainter&)>& paint);
    // Blends the layer onto `painter`, which paints the canvas.
    void draw(QPainter& painter) const;

    // The kept pixels, in canvas coordinates: `image` is valid within `bounds`, which hold every pixel
    // that is not fully transparent.
    const QImage& image() const { return image_; }
    QRect bounds() const { return bounds_; }

    // Fills `into` (reused when its size fits) with transparency and draws `paint` at half scale on a
    // picture of half the canvas, rounded up.
    static void paintHalf(QSize canvas, const std::function<void(QPainter&)>& paint, QImage& into);
    // Writes the area `target` of the full-resolution canvas into `into` (at the same place), from `half`
    // brought to twice its size with bilinear filtering: output pixel x samples the picture at
    // x / 2 - 1/4, clamped at its edges. `into` must hold `target`.
    static void upscaleTwice(const QImage& half, QRect target, QImage& into);
    // The smallest rectangle holding every pixel that is not fully transparent; empty when none is.
    static QRect paintedBounds(const QImage& image);

private:
    Resolution resolution_;
    QImage half_;
    QImage image_;
    QRect bounds_;
    QSize canvas_;
    Key key_{-1, -1};
};

}  // namespace quorvane
