#pragma once

#include <chrono>
#include <string>

#include <QObject>

namespace quorvane {

// The animation speed of match presentation: a multiplier of every scaled wait (1.0 is normal speed,
// smaller is faster), kept within 0.0625 (16 times as fast) and 2.0 (half as fast). It starts at 1.0 on
// every start and is not stored.
class AnimationConfig : public QObject {
    Q_OBJECT

public:
    static constexpr double kMinMultiplier = 0.0625;
    static constexpr double kMaxMultiplier = 2.0;

    AnimationConfig() = default;

    // The process-wide instance, created on first use.
    static AnimationConfig& instance();
    // Tests only: back to normal speed, without notifying.
    static void resetForTesting();

    double speedMultiplier() const { return speedMultiplier_; }
    // Clamps to 0.0625..2.0; notifies when the stored value changes. A value that is not finite is refused.
    void setSpeedMultiplier(double multiplier);

    // round(ms x multiplier), halves away from zero.
    std::chrono::milliseconds getScaledDuration(std::int64_t ms) const;
    std::chrono::milliseconds activationDisplayDuration() const { return getScaledDuration(3000); }
    std::chrono::milliseconds movementStepDuration() const { return getScaledDuration(200); }
    std::chrono::milliseconds phaseAnnouncementDuration() const { return getScaledDuration(1200); }

    // "16x Fast", "8x Fast", "4x Fast", "2x Fast", "0.5x Slow", "0.67x Slow", "Normal", or 1/multiplier
    // with one decimal and "x Fast" ("1.4x Fast").
    std::string speedLabel() const;

Q_SIGNALS:
    void changed();

private:
    double speedMultiplier_ = 1.0;
};

}  // namespace quorvane
