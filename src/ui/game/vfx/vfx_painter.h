#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include <QPointF>
#include <QRectF>

#include "presentation/vfx_instance.h"
#include "ui/game/vfx/vfx_particle_system.h"

class QPainter;

namespace quorvane {

// One running effect as the effect layer keeps it: the instance with its screen points and one particle
// system per layer with particles, in layer order.
struct VfxEffectState {
    VfxInstance instance;
    std::vector<VfxParticleSystem> particleSystems;
};

// Draws running effects: their timed layers (projectiles, impacts, auras, beams, glows), their particles and
// the suit symbol of a card's effect. Times are seconds since the epoch; positions are layer pixels.
class VfxPainter {
public:
    // The step to advance particles by in a frame at `nowSeconds`: the time since the previous frame of any
    // effect layer of the program, clamped to 0..0.1, or 0.016 for the first frame.
    static double frameStep(double nowSeconds);
    static void resetFrameStepForTesting();

    // One frame's simulation: spawns each effect's particles on its first frame and moves them by the
    // frame step. Returns the area the effects cover now.
    static QRectF advance(std::span<VfxEffectState> states, double nowSeconds);
    // Draws every effect in order as it stands.
    static void paint(QPainter& painter, std::span<const VfxEffectState> states);
    // The area one effect covers now (its layers, particles and suit symbol).
    static QRectF bounds(const VfxEffectState& state);

    // Where a projectile layer's shot stands at progress p (0 to 1).
    static QPointF projectilePosition(const VfxLayer& layer, std::optional<QPointF> source,
                                      std::optional<QPointF> target, double p);

    // The symbol and colour of a card suit ("?" in grey for anything else); case is ignored.
    struct SuitLook {
        QString symbol;
        Argb color;
    };
    static SuitLook suitLook(const std::string& suit);
    // The suit symbol's vertical shift, scale and opacity at progress q (elapsed over duration).
    struct SuitPhase {
        double shift = 0;
        double scale = 1;
        double opacity = 0;
    };
    static SuitPhase suitPhase(double q);
};

}  // namespace quorvane
