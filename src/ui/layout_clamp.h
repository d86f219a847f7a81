#pragma once

#include <algorithm>

namespace quorvane {

// `value` kept within [low, high]; when a caller's bounds cross (low > high, as a tiny window can give),
// `low` wins instead of the undefined result of std::clamp.
inline double clampSize(double value, double low, double high) {
    if (high < low)
        return low;
    return std::min(std::max(value, low), high);
}

}  // namespace quorvane
