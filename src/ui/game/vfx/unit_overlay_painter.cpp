/*
 * Draws the overlays of units for one frame and tells how far each can reach. paint() moves the
 * painter to the corner of the unit's footprint and picks a drawing method by overlay type, so
 * those methods use coordinates relative to that corner, while bounds() answers in layer
 * coordinates. Motion is computed afresh from the frame's clock values and no animation state is
 * kept; the painter holds just the cache of texts and gradients. killStackLook() and isFlameBuff()
 * serve drawing and bounds alike, which keeps both on the same sizes and cases. Soft shapes go
 * through halo() and disc().
 */
#include "ui/game/vfx/unit_overlay_painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "ui/game/vfx/buff_icon_registry.h"
#include "ui/theme.h"
#include "ui/theme_game.h"

namespace quorvane {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr Argb kDarkSoul = theme::colors::overlaySoulDark;
constexpr Argb kSoulRing = theme::colors::overlaySoulRing;

// The clamp lets callers pass pulsing products that run past 0 or 1.
QColor overlayColor(Argb color, double opacity = 1.0) {
    return theme::withAlpha(theme::argb(color), std::clamp(opacity, 0.0, 1.0));
}

QColor withOpacity(const QColor& color, double opacity) {
    return theme::withAlpha(color, std::clamp(opacity, 0.0, 1.0));
}

// Blends each channel, alpha included, and rounds: 0 to 255 at t = 0.5 gives 128. t is not
// clamped, so callers must keep it within 0..1 or a channel leaves its range.
QColor mix(const QColor& from, const QColor& to, double t) {
    auto channel = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()), channel(from.blue(), to.blue()),
                  channel(from.alpha(), to.alpha()));
}

// Fast at first, then slowing: 0.5 already gives 0.875.
double easeOutCubic(double x) {
    return 1 - std::pow(1 - x, 3);
}

// Runs from 0 to 1 but overshoots on the way, peaking near 1.10 at about x = 0.58, so a result
// above 1 is normal here.
double easeOutBack(double x) {
    return 1 + 2.70158 * std::pow(x - 1, 3) + 1.70158 * std::pow(x - 1, 2);
}

// Relative to the footprint's corner: a unit 2 cells wide and 1 high with 50-pixel cells gives
// (50, 25).
QPointF unitCentre(const OverlayUnitPlace& place, QSizeF cell) {
    return {cell.width() * place.width / 2, cell.height() * place.height / 2};
}

// The integer division drops everything below a millisecond: 1,234,567 microseconds give 1.234 s.
// An update stamped later than the frame gives a negative age, which callers clamp where they need
// a fraction.
double ageSeconds(const UnitOverlay& overlay, std::int64_t nowMicros) {
    return static_cast<double>((nowMicros - overlay.lastUpdatedMicros) / 1000) / 1000.0;
}

QFont badgeFont(double size) {
    QFont font = theme::plainFont(size, true);
    font.setPixelSize(static_cast<int>(size));
    return font;
}

// Matches "flame" anywhere in the icon id. An overlay without a configuration or an icon id is an
// ordinary buff.
bool isFlameBuff(const UnitOverlay& overlay) {
    const auto& config = overlay.buffDebuffConfig;
    return config && config->iconId && config->iconId->find("flame") != std::string::npos;
}

}  // namespace

// Orbs are capped at 10 and the badge counts orbs, not the raw value: 4 shows no badge, 7 shows
// "x7" and 25 shows "x10". Radius and orb size grow with the longer side of the footprint, so a 2
// by 1 unit gets both doubled.
MultiUnitOverlayPainter::KillStackLook MultiUnitOverlayPainter::killStackLook(const UnitOverlay& overlay,
                                                                              const OverlayUnitPlace& place) {
    const KillStackOverlayConfig config = overlay.killStackConfig.value_or(KillStackOverlayConfig{});
    KillStackLook look;
    look.orbs = static_cast<int>(std::clamp<std::int64_t>(overlay.value, 0, 10));
    const int scale = std::max(place.width, place.height);
    look.orbitRadius = config.orbitRadius * (scale > 1 ? scale : 1);
    look.orbSize = config.orbSize * (scale > 1 ? scale : 1);
    if (look.orbs > 4)
        look.badge = QStringLiteral("x%1").arg(look.orbs);
    return look;
}

// A value of 3 out of 6 gives 0.4 + 0.6 * 0.5 = 0.7. Testing for a maximum of at least 1 also
// keeps the division away from zero.
double MultiUnitOverlayPainter::shieldIntensity(const UnitOverlay& overlay) {
    const double fill =
        overlay.maxValue >= 1 ? std::clamp(static_cast<double>(overlay.value) / overlay.maxValue, 0.0, 1.0) : 1.0;
    return 0.4 + 0.6 * fill;
}

