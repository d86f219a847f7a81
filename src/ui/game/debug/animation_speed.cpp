/*
 * Converts between a slider position and an animation multiplier on a logarithmic scale, and picks
 * the colour for a multiplier.
 */
#include "ui/game/debug/animation_speed.h"

#include <algorithm>
#include <cmath>

#include "content/animation_config.h"
#include "ui/theme_game.h"

namespace quorvane {

double animationMultiplierAt(double position) {
    // Each 0.2 of position doubles the multiplier: 0.6 gives 0.5 and 0.8 gives 1.
    return std::clamp(std::exp2(5 * position - 4), AnimationConfig::kMinMultiplier, AnimationConfig::kMaxMultiplier);
}

double animationSpeedPosition(double multiplier) {
    if (multiplier <= AnimationConfig::kMinMultiplier)
        return 0;
    if (multiplier >= AnimationConfig::kMaxMultiplier)
        return 1;
    // Inverse of the formula above: a multiplier of 0.25 gives (-2 + 4) / 5 = 0.4.
    return std::clamp((std::log2(multiplier) + 4) / 5, 0.0, 1.0);
}

double animationMultiplierAtStop(int stop) {
    // The cast comes before the division; in integers, stops 0 to 11 would all give 0.
    return animationMultiplierAt(static_cast<double>(std::clamp(stop, 0, kAnimationSpeedDivisions)) /
                                 kAnimationSpeedDivisions);
}

quint32 animationSpeedColor(double multiplier) {
    struct Band {
        double upTo;
        quint32 color;
    };
    static constexpr Band kBands[] = {{0.125, theme::colors::speedSlowest}, {0.25, theme::colors::speedSlower},
                                      {0.5, theme::colors::speedSlow},      {0.75, theme::colors::speedNormal},
                                      {1.25, theme::colors::speedFast},     {1.5, theme::colors::speedFaster}};
    // Limits are inclusive and must stay ascending, since the first match wins: 1.0 passes 0.75
    // and takes the 1.25 band.
    for (const Band& band : kBands)
        if (multiplier <= band.upTo)
            return band.color;
    return theme::colors::speedFastest;
}

}  // namespace quorvane
