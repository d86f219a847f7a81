#include "ui/splash/splash_soft_layer.h"

#include <QPainter>
#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quorvane {

namespace {

// One output row of the twofold upscale, in two steps. The rows: three parts of the nearer source row and
// one of the farther, for `count` source columns from `from` (clamped to 0 .. lastX), four 16-bit lanes a
// pixel in the order of its bytes.
void mixUpscaleRows(const uchar* nearRow, const uchar* farRow, int from, int count, int lastX, quint16* mixed) {
    int k = 0;
    auto mixOne = [&](int column) {
        const int x = 4 * std::clamp(column, 0, lastX);
        for (int c = 0; c < 4; ++c)
            mixed[4 * k + c] = static_cast<quint16>(3 * nearRow[x + c] + farRow[x + c]);
        ++k;
    };
    while (k < count && from + k < 0)
        mixOne(from + k);
    const int inside = std::min(count, lastX + 1 - from);  // columns before this one need no clamping
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; k + 4 <= inside; k += 4) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(nearRow + 4 * (from + k)));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(farRow + 4 * (from + k)));
        for (int half = 0; half < 2; ++half) {
            const __m128i near16 = half == 0 ? _mm_unpacklo_epi8(a, zero) : _mm_unpackhi_epi8(a, zero);
            const __m128i far16 = half == 0 ? _mm_unpacklo_epi8(b, zero) : _mm_unpackhi_epi8(b, zero);
            const __m128i sum = _mm_add_epi16(_mm_add_epi16(_mm_slli_epi16(near16, 1), near16), far16);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(mixed + 4 * k + 8 * half), sum);
        }
    }
#endif
    while (k < count)
        mixOne(from + k);
}

// The columns: output pixels 2k and 2k + 1 take three parts of mixed column k + 1 and one of column k or
// k + 2, rounded, for `count` source columns.
void mixUpscaleColumns(const quint16* mixed, int count, quint32* row) {
    auto* out = reinterpret_cast<uchar*>(row);
    int k = 0;
#if defined(__SSE2__)
    const __m128i rounding = _mm_set1_epi16(8);
    for (; k + 2 <= count; k += 2) {
        const quint16* at = mixed + 4 * (k + 1);
        const __m128i centre = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i left = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at - 4));
        const __m128i right = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 4));
        const __m128i weighted = _mm_add_epi16(_mm_add_epi16(_mm_slli_epi16(centre, 1), centre), rounding);
        const __m128i even = _mm_srli_epi16(_mm_add_epi16(weighted, left), 4);
        const __m128i odd = _mm_srli_epi16(_mm_add_epi16(weighted, right), 4);
        // Pixels 2k, 2k + 1, 2k + 2, 2k + 3.
        const __m128i pixels = _mm_packus_epi16(_mm_unpacklo_epi64(even, odd), _mm_unpackhi_epi64(even, odd));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8 * k), pixels);
    }
#endif
    for (; k < count; ++k) {
        const quint16* at = mixed + 4 * (k + 1);
        for (int c = 0; c < 4; ++c) {
            const int weighted = 3 * at[c] + 8;
            out[8 * k + c] = static_cast<uchar>((weighted + at[c - 4]) >> 4);
            out[8 * k + 4 + c] = static_cast<uchar>((weighted + at[c + 4]) >> 4);
        }
    }
}

}  // namespace

namespace {

// The pictures a soft layer is painted on before it keeps its part: one of each size, shared by every
// layer (all paint on the thread of the views).
std::array<QImage, 3> softLayerPictures;

QImage& softLayerScratch(int divisor) {
    return softLayerPictures[divisor == 1 ? 0 : divisor == 2 ? 1 : 2];
}

// Makes `image` hold at least `size`, keeping it when it does.
void holdAtLeast(QImage& image, QSize size) {
    if (image.width() < size.width() || image.height() < size.height())
        image = QImage(size.expandedTo(image.size()), QImage::Format_ARGB32_Premultiplied);
}

// The first of `count` pixels whose alpha is not zero, or `count` when none is. Four at a time where the
// processor allows.
int firstWithAlpha(const QRgb* line, int count) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i zero = _mm_setzero_si128();
    for (; x + 4 <= count; x += 4) {
        const __m128i pixels = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(line + x)), alpha);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(pixels, zero)) != 0xFFFF)
            break;
    }
#endif
    while (x < count && qAlpha(line[x]) == 0)
        ++x;
    return x;
}

// One past the last of `count` pixels whose alpha is not zero, or 0 when none is.
int lastWithAlpha(const QRgb* line, int count) {
    int end = count;
#if defined(__SSE2__)
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i zero = _mm_setzero_si128();
    for (; end >= 4; end -= 4) {
        const __m128i pixels = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(line + end - 4)), alpha);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(pixels, zero)) != 0xFFFF)
            break;
    }
#endif
    while (end > 0 && qAlpha(line[end - 1]) == 0)
        --end;
    return end;
}

}  // namespace

void SplashSoftLayer::releaseScratch() {
    softLayerPictures = {};
}

bool SplashSoftLayer::update(QSize canvas, Key key, const std::function<void(QPainter&)>& paint) {
    if (canvas == canvas_ && key == key_)
        return false;
    canvas_ = canvas;
    key_ = key;
    bounds_ = {};
    kept_ = QImage();
    repaint(canvas, paint);
    if (!bounds_.isEmpty()) {
        kept_ = QImage(image_.bits(), bounds_.width(), bounds_.height(), image_.bytesPerLine(),
                       QImage::Format_ARGB32_Premultiplied);
    }
    return true;
}

