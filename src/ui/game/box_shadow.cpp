/*
 * Draws the soft shadow behind a rounded box by blurring a filled rounded rectangle once and
 * copying the kept picture on later repaints. paintBoxShadow turns the box, radius and spread into
 * whole pixels, looks the result up in a static cache and on a miss calls makeSoftShadow, which
 * hands makeShadow a reduced size when the blur is wide. makeShadow runs boxBlurPass over the
 * alpha channel and colours the outcome. The cache lives for the whole program and has no lock, so
 * painting has to stay on one thread. boxShadowBounds does the matching geometry without touching
 * the cache.
 */
#include "ui/game/box_shadow.h"

#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace quorvane {
namespace {

using ShadowKey = std::tuple<int, int, int, QRgb, int>;

// One pass of a running-sum box blur of radius `r` over the alpha channel, along rows or columns.
void boxBlurPass(std::vector<float>& alpha, int width, int height, int r, bool alongRows) {
    const int lines = alongRows ? height : width;
    const int length = alongRows ? width : height;
    // The blur writes back into `alpha`, so each line is copied first: the running sum must
    // subtract the old values, not the blurred ones.
    std::vector<float> line(static_cast<std::size_t>(length));
    const float span = static_cast<float>(2 * r + 1);
    for (int l = 0; l < lines; ++l) {
        const auto at = [&](int i) -> float& {
            return alpha[static_cast<std::size_t>(alongRows ? l * width + i : i * width + l)];
        };
        for (int i = 0; i < length; ++i)
            line[static_cast<std::size_t>(i)] = at(i);
        float sum = 0;
        for (int i = -r; i <= r; ++i)
            if (i >= 0 && i < length)
                sum += line[static_cast<std::size_t>(i)];
        for (int i = 0; i < length; ++i) {
            // The divisor stays the full window width at the ends too, so the shadow fades there
            // as if transparent pixels followed.
            at(i) = sum / span;
            const int out = i - r;
            const int in = i + r + 1;
            if (out >= 0)
                sum -= line[static_cast<std::size_t>(out)];
            if (in < length)
                sum += line[static_cast<std::size_t>(in)];
        }
    }
}

QImage makeShadow(QSize box, int radius, QColor color, int blur) {
    // The picture is larger than the box by the blur on every side, which gives the fade room;
    // paintBoxShadow shifts the picture back by the same amount.
    const int margin = blur;
    const QSize size(box.width() + 2 * margin, box.height() + 2 * margin);
    QImage shape(size, QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the pixels are read. Black will do as the fill,
        // since only the alpha is used afterwards.
        QPainter painter(&shape);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(margin, margin, box.width(), box.height()), radius, radius);
        painter.fillPath(path, Qt::black);
    }
    std::vector<float> alpha(static_cast<std::size_t>(size.width() * size.height()));
    for (int y = 0; y < size.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(shape.constScanLine(y));
        for (int x = 0; x < size.width(); ++x)
            alpha[static_cast<std::size_t>(y * size.width() + x)] = static_cast<float>(qAlpha(row[x]));
    }
    // Three box passes each way come close to a Gaussian whose reach is the blur distance.
    const int r = std::max(1, blur / 4);
    for (int pass = 0; pass < 3; ++pass) {
        boxBlurPass(alpha, size.width(), size.height(), r, true);
        boxBlurPass(alpha, size.width(), size.height(), r, false);
    }
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const double a = alpha[static_cast<std::size_t>(y * size.width() + x)] / 255.0 * color.alphaF();
            // The format holds premultiplied colour, so the channels must be scaled by the alpha
            // here. Half coverage of a colour at 0.3 opacity gives 0.15, stored as alpha 38.
            row[x] =
                qPremultiply(qRgba(color.red(), color.green(), color.blue(), static_cast<int>(std::lround(a * 255))));
        }
    }
    return out;
}

// A wide blur loses nothing to being made at a fraction of the size and scaled up: a soft edge has no
// detail finer than the fraction. It costs the square of the fraction less.
QImage makeSoftShadow(QSize box, int radius, QColor color, int blur) {
    const int fraction = blur >= 16 ? 4 : (blur >= 8 ? 2 : 1);
    if (fraction == 1)
        return makeShadow(box, radius, color, blur);
    // Rounding up keeps a narrow box from shrinking to nothing. A box of 350 by 600 with blur 20
    // becomes 88 by 150 with blur 5, a picture of 98 by 160, which is then scaled to 390 by 640.
    const QSize small((box.width() + fraction - 1) / fraction, (box.height() + fraction - 1) / fraction);
    const QImage reduced = makeShadow(small, radius / fraction, color, blur / fraction);
    return reduced.scaled(box.width() + 2 * blur, box.height() + 2 * blur, Qt::IgnoreAspectRatio,
                          Qt::SmoothTransformation);
}

}  // namespace

void paintBoxShadow(QPainter& painter, const QRectF& box, double radius, const BoxShadow& shadow) {
    if (shadow.color.alpha() == 0 || box.isEmpty())
        return;
    const QRectF grown = box.adjusted(-shadow.spread, -shadow.spread, shadow.spread, shadow.spread);
    const QSize size = grown.size().toSize();
    // A negative spread, or a box under half a pixel, can leave nothing to draw.
    if (size.isEmpty())
        return;
    const int blur = std::max(0, static_cast<int>(std::lround(shadow.blur)));
    const int corner = static_cast<int>(std::lround(radius + shadow.spread));
    // Kept up to 32 pictures or 4 MiB, whichever comes first; then the cache starts again.
    static std::map<ShadowKey, QImage> cache;
    static qsizetype cachedBytes = 0;
    constexpr qsizetype kCacheBytes = 4 << 20;
    // Spread is not a key field of its own because it is already in the size and the corner.
    // Position and offset are left out, so equal boxes in different places share one picture.
    const ShadowKey key{size.width(), size.height(), corner, shadow.color.rgba(), blur};
    auto found = cache.find(key);
    if (found == cache.end()) {
        QImage made = makeSoftShadow(size, corner, shadow.color, blur);
        // The test comes before the insertion, so the new picture survives the clearing and is
        // kept even if it alone exceeds the limit. `cachedBytes` must be reset together with the
        // map.
        if (cache.size() >= 32 || cachedBytes + made.sizeInBytes() > kCacheBytes) {
            cache.clear();
            cachedBytes = 0;
        }
        cachedBytes += made.sizeInBytes();
        found = cache.emplace(key, std::move(made)).first;
    }
    painter.drawImage(grown.topLeft() + shadow.offset - QPointF(blur, blur), found->second);
}

QRectF boxShadowBounds(const QRectF& box, const BoxShadow& shadow) {
    // The blur is rounded up and one pixel added to cover the rounding to whole pixels in
    // paintBoxShadow. Spread 5 and blur 20 reach 26.
    const double reach = shadow.spread + std::ceil(shadow.blur) + 1;
    return box.united(box.adjusted(-reach, -reach, reach, reach).translated(shadow.offset));
}

}  // namespace quorvane
