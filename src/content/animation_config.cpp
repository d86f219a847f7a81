/*
 * Keeps one speed multiplier and derives scaled waits and a label from it. Only a real change of
 * the clamped value emits the signal.
 */
#include "content/animation_config.h"

#include <algorithm>
#include <cmath>

namespace quorvane {

AnimationConfig& AnimationConfig::instance() {
    static AnimationConfig config;
    return config;
}

void AnimationConfig::resetForTesting() {
    instance().speedMultiplier_ = 1.0;
}

void AnimationConfig::setSpeedMultiplier(double multiplier) {
    if (!std::isfinite(multiplier))
        return;  // no speed: a NaN would pass the clamp and every scaled wait
    double clamped = std::clamp(multiplier, kMinMultiplier, kMaxMultiplier);
    // Compared after clamping, so asking for 5.0 while at 2.0 notifies nobody.
    if (clamped == speedMultiplier_)
        return;
    speedMultiplier_ = clamped;
    Q_EMIT changed();
}

std::chrono::milliseconds AnimationConfig::getScaledDuration(std::int64_t ms) const {
    // 200 ms at 0.0625 is 12.5 and becomes 13.
    return std::chrono::milliseconds(std::llround(static_cast<double>(ms) * speedMultiplier_));
}

std::string AnimationConfig::speedLabel() const {
    const double m = speedMultiplier_;
    // The tests run upward and the first match wins, so their order matters: 0.2 misses 0.125 and
    // gets "4x Fast".
    if (m <= 0.0625)
        return "16x Fast";
    if (m <= 0.125)
        return "8x Fast";
    if (m <= 0.25)
        return "4x Fast";
    if (m <= 0.5)
        return "2x Fast";
    if (m >= 2.0)
        return "0.5x Slow";
    if (m >= 1.5)
        return "0.67x Slow";
    if (m >= 0.9 && m <= 1.1)
        return "Normal";
    // One decimal, a half rounded away from zero (1 / 0.8 = 1.25 gives "1.3").
    const long long tenths = std::llround(1.0 / m * 10.0);
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + "x Fast";
}

}  // namespace quorvane