// The renderer repaints just the area reported here, so it must enclose what the drawing method of
// that type paints; anything outside would be cut off or left behind. Enlarging a shape below
// means checking its case here.
QRectF MultiUnitOverlayPainter::bounds(const UnitOverlay& overlay, const OverlayUnitPlace& place,
                                       const UnitOverlayFrame& frame) {
    const QPointF centre = place.origin + unitCentre(place, frame.cellSize);
    double reach = 0;
    switch (overlay.type) {
        case UnitOverlayType::killStack: {
            const KillStackLook look = killStackLook(overlay, place);
            reach = look.orbitRadius + 2.5 * 1.5 * 3 * look.orbSize + 20;
            // While a stack is being absorbed, the farthest wisp starts at 80 + 15 * 4 and its
            // last tail dot trails 8 * 3 behind. With 50-pixel cells the reach is 176 + 8 = 184.
            if (ageSeconds(overlay, frame.nowMicros) < kAbsorbSeconds)
                reach = std::max(reach, (80 + 15 * 4 + 8 * 3 + 12) * frame.cellSize.width() / 50 + 8);
            break;
        }
        case UnitOverlayType::shield:
            // This makes 60, beyond the sparks' glow, which ends at most at 28 + 2 + 12 = 42 from
            // the centre.
            reach = 28 + 4 + 2 * 12 + 4;
            break;
        case UnitOverlayType::buff:
            if (isFlameBuff(overlay)) {
                // With 50-pixel cells this is the larger of 27.5 and 49. The corner rectangle is
                // joined in because the flame badge sits at the footprint's corner, not on the
                // ring.
                reach = std::max(0.55 * frame.cellSize.width(), 0.38 * frame.cellSize.width() + 30);
                return QRectF(centre.x() - reach, centre.y() - reach, 2 * reach, 2 * reach) |
                       QRectF(place.origin, QSizeF(30, 24));
            }
            return QRectF(place.origin - QPointF(8, 8), QSizeF(38, 32));
        case UnitOverlayType::status:
            return QRectF(place.origin + QPointF(-2, -12), QSizeF(48, 40));
        // paint() draws nothing for these two types, so they claim no area; a null rectangle adds
        // nothing to a union.
        case UnitOverlayType::debuff:
        case UnitOverlayType::aura:
            return {};
    }
    return QRectF(centre.x() - reach, centre.y() - reach, 2 * reach, 2 * reach);
}

void MultiUnitOverlayPainter::paint(QPainter& painter, const UnitOverlayFrame& frame) {
    painter.setRenderHint(QPainter::Antialiasing);
    for (const UnitOverlay& overlay : frame.overlays) {
        // A spent overlay draws nothing, whatever its type.
        if (overlay.value < 1)
            continue;
        const auto place = frame.units.find(overlay.unitId);
        if (place == frame.units.end())
            continue;
        // The save and restore pair undoes the shift and also whatever pen, brush or font a
        // drawing method leaves set, so overlays cannot affect one another.
        painter.save();
        painter.translate(place->second.origin);
        switch (overlay.type) {
            case UnitOverlayType::killStack:
                paintKillStack(painter, overlay, place->second, frame);
                break;
            case UnitOverlayType::buff:
                paintBuff(painter, overlay, place->second, frame);
                break;
            case UnitOverlayType::status:
                paintStatus(painter, overlay, frame.timeSeconds);
                break;
            case UnitOverlayType::shield:
                paintShield(painter, overlay, unitCentre(place->second, frame.cellSize), frame.timeSeconds);
                break;
            case UnitOverlayType::debuff:
            case UnitOverlayType::aura:
                break;
        }
        painter.restore();
    }
}

// Fills a unit circle under a scaled painter, so the brush is stretched along with it and one
// cached gradient serves any radius. The opacity multiplies the painter's own and is capped at 1,
// so callers may pass more.
void MultiUnitOverlayPainter::disc(QPainter& painter, QPointF centre, double radius, const QBrush& brush,
                                   double opacity) {
    // Written as negated comparisons so that NaN is turned away too.
    if (!(radius > 0) || !(opacity > 0))
        return;
    painter.save();
    painter.setOpacity(painter.opacity() * std::min(opacity, 1.0));
    painter.translate(centre);
    painter.scale(radius, radius);
    painter.setPen(Qt::NoPen);
    painter.setBrush(brush);
    painter.drawEllipse(QPointF(0, 0), 1.0, 1.0);
    painter.restore();
}

