#pragma once

#include <optional>
#include <string>

#include "presentation/unit_overlay_enums.h"
#include "presentation/vfx_color.h"

namespace quorvane {

// The look of the kill-stack charges that orbit a unit.
struct KillStackOverlayConfig {
    KillStackStyle style = KillStackStyle::orbitalCharges;
    int maxOrbs = 10;
    Argb baseColor = 0xFF4B0082;  // few stacks
    Argb maxColor = 0xFFFF0044;   // at the maximum
    double glowIntensity = 0.6;
    double pulseSpeed = 1.5;   // pulses per second of the orbit radius and orb size
    double orbitSpeed = 45.0;  // degrees per second
    double orbitRadius = 22.0;
    double orbSize = 6.0;

    // `baseColor` without a maximum (below 1); otherwise from `baseColor` to `maxColor` by
    // stacks / max, clamped to 0..1.
    Argb getColorForStacks(std::int64_t stacks, std::int64_t max) const;

    // The look of the given source's charges: the shadow blade and the Black 039 unit have their own,
    // every other source the default.
    static KillStackOverlayConfig forSource(const std::string& sourceId);

    bool operator==(const KillStackOverlayConfig&) const = default;
};

// The look of a buff or debuff badge.
struct BuffDebuffOverlayConfig {
    bool isBuff = true;
    double pulseSpeed = 1.0;  // pulses per second
    bool hasDot = false;      // the debuff deals damage over time
    std::optional<std::string> category;
    std::optional<std::string> iconId;

    static BuffDebuffOverlayConfig buff(std::optional<std::string> category, std::optional<std::string> iconId);
    // Damage over time pulses twice as fast.
    static BuffDebuffOverlayConfig debuff(std::optional<std::string> category, bool hasDot,
                                          std::optional<std::string> iconId);

    bool operator==(const BuffDebuffOverlayConfig&) const = default;
};

// The colour of a buff or debuff category by its name; grey for any other text and for none.
Argb getCategoryColor(const std::optional<std::string>& category);

// The one look of every shield ring.
struct ShieldOverlayConfig {
    int particleCount = 8;
    double radius = 28.0;
    double rotationSpeed = 60.0;  // degrees per second
    double glowIntensity = 0.5;
    double pulseSpeed = 1.2;  // pulses per second
    Argb color = 0xFF00D4FF;
    double particleSize = 4.0;

    bool operator==(const ShieldOverlayConfig&) const = default;
};

}  // namespace quorvane
