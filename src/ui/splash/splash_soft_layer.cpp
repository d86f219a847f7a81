#include "ui/splash/splash_soft_layer.h"

#include <QPainter>
#include <algorithm>
#include <cstring>

namespace quorvane {

bool SplashSoftLayer::update(QSize canvas, Key key, const std::function<void(QPainter&)>& paint) {
    if (canvas == canvas_ && key == key_)
        return false;
    canvas_ = canvas;
    key_ = key;
    bounds_ = {};
    const QSize full = canvas.expandedTo(QSize(1, 1));
    if (image_.size() != full)
        image_ = QImage(full, QImage::Format_ARGB32_Premultiplied);
    if (resolution_ == Resolution::half) {
        paintHalf(canvas, paint, half_);
        QRect covered = paintedBounds(half_);
        if (covered.isEmpty())
            return true;
        // Filtering reaches one half-resolution pixel beyond the painted ones.
        QRect around = covered.adjusted(-1, -1, 1, 1);
        bounds_ =
            QRect(2 * around.x(), 2 * around.y(), 2 * around.width(), 2 * around.height()).intersected(image_.rect());
        upscaleTwice(half_, bounds_, image_);
    } else {
        image_.fill(Qt::transparent);
        QPainter layer(&image_);
        layer.setRenderHint(QPainter::Antialiasing);
        paint(layer);
        layer.end();
        bounds_ = paintedBounds(image_);
    }
    return true;
}

void SplashSoftLayer::draw(QPainter& painter) const {
    if (!bounds_.isEmpty())
        painter.drawImage(QRectF(bounds_), image_, QRectF(bounds_));
}

void SplashSoftLayer::paintHalf(QSize canvas, const std::function<void(QPainter&)>& paint, QImage& into) {
    const QSize half = QSize((canvas.width() + 1) / 2, (canvas.height() + 1) / 2).expandedTo(QSize(1, 1));
    if (into.size() != half || into.format() != QImage::Format_ARGB32_Premultiplied)
        into = QImage(half, QImage::Format_ARGB32_Premultiplied);
    into.fill(Qt::transparent);
    QPainter layer(&into);
    layer.setRenderHint(QPainter::Antialiasing);
    layer.scale(0.5, 0.5);
    paint(layer);
}

void SplashSoftLayer::upscaleTwice(const QImage& half, QRect target, QImage& into) {
    target = target.intersected(into.rect());
    if (target.isEmpty() || half.isNull())
        return;
    const QImage source = half.format() == QImage::Format_ARGB32_Premultiplied || half.format() == QImage::Format_RGB32
                              ? half
                              : half.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int lastX = source.width() - 1, lastY = source.height() - 1;
    // Output pixel x lies a quarter pixel from its nearer source pixel x / 2: weight 3/4 there and 1/4 on
    // the neighbour on its side; rows first, then columns. Two channels at a time in 16-bit lanes: a sum
    // reaches at most 16 × 255, so no lane overflows.
    constexpr quint32 kLanes = 0x00FF00FFu;
    const int first = target.x() / 2, last = target.right() / 2;  // source columns with output pixels
    const int count = last - first + 1;
    // Rows mixed, for source columns first - 1 .. last + 1 (clamped to the picture).
    std::vector<quint32> mixedRb(static_cast<std::size_t>(count + 2)), mixedAg(mixedRb.size());
    std::vector<quint32> row(static_cast<std::size_t>(2 * count));
    for (int j = 0; j < target.height(); ++j) {
        const int y = target.y() + j;
        const int n = std::min(y / 2, lastY);
        const int f = std::clamp(y % 2 == 0 ? n - 1 : n + 1, 0, lastY);
        const auto* nearRow = reinterpret_cast<const quint32*>(source.constScanLine(n));
        const auto* farRow = reinterpret_cast<const quint32*>(source.constScanLine(f));
        for (int k = 0; k < count + 2; ++k) {
            const int x = std::clamp(first - 1 + k, 0, lastX);
            const quint32 a = nearRow[x], b = farRow[x];
            mixedRb[static_cast<std::size_t>(k)] = 3 * (a & kLanes) + (b & kLanes);
            mixedAg[static_cast<std::size_t>(k)] = 3 * ((a >> 8) & kLanes) + ((b >> 8) & kLanes);
        }
        const quint32* rb = mixedRb.data() + 1;
        const quint32* ag = mixedAg.data() + 1;
        for (int k = 0; k < count; ++k) {
            const quint32 centreRb = 3 * rb[k] + 0x00080008u, centreAg = 3 * ag[k] + 0x00080008u;
            row[static_cast<std::size_t>(2 * k)] =
                (((centreRb + rb[k - 1]) >> 4) & kLanes) | ((((centreAg + ag[k - 1]) >> 4) & kLanes) << 8);
            row[static_cast<std::size_t>(2 * k + 1)] =
                (((centreRb + rb[k + 1]) >> 4) & kLanes) | ((((centreAg + ag[k + 1]) >> 4) & kLanes) << 8);
        }
        std::memcpy(reinterpret_cast<quint32*>(into.scanLine(y)) + target.x(), row.data() + (target.x() - 2 * first),
                    sizeof(quint32) * static_cast<std::size_t>(target.width()));
    }
}

QRect SplashSoftLayer::paintedBounds(const QImage& image) {
    int top = image.height(), bottom = -1, left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int first = 0;
        while (first < image.width() && qAlpha(line[first]) == 0)
            ++first;
        if (first == image.width())
            continue;
        int last = image.width() - 1;
        while (qAlpha(line[last]) == 0)
            --last;
        top = std::min(top, y);
        bottom = y;
        left = std::min(left, first);
        right = std::max(right, last);
    }
    if (bottom < 0)
        return {};
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

}  // namespace quorvane
