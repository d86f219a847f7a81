/*
 * Paints a shape once into a picture that holds its coverage as alpha, then fills it by laying a
 * brush over the same pixels and scaling them by that alpha. keep must run before fill, with an
 * equal box, or fill refuses. Both pictures share one size and origin_, so their pixels match one
 * to one.
 */
#include "ui/splash/splash_shape_mask.h"

#include <QBrush>
#include <QPainter>
#include <cmath>

namespace quorvane {

void SplashShapeMask::keep(const QRectF& box, const std::function<void(QPainter&)>& paint) {
    if (box == box_ && !mask_.isNull())
        return;
    box_ = box;
    // Whole pixels about the box, so that the shape keeps its place within them.
    const QRect pixels = box.toAlignedRect().adjusted(-1, -1, 1, 1);
    // A box from x 10.4 to 15.6 gives pixels 9 to 17, so canvas x 10.4 lands at 1.4 in the
    // picture.
    origin_ = pixels.topLeft();
    mask_ = QImage(pixels.size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    mask_.fill(Qt::transparent);
    QPainter painter(&mask_);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.translate(-origin_);
    paint(painter);
}

bool SplashShapeMask::fill(QPainter& painter, const QRectF& box, const QBrush& brush) {
    const QTransform transform = painter.transform();
    if (box != box_ || mask_.isNull() || transform.type() > QTransform::TxTranslate ||
        transform.dx() != std::round(transform.dx()) || transform.dy() != std::round(transform.dy())) {
        return false;
    }
    if (filled_.size() != mask_.size())
        filled_ = QImage(mask_.size(), QImage::Format_ARGB32_Premultiplied);
    {
        QPainter fill(&filled_);
        // Replaces the last fill's pixels, which a translucent brush would otherwise blend with.
        fill.setCompositionMode(QPainter::CompositionMode_Source);
        fill.translate(-origin_);
        fill.fillRect(QRect(origin_, mask_.size()), brush);
    }
    keepCovered(filled_, mask_);
    painter.drawImage(QPointF(origin_), filled_);
    return true;
}

void SplashShapeMask::keepCovered(QImage& picture, const QImage& coverage) {
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(picture.scanLine(y));
        const auto* alphas = reinterpret_cast<const quint32*>(coverage.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const quint32 a = alphas[x] >> 24;
            if (a == 255)
                continue;
            // Both channel pairs times a / 255, rounded, as the raster engine does.
            quint32 rb = (line[x] & 0x00FF00FFu) * a;
            // For a channel of 200 and a = 128: 25600 + 100 + 128 = 25828, and >> 8 gives 100.
            // Sums stay below 65536, so no channel carries into its neighbour.
            rb = ((rb + ((rb >> 8) & 0x00FF00FFu) + 0x00800080u) >> 8) & 0x00FF00FFu;
            quint32 ag = ((line[x] >> 8) & 0x00FF00FFu) * a;
            // Not shifted back, as alpha and green belong in the high bytes.
            ag = (ag + ((ag >> 8) & 0x00FF00FFu) + 0x00800080u) & 0xFF00FF00u;
            line[x] = rb | ag;
        }
    }
}

}  // namespace quorvane
