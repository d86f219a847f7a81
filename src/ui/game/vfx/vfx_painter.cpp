/*
 * Turns the elapsed time of running effects into a picture and into the rectangle that picture
 * needs. advance() takes the frame step, spawns and moves the particles and returns the covered
 * area; paint() then draws the same states without changing them. Both rely on placeLayers(),
 * which picks the layers active now and gives them progress and position, so area and picture
 * follow the same rules. A larger shape in paintLayer(), paintBeam() or paintSuit() therefore
 * needs a matching change in layerReach() or suitBounds(). The time of the previous frame is
 * shared by the whole program.
 */
#include "ui/game/vfx/vfx_painter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

#include <QPainter>
#include <QRadialGradient>
#include <QStaticText>

#include "ui/game/vfx/vfx_easing.h"
#include "ui/theme.h"
#include "ui/theme_game.h"

namespace quorvane {
namespace {

constexpr double kFirstFrameStep = 0.016;
// Limits how far particles jump when the previous frame is long past.
constexpr double kLongestFrameStep = 0.1;
constexpr double kSuitFontSize = 42;

// Written by frameStep(); 0 stands for no frame so far.
double previousFrameSeconds = 0;

// Where and how far along one layer is drawn in this frame.
struct LayerPlacement {
    // Points into the effect's definition, so a placement is for use within one call, not for
    // keeping.
    const VfxLayer* layer = nullptr;
    double p = 0;  // progress 0..1
    double t = 0;  // seconds since the layer's start
    // Stays empty for beams, which are drawn between two points, and for layers other than
    // projectiles when the effect has no point at all.
    std::optional<QPointF> at;
};

std::optional<QPointF> eitherPoint(std::optional<QPointF> first, std::optional<QPointF> second) {
    return first ? first : second;
}

// Keeps the definition's order, so later layers are drawn over earlier ones. An effect without a
// definition yields none.
std::vector<LayerPlacement> placeLayers(const VfxEffectState& state) {
    std::vector<LayerPlacement> placed;
    const VfxInstance& instance = state.instance;
    if (!instance.definition)
        return placed;
    // Read once, so that the effect's layers share one moment.
    const double elapsed = instance.elapsed();
    for (const VfxLayer& layer : instance.definition->layers) {
        if (elapsed < layer.delay)
            continue;
        const double t = elapsed - layer.delay;
        if (t > layer.duration && !layer.loop)
            continue;
        // A layer without a duration counts as complete, which also avoids dividing by zero.
        double p = 1;
        if (layer.duration > 0) {
            if (layer.loop) {
                // With a duration of 2, t = 5 wraps to 1 and gives p = 0.5. t itself is not
                // wrapped, so spins and pulses run on smoothly from one loop to the next.
                const double wrapped = std::fmod(t, layer.duration);
                p = (wrapped < 0 ? wrapped + layer.duration : wrapped) / layer.duration;
            } else {
                p = std::clamp(t / layer.duration, 0.0, 1.0);
            }
        }
        LayerPlacement placement{&layer, p, t, std::nullopt};
        switch (layer.category) {
            case VfxCategory::projectile:
                placement.at = VfxPainter::projectilePosition(layer, instance.sourceOffset, instance.targetOffset, p);
                break;
            case VfxCategory::impact:
            case VfxCategory::aura:
                // The target is the default place; the other point stands in when the wanted one
                // is missing.
                placement.at = layer.anchor == "source" ? eitherPoint(instance.sourceOffset, instance.targetOffset)
                                                        : eitherPoint(instance.targetOffset, instance.sourceOffset);
                break;
            case VfxCategory::trail:
            case VfxCategory::screen:
                placement.at = eitherPoint(instance.targetOffset, instance.sourceOffset);
                break;
            case VfxCategory::beam:
                break;
        }
        placed.push_back(placement);
    }
    return placed;
}

// Easing can leave 0 to 1: elastic makes a growing radius briefly negative, and back takes it past
// its full size. layerReach() takes the absolute value for that reason.
double impactRadius(const LayerPlacement& placed) {
    const VfxLayer& layer = *placed.layer;
    double r = layer.impactRadius.value_or(30) * layer.scale;
    if (layer.impactGrow.value_or(false))
        r *= applyVfxEasing(layer.easing, placed.p);
    return r;
}

double auraRadius(const LayerPlacement& placed) {
    const VfxLayer& layer = *placed.layer;
    double r = layer.auraRadius.value_or(25) * layer.scale;
    // The pulse is in cycles per second and swings the radius by 15 percent: 25 moves between
    // 21.25 and 28.75.
    if (layer.auraPulse && *layer.auraPulse > 0)
        r *= 1 + 0.15 * std::sin(*layer.auraPulse * placed.t * 2 * std::numbers::pi);
    return r;
}

// The radius a layer's drawing reaches around its position.
double layerReach(const LayerPlacement& placed) {
    const VfxLayer& layer = *placed.layer;
    switch (layer.category) {
        case VfxCategory::projectile:
            return std::abs(layer.scale * 12);
        // The extra 3 leaves room for the ring, whose pen is at most 3 wide.
        case VfxCategory::impact:
            return std::abs(impactRadius(placed)) + 3;
        case VfxCategory::aura:
            return std::abs(auraRadius(placed)) + 2;
        case VfxCategory::trail:
        case VfxCategory::screen:
            return std::abs(layer.scale * 10);
        // Half the widest stroke of paintBeam(), which is 12 * scale.
        case VfxCategory::beam:
            return std::abs(layer.scale * 6);
    }
    return 0;
}

QRectF around(QPointF centre, double r) {
    return QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
}

// The clamp lets callers pass a product of opacities that leaves 0 to 1.
QColor colorAt(Argb color, double opacity) {
    return theme::withAlpha(theme::argb(color), std::clamp(opacity, 0.0, 1.0));
}

// Centred on the origin, so the painter must already be moved to the layer's position. The minimum
// radius covers sizes of zero or less.
QRadialGradient layerGradient(const VfxLayer& layer, double radius, double opacity) {
    QRadialGradient gradient(QPointF(0, 0), std::max(radius, 0.001));
    const std::vector<Argb> colors = layer.gradientColors();
    // Spreads the colours evenly: three land at 0, 0.5 and 1. A single colour is put at 0, as its
    // division would be 0 / 0.
    for (std::size_t index = 0; index < colors.size(); ++index)
        gradient.setColorAt(colors.size() == 1 ? 0 : static_cast<double>(index) / (colors.size() - 1),
                            colorAt(colors[index], opacity));
    return gradient;
}

void setBlend(QPainter& painter, VfxBlend blend) {
    switch (blend) {
        case VfxBlend::additive:
            painter.setCompositionMode(QPainter::CompositionMode_Plus);
            break;
        case VfxBlend::multiply:
            painter.setCompositionMode(QPainter::CompositionMode_Multiply);
            break;
        case VfxBlend::screen:
            painter.setCompositionMode(QPainter::CompositionMode_Screen);
            break;
        case VfxBlend::normal:
        case VfxBlend::overlay:
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            break;
    }
}

// Draws a layer that has a position; beams go to paintBeam(). Save and restore keep the blend
// mode, pen and transform from reaching the next layer.
void paintLayer(QPainter& painter, const LayerPlacement& placed, QPointF at) {
    const VfxLayer& layer = *placed.layer;
    // Used by trail and screen layers, which fade to half their opacity at p = 1.
    const QColor fill = colorAt(layer.primaryColor(), layer.opacity * (1 - 0.5 * placed.p));
    painter.save();
    setBlend(painter, layer.blend);
    painter.setPen(Qt::NoPen);
    switch (layer.category) {
        case VfxCategory::projectile: {
            const double r = layer.scale * 12;
            painter.translate(at);
            // A fixed tilt plus a spin in degrees per second: a tilt of 30 and a spin of 90 give
            // 210 after 2 seconds.
            painter.rotate(layer.rotation + (layer.projectileRotation ? placed.t * *layer.projectileRotation : 0));
            painter.setBrush(layerGradient(layer, r, layer.opacity));
            painter.drawEllipse(QPointF(0, 0), r, r);
            painter.setBrush(colorAt(kWhite, 0.8 * layer.opacity));
            painter.drawEllipse(QPointF(0, 0), 0.3 * r, 0.3 * r);
            break;
        }
        case VfxCategory::impact: {
            const double r = impactRadius(placed);
            const double a = layer.opacity * (1 - placed.p);
            painter.translate(at);
            painter.setBrush(layerGradient(layer, r, a));
            painter.drawEllipse(QPointF(0, 0), r, r);
            const double width = (1 - placed.p) * 3;
            // At p = 1 the width is 0, which Qt would draw as a one-pixel cosmetic line instead of
            // leaving it out.
            if (width > 0) {
                painter.setBrush(Qt::NoBrush);
                painter.setPen(QPen(colorAt(layer.primaryColor(), 0.7 * a), width));
                painter.drawEllipse(QPointF(0, 0), 0.8 * r, 0.8 * r);
            }
            break;
        }
        case VfxCategory::aura: {
            const double r = auraRadius(placed);
            painter.translate(at);
            painter.rotate(placed.t * layer.auraRotation.value_or(0));
            // A negative scale makes r negative, while the gradient needs a positive radius.
            QRadialGradient gradient(QPointF(0, 0), std::max(std::abs(r), 0.001));
            gradient.setColorAt(0, colorAt(layer.primaryColor(), 0.6 * layer.opacity));
            gradient.setColorAt(0.5, colorAt(layer.primaryColor(), 0.3 * layer.opacity));
            gradient.setColorAt(1, colorAt(layer.primaryColor(), 0));
            painter.setBrush(gradient);
            painter.drawEllipse(QPointF(0, 0), r, r);
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(colorAt(layer.primaryColor(), 0.5 * layer.opacity), 2));
            painter.drawEllipse(QPointF(0, 0), 0.7 * r, 0.7 * r);
            break;
        }
        case VfxCategory::trail:
        case VfxCategory::screen:
            painter.setBrush(fill);
            painter.drawEllipse(at, layer.scale * 10, layer.scale * 10);
            break;
        case VfxCategory::beam:
            break;
    }
    painter.restore();
}

// Needs both ends, so an effect whose source the renderer has removed as hidden draws no beam.
void paintBeam(QPainter& painter, const LayerPlacement& placed, std::optional<QPointF> source,
               std::optional<QPointF> target) {
    if (!source || !target)
        return;
    const VfxLayer& layer = *placed.layer;
    // Dims to 70 percent at p = 1: an opacity of 1 is 0.85 halfway.
    const double a = layer.opacity * (1 - 0.3 * placed.p);
    painter.save();
    if (layer.blend == VfxBlend::additive)
        painter.setCompositionMode(QPainter::CompositionMode_Plus);
    auto line = [&](double width, QColor color) {
        QPen pen(color, width);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        painter.drawLine(*source, *target);
    };
    // Body, wide faint halo, then the thin white core last, so that it stays on top.
    line(6 * layer.scale, colorAt(layer.primaryColor(), a));
    line(12 * layer.scale, colorAt(layer.primaryColor(), 0.3 * a));
    line(2 * layer.scale, colorAt(kWhite, 0.8 * a));
    painter.restore();
}

// The suit symbol's text, laid out once per suit.
const QStaticText& suitText(const QString& symbol) {
    // Adding to a map does not move its other entries, so references returned earlier stay valid.
    static std::map<QString, QStaticText> texts;
    auto found = texts.find(symbol);
    if (found == texts.end()) {
        QStaticText text(symbol);
        QFont font = theme::plainFont(kSuitFontSize, true);
        font.setWeight(QFont::Black);
        // Gives the text the size that paintSuit() uses to centre the symbol.
        text.prepare(QTransform(), font);
        found = texts.emplace(symbol, text).first;
    }
    return found->second;
}

// Holds the glow along its whole path. Its radius of 34 grows to 47.6 at scale 1.4, which reaches
// 82.6 above the point at the end; at the start, at scale 0.7, it reaches 33.8 below. Changing
// suitPhase() or the glow means checking these numbers again.
QRectF suitBounds(QPointF at) {
    return QRectF(at.x() - 60, at.y() - 100, 120, 140);
}

// Reads the suit and the definition unchecked; paint() calls it only when both are present.
void paintSuit(QPainter& painter, const VfxInstance& instance, QPointF at) {
    const double duration = instance.definition->calculatedDuration();
    // Without a duration the symbol counts as finished: suitPhase(1) has opacity 0, so nothing is
    // drawn.
    const double q = duration > 0 ? std::clamp(instance.elapsed() / duration, 0.0, 1.0) : 1.0;
    const VfxPainter::SuitPhase phase = VfxPainter::suitPhase(q);
    if (!(phase.opacity > 0.01))
        return;
    const VfxPainter::SuitLook look = VfxPainter::suitLook(*instance.suit);
    painter.save();
    // Moved before scaling, so the shift stays in layer pixels. The symbol rests 15 above the
    // point and, with a shift of 25, starts 10 below it.
    painter.translate(at.x(), at.y() + phase.shift - 15);
    painter.scale(phase.scale, phase.scale);
    // The glow behind the symbol (its soft shadows).
    QRadialGradient glow(QPointF(0, 0), 34);
    glow.setColorAt(0, colorAt(look.color, 0.7 * phase.opacity));
    glow.setColorAt(0.6, colorAt(look.color, 0.3 * phase.opacity));
    glow.setColorAt(1, colorAt(look.color, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(QPointF(0, 0), 34, 34);
    const QStaticText& text = suitText(look.symbol);
    // Must match the font in suitText(), or the drawn symbol would not fit the size it is centred
    // by.
    QFont font = theme::plainFont(kSuitFontSize, true);
    font.setWeight(QFont::Black);
    painter.setFont(font);
    painter.setPen(colorAt(look.color, phase.opacity));
    painter.drawStaticText(QPointF(-text.size().width() / 2, -text.size().height() / 2), text);
    painter.restore();
}

}  // namespace

// Each call moves the reference time. Frames at 100.0 and 102.5 give 0.1, and a clock that steps
// back gives 0.
double VfxPainter::frameStep(double nowSeconds) {
    const double dt = previousFrameSeconds > 0 ? std::clamp(nowSeconds - previousFrameSeconds, 0.0, kLongestFrameStep)
                                               : kFirstFrameStep;
    previousFrameSeconds = nowSeconds;
    return dt;
}

void VfxPainter::resetFrameStepForTesting() {
    previousFrameSeconds = 0;
}

// With one end missing the shot stands at the other; with neither it stands at the origin.
QPointF VfxPainter::projectilePosition(const VfxLayer& layer, std::optional<QPointF> source,
                                       std::optional<QPointF> target, double p) {
    if (!source || !target)
        return target ? *target : source ? *source : QPointF(0, 0);
    const double e = applyVfxEasing(layer.easing, p);
    QPointF at = *source + (*target - *source) * e;
    // Screen y grows downwards, so the arc is subtracted. The sine is 0 at both ends and 1 in the
    // middle: an arc of 40 lifts the shot by 40 pixels at e = 0.5.
    if (layer.projectileArc && *layer.projectileArc > 0)
        at.ry() -= *layer.projectileArc * std::sin(e * std::numbers::pi);
    return at;
}

VfxPainter::SuitLook VfxPainter::suitLook(const std::string& suit) {
    std::string lower = suit;
    // The unsigned char parameter matters, as tolower() is undefined for most negative values.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower == "diamonds")
        return {QStringLiteral("\u2666"), theme::colors::suitDiamonds};
    if (lower == "hearts")
        return {QStringLiteral("\u2665"), theme::colors::suitHearts};
    if (lower == "clubs")
        return {QStringLiteral("\u2663"), theme::colors::suitClubs};
    if (lower == "spades")
        return {QStringLiteral("\u2660"), theme::colors::suitSpades};
    return {QStringLiteral("?"), theme::colors::secondaryText};
}

// Rises while fading in, holds for half the time, then drifts up, grows and fades. The pieces join
// without a jump at shift 0, scale 1 and opacity 0.85. At q = 0.125 they give 12.5, 0.85 and
// 0.425; at q = 0.875, -10, 1.2 and 0.425.
VfxPainter::SuitPhase VfxPainter::suitPhase(double q) {
    if (q < 0.25)
        return {(1 - q / 0.25) * 25, 0.7 + 0.3 * q / 0.25, 0.85 * q / 0.25};
    if (q < 0.75)
        return {0, 1, 0.85};
    const double r = (q - 0.75) / 0.25;
    return {-20 * r, 1 + 0.4 * r, 0.85 * (1 - r)};
}

QRectF VfxPainter::advance(std::span<VfxEffectState> states, double nowSeconds) {
    // Taken once for the whole list, as a second call with the same time would return 0.
    const double dt = frameStep(nowSeconds);
    QRectF area;
    for (VfxEffectState& state : states) {
        // While an effect has no point its particles stay unspawned. After the spawn the origin no
        // longer matters to them.
        const auto origin = eitherPoint(state.instance.targetOffset, state.instance.sourceOffset);
        if (origin) {
            // Microseconds to seconds, the unit of nowSeconds.
            const double start = static_cast<double>(state.instance.startMicros / 1000) / 1000.0;
            for (VfxParticleSystem& system : state.particleSystems) {
                system.initialize(*origin, start);
                system.update(nowSeconds, dt);
            }
        }
        // Measured after the update, so the area holds the particles where paint() will draw them.
        area |= bounds(state);
    }
    return area;
}

QRectF VfxPainter::bounds(const VfxEffectState& state) {
    QRectF area;
    const VfxInstance& instance = state.instance;
    for (const LayerPlacement& placed : placeLayers(state)) {
        const double reach = layerReach(placed) + 2;
        // A target left of or above the source gives a rectangle with negative sides, which
        // normalized() turns round. The reach then gives a level beam its height.
        if (placed.layer->category == VfxCategory::beam) {
            if (instance.sourceOffset && instance.targetOffset)
                area |= QRectF(*instance.sourceOffset, *instance.targetOffset)
                            .normalized()
                            .adjusted(-reach, -reach, reach, reach);
        } else if (placed.at) {
            area |= around(*placed.at, reach);
        }
    }
    for (const VfxParticleSystem& system : state.particleSystems)
        area |= system.bounds().adjusted(-1, -1, 1, 1);
    // The whole box counts while the effect is kept, whatever the symbol's phase.
    if (instance.suit && instance.definition)
        if (const auto at = eitherPoint(instance.targetOffset, instance.sourceOffset))
            area |= suitBounds(*at);
    return area;
}

// Within an effect the particles cover the layers and the suit symbol covers both; a later effect
// covers all of an earlier one. An extra repaint does not move particles, since nothing is
// simulated here.
void VfxPainter::paint(QPainter& painter, std::span<const VfxEffectState> states) {
    painter.setRenderHint(QPainter::Antialiasing);
    for (const VfxEffectState& state : states) {
        const VfxInstance& instance = state.instance;
        for (const LayerPlacement& placed : placeLayers(state)) {
            if (placed.layer->category == VfxCategory::beam)
                paintBeam(painter, placed, instance.sourceOffset, instance.targetOffset);
            else if (placed.at)
                paintLayer(painter, placed, *placed.at);
        }
        for (const VfxParticleSystem& system : state.particleSystems)
            system.paint(painter);
        if (instance.suit && instance.definition)
            if (const auto at = eitherPoint(instance.targetOffset, instance.sourceOffset))
                paintSuit(painter, instance, *at);
    }
}

}  // namespace quorvane