void SplashSoftLayer::repaint(QSize canvas, const std::function<void(QPainter&)>& paint) {
    switch (resolution_) {
        case Resolution::half: {
            QImage& half = softLayerScratch(2);
            paintReduced(canvas, 2, paint, half);
            keepUpscaled(half, canvas);
            break;
        }
        case Resolution::quarter: {
            QImage& quarter = softLayerScratch(4);
            paintReduced(canvas, 4, paint, quarter);
            const QRect covered = paintedBounds(quarter);
            if (covered.isEmpty())
                return;
            // Brought to half size first, where only the painted part and the one pixel its filtering
            // reaches beyond it can have colour.
            QImage& half = softLayerScratch(2);
            const QSize halfSize((canvas.width() + 1) / 2, (canvas.height() + 1) / 2);
            if (half.size() != halfSize.expandedTo(QSize(1, 1)))
                half = QImage(halfSize.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
            half.fill(Qt::transparent);
            const QRect around = covered.adjusted(-1, -1, 1, 1);
            upscaleTwice(quarter, QRect(2 * around.x(), 2 * around.y(), 2 * around.width(), 2 * around.height()), half);
            keepUpscaled(half, canvas);
            break;
        }
        case Resolution::full: {
            QImage& full = softLayerScratch(1);
            paintReduced(canvas, 1, paint, full);
            bounds_ = paintedBounds(full);
            if (bounds_.isEmpty())
                return;
            holdAtLeast(image_, bounds_.size());
            for (int y = 0; y < bounds_.height(); ++y) {
                std::memcpy(image_.scanLine(y), full.constScanLine(bounds_.y() + y) + 4 * bounds_.x(),
                            4 * static_cast<std::size_t>(bounds_.width()));
            }
            break;
        }
    }
}

void SplashSoftLayer::keepUpscaled(const QImage& reduced, QSize canvas) {
    const QRect covered = paintedBounds(reduced);
    if (covered.isEmpty())
        return;
    // Filtering reaches one half-resolution pixel beyond the painted ones.
    const QRect around = covered.adjusted(-1, -1, 1, 1);
    bounds_ = QRect(2 * around.x(), 2 * around.y(), 2 * around.width(), 2 * around.height())
                  .intersected(QRect(QPoint(0, 0), canvas));
    if (bounds_.isEmpty())
        return;
    holdAtLeast(image_, bounds_.size());
    upscaleTwice(reduced, bounds_, image_, bounds_.topLeft());
}

void SplashSoftLayer::draw(QPainter& painter, double opacity) const {
    if (bounds_.isEmpty() || opacity <= 0.0)
        return;
    const double before = painter.opacity();
    painter.setOpacity(before * opacity);
    painter.drawImage(QPointF(bounds_.topLeft()), kept_);
    painter.setOpacity(before);
}

void SplashSoftLayer::paintReduced(QSize canvas, int divisor, const std::function<void(QPainter&)>& paint,
                                   QImage& into) {
    const QSize reduced = QSize((canvas.width() + divisor - 1) / divisor, (canvas.height() + divisor - 1) / divisor)
                              .expandedTo(QSize(1, 1));
    if (into.size() != reduced || into.format() != QImage::Format_ARGB32_Premultiplied)
        into = QImage(reduced, QImage::Format_ARGB32_Premultiplied);
    into.fill(Qt::transparent);
    QPainter layer(&into);
    layer.setRenderHint(QPainter::Antialiasing);
    layer.scale(1.0 / divisor, 1.0 / divisor);
    paint(layer);
}

void SplashSoftLayer::upscaleTwice(const QImage& half, QRect target, QImage& into, QPoint origin) {
    target = target.intersected(into.rect().translated(origin));
    if (target.isEmpty() || half.isNull())
        return;
    const QImage source = half.format() == QImage::Format_ARGB32_Premultiplied || half.format() == QImage::Format_RGB32
                              ? half
                              : half.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int lastX = source.width() - 1, lastY = source.height() - 1;
    // Output pixel x lies a quarter pixel from its nearer source pixel x / 2: weight 3/4 there and 1/4 on
    // the neighbour on its side; rows first, then columns. Every channel has a 16-bit lane: a sum reaches
    // at most 16 × 255, so no lane overflows.
    const int first = target.x() / 2, last = target.right() / 2;  // source columns with output pixels
    const int count = last - first + 1;
    // Rows mixed, four lanes a pixel, for source columns first - 1 .. last + 1 (clamped to the picture).
    std::vector<quint16> mixed(4 * static_cast<std::size_t>(count + 2));
    std::vector<quint32> row(static_cast<std::size_t>(2 * count));
    for (int j = 0; j < target.height(); ++j) {
        const int y = target.y() + j;
        const int n = std::min(y / 2, lastY);
        const int f = std::clamp(y % 2 == 0 ? n - 1 : n + 1, 0, lastY);
        mixUpscaleRows(source.constScanLine(n), source.constScanLine(f), first - 1, count + 2, lastX, mixed.data());
        mixUpscaleColumns(mixed.data(), count, row.data());
        std::memcpy(reinterpret_cast<quint32*>(into.scanLine(y - origin.y())) + (target.x() - origin.x()),
                    row.data() + (target.x() - 2 * first), sizeof(quint32) * static_cast<std::size_t>(target.width()));
    }
}

QRect SplashSoftLayer::paintedBounds(const QImage& image) {
    int top = image.height(), bottom = -1, left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        const int first = firstWithAlpha(line, image.width());
        if (first == image.width())
            continue;
        int last = image.width() - 1;
        // Only pixels right of those already found can widen the rectangle.
        const int from = std::max(first, right + 1);
        if (from <= last) {
            const int afterLast = from + lastWithAlpha(line + from, last + 1 - from);
            last = afterLast > from ? afterLast - 1 : first;
        }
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
