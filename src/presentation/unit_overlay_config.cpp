/*
 * Decides how overlays look: a colour that shifts with the stack count, presets for kill-stack
 * sources, badge settings and a colour for each known category. The functions depend on their
 * arguments alone and share no state, so equal inputs give equal looks.
 */
#include "presentation/unit_overlay_config.h"

#include <algorithm>
#include <cmath>

namespace quorvane {
namespace {

// Returned as int so that the difference of two channels can be negative, as in 68 − 130.
int channel(Argb color, int shift) {
    return static_cast<int>((color >> shift) & 0xFFu);
}

// Blends alpha, red, green and blue one by one. Halfway from 0xFF4B0082 to 0xFFFF0044, red is 75 +
// 180 × 0.5 = 165 and blue is 130 − 62 × 0.5 = 99, which gives 0xFFA50063.
Argb lerpColor(Argb from, Argb to, double t) {
    Argb result = 0;
    for (int shift : {24, 16, 8, 0}) {
        const double value = channel(from, shift) + (channel(to, shift) - channel(from, shift)) * t;
        result |= static_cast<Argb>(std::clamp<long>(std::lround(value), 0, 255)) << shift;
    }
    return result;
}

}  // namespace

Argb KillStackOverlayConfig::getColorForStacks(std::int64_t stacks, std::int64_t max) const {
    if (max < 1)
        return baseColor;
    // Divided as doubles, since integer division would turn 5 of 10 into 0. A count above the
    // maximum, such as 12 of 10, is held at 1.0.
    const double t = std::clamp(static_cast<double>(stacks) / static_cast<double>(max), 0.0, 1.0);
    return lerpColor(baseColor, maxColor, t);
}

// Matches the whole id. Members a preset leaves out, such as `maxOrbs`, keep their default values.
KillStackOverlayConfig KillStackOverlayConfig::forSource(const std::string& sourceId) {
    if (sourceId == "item_shadow_blade")
        return {.baseColor = 0xFF4B0082,
                .maxColor = 0xFFFF0044,
                .glowIntensity = 0.7,
                .pulseSpeed = 1.5,
                .orbitSpeed = 60.0,
                .orbitRadius = 24.0,
                .orbSize = 5.0};
    if (sourceId == "unit_black_039")
        return {.baseColor = 0xFF1A1A2E,
                .maxColor = 0xFF8B0000,
                .glowIntensity = 0.9,
                .pulseSpeed = 2.0,
                .orbitSpeed = 80.0,
                .orbitRadius = 20.0,
                .orbSize = 6.0};
    return {};
}

BuffDebuffOverlayConfig BuffDebuffOverlayConfig::buff(std::optional<std::string> category,
                                                      std::optional<std::string> iconId) {
    return {.isBuff = true,
            .pulseSpeed = 1.0,
            .hasDot = false,
            .category = std::move(category),
            .iconId = std::move(iconId)};
}

BuffDebuffOverlayConfig BuffDebuffOverlayConfig::debuff(std::optional<std::string> category, bool hasDot,
                                                        std::optional<std::string> iconId) {
    return {.isBuff = false,
            .pulseSpeed = hasDot ? 2.0 : 1.0,
            .hasDot = hasDot,
            .category = std::move(category),
            .iconId = std::move(iconId)};
}

// Names match exactly, in lower case, so "Poison" is grey too.
Argb getCategoryColor(const std::optional<std::string>& category) {
    if (!category)
        return 0xFF9E9E9E;
    if (*category == "physical")
        return 0xFFFF9800;
    if (*category == "spiritual")
        return 0xFF00BCD4;
    if (*category == "magical")
        return 0xFF9C27B0;
    if (*category == "poison")
        return 0xFF388E3C;
    if (*category == "disease")
        return 0xFF795548;
    if (*category == "curse")
        return 0xFF673AB7;
    return 0xFF9E9E9E;
}

}  // namespace quorvane
