#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <unordered_map>

#include "foundation/random.h"
#include "ui/splash/constellation_data.h"
#include "ui/splash/splash_painters.h"
#include "ui/splash/splash_palette.h"
#include "ui/theme.h"

namespace quorvane::splash {
namespace {

// A star's two halos at full brightness and where the picture's top left lies.
struct StarHalos {
    QImage picture;
    QPoint origin;
};

// The pictures the sky's painters keep from one frame to the next.
struct SkyPictures {
    QImage discScratch;
    std::unordered_map<quint64, QImage> sprites;
    qsizetype spriteBytes = 0;
    std::unordered_map<quint64, StarHalos> starHalos;
};
SkyPictures skyPictures;

using theme::argb;
using theme::lerp;
using theme::withAlpha;

// A gradient line between two points, with the stops given in order.
void paintGradientLine(QPainter& painter, QPointF from, QPointF to, double width,
                       std::initializer_list<std::pair<double, QColor>> stops) {
    QLinearGradient gradient(from, to);
    for (const auto& [at, color] : stops)
        gradient.setColorAt(at, color);
    painter.setPen(QPen(QBrush(gradient), width, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(from, to);
    painter.setPen(Qt::NoPen);
}

}  // namespace

void paintGradientDisc(QPainter& painter, QPointF centre, double radius, const QGradient& gradient) {
    const QTransform transform = painter.transform();
    QPaintDevice* device = painter.device();
    if (transform.type() > QTransform::TxScale || device == nullptr) {
        painter.setBrush(gradient);
        painter.drawEllipse(centre, radius, radius);
        return;
    }
    const QRectF square(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    const QRect box = transform.mapRect(square)
                          .toAlignedRect()
                          .adjusted(-1, -1, 1, 1)
                          .intersected(QRect(0, 0, device->width(), device->height()));
    if (box.isEmpty())
        return;
    // The disc's coverage in white on a picture of its box, then the gradient through it: the raster
    // engine fetches a gradient span by span, and the outline of an antialiased disc breaks each row into
    // many short spans, where the box has one a row.
    QImage& picture = skyPictures.discScratch;
    if (picture.width() < box.width() || picture.height() < box.height())
        picture = QImage(box.size().expandedTo(picture.size()), QImage::Format_ARGB32_Premultiplied);
    {
        QPainter disc(&picture);
        disc.setCompositionMode(QPainter::CompositionMode_Source);
        disc.fillRect(QRect(QPoint(0, 0), box.size()), Qt::transparent);
        disc.setCompositionMode(QPainter::CompositionMode_SourceOver);
        disc.setTransform(transform * QTransform::fromTranslate(-box.x(), -box.y()));
        disc.setRenderHint(QPainter::Antialiasing, painter.testRenderHint(QPainter::Antialiasing));
        disc.setPen(Qt::NoPen);
        disc.setBrush(Qt::white);
        disc.drawEllipse(centre, radius, radius);
        disc.setCompositionMode(QPainter::CompositionMode_SourceIn);
        disc.setRenderHint(QPainter::Antialiasing, false);
        disc.fillRect(transform.inverted().mapRect(QRectF(box)), gradient);
    }
    painter.save();
    painter.resetTransform();
    painter.drawImage(box.topLeft(), picture, QRect(QPoint(0, 0), box.size()));
    painter.restore();
}

namespace {

// The gradient form of a soft circle: the profile of a blurred disc, half the complementary error function
// across the rim, capped by the peak a disc small against the blur still reaches at its centre. Two sigma
// outside the rim about 2 % of the colour is left: the fade ends there. The profile runs linearly between
// eleven stops, as a radial gradient with those stops would; it is written pixel by pixel, many times
// faster than the raster engine fills a gradient, with the rim's pixels covered by their share.
void fillBlurredDisc(QImage& picture, QPointF centre, double radius, QRgb rgb, double sigma) {
    const double outer = radius + 2.0 * sigma;
    const double peak = 1.0 - std::exp(-(radius * radius) / (2.0 * sigma * sigma));
    constexpr int kStops = 10;
    std::array<double, kStops + 2> alphas{};
    for (int k = 0; k <= kStops; ++k) {
        const double d = outer * k / kStops;
        alphas[static_cast<std::size_t>(k)] =
            std::min(peak, 0.5 * std::erfc((d - radius) / (sigma * std::numbers::sqrt2)));
    }
    alphas[kStops + 1] = alphas[kStops];
    const double reach = (outer + 0.5) * (outer + 0.5);
    auto pixelAt = [&](double dx, double dy) -> QRgb {
        const double squared = dx * dx + dy * dy;
        if (squared >= reach)
            return 0;
        const double distance = std::sqrt(squared);
        const double coverage = std::min(outer - distance + 0.5, 1.0);
        const double at = std::min(distance / outer, 1.0) * kStops;
        const int stop = static_cast<int>(at);
        const double between = at - stop;
        const double a = coverage * (alphas[static_cast<std::size_t>(stop)] * (1.0 - between) +
                                     alphas[static_cast<std::size_t>(stop) + 1] * between);
        auto channel = [a](int value) { return static_cast<int>(value * a + 0.5); };
        return qRgba(channel(qRed(rgb)), channel(qGreen(rgb)), channel(qBlue(rgb)), channel(255));
    };
    // The picture is symmetric about its centre when that lies on a pixel corner: each pixel of the top
    // left quarter gives four.
    const int width = picture.width(), height = picture.height();
    const bool symmetric = width == height && width % 2 == 0 && centre == QPointF(width / 2.0, height / 2.0);
    for (int y = 0; y < (symmetric ? height / 2 : height); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        auto* mirrored = reinterpret_cast<QRgb*>(picture.scanLine(height - 1 - y));
        const double dy = y + 0.5 - centre.y();
        for (int x = 0; x < (symmetric ? width / 2 : width); ++x) {
            const QRgb pixel = pixelAt(x + 0.5 - centre.x(), dy);
            line[x] = pixel;
            if (symmetric) {
                line[width - 1 - x] = pixel;
                mirrored[x] = pixel;
                mirrored[width - 1 - x] = pixel;
            }
        }
    }
}

// Soft circles are blitted from pictures made once per colour and shape: hundreds of them are painted every
// frame, and a gradient fill costs many times a blit. A soft circle is a scaled copy of the one of radius
// 1 with the same sigma-to-radius ratio, so one picture per colour, ratio and size class serves every
// radius; it is drawn scaled (smoothly) to the size asked for. Ratios are kept to 1/32 and colours to 5
// bits a channel, which no eye tells apart; the alpha goes to the painter's opacity.
constexpr int kSpriteMaxSide = 256;
constexpr qsizetype kSpriteCacheBytes = 32 << 20;

const QImage& softCircleSprite(QRgb rgb, int ratio32, int side) {
    std::unordered_map<quint64, QImage>& sprites = skyPictures.sprites;
    qsizetype& bytes = skyPictures.spriteBytes;
    const quint64 key = (static_cast<quint64>(rgb & 0xF8F8F8u) << 32) | (static_cast<quint64>(ratio32) << 12) |
                        static_cast<quint64>(side);
    if (auto it = sprites.find(key); it != sprites.end())
        return it->second;
    if (bytes > kSpriteCacheBytes) {
        sprites.clear();
        bytes = 0;
    }
    // The disc and its fade fill the picture but for a one-pixel rim.
    const double ratio = ratio32 / 32.0;
    const double radius = (side / 2.0 - 1.0) / (1.0 + 2.0 * ratio);
    QImage sprite(side, side, QImage::Format_ARGB32_Premultiplied);
    fillBlurredDisc(sprite, QPointF(side / 2.0, side / 2.0), radius, rgb & 0xFFF8F8F8u, radius * ratio);
    bytes += sprite.sizeInBytes();
    return sprites.emplace(key, std::move(sprite)).first->second;
}

}  // namespace

void releaseSkyPictures() {
    skyPictures = SkyPictures{};
}

void paintSoftCircle(QPainter& painter, QPointF centre, double radius, const QColor& color, double sigma) {
    if (radius <= 0.0 || color.alpha() == 0)
        return;
    painter.setPen(Qt::NoPen);
    if (sigma <= 0.0) {
        painter.setBrush(color);
        painter.drawEllipse(centre, radius, radius);
        return;
    }
    const int ratio32 = std::max(1, static_cast<int>(std::lround(sigma / radius * 32)));
    const double outer = radius * (1.0 + 2.0 * ratio32 / 32.0);
    // The smallest power-of-two picture at least as large as the circle on the device (up to 256 px; larger
    // circles are soft enough to be drawn enlarged). On a layer of reduced resolution that is the reduced
    // size: a larger picture would only be sampled sparsely, and cost more to make.
    const double onScreen = 2.0 * outer * std::abs(painter.transform().m11());
    int side = 8;
    while (side < onScreen + 2 && side < kSpriteMaxSide)
        side *= 2;
    const QImage& sprite = softCircleSprite(color.rgb(), ratio32, side);
    const double half = outer * (side / 2.0) / (side / 2.0 - 1.0);
    const double opacity = painter.opacity();
    // Bilinear sampling without edge antialiasing: the picture's rim is transparent, and an antialiased
    // scaled image takes the raster engine's slow path.
    const QPainter::RenderHints hints = painter.renderHints();
    painter.setOpacity(opacity * color.alphaF());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.drawImage(QRectF(centre.x() - half, centre.y() - half, 2 * half, 2 * half), sprite);
    painter.setRenderHints(hints, true);
    painter.setRenderHints(~hints, false);
    painter.setOpacity(opacity);
}

void paintNebulae(QPainter& painter, QSizeF size, const std::vector<SplashNebula>& nebulae, double t) {
    double w = size.width(), h = size.height();
    for (const SplashNebula& nebula : nebulae) {
        double s = std::sin(nebula.phase + kTwoPi * t);
        for (int n = 3; n >= 0; --n) {
            double r = nebula.radius * (0.9 + 0.1 * s) * w * (1.0 + 0.3 * n);
            paintSoftCircle(painter, {nebula.x * w, nebula.y * h}, r,
                            withAlpha(nebula.color, (0.08 + 0.04 * s) / (n + 1)), r / 2.0);
        }
    }
}

double sunPulse(double twinkle) {
    return 0.9 + 0.1 * std::sin(kTwoPi * twinkle);
}

std::vector<QPointF> visibleLensFlareCentres(QSizeF size) {
    double w = size.width(), h = size.height();
    QPointF c(0.85 * w, 0.12 * h);
    QPointF toCentre = QPointF(w / 2, h / 2) - c;
    double length = std::hypot(toCentre.x(), toCentre.y());
    QPointF d = length > 0 ? toCentre / length : QPointF();
    std::vector<QPointF> centres;
    for (double distance : {0.15, 0.3, 0.5, 0.7, 0.85}) {
        QPointF at = c + d * 0.4 * w * distance;
        if (at.x() < 0 || at.x() > w || at.y() < 0 || at.y() > h)
            continue;
        centres.push_back(at);
    }
    return centres;
}

void paintDistantSun(QPainter& painter, QSizeF size, double t, SunParts parts) {
    double w = size.width(), h = size.height();
    QPointF c(0.85 * w, 0.12 * h);
    double u = 0.018 * w;
    double p = sunPulse(t);
    QColor light = argb(palette::sunLight);
    // The rays turn every frame; the glow, flares and disc change only slowly with the pulse.
    const bool haze = parts == SunParts::all || parts == SunParts::glow || parts == SunParts::haze;
    const bool glow = parts == SunParts::all || parts == SunParts::glow || parts == SunParts::disc;
    const bool rays = parts == SunParts::all || parts == SunParts::rays;

    for (int n = 8; n >= 0 && haze; --n) {
        double r = (15 + 8 * n) * u;
        paintSoftCircle(painter, c, r, withAlpha(light, 0.012 * p / (n + 1)), 0.6 * r);
    }

    if (haze) {
        QRadialGradient wash(c, 1.2 * std::min(w, h));
        wash.setColorAt(0.0, withAlpha(argb(palette::sunWashInner), 0.04 * p));
        wash.setColorAt(0.3, withAlpha(argb(palette::sunWashOuter), 0.02 * p));
        wash.setColorAt(1.0, Qt::transparent);
        painter.fillRect(QRectF(QPointF(0, 0), size), wash);
    }

    QPointF toCentre = QPointF(w / 2, h / 2) - c;
    double length = std::hypot(toCentre.x(), toCentre.y());
    QPointF d = length > 0 ? toCentre / length : QPointF();
    static constexpr double distances[] = {0.15, 0.3, 0.5, 0.7, 0.85};
    static constexpr double sizes[] = {0.4, 0.25, 0.6, 0.2, 0.35};
    static constexpr const quint32(&colors)[5] = palette::sunFlares;
    for (int i = 0; i < 5 && glow; ++i) {
        QPointF at = c + d * 0.4 * w * distances[i];
        if (at.x() < 0 || at.x() > w || at.y() < 0 || at.y() > h)
            continue;
        double v = sizes[i] * u * p;
        paintSoftCircle(painter, at, 3 * v, withAlpha(argb(colors[i]), 0.15 * p), 2 * v);
        paintSoftCircle(painter, at, v, withAlpha(argb(colors[i]), 0.25 * p), v);
    }

    // Faint and wide: drawn without edge antialiasing, which would cost more than the rest of the frame.
    const bool antialiased = painter.testRenderHint(QPainter::Antialiasing);
    if (rays)
        painter.setRenderHint(QPainter::Antialiasing, false);
    for (int j = 0; j < 12 && rays; ++j) {
        double theta = kTwoPi * j / 12.0 + 0.3 * t;
        double len = (20 + 8 * std::sin(3 * theta + 4 * t)) * u;
        QPointF end = c + QPointF(std::cos(theta), std::sin(theta)) * len;
        paintGradientLine(
            painter, c, end, 0.3 * u,
            {{0.0, withAlpha(light, 0.08 * p)}, {0.4, withAlpha(light, 0.02 * p)}, {1.0, Qt::transparent}});
    }
    painter.setRenderHint(QPainter::Antialiasing, antialiased);

    if (!glow)
        return;
    for (int n = 4; n >= 0; --n) {
        double r = (1.5 + 1.2 * n) * u;
        paintSoftCircle(painter, c, r, withAlpha(light, 0.2 * p / (n + 1)), 0.4 * r);
    }

    QRadialGradient disc(c, u);
    disc.setColorAt(0.0, Qt::white);
    disc.setColorAt(0.3, argb(palette::sunDiscInner));
    disc.setColorAt(0.7, argb(palette::sunDiscMiddle));
    disc.setColorAt(1.0, argb(palette::sunDiscEdge));
    painter.setPen(Qt::NoPen);
    paintGradientDisc(painter, c, u, disc);

    paintSoftCircle(painter, c, 0.4 * u, withAlpha(Qt::white, 0.95 * p), 0.2 * u);
}

namespace {

// A star's two halos at full brightness, painted once where the star stands (its picture keeps the star's
// place within a pixel), so that each frame blits one picture at the star's brightness as opacity where it
// drew two scaled ones. Kept per place, size and colour; a new canvas size makes new ones.
const StarHalos& starHalos(QPointF at, double size, const QColor& color) {
    std::unordered_map<quint64, StarHalos>& kept = skyPictures.starHalos;
    const quint64 key = (static_cast<quint64>(std::llround(at.x() * 64) & 0xFFFFF) << 44) |
                        (static_cast<quint64>(std::llround(at.y() * 64) & 0xFFFFF) << 24) |
                        (static_cast<quint64>(std::llround(size * 256) & 0xFFF) << 12) |
                        static_cast<quint64>(color.rgb() & 0xFFF);
    if (auto it = kept.find(key); it != kept.end())
        return it->second;
    if (kept.size() > 4096)
        kept.clear();
    const double reach = 7 * size * 1.1 + 2;  // the wider halo's fade, and its picture's rim
    const QRect box = QRectF(at.x() - reach, at.y() - reach, 2 * reach, 2 * reach).toAlignedRect();
    QImage picture(box.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(-box.topLeft());
    paintSoftCircle(painter, at, 3 * size, withAlpha(color, 0.2), 2 * size);
    paintSoftCircle(painter, at, 1.5 * size, withAlpha(color, 0.5), size);
    painter.end();
    return kept.emplace(key, StarHalos{std::move(picture), box.topLeft()}).first->second;
}

}  // namespace

void paintStarField(QPainter& painter, QSizeF size, const std::vector<SplashStar>& stars, double t, PaintPass pass) {
    PassPainter pen{painter, pass};
    QColor violet = argb(palette::starHalo);
    const double opacity = painter.opacity();
    // Scaled (as in the exit's zoom), the halos are painted as they are.
    const bool blit = painter.transform().type() <= QTransform::TxTranslate;
    for (const SplashStar& star : stars) {
        double s = std::sin(kTwoPi * star.twinkleSpeed * t + star.twinklePhase);
        QColor k = lerp(Qt::white, violet, star.tint);
        double a = star.brightness * (0.3 + 0.7 * (s + 1) / 2);
        QPointF at(star.x * size.width(), star.y * size.height());
        if (pen.soft() && blit) {
            const StarHalos& halos = starHalos(at, star.size, k);
            painter.setOpacity(opacity * a);
            painter.drawImage(QPointF(halos.origin), halos.picture);
            painter.setOpacity(opacity);
        } else {
            pen.circle(at, 3 * star.size, withAlpha(k, 0.2 * a), 2 * star.size);
            pen.circle(at, 1.5 * star.size, withAlpha(k, 0.5 * a), star.size);
        }
        pen.circle(at, 0.5 * star.size, withAlpha(k, a), 0);
    }
}

void paintStarClusters(QPainter& painter, QSizeF size, const std::vector<SplashStarCluster>& clusters, double t) {
    for (const SplashStarCluster& cluster : clusters) {
        // Reseeded every frame so that the same members appear in every frame.
        Random members(static_cast<std::uint64_t>(cluster.seed));
        QPointF centre(cluster.x * size.width(), cluster.y * size.height());
        for (int j = 0; j < cluster.starCount; ++j) {
            double r1 = members.nextDouble(), r2 = members.nextDouble(), r3 = members.nextDouble();
            double r4 = members.nextDouble(), r5 = members.nextDouble();
            double distance = r1 * r2 * cluster.radius * size.width();
            double angle = kTwoPi * r3 + kTwoPi * cluster.rotationSpeed * t;
            double radius = r4 + 0.3;
            double twinkle = std::sin(kTwoPi * t * (r5 + 1) + j);
            paintSoftCircle(painter, centre + QPointF(std::cos(angle), std::sin(angle)) * distance, radius,
                            withAlpha(Qt::white, (0.5 + 0.5 * twinkle) * cluster.brightness * 0.6), 1.0);
        }
    }
}

bool isAccented(const SplashConstellation& placement) {
    return placement.key == "pisces" || placement.key == "aquarius";
}

double constellationEmphasis(const SplashConstellation& placement, double twinkle) {
    return 0.25 + 0.1 * std::sin(placement.phase + kTwoPi * twinkle);
}

double brightestTwinkle(const SplashConstellation& placement) {
    const double t = (std::numbers::pi / 2 - placement.phase) / kTwoPi;
    return t - std::floor(t);
}

double magnitudeToOpacity(double magnitude) {
    double mc = std::clamp(magnitude, 0.0, 5.5);
    return 0.4 + 0.6 * (5.5 - mc) / 5.5;
}

double magnitudeToSize(double magnitude) {
    return (6.0 - std::clamp(magnitude, 0.0, 5.5)) / 2.0;
}

namespace {

struct PlacedFigure {
    const ConstellationPattern* pattern;
    QPointF origin;
    double box;
    double rotation;

    QPointF place(double sx, double sy) const {
        double dx = (sx - 0.5) * box, dy = (sy - 0.5) * box;
        return origin + QPointF(dx * std::cos(rotation) - dy * std::sin(rotation),
                                dx * std::sin(rotation) + dy * std::cos(rotation));
    }
};

}  // namespace

void paintConstellations(QPainter& painter, QSizeF size, const std::vector<SplashConstellation>& placements, double t,
                         double q, PaintPass pass, ConstellationParts parts) {
    PassPainter pen{painter, pass};
    double w = size.width();
    double l = (std::sin(kTwoPi * q) + 1.0) / 2.0;
    double night = 1.0 - l;
    const auto& patterns = constellationPatterns();
    auto figureOf = [&](const SplashConstellation& c) -> std::optional<PlacedFigure> {
        auto it = patterns.find(c.key);
        if (it == patterns.end())
            return std::nullopt;
        return PlacedFigure{&it->second, {c.x * w, c.y * size.height()}, c.scale * w, c.rotation};
    };

    for (const SplashConstellation& placement : placements) {
        std::optional<PlacedFigure> figure = figureOf(placement);
        if (!figure)
            continue;
        const ConstellationPattern& pattern = *figure->pattern;
        double e = constellationEmphasis(placement, t);
        bool isPisces = placement.key == "pisces";
        bool isAquarius = placement.key == "aquarius";
        bool accented = isAccented(placement);
        QColor accent;
        double k = 0.0;
        if (isPisces) {
            accent = lerp(argb(palette::piscesDay), argb(palette::piscesNight), night);
            k = night;
        } else if (isAquarius) {
            accent = lerp(argb(palette::aquariusDay), argb(palette::aquariusNight), l);
            k = l;
        }
        if (accented)
            e *= 0.6 + 0.4 * k;

        if (accented && parts != ConstellationParts::figures) {
            double hh = figure->box * (0.6 + 0.4 * k);
            for (int n = 3; n >= 0; --n) {
                pen.circle(figure->origin, (1 + 0.3 * n) * hh, withAlpha(accent, 0.08 * k / (n + 1)), 0.4 * hh);
            }
        }
        if (parts == ConstellationParts::accentGlows)
            continue;

        int starCount = static_cast<int>(pattern.stars.size());
        for (const StarConnection& line : pattern.connections) {
            if (!pen.crisp())
                break;
            if (line.from < 0 || line.to < 0 || line.from >= starCount || line.to >= starCount)
                continue;
            const auto& a = pattern.stars[static_cast<std::size_t>(line.from)];
            const auto& b = pattern.stars[static_cast<std::size_t>(line.to)];
            QColor color = lerp(spectralColor(a.spectralClass), spectralColor(b.spectralClass), 0.5);
            double alpha = 0.24 * e;
            if (accented) {
                color = lerp(color, accent, 0.5 * k);
                alpha *= 1 + 0.8 * k;
            }
            painter.setPen(QPen(withAlpha(color, alpha), 0.6, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(figure->place(a.x, a.y), figure->place(b.x, b.y));
        }
        painter.setPen(Qt::NoPen);

        double unit = 0.018 * figure->box;
        for (const ConstellationStarData& star : pattern.extraStars) {
            QColor color = spectralColor(star.spectralClass);
            double o = magnitudeToOpacity(star.magnitude) * e * 0.8;
            double r = magnitudeToSize(star.magnitude) * 0.7 * unit;
            QPointF at = figure->place(star.x, star.y);
            pen.circle(at, 2.5 * r, withAlpha(color, 0.3 * o), 2 * r);
            pen.circle(at, 0.8 * r, withAlpha(color, 0.7 * o), 0);
        }

        for (const ConstellationStarData& star : pattern.stars) {
            double wgt = magnitudeToOpacity(star.magnitude) * e;
            double r = magnitudeToSize(star.magnitude) * unit;
            QColor color = spectralColor(star.spectralClass);
            if (accented) {
                color = lerp(color, accent, 0.6 * k);
                wgt *= 1 + 0.5 * k;
            }
            QPointF at = figure->place(star.x, star.y);
            pen.circle(at, 3.5 * r, withAlpha(color, 0.2 * wgt), 2.5 * r);
            pen.circle(at, 1.8 * r, withAlpha(color, 0.5 * wgt), 1.2 * r);
            pen.circle(at, 0.6 * r, withAlpha(color, 0.9 * wgt), 0);
            if (star.magnitude < 2.0 || accented) {
                QColor sparkle = accented ? accent : argb(theme::colors::white);
                double b = accented ? 0.8 * (isPisces ? night : l) : (2.0 - star.magnitude) / 2.0;
                if (pen.crisp())
                    paintSoftCircle(painter, at, 0.3 * r, withAlpha(sparkle, wgt * b * 0.7), 0.2 * r);
            }
        }

        if (isPisces) {
            // A flow of light from each Pisces star towards a partner star of Aquarius.
            auto aquarius = std::find_if(placements.begin(), placements.end(),
                                         [](const SplashConstellation& c) { return c.key == "aquarius"; });
            std::optional<PlacedFigure> target = aquarius == placements.end() ? std::nullopt : figureOf(*aquarius);
            if (target && !target->pattern->stars.empty() && starCount > 0) {
                std::size_t m = target->pattern->stars.size();
                for (int j = 0; j < starCount; ++j) {
                    const auto& from = pattern.stars[static_cast<std::size_t>(j)];
                    const auto& to = target->pattern->stars[static_cast<std::size_t>(j) % m];
                    QPointF p = figure->place(from.x, from.y);
                    QPointF qq = target->place(to.x, to.y);
                    for (int kk = 0; kk < 2; ++kk) {
                        double phi = std::fmod(static_cast<double>(j) / starCount + 0.5 * kk + 0.5 * t, 1.0);
                        QPointF at = p + (qq - p) * phi;
                        double f = std::sin(std::numbers::pi * phi) * (0.8 * l + 0.2) * 0.9;
                        QColor color = lerp(argb(palette::linkStart), argb(palette::linkEnd), phi);
                        pen.circle(at, 2, withAlpha(color, 0.6 * f), 2.5);
                        pen.circle(at, 0.8, withAlpha(color, f), 0);
                    }
                }
            }
        }
    }
}

std::optional<ShootingStarPose> shootingStarPose(const SplashShootingStar& star, QSizeF size, double t) {
    double tau = std::fmod(t - star.delay, 1.0);
    if (tau < 0)
        tau += 1.0;
    if (tau > star.duration)
        return std::nullopt;
    double q = tau / star.duration;
    double a = star.brightness;
    if (q < 0.1)
        a *= q / 0.1;
    if (q > 0.7)
        a *= (1.0 - q) / 0.3;
    double theta = star.angle * std::numbers::pi / 2.0;
    double len = star.length * size.width();
    QPointF dir(std::cos(theta), std::sin(theta));
    QPointF head = QPointF(star.startX * size.width(), star.startY * size.height()) + dir * 1.5 * q * len;
    QPointF tail = head - dir * 0.4 * len * (1.0 - 0.5 * q);
    return ShootingStarPose{head, tail, a};
}

void paintShootingStars(QPainter& painter, QSizeF size, const std::vector<SplashShootingStar>& stars, double t) {
    for (const SplashShootingStar& star : stars) {
        std::optional<ShootingStarPose> pose = shootingStarPose(star, size, t);
        if (!pose)
            continue;
        paintGradientLine(painter, pose->head, pose->tail, 2,
                          {{0.0, withAlpha(Qt::white, pose->opacity)},
                           {0.3, withAlpha(Qt::white, 0.5 * pose->opacity)},
                           {1.0, Qt::transparent}});
        paintSoftCircle(painter, pose->head, 2, withAlpha(Qt::white, pose->opacity), 3);
    }
}

}  // namespace quorvane::splash
