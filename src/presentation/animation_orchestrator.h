#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <QCoro/QCoroTask>

#include "foundation/log.h"
#include "foundation/task_guard.h"
#include "model/position.h"

namespace quorvane {

class Clock;
class UnitOnBoard;
class VfxController;
struct ProjectileAnimation;

// Plays the two board sequences that carry a game callback in their middle, from the card's animation
// settings: an attack, whose hit callback applies the damage at the moment of impact, and a death, whose
// removal callback takes the unit off the board after its death effect. Without settings the callback
// runs at once. Every wait is scaled by the animation speed and goes through the clock.
class AnimationOrchestrator {
public:
    // Milliseconds as they last at the current animation speed.
    using ScaledDuration = std::function<std::int64_t(std::int64_t)>;

    AnimationOrchestrator(VfxController& vfxController, Clock& clock, ScaledDuration scaled);

    // Receives "[AnimationOrchestrator] ..." lines; silent without one.
    void setLogCallback(LogCallback callback) { logCallback_ = std::move(callback); }

    QCoro::Task<void> playAttack(const UnitOnBoard& attacker, std::optional<std::string> kind,
                                 std::function<void()> hit, const UnitOnBoard& defender);
    QCoro::Task<void> playDeath(std::function<void()> removal, const UnitOnBoard& unit);

    // The flight time of a projectile in milliseconds, before scaling: 64 × the squared cell distance ×
    // 1000 ÷ speed, rounded, held within 100..2000.
    static std::int64_t projectileFlightMs(Position from, Position to, double speed);

private:
    QCoro::Task<void> projectilePhase(const ProjectileAnimation& projectile, Position from, Position to);
    QCoro::Task<void> wait(std::int64_t ms);
    void log(const std::string& line) const;

    VfxController& vfxController_;
    Clock& clock_;
    ScaledDuration scaled_;
    LogCallback logCallback_;
    TaskGuard guard_;
};

}  // namespace quorvane