// A soft disc: full inside the radius, fading out over two blur widths.
void MultiUnitOverlayPainter::halo(QPainter& painter, QPointF centre, double radius, double sigma, const QColor& color,
                                   double opacity) {
    // The full colour holds up to half the radius and then fades to the outer edge. For radius 6
    // and sigma 4 the edge is at 14 and the solid part ends at 3. The test for a positive edge
    // also guards the division below.
    const double outer = radius + 2 * sigma;
    if (!(outer > 0))
        return;
    const QColor full = withOpacity(color, 1.0);
    const QBrush& brush = cache_.radial({{0, full}, {radius / outer * 0.5, full}, {1, withOpacity(color, 0)}});
    disc(painter, centre, outer, brush, opacity);
}

// Draws back to front: the absorption, the orbs, then the counter 12 pixels below the orbit. The
// shared pulse swings between 0.7 and 1.0 and moves orbit and orb size together.
void MultiUnitOverlayPainter::paintKillStack(QPainter& painter, const UnitOverlay& overlay,
                                             const OverlayUnitPlace& place, const UnitOverlayFrame& frame) {
    const KillStackOverlayConfig config = overlay.killStackConfig.value_or(KillStackOverlayConfig{});
    const KillStackLook look = killStackLook(overlay, place);
    if (look.orbs == 0)
        return;
    const double time = frame.timeSeconds;
    const QPointF centre = unitCentre(place, frame.cellSize);
    const double pulse = 0.85 + 0.15 * std::sin(2 * kPi * time * config.pulseSpeed);
    const QColor color = overlayColor(overlay.effectiveColor());
    const double age = ageSeconds(overlay, frame.nowMicros);
    const bool absorbing = age < kAbsorbSeconds;
    // Points to the upper left, as y grows downwards. It stays in use when the source is unknown
    // or is the unit's own anchor cell, which gives no direction.
    double direction = -3 * kPi / 4;
    if (overlay.sourceRow && overlay.sourceCol) {
        const int dRow = *overlay.sourceRow - place.anchor.row;
        const int dCol = *overlay.sourceCol - place.anchor.col;
        // Rows run along y and columns along x, hence the argument order: a source two columns to
        // the right gives angle 0, so the wisps come in from the right.
        if (dRow != 0 || dCol != 0)
            direction = std::atan2(dRow, dCol);
    }
    if (absorbing)
        paintAbsorption(painter, centre, color, direction, age, frame.cellSize.width(), time);
    for (int index = 0; index < look.orbs; ++index) {
        // Just the last orb grows in during the absorption; the others are drawn at their settled
        // size.
        const double appear = index == look.orbs - 1 && absorbing ? std::clamp(age / kAbsorbSeconds, 0.0, 1.0) : 1.0;
        paintOrb(painter, centre, index, look.orbs, appear, color, config, look.orbitRadius, look.orbSize, pulse, time);
    }
    if (!look.badge.isEmpty())
        paintStackBadge(painter, centre + QPointF(0, look.orbitRadius + 12), look.badge, color);
}

