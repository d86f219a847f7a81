#pragma once

#include <cstdint>

#include "foundation/json.h"
#include "presentation/vfx_enums.h"

namespace quorvane {

// The particle emitter of an effect layer: every particle is emitted once, when the layer starts.
// Times in seconds, lengths in pixels, angles in degrees (0 points right, 90 down).
struct VfxParticleConfig {
    std::int64_t count = 10;
    double lifetime = 1.0;
    double lifetimeVariance = 0.2;
    double speed = 100.0;
    double speedVariance = 20.0;
    double size = 8.0;
    double sizeVariance = 2.0;
    double sizeOverLife = 0.5;  // factor on the size reached at the end of life
    double rotation = 0.0;      // spin, degrees per second
    double rotationVariance = 0.0;
    double gravity = 0.0;  // downward, pixels per second squared; negative values make particles rise
    double drag = 0.0;
    double fadeIn = 0.1;   // fraction of the life
    double fadeOut = 0.3;  // fraction of the life
    VfxShape emitShape = VfxShape::point;
    double emitRadius = 0.0;
    double emitAngle = 0.0;
    double emitSpread = 360.0;

    static VfxParticleConfig fromJson(const Json& object);
    Json toJson() const;

    bool operator==(const VfxParticleConfig&) const = default;
};

}  // namespace quorvane
