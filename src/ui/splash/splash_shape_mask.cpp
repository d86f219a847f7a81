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
        fill.setCompositionMode(QPainter::CompositionMode_Source);
        fill.translate(-origin_);
        fill.fillRect(QRect(origin_, mask_.size()), brush);
        fill.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        fill.resetTransform();
        fill.drawImage(0, 0, mask_);
    }
    painter.drawImage(origin_, filled_);
    return true;
}

}  // namespace quorvane