void MultiUnitOverlayPainter::paintOrb(QPainter& painter, QPointF centre, int index, int count, double appear,
                                       const QColor& color, const KillStackOverlayConfig& config, double orbitRadius,
                                       double orbSize, double pulse, double time) {
    // The first orb starts at the top and the rest follow at equal steps, 90 degrees apart for
    // four. orbitSpeed is in degrees per second.
    const double angle = 2 * kPi * index / count - kPi / 2 + time * config.orbitSpeed * kPi / 180;
    double distance = orbitRadius * pulse;
    // The new orb leaves the centre, swings about a tenth past its orbit and settles back on it.
    if (appear < 1)
        distance *= easeOutBack(appear);
    double sizeFactor = 1, glowFactor = 1, alpha = 1;
    // The two stages meet at appear = 0.2, where size and glow are both 1.5 and alpha is 1. Size
    // starts at 2.5 and glow at 3, and both end at 1; changing one stage alone would make the orb
    // jump.
    if (appear < 0.2) {
        const double m = appear / 0.2;
        sizeFactor = 2.5 - m;
        glowFactor = 3 - 1.5 * m;
        alpha = 0.5 + 0.5 * m;
    } else if (appear < 1) {
        const double m = (appear - 0.2) / 0.8;
        sizeFactor = 1.5 - 0.5 * easeOutCubic(m);
        glowFactor = 1.5 - 0.5 * m;
    }
    const double radius = orbSize * pulse * sizeFactor;
    if (radius < 0.5 || alpha < 0.1)
        return;
    const QPointF at = centre + QPointF(std::cos(angle), std::sin(angle)) * distance;
    // The trail back to the centre holds 0.6 until appear = 0.2 and then fades out: 0.3 gives 0.4,
    // and 0.5 gives nothing. Its line thins as the orb arrives.
    if (appear > 0.05 && appear < 0.5) {
        const double strength = std::clamp(1 - 2 * appear, 0.0, 0.6);
        if (strength > 0) {
            QLinearGradient trail(centre, at);
            trail.setColorAt(0, withOpacity(color, 0));
            trail.setColorAt(0.6, withOpacity(color, strength));
            trail.setColorAt(1, overlayColor(kWhite, 0.8 * strength));
            QPen pen(QBrush(trail), 3 * (1 - appear));
            pen.setCapStyle(Qt::RoundCap);
            painter.save();
            painter.setCompositionMode(QPainter::CompositionMode_Plus);
            painter.setPen(pen);
            painter.drawLine(centre, at);
            painter.restore();
        }
    }
    const double glow = config.glowIntensity;
    // Additive mixing brightens what lies below. The restore ends it before the body is drawn,
    // which has to cover the background normally.
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Plus);
    disc(painter, at, 2.5 * radius * glowFactor,
         cache_.radial(
             {{0, withOpacity(color, 0.5 * glow)}, {0.5, withOpacity(color, 0.2 * glow)}, {1, withOpacity(color, 0)}}),
         alpha * glowFactor);
    painter.restore();
    disc(
        painter, at, radius,
        cache_.radial({{0, overlayColor(kWhite, 0.85)}, {0.35, withOpacity(color, 0.9)}, {1, withOpacity(color, 0.5)}}),
        alpha);
    // The doubled flash can exceed 1, for example 0.7 * 2 = 1.4 at full pulse, so it is clamped
    // when used.
    double core = pulse * 0.7 * alpha;
    if (appear < 0.3)
        core *= 2;
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Plus);
    painter.setPen(Qt::NoPen);
    painter.setBrush(overlayColor(kWhite, std::clamp(core, 0.0, 1.0)));
    painter.drawEllipse(at, 0.3 * radius, 0.3 * radius);
    painter.restore();
}

