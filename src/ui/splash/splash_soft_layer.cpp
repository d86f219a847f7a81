#include "ui/splash/splash_soft_layer.h"

#include <QPainter>
#include <algorithm>
#include <cstring>

namespace quorvane {
namespace {

// Runs are found on squares of this side (full-resolution pixels): small enough to skip the empty space
// between the glows, large enough that a frame draws few pieces.
constexpr int kSoftLayerTile = 64;

}  // namespace

bool SplashSoftLayer::update(QSize canvas, Key key, const std::function<void(QPainter&)>& paint) {
    if (canvas == canvas_ && key == key_)
        return false;
    canvas_ = canvas;
    key_ = key;
    bounds_ = {};
    runs_.clear();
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
        if (bounds_.isEmpty())
            return true;
    }
    runs_ = paintedRuns(image_, bounds_, kSoftLayerTile);
    return true;
}

void SplashSoftLayer::draw(QPainter& painter) const {
    if (bounds_.isEmpty())
        return;
    // Pieces drawn side by side under a scaling transform would show their seams: then all in one piece.
    if (painter.transform().type() > QTransform::TxTranslate) {
        painter.drawImage(QRectF(bounds_), image_, QRectF(bounds_));
        return;
    }
    for (const QRect& run : runs_)
        painter.drawImage(run.topLeft(), image_, run);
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

std::vector<QRect> SplashSoftLayer::paintedRuns(const QImage& image, QRect area, int tile) {
    std::vector<QRect> runs;
    area = area.intersected(image.rect());
    if (area.isEmpty() || tile < 1)
        return runs;
    const int firstColumn = area.left() / tile, lastColumn = area.right() / tile;
    std::vector<char> used(static_cast<std::size_t>(lastColumn - firstColumn + 1));
    for (int band = area.top() / tile; band * tile <= area.bottom(); ++band) {
        std::fill(used.begin(), used.end(), 0);
        const int bandTop = std::max(area.top(), band * tile);
        const int bandBottom = std::min(area.bottom() + 1, (band + 1) * tile);
        for (int y = bandTop; y < bandBottom; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int column = firstColumn; column <= lastColumn; ++column) {
                char& seen = used[static_cast<std::size_t>(column - firstColumn)];
                if (seen)
                    continue;
                const int begin = std::max(area.left(), column * tile);
                const int end = std::min(area.right() + 1, (column + 1) * tile);
                for (int x = begin; x < end; ++x) {
                    if (qAlpha(line[x]) != 0) {
                        seen = 1;
                        break;
                    }
                }
            }
        }
        for (int column = firstColumn; column <= lastColumn;) {
            if (!used[static_cast<std::size_t>(column - firstColumn)]) {
                ++column;
                continue;
            }
            int end = column;
            while (end <= lastColumn && used[static_cast<std::size_t>(end - firstColumn)])
                ++end;
            runs.push_back(
                QRect(column * tile, bandTop, (end - column) * tile, bandBottom - bandTop).intersected(area));
            column = end;
        }
    }
    return runs;
}

}  // namespace quorvane
