/*
 * Maps a layer's linear progress to eased progress with one closed formula per curve and no state
 * between calls.
 */
#include "ui/game/vfx/vfx_easing.h"

#include <cmath>
#include <numbers>

namespace quorvane {

double applyVfxEasing(VfxEasing easing, double x) {
    switch (easing) {
        case VfxEasing::linear:
            return x;
        case VfxEasing::easeIn:
            return x * x;
        case VfxEasing::easeOut:
            return 1 - (1 - x) * (1 - x);
        case VfxEasing::easeInOut:
            return x < 0.5 ? 2 * x * x : 1 - std::pow(2 - 2 * x, 2) / 2;
        // Four parabolas whose ends meet at 1, as n is d squared: at x = 1 / 2.75 the first gives
        // 1 and the second 0.25 + 0.75.
        case VfxEasing::bounce: {
            constexpr double n = 7.5625, d = 2.75;
            if (x < 1 / d)
                return n * x * x;
            if (x < 2 / d)
                return n * std::pow(x - 1.5 / d, 2) + 0.75;
            if (x < 2.5 / d)
                return n * std::pow(x - 2.25 / d, 2) + 0.9375;
            return n * std::pow(x - 2.625 / d, 2) + 0.984375;
        }
        case VfxEasing::elastic:
            // The formula gives about -0.0005 at 0, so the ends are returned exactly.
            if (x == 0 || x == 1)
                return x;
            return -std::pow(2.0, 10 * x - 10) * std::sin((10 * x - 10.75) * 2 * std::numbers::pi / 3);
        case VfxEasing::back:
            return 1 + 2.70158 * std::pow(x - 1, 3) + 1.70158 * std::pow(x - 1, 2);
    }
    return x;
}

}  // namespace quorvane