void MultiUnitOverlayPainter::paintAbsorption(QPainter& painter, QPointF centre, const QColor& color, double direction,
                                              double age, double cellWidth, double time) {
    const double q = std::clamp(age / kAbsorbSeconds, 0.0, 1.0);
    // Lengths are laid out for a 50-pixel cell and scaled from there, so a 100-pixel cell doubles
    // them.
    const double k = cellWidth / 50;
    const QColor dark = overlayColor(kDarkSoul);
    if (q < 0.7) {
        const double w = q / 0.7;
        const double strength = std::clamp(0.7 - 0.3 * w, 0.0, 1.0);
        const QColor body = mix(color, dark, 0.5);
        for (int j = 0; j < 5; ++j) {
            // The five rays fan out 0.4 radians apart, with the middle one, j = 2, exactly on the
            // direction.
            const double angle = direction + 0.4 * (j - 2);
            const QPointF ray(std::cos(angle), std::sin(angle));
            // The squared progress makes a wisp start slowly and speed up towards the centre.
            // Later ones start farther out, from 80 to 140, so they stay staggered until they
            // meet.
            const double distance = (80 + 15 * j) * k * (1 - w * w);
            const double r = (3 + 6 * w) * k;
            const QPointF at = centre + ray * distance;
            halo(painter, at, 2 * r, 1.5 * r, color, std::round(0.3 * strength * 255) / 255);
            painter.setPen(Qt::NoPen);
            painter.setBrush(withOpacity(body, std::round(strength * 255) / 255));
            painter.drawEllipse(at, r, r);
            // Three dots trail on the outer side of the wisp, each smaller and fainter than the
            // one before: 0.8, 0.6 and 0.4 of its radius.
            for (int m = 1; m <= 3; ++m) {
                painter.setBrush(withOpacity(dark, std::round((1 - 0.3 * m) * strength * 0.5 * 255) / 255));
                const double tail = (1 - 0.2 * m) * r;
                painter.drawEllipse(centre + ray * (distance + 8 * m * k), tail, tail);
            }
        }
    }
    if (q > 0.3 && q < 0.8) {
        const double v = std::clamp((q - 0.3) / 0.5, 0.0, 1.0);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(overlayColor(kSoulRing, 0.6 * (1 - v)), 3 * k * (1 - 0.5 * v)));
        const double outer = 35 * k * (1 - v * v);
        painter.drawEllipse(centre, outer, outer);
        // The second ring begins a fifth into the first one's run, at q = 0.4, and both close on
        // the centre at q = 0.8.
        if (v > 0.2) {
            const double u = std::clamp((v - 0.2) / 0.8, 0.0, 1.0);
            painter.setPen(QPen(withOpacity(color, 0.5 * (1 - u)), 2 * k * (1 - 0.5 * u)));
            const double inner = 25 * k * (1 - u * u);
            painter.drawEllipse(centre, inner, inner);
        }
    }
    if (q > 0.5) {
        const double v = std::clamp((q - 0.5) / 0.5, 0.0, 1.0);
        // Brightness climbs to 1 at v = 0.3, which is q = 0.65, then falls to 0 at the end, so the
        // burst vanishes without a jump.
        const double brightness = v < 0.3 ? 1 - std::pow(1 - v / 0.3, 2) : 1 - std::pow((v - 0.3) / 0.7, 2);
        const double e = 0.8 * brightness;
        const double r = (15 + 5 * v) * k;
        halo(painter, centre, 1.5 * r, r, color, 0.4 * e);
        disc(painter, centre, r,
             cache_.radial({{0, mix(color, Qt::white, 0.3 * brightness)},
                            {0.5, withOpacity(color, 0.8)},
                            {1, withOpacity(dark, 0.5)}}),
             e);
    }
    // Pen and brush are set again because the rings above may have left a stroke and no fill.
    painter.setPen(Qt::NoPen);
    painter.setBrush(overlayColor(kSoulRing, std::round(0.4 * (1 - q) * 255) / 255));
    for (int j = 0; j < 8; ++j) {
        const double angle = 2 * kPi * j / 8 + kPi * q;
        const double distance = (20 + 10 * std::sin(2 * kPi * q + j)) * k * (1 - 0.5 * q);
        // The radius stays between 1 and 3 times k, so it never turns negative.
        const double r = (2 + std::sin(0.7 * j + 3 * time)) * k;
        painter.drawEllipse(centre + QPointF(std::cos(angle), std::sin(angle)) * distance, r, r);
    }
}

void MultiUnitOverlayPainter::paintStackBadge(QPainter& painter, QPointF centre, const QString& label,
                                              const QColor& color) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(color, 0.8));
    painter.drawRoundedRect(QRectF(centre.x() - 8, centre.y() - 6, 16, 12), 4, 4);
    const QFont font = badgeFont(9);
    const QStaticText& text = cache_.text(label, font);
    const QPointF topLeft = centre - QPointF(text.size().width() / 2, text.size().height() / 2);
    painter.setFont(font);
    painter.setPen(withOpacity(color, 1.0).darker(130));
    // A darker copy half a pixel down and to the right acts as a shadow, so it has to be drawn
    // before the white text.
    painter.drawStaticText(topLeft + QPointF(0.5, 0.5), text);
    painter.setPen(Qt::white);
    painter.drawStaticText(topLeft, text);
}

// Unlike the kill-stack badge, this shows the count uncapped: 25 gives "x25".
void MultiUnitOverlayPainter::paintMiniBadge(QPainter& painter, QPointF centre, std::int64_t count,
                                             const QColor& color) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(color, 0.85));
    painter.drawRoundedRect(QRectF(centre.x() - 7, centre.y() - 5, 14, 10), 5, 5);
    const QFont font = badgeFont(7);
    const QStaticText& text = cache_.text(QStringLiteral("x%1").arg(count), font);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawStaticText(centre - QPointF(text.size().width() / 2, text.size().height() / 2), text);
}

void MultiUnitOverlayPainter::paintGlyph(QPainter& painter, QPointF centre, char16_t glyph, const QColor& color,
                                         double size) {
    const QFont font = theme::iconFont(size);
    const QStaticText& text = cache_.text(theme::icon(glyph), font);
    painter.setFont(font);
    painter.setPen(withOpacity(color, 0.9));
    painter.drawStaticText(centre - QPointF(text.size().width() / 2, text.size().height() / 2), text);
}

