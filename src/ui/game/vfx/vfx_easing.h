#pragma once

#include "presentation/vfx_enums.h"

namespace quorvane {

// A layer's progress x (0 to 1) through its easing curve. Elastic wobbles below 0 near the start, back
// overshoots 1 before settling.
double applyVfxEasing(VfxEasing easing, double x);

}  // namespace quorvane
