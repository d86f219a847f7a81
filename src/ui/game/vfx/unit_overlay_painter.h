#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include "model/position.h"
#include "presentation/unit_overlay.h"
#include "ui/game/vfx/overlay_paint_cache.h"

class QPainter;

namespace quorvane {

// Where a unit with overlays stands: the top-left corner of its footprint in layer pixels, its anchor cell
// and its size in cells.
struct OverlayUnitPlace {
    QPointF origin;
    Position anchor;
    int width = 1;
    int height = 1;
};

// Everything one frame of the unit overlay layer draws.
struct UnitOverlayFrame {
    std::vector<UnitOverlay> overlays;  // in drawing order, later on top
    std::unordered_map<std::string, OverlayUnitPlace> units;
    double timeSeconds = 0;      // wall-clock seconds at millisecond resolution: pulses, turns, flicker
    std::int64_t nowMicros = 0;  // the age of a kill stack counts from its last update
    QSizeF cellSize;
};

// Draws the persistent unit overlays: orbiting kill-stack charges (with the absorption of a new stack for
// 0.8 s), shield rings, buff and debuff badges with their icons, the ring of flames of a flame buff, stack
// counters and the damage-over-time mark. Texts and gradients come from the cache it is given.
class MultiUnitOverlayPainter {
public:
    static constexpr double kAbsorbSeconds = 0.8;

    explicit MultiUnitOverlayPainter(OverlayPaintCache& cache) : cache_(cache) {}

    void paint(QPainter& painter, const UnitOverlayFrame& frame);
    // The area one overlay of a unit reaches in a frame (absorption wisps included while they fly).
    static QRectF bounds(const UnitOverlay& overlay, const OverlayUnitPlace& place, const UnitOverlayFrame& frame);

    // The drawn shape of a kill stack: orbs, orbit radius, orb size and badge ("" without one).
    struct KillStackLook {
        int orbs = 0;
        double orbitRadius = 0;
        double orbSize = 0;
        QString badge;
    };
    static KillStackLook killStackLook(const UnitOverlay& overlay, const OverlayUnitPlace& place);
    // A shield ring's strength from its fill: 0.4 empty to 1.0 full; 1.0 without a maximum.
    static double shieldIntensity(const UnitOverlay& overlay);

private:
    void paintKillStack(QPainter& painter, const UnitOverlay& overlay, const OverlayUnitPlace& place,
                        const UnitOverlayFrame& frame);
    void paintShield(QPainter& painter, const UnitOverlay& overlay, QPointF centre, double time);
    void paintBuff(QPainter& painter, const UnitOverlay& overlay, const OverlayUnitPlace& place,
                   const UnitOverlayFrame& frame);
    void paintFlames(QPainter& painter, const UnitOverlay& overlay, QPointF centre, const UnitOverlayFrame& frame);
    void paintStatus(QPainter& painter, const UnitOverlay& overlay, double time);
    void paintOrb(QPainter& painter, QPointF centre, int index, int count, double appear, const QColor& color,
                  const KillStackOverlayConfig& config, double orbitRadius, double orbSize, double pulse, double time);
    void paintAbsorption(QPainter& painter, QPointF centre, const QColor& color, double direction, double age,
                         double cellWidth, double time);
    void paintStackBadge(QPainter& painter, QPointF centre, const QString& label, const QColor& color);
    void paintMiniBadge(QPainter& painter, QPointF centre, std::int64_t count, const QColor& color);
    void paintGlyph(QPainter& painter, QPointF centre, char16_t glyph, const QColor& color, double size);
    void halo(QPainter& painter, QPointF centre, double radius, double sigma, const QColor& color, double opacity);
    void disc(QPainter& painter, QPointF centre, double radius, const QBrush& brush, double opacity);

    OverlayPaintCache& cache_;
};

}  // namespace quorvane