// Ring, arcs, sparks and the inner tint share one pulse between 0.84 and 1.0. The intensity fades
// them all, so a nearly spent shield keeps its shape but looks faint.
void MultiUnitOverlayPainter::paintShield(QPainter& painter, const UnitOverlay& overlay, QPointF centre, double time) {
    const double intensity = shieldIntensity(overlay);
    const double pulse = 0.92 + 0.08 * std::sin(2 * kPi * 1.2 * time);
    const double turn = time * 60 * kPi / 180;
    const QColor cyan = overlayColor(UnitOverlay::kShieldColor);
    const double radius = 28 * pulse;
    // The glow ring: two soft strokes.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(withOpacity(cyan, 0.15 * intensity * 0.5), 8 + 12 * pulse));
    painter.drawEllipse(centre, radius, radius);
    painter.setPen(QPen(withOpacity(cyan, 0.15 * intensity), 8));
    painter.drawEllipse(centre, radius, radius);
    painter.setPen(QPen(withOpacity(cyan, 0.075 * intensity), 3 + 4 * pulse));
    painter.drawEllipse(centre, 0.95 * radius, 0.95 * radius);
    QPen arc(withOpacity(cyan, 0.25 * intensity), 1.5);
    arc.setCapStyle(Qt::RoundCap);
    painter.setPen(arc);
    const QRectF circle(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    // The arcs start 45 degrees apart and span 31.5 degrees each, which leaves gaps of 13.5.
    for (int j = 0; j < 8; ++j) {
        const double start = 2 * kPi * j / 8 + turn;
        // Qt counts angles counter-clockwise in sixteenths of a degree; the layer's y grows downwards.
        painter.drawArc(circle, static_cast<int>(std::lround(-start * 180 / kPi * 16)),
                        static_cast<int>(std::lround(-0.175 * 180 * 16)));
    }
    const double size = 4 * pulse;
    for (int j = 0; j < 8; ++j) {
        const double angle = 2 * kPi * j / 8 + turn;
        // Sparks sit at the arcs' starting angles and drift up to 2 pixels in and out; the 0.8 * j
        // offset keeps them from moving in step.
        const double distance = radius + 2 * std::sin(0.8 * j + 3 * time);
        const QPointF at = centre + QPointF(std::cos(angle), std::sin(angle)) * distance;
        painter.save();
        painter.setCompositionMode(QPainter::CompositionMode_Plus);
        disc(painter, at, 3 * size,
             cache_.radial({{0, withOpacity(cyan, 0.3)}, {0.5, withOpacity(cyan, 0.1)}, {1, withOpacity(cyan, 0)}}),
             intensity);
        painter.restore();
        disc(painter, at, size,
             cache_.radial({{0, overlayColor(kWhite, 0.9)},
                            {0.4, withOpacity(mix(Qt::white, cyan, 0.5), 0.8)},
                            {1, withOpacity(cyan, 0.6)}}),
             intensity);
        painter.save();
        painter.setCompositionMode(QPainter::CompositionMode_Plus);
        painter.setPen(Qt::NoPen);
        painter.setBrush(overlayColor(kWhite, 0.7 * pulse * intensity));
        painter.drawEllipse(at, 0.35 * size, 0.35 * size);
        painter.restore();
    }
    disc(painter, centre, 22.4 * pulse,
         cache_.radial({{0, withOpacity(cyan, 0.08)}, {0.6, withOpacity(cyan, 0.03)}, {1, withOpacity(cyan, 0)}}),
         intensity);
}

// A plain buff is a small badge near the footprint's corner. Without a configuration the default
// buff settings apply, and without a registered icon an upward arrow is drawn instead.
void MultiUnitOverlayPainter::paintBuff(QPainter& painter, const UnitOverlay& overlay, const OverlayUnitPlace& place,
                                        const UnitOverlayFrame& frame) {
    const BuffDebuffOverlayConfig config =
        overlay.buffDebuffConfig.value_or(BuffDebuffOverlayConfig::buff(std::nullopt, std::nullopt));
    // Flame buffs leave here, as their ring and own badge replace the plain one.
    if (isFlameBuff(overlay)) {
        paintFlames(painter, overlay, unitCentre(place, frame.cellSize), frame);
        return;
    }
    const QPointF at(8, 8);
    const double pulse = 0.9 + 0.1 * std::sin(2 * kPi * frame.timeSeconds * config.pulseSpeed);
    const QColor color = overlayColor(overlay.effectiveColor());
    halo(painter, at, 6, 4, color, 0.3 * pulse);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(color, 0.6 * pulse));
    painter.drawEllipse(at, 5.0, 5.0);
    if (const auto entry = BuffIconRegistry::getIconOrCategoryFallback(config.iconId, config.category)) {
        paintGlyph(painter, at, entry->icon, overlayColor(entry->color.value_or(kWhite)), 7);
    } else {
        QPen pen(overlayColor(kWhite, 0.9), 2.5);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        const QPointF tip(at.x(), at.y() - 5);
        painter.drawLine(tip, at + QPointF(-4, 1));
        painter.drawLine(tip, at + QPointF(4, 1));
        painter.drawLine(tip, at + QPointF(0, 5));
    }
    if (overlay.value > 1)
        paintMiniBadge(painter, QPointF(13, 11), overlay.value, color);
}

