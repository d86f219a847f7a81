#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/json.h"
#include "presentation/vfx_color.h"
#include "presentation/vfx_enums.h"
#include "presentation/vfx_particle_config.h"
#include "presentation/vfx_screen_config.h"

namespace quorvane {

// One timed element of an effect: what is drawn (category), when (delay, duration), in which colours, and
// the optional particles, screen effect and sound that fire when the layer starts. Times in seconds,
// lengths in pixels, angles in degrees.
struct VfxLayer {
    std::string id = "layer";  // label within its effect; need not be unique
    VfxCategory category = VfxCategory::impact;
    VfxStyle style = VfxStyle::custom;
    VfxMotion motion = VfxMotion::none;
    VfxBlend blend = VfxBlend::additive;
    VfxEasing easing = VfxEasing::easeOut;
    double delay = 0.0;
    double duration = 1.0;
    bool loop = false;
    std::int64_t loopCount = 0;
    std::vector<VfxColor> colors;
    double opacity = 1.0;
    double scale = 1.0;
    double rotation = 0.0;
    std::optional<std::string> spriteSheet;
    std::optional<std::int64_t> frameCount;
    std::optional<double> frameRate;
    std::optional<VfxParticleConfig> particles;
    std::optional<VfxScreenConfig> screen;
    std::optional<double> projectileSpeed;
    std::optional<double> projectileArc;  // upward bend at mid-flight
    std::optional<bool> projectileHoming;
    std::optional<double> projectileRotation;  // spin, degrees per second
    std::optional<double> impactRadius;        // drawn as 30 when absent
    std::optional<bool> impactGrow;
    std::optional<double> auraRadius;  // drawn as 25 when absent
    std::optional<double> auraRotation;
    std::optional<double> auraPulse;   // pulses per second
    std::optional<std::string> sfxId;  // played when the layer starts; "" plays nothing
    std::string anchor = "target";     // "source" puts impacts and auras at the source

    // The stops' colours in order; one stop gives it and the same colour at opacity 0, none gives white
    // and transparent white. Always at least two colours.
    std::vector<Argb> gradientColors() const;
    // The first stop's colour, white when there is none.
    Argb primaryColor() const;

    static VfxLayer fromJson(const Json& object);
    Json toJson() const;

    bool operator==(const VfxLayer&) const = default;
};

}  // namespace quorvane
