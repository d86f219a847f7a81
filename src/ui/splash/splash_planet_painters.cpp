#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <unordered_map>

#include "foundation/random.h"
#include "ui/splash/splash_painters.h"
#include "ui/splash/splash_palette.h"
#include "ui/splash/splash_shape_mask.h"
#include "ui/theme.h"

namespace quorvane::splash {
namespace {

using theme::argb;
using theme::lerp;
using theme::withAlpha;

// A kept gradient square and where its disc's centre lies in it.
struct KeptSquare {
    QImage picture;
    QPointF centre;
};

// The pictures the planet's and moons' painters keep from one frame to the next.
struct PlanetPictures {
    std::unordered_map<quint64, KeptSquare> squares;
    QImage coverage;
    std::unordered_map<quint64, QImage> numerals;
};
PlanetPictures planetPictures;

// A radial gradient over the square of half-side `half` about `centre`, its focus at the alignment point
// (ax, ay) of that square.
QRadialGradient boxGradient(QPointF centre, double half, double ax, double ay) {
    QPointF focus = centre + QPointF(ax * half, ay * half);
    return QRadialGradient(focus, half);
}

// A disc filled with a radial gradient that stays with its moon: the gradient's square is painted once per
// moon, kind and quarter pixel of radius (a gradient fill costs the raster engine many times a blit), and
// each frame fills the disc's own antialiased coverage from it, moved by whole pixels: the gradient sits
// less than half a pixel from its place, where it changes by about one step of a channel. `make` gives the
// gradient at full strength for a disc about a centre with a radius; `strength` scales it as opacity.
void paintKeptGradientDisc(QPainter& painter, QPointF centre, double radius, quint64 key, double strength,
                           const std::function<QRadialGradient(QPointF, double)>& make) {
    const QTransform transform = painter.transform();
    if (transform.type() > QTransform::TxTranslate || radius <= 0.0) {
        painter.save();
        painter.setOpacity(painter.opacity() * strength);
        paintGradientDisc(painter, centre, radius, make(centre, radius));
        painter.restore();
        return;
    }
    std::unordered_map<quint64, KeptSquare>& squares = planetPictures.squares;
    QImage& coverage = planetPictures.coverage;
    const QPointF device = transform.map(centre);
    const quint64 fullKey = (key << 24) | static_cast<quint64>(std::lround(4 * radius) & 0xFFFFFF);
    auto kept = squares.find(fullKey);
    if (kept == squares.end()) {
        if (squares.size() > 512)
            squares.clear();
        const int side = static_cast<int>(std::ceil(2 * radius)) + 6;
        const QPointF at(side / 2 + device.x() - std::floor(device.x()),
                         side / 2 + device.y() - std::floor(device.y()));
        QImage picture(side, side, QImage::Format_ARGB32_Premultiplied);
        QPainter fill(&picture);
        fill.setCompositionMode(QPainter::CompositionMode_Source);
        fill.fillRect(picture.rect(), make(at, radius));
        fill.end();
        kept = squares.emplace(fullKey, KeptSquare{std::move(picture), at}).first;
    }
    const QImage& picture = kept->second.picture;
    const QPoint origin(static_cast<int>(std::lround(device.x() - kept->second.centre.x())),
                        static_cast<int>(std::lround(device.y() - kept->second.centre.y())));
    if (coverage.width() < picture.width() || coverage.height() < picture.height())
        coverage = QImage(picture.size().expandedTo(coverage.size()), QImage::Format_ARGB32_Premultiplied);
    // The disc's coverage in white, then the gradient kept where it covers; drawn as a whole picture, which
    // the raster engine blends in one go.
    QImage disc(coverage.bits(), picture.width(), picture.height(), coverage.bytesPerLine(),
                QImage::Format_ARGB32_Premultiplied);
    {
        QPainter shape(&disc);
        shape.setCompositionMode(QPainter::CompositionMode_Source);
        shape.fillRect(picture.rect(), Qt::transparent);
        shape.setCompositionMode(QPainter::CompositionMode_SourceOver);
        shape.setRenderHint(QPainter::Antialiasing, painter.testRenderHint(QPainter::Antialiasing));
        shape.setPen(Qt::NoPen);
        shape.setBrush(Qt::white);
        shape.drawEllipse(device - QPointF(origin), radius, radius);
    }
    QImage filled = picture.copy();
    SplashShapeMask::keepCovered(filled, disc);
    painter.save();
    painter.resetTransform();
    painter.setOpacity(painter.opacity() * strength);
    painter.drawImage(QPointF(origin), filled);
    painter.restore();
}

// Keys of the kept gradient discs: one per moon and kind.
quint64 keptDiscKey(const SplashMoon& moon, int kind) {
    return static_cast<quint64>(moon.index) * 4 + static_cast<quint64>(kind);
}

// The numeral of a moon at full intensity, clipped to the moon's disc, centred in its picture. Every part
// of it scales with the intensity, which the caller applies as opacity; text outlines and wide strokes
// cost far more than a blit, so the picture is kept per moon and size.
const QImage& numeralPicture(const SplashMoon& moon, double r) {
    std::unordered_map<quint64, QImage>& pictures = planetPictures.numerals;
    const int halfPixels = static_cast<int>(std::lround(2 * r));
    const quint64 key = (static_cast<quint64>(moon.color.rgb() & 0xFFFFFFu) << 32) |
                        (static_cast<quint64>(moon.index & 0xFFFF) << 16) | static_cast<quint64>(halfPixels & 0xFFFF);
    if (auto it = pictures.find(key); it != pictures.end())
        return it->second;
    if (pictures.size() > 512)
        pictures.clear();
    r = halfPixels / 2.0;
    const int side = static_cast<int>(std::ceil(2 * r)) + 4;
    QImage picture(side, side, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QPointF centre(side / 2.0, side / 2.0);
    QPainterPath clip;
    clip.addEllipse(centre, 0.95 * r, 0.95 * r);
    painter.setClipPath(clip);

    QString text = QString::fromStdString(moon.numeral);
    double scale = numeralFontScale(static_cast<int>(text.size()));
    QColor c = moon.color;
    auto centred = [&](const QFont& font) {
        QPainterPath path;
        path.addText(0, 0, font, text);
        QRectF box = path.boundingRect();
        return path.translated(centre - box.center());
    };

    // Glow: the numeral in the moon's colour, widened and faint, stands in for the blurred layer.
    QFont glowFont = theme::displayFont(1.4 * r * scale, 400);
    glowFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.0);
    QPainterPath glow = centred(glowFont);
    painter.setPen(QPen(withAlpha(c, 0.25), 0.24 * r, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(withAlpha(c, 0.7));
    painter.drawPath(glow);

    QFont crispFont = theme::displayFont(0.9 * 1.4 * r * scale, 600);
    crispFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    QPainterPath crisp = centred(crispFont);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withAlpha(Qt::black, 0.3));
    painter.drawPath(crisp.translated(0.5, 0.8));
    painter.setPen(QPen(withAlpha(c, 0.9), 0.1 * r));
    painter.setBrush(withAlpha(Qt::white, 0.95));
    painter.drawPath(crisp);
    painter.end();
    return pictures.emplace(key, std::move(picture)).first->second;
}

void drawNumeral(QPainter& painter, QPointF centre, double r, const SplashMoon& moon, double intensity) {
    QColor c = moon.color;
    painter.save();
    const QImage& picture = numeralPicture(moon, r);
    painter.setOpacity(painter.opacity() * intensity);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(centre - QPointF(picture.width() / 2.0, picture.height() / 2.0), picture);
    painter.restore();

    // The rim's disc is the numeral's clip: drawn over the moon, it needs no clip of its own.
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    paintKeptGradientDisc(painter, centre, 0.95 * r, keptDiscKey(moon, 1), intensity, [&](QPointF at, double radius) {
        QRadialGradient rim(at, radius);
        rim.setColorAt(0.0, Qt::transparent);
        rim.setColorAt(0.65, Qt::transparent);
        rim.setColorAt(0.88, withAlpha(c, 0.07));
        rim.setColorAt(1.0, withAlpha(c, 0.18));
        return rim;
    });
    painter.restore();
}

void drawDysnomia(const PassPainter& pen, const SplashMoon& moon, QPointF centre, double r, double k, double m) {
    QPainter& painter = pen.painter;
    pen.circle(centre, 4 * r, withAlpha(argb(palette::dysnomiaHalo), 0.15 * k * m), 3.5 * r);
    pen.circle(centre, 2.5 * r, withAlpha(argb(palette::dysnomia), 0.25 * k * m), 2 * r);
    pen.circle(centre, 1.5 * r, withAlpha(argb(palette::dysnomia), 0.35 * k * m), 0.8 * r);
    pen.circle(centre, r, argb(palette::dysnomiaCore), 0);
    if (!pen.crisp())
        return;
    paintKeptGradientDisc(painter, centre, 1.02 * r, keptDiscKey(moon, 2), k * m, [](QPointF at, double radius) {
        QRadialGradient rim(at, radius);
        rim.setColorAt(0.0, Qt::transparent);
        rim.setColorAt(0.85, Qt::transparent);
        rim.setColorAt(1.0, withAlpha(argb(palette::dysnomia), 0.6));
        return rim;
    });
    paintSoftCircle(painter, centre + QPointF(-0.3 * r, -0.3 * r), 0.15 * r,
                    withAlpha(argb(palette::dysnomiaShade), 0.4 * k * m), 0.1 * r);
}

}  // namespace

double planetRadius(QSizeF size) {
    return 0.25 * size.width();
}

QPointF planetCentre(QSizeF size) {
    return {0.1 * size.width(), size.height() + 0.4 * planetRadius(size)};
}

void releasePlanetPictures() {
    planetPictures = PlanetPictures{};
}

void paintPlanet(QPainter& painter, QSizeF size, double q, PaintPass pass) {
    double h = size.height();
    double r = planetRadius(size);
    QPointF p = planetCentre(size);
    double c = (std::sin(kTwoPi * q) + 1.0) / 2.0;
    QColor f1 = lerp(argb(palette::planetOuterNight), argb(palette::planetOuterDay), c);
    QColor f2 = lerp(argb(palette::planetMiddleNight), argb(palette::planetMiddleDay), c);
    QColor f3 = lerp(argb(palette::planetInnerNight), argb(palette::planetInnerDay), c);
    QColor glow = lerp(argb(palette::planetGlow), Qt::white, c);
    double f = 0.8 + 0.4 * c;

    const PassPainter pen{painter, pass};
    if (pen.soft()) {
        for (int n = 5; n >= 0; --n) {
            double rn = r * (1 + 0.15 * n);
            paintSoftCircle(painter, p, rn, withAlpha(glow, (0.03 + 0.05 * c) * f / (n + 1)), 0.3 * rn);
        }
        paintSoftCircle(painter, p, 1.05 * r, withAlpha(glow, (0.15 + 0.15 * c) * f), 0.1 * r);
    }
    if (!pen.crisp())
        return;

    QRadialGradient body = boxGradient(p, r, -0.3, -0.3);
    body.setColorAt(0.0, f1);
    body.setColorAt(0.5, f2);
    body.setColorAt(1.0, f3);
    painter.setPen(Qt::NoPen);
    paintGradientDisc(painter, p, r, body);

    Random spots(42);
    QColor spotColor = withAlpha(lerp(argb(palette::planetSpotNight), argb(palette::planetSpotDay), c), 0.3 - 0.15 * c);
    for (int i = 0; i < 12; ++i) {
        double d1 = spots.nextDouble(), d2 = spots.nextDouble(), d3 = spots.nextDouble();
        double angle = kTwoPi * d1;
        double distance = 0.8 * r * d2;
        double s = 0.02 * r + 0.08 * r * d3;
        QPointF at = p + QPointF(std::cos(angle), std::sin(angle)) * distance;
        if (at.y() >= h + s)
            continue;
        paintSoftCircle(painter, at, s, spotColor, 0.5 * s);
    }

    QColor band = withAlpha(lerp(argb(palette::planetBandNight), argb(palette::planetBandDay), c), 0.15);
    for (int j = 0; j < 4; ++j) {
        double y = p.y() - 0.6 * r + 0.25 * r * j;
        if (y >= h)
            continue;
        double half = std::sqrt(std::max(r * r - (y - p.y()) * (y - p.y()), 0.0));
        if (half <= 0)
            continue;
        QPainterPath path(QPointF(p.x() - half, y));
        path.quadTo(QPointF(p.x(), y + 0.02 * r), QPointF(p.x() + half, y));
        painter.strokePath(path, QPen(band, 0.02 * r));
    }

    QPainterPath highlight;
    QRectF circle(p.x() - r, p.y() - r, 2 * r, 2 * r);
    // Qt measures arc angles counter-clockwise in degrees; the rim runs from -0.8π through 0.6π clockwise
    // on screen (y down), i.e. from 144° through -108° in Qt's terms.
    highlight.arcMoveTo(circle, 144.0);
    highlight.arcTo(circle, 144.0, -108.0);
    painter.strokePath(highlight,
                       QPen(withAlpha(lerp(argb(palette::planetHighlight), Qt::white, c), 0.08 + 0.15 * c), 0.03 * r));
}

MoonPose moonPose(const SplashMoon& moon, QSizeF size, double orbit) {
    double w = size.width(), h = size.height();
    QPointF p = planetCentre(size);
    double phi = kTwoPi * orbit * moon.speed + moon.startAngle;
    double d = (moon.orbitRadius + 1.0) * 0.25 * w;
    QPointF at(p.x() + d * std::cos(phi), p.y() + d * std::sin(phi) * (1.0 + moon.tilt));
    MoonPose pose{};
    pose.centre = at;
    pose.angle = phi;
    pose.behind = std::sin(phi) > 0.3;
    pose.offCanvas = at.x() < -50 || at.x() > w + 50 || at.y() < -50 || at.y() > h + 50;
    pose.radius = moon.size * w * (0.8 + 0.2 * (1.0 - std::sin(phi))) * 1.5;
    return pose;
}

double moonTwinkle(const SplashMoon& moon, double t) {
    return 0.7 + 0.3 * std::sin(kTwoPi * t * (1.0 + 0.1 * moon.index) + moon.startAngle);
}

double numeralFontScale(int length) {
    if (length <= 3)
        return 1.0;
    if (length <= 5)
        return 0.85;
    if (length <= 7)
        return 0.7;
    if (length <= 9)
        return 0.55;
    return 0.45;
}

void paintOrbitingMoons(QPainter& painter, QSizeF size, const std::vector<SplashMoon>& moons, double orbit,
                        double twinkle, bool behind, PaintPass pass) {
    PassPainter pen{painter, pass};
    for (const SplashMoon& moon : moons) {
        MoonPose pose = moonPose(moon, size, orbit);
        if (pose.behind != behind || pose.offCanvas)
            continue;
        double r = pose.radius;
        double k = moonTwinkle(moon, twinkle);
        double m = pose.behind ? 0.5 : 1.0;
        QPointF at = pose.centre;
        if (moon.index == kDysnomiaIndex) {
            drawDysnomia(pen, moon, at, r, k, m);
            continue;
        }
        const QColor& c = moon.color;
        pen.circle(at, 3.5 * r, withAlpha(c, 0.16 * k * m), 3 * r);
        pen.circle(at, 2 * r, withAlpha(c, 0.32 * k * m), 1.5 * r);
        pen.circle(at, 1.3 * r, withAlpha(lerp(c, Qt::white, 0.3), 0.448 * k * m), 0.5 * r);
        if (!pen.crisp())
            continue;
        paintKeptGradientDisc(painter, at, r, keptDiscKey(moon, 0), 1.0, [&](QPointF centre, double radius) {
            QRadialGradient body = boxGradient(centre, radius, -0.4, -0.4);
            body.setColorAt(0.0, lerp(c, Qt::white, 0.6));
            body.setColorAt(0.3, lerp(c, Qt::white, 0.2));
            body.setColorAt(0.7, c);
            body.setColorAt(1.0, lerp(c, Qt::black, 0.3));
            return body;
        });
        paintSoftCircle(painter, at + QPointF(-0.35 * r, -0.35 * r), 0.25 * r, withAlpha(Qt::white, 0.8 * k * m),
                        0.2 * r);
        if (k > 0.75 && !pose.behind && !moon.numeral.empty())
            drawNumeral(painter, at, r, moon, (k - 0.75) / 0.25);
    }
}

}  // namespace quorvane::splash