// Layers a faint glow, ten flame tongues, rising sparks and a corner badge. Sizes follow a single
// cell's width even on larger units, with the ring around the footprint's centre; bounds() relies
// on the same measure.
void MultiUnitOverlayPainter::paintFlames(QPainter& painter, const UnitOverlay& overlay, QPointF centre,
                                          const UnitOverlayFrame& frame) {
    const double time = frame.timeSeconds;
    const double cellWidth = frame.cellSize.width();
    const double flicker = 0.7 + 0.3 * std::sin(2 * kPi * 1.2 * time);
    disc(painter, centre, 0.55 * cellWidth,
         cache_.radial({{0, overlayColor(theme::colors::overlayFlame, 0.15)},
                        {0.5, overlayColor(theme::colors::overlayEmber, 0.08)},
                        {1, overlayColor(theme::colors::overlayDeepRed, 0)}}),
         flicker);
    const double ring = 0.38 * cellWidth;
    painter.setPen(Qt::NoPen);
    for (int j = 0; j < 10; ++j) {
        // Three speeds and an offset per tongue keep neighbours from flickering together.
        const double phase = (2.5 + 0.4 * (j % 3)) * time + 1.7 * j;
        const double a = std::sin(2.1 * phase);
        const double angle = 2 * kPi * j / 10;
        // With everything at its peak a tongue is 18 pixels high; at the lowest flicker, 0.4, it
        // can shrink to 3.2.
        const double height = (8 + 10 * (0.5 + 0.5 * a) * (0.7 + 0.3 * std::sin(3.7 * phase + 0.5))) * flicker;
        const QPointF base = centre + QPointF(std::cos(angle), std::sin(angle)) * ring;
        // The tip rises straight up the screen rather than away from the centre, leaning slightly
        // inward and swaying by up to 3 pixels.
        const QPointF tip(centre.x() + (ring - 3) * std::cos(angle) + 3 * std::sin(1.5 * phase), base.y() - height);
        const double strength = 0.5 + 0.5 * a;
        const double halfWidth = 4 + 3 * strength;
        QPainterPath outer(QPointF(base.x() - halfWidth, base.y()));
        outer.quadTo(QPointF(base.x() - 0.6 * halfWidth, base.y() - 0.6 * height), tip);
        outer.quadTo(QPointF(base.x() + 0.6 * halfWidth, base.y() - 0.6 * height),
                     QPointF(base.x() + halfWidth, base.y()));
        outer.closeSubpath();
        painter.setBrush(withOpacity(
            mix(overlayColor(theme::colors::overlayEmber), overlayColor(theme::colors::overlayFlame), strength),
            0.5 + 0.3 * strength));
        painter.drawPath(outer);
        // The bright core is half as wide and 0.7 as high, and shares the tip's x so that it sways
        // with the outer flame.
        const double inner = 0.7 * height;
        QPainterPath core(QPointF(base.x() - 0.5 * halfWidth, base.y()));
        core.quadTo(QPointF(base.x() - 0.2 * halfWidth, base.y() - 0.65 * inner), QPointF(tip.x(), base.y() - inner));
        core.quadTo(QPointF(base.x() + 0.2 * halfWidth, base.y() - 0.65 * inner),
                    QPointF(base.x() + 0.5 * halfWidth, base.y()));
        core.closeSubpath();
        painter.setBrush(withOpacity(
            mix(overlayColor(theme::colors::overlayGold), overlayColor(theme::colors::overlayPaleGold), 0.6 * strength),
            0.6 + 0.3 * strength));
        painter.drawPath(core);
    }
    for (int j = 0; j < 6; ++j) {
        // Each spark repeats every 2 / 1.8, about 1.1 seconds, and rests for the last quarter of
        // that time. The offset by j staggers the starts.
        const double z = std::fmod(1.05 * j + 1.8 * time, 2.0);
        if (z > 1.5)
            continue;
        const double life = z / 1.5;
        // Fades in until life 0.2, holds until 0.7, then fades out: 0.85 gives 0.5.
        const double fade = life < 0.2 ? life / 0.2 : life <= 0.7 ? 1 : 1 - (life - 0.7) / 0.3;
        const double r = (2 + 1.5 * (1 - life)) * fade;
        if (r < 0.3)
            continue;
        const double angle = 2 * kPi * j / 6 + 0.3 * time;
        const QPointF at = centre + QPointF(std::cos(angle), std::sin(angle)) * 0.8 * ring +
                           QPointF(4 * life * std::sin(2 * j + 3 * time), -15 * life);
        halo(painter, at, r, r,
             mix(overlayColor(theme::colors::overlaySpark), overlayColor(theme::colors::overlayEmber), life),
             std::round(0.8 * fade * 255) / 255);
    }
    // The flame badge.
    const QPointF at(8, 6);
    painter.setPen(Qt::NoPen);
    painter.setBrush(overlayColor(theme::colors::overlayAsh, 0.7));
    painter.drawRoundedRect(QRectF(at.x() - 4.5, at.y() - 3.5, 9, 7), 2, 2);
    QPainterPath flame(at + QPointF(-1.5, 1.5));
    flame.quadTo(at + QPointF(-1, -1), at + QPointF(0, -2.5));
    flame.quadTo(at + QPointF(1, -1), at + QPointF(1.5, 1.5));
    flame.closeSubpath();
    painter.setBrush(overlayColor(theme::colors::overlayFlame, 0.9));
    painter.drawPath(flame);
    QPainterPath inner(at + QPointF(-0.75, 1));
    inner.quadTo(at + QPointF(-0.25, 0), at + QPointF(0, -1));
    inner.quadTo(at + QPointF(0.25, 0), at + QPointF(0.75, 1));
    inner.closeSubpath();
    painter.setBrush(overlayColor(theme::colors::overlayGold, 0.9));
    painter.drawPath(inner);
    if (overlay.value > 1)
        paintMiniBadge(painter, at + QPointF(5, 1), overlay.value, overlayColor(theme::colors::overlayFlame));
}

