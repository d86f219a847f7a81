#include "ui/game/debug/animation_speed.h"

#include <algorithm>
#include <cmath>

#include "content/animation_config.h"

namespace quorvane {

double animationMultiplierAt(double position) {
    return std::clamp(std::exp2(5 * position - 4), AnimationConfig::kMinMultiplier, AnimationConfig::kMaxMultiplier);
}

double animationSpeedPosition(double multiplier) {
    if (multiplier <= AnimationConfig::kMinMultiplier)
        return 0;
    if (multiplier >= AnimationConfig::kMaxMultiplier)
        return 1;
    return std::clamp((std::log2(multiplier) + 4) / 5, 0.0, 1.0);
}

double animationMultiplierAtStop(int stop) {
    return animationMultiplierAt(static_cast<double>(std::clamp(stop, 0, kAnimationSpeedDivisions)) /
                                 kAnimationSpeedDivisions);
}

quint32 animationSpeedColor(double multiplier) {
    struct Band {
        double upTo;
        quint32 color;
    };
    static constexpr Band kBands[] = {{0.125, 0xFF2E7D32}, {0.25, 0xFF43A047}, {0.5, 0xFF7CB342},
                                      {0.75, 0xFFC0CA33},  {1.25, 0xFFFB8C00}, {1.5, 0xFFF4511E}};
    for (const Band& band : kBands)
        if (multiplier <= band.upTo)
            return band.color;
    return 0xFFE53935;
}

}  // namespace quorvane
