#include "content/animation_config.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace quorvane {

AnimationConfig& AnimationConfig::instance() {
    static AnimationConfig config;
    return config;
}

void AnimationConfig::resetForTesting() { instance().speedMultiplier_ = 1.0; }

void AnimationConfig::setSpeedMultiplier(double multiplier) {
    double clamped = std::clamp(multiplier, kMinMultiplier, kMaxMultiplier);
    if (clamped == speedMultiplier_) return;
    speedMultiplier_ = clamped;
    Q_EMIT changed();
}

std::chrono::milliseconds AnimationConfig::getScaledDuration(std::int64_t ms) const {
    return std::chrono::milliseconds(std::llround(static_cast<double>(ms) * speedMultiplier_));
}

std::string AnimationConfig::speedLabel() const {
    const double m = speedMultiplier_;
    if (m <= 0.0625) return "16x Fast";
    if (m <= 0.125) return "8x Fast";
    if (m <= 0.25) return "4x Fast";
    if (m <= 0.5) return "2x Fast";
    if (m >= 2.0) return "0.5x Slow";
    if (m >= 1.5) return "0.67x Slow";
    if (m >= 0.9 && m <= 1.1) return "Normal";
    char factor[32];
    std::snprintf(factor, sizeof factor, "%.1f", 1.0 / m);
    return std::string(factor) + "x Fast";
}

}  // namespace quorvane