// Draws just negative statuses: without a configuration, or with one marked as a buff, nothing
// appears. The badge sits to the right of the buff badge, so a unit can show both.
void MultiUnitOverlayPainter::paintStatus(QPainter& painter, const UnitOverlay& overlay, double time) {
    if (!overlay.buffDebuffConfig || overlay.buffDebuffConfig->isBuff)
        return;
    const BuffDebuffOverlayConfig& config = *overlay.buffDebuffConfig;
    const QPointF at(19, 8);
    // Damage over time forces a quick pulse of 2.5 per second in place of the configured speed.
    const double rate = config.hasDot ? 2.5 : config.pulseSpeed;
    const double pulse = 0.85 + 0.15 * std::sin(2 * kPi * time * rate);
    const QColor color = overlayColor(overlay.effectiveColor());
    halo(painter, at, 7.8, 5, color, 0.35 * pulse);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(color, 0.65 * pulse));
    painter.drawEllipse(at, 6.0, 6.0);
    if (const auto entry = BuffIconRegistry::getIconOrCategoryFallback(config.iconId, config.category)) {
        paintGlyph(painter, at, entry->icon, overlayColor(entry->color.value_or(kWhite)), 8.4);
    } else {
        QPen pen(overlayColor(kWhite, 0.9), 2.5);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        // The fallback arrow points down, the mirror image of the one for buffs.
        const QPointF tip(at.x(), at.y() + 5);
        painter.drawLine(tip, at + QPointF(-4, -1));
        painter.drawLine(tip, at + QPointF(4, -1));
        painter.drawLine(tip, at + QPointF(0, -5));
    }
    if (config.hasDot) {
        const QPointF mark(13, 4);
        // The drop is outlined around its own centre at the badge's upper left, and its glow goes
        // on top of it.
        QPainterPath drop(mark + QPointF(0, -4));
        drop.quadTo(mark + QPointF(4, -1), mark + QPointF(3, 3));
        drop.quadTo(mark + QPointF(1, 2), mark + QPointF(0, 4));
        drop.quadTo(mark + QPointF(-1, 2), mark + QPointF(-3, 3));
        drop.quadTo(mark + QPointF(-4, -1), mark + QPointF(0, -4));
        drop.closeSubpath();
        painter.setPen(Qt::NoPen);
        painter.setBrush(overlayColor(theme::colors::overlayMarkPulse, 0.9 * pulse));
        painter.drawPath(drop);
        halo(painter, mark, 2, 2, overlayColor(theme::colors::overlayMarkHalo), 0.6 * pulse);
    }
    if (overlay.value > 1)
        paintMiniBadge(painter, QPointF(24, 11), overlay.value, color);
}

}  // namespace quorvane
