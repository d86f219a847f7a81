#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QCoro/QCoroTask>

#include "foundation/log.h"
#include "foundation/task_guard.h"
#include "model/position.h"
#include "presentation/animation_orchestrator.h"
#include "presentation/animation_queue.h"

namespace quorvane {

class Clock;
class UnitOnBoard;
class VfxController;
struct CardModel;

// The match's one entry point for the animations of summons, attacks, deaths and level-ups. It turns a
// game event into effects on the match's effect controller, decides how long the event takes to show,
// and registers every timed animation in its AnimationQueue, so that the match flow can wait for the
// board to come to rest. One per match; it owns its queue and its orchestrator.
//
// Every wait is a nominal duration scaled by the animation speed (round(ms × multiplier)) and awaited on
// the clock, so a test in virtual time runs whole sequences at once and in order.
class GameAnimationHelper {
public:
    GameAnimationHelper(VfxController& vfxController, Clock& clock);
    GameAnimationHelper(const GameAnimationHelper&) = delete;
    GameAnimationHelper& operator=(const GameAnimationHelper&) = delete;

    // The animation speed multiplier (1.0 normal, smaller faster); unset counts 1.0. The owner points it
    // at the process-wide animation speed.
    std::function<double()> speedMultiplier;

    // Receives "[GameAnimationHelper] ..." lines, and the queue's and the orchestrator's after that
    // prefix; silent without one.
    void setLogCallback(LogCallback callback) { logCallback_ = std::move(callback); }

    AnimationQueue& animationQueue() { return queue_; }
    const AnimationQueue& animationQueue() const { return queue_; }
    AnimationOrchestrator& orchestrator() { return orchestrator_; }

    // round(ms × multiplier), halves away from zero.
    std::int64_t scaledDuration(std::int64_t ms) const;

    QCoro::Task<void> playSummonVfx(std::shared_ptr<const CardModel> card, Position position);
    // Starts the level-up effect; nothing to wait for.
    void playLevelUpVfx(const UnitOnBoard& unit);
    // The unit is held for the whole sequence; `removal` runs when the death effect has played.
    QCoro::Task<void> playDeathAnimation(std::function<void()> removal, std::shared_ptr<const UnitOnBoard> unit);
    // `hit` runs exactly once, at the moment of impact.
    QCoro::Task<void> playAttackAnimation(std::shared_ptr<const UnitOnBoard> attacker, std::optional<std::string> kind,
                                          std::function<void()> hit, std::shared_ptr<const UnitOnBoard> defender);
    QCoro::Task<void> playDeathVfx(std::shared_ptr<const CardModel> card, Position position);
    // `sunPhase`: the match is in one of its Sun cycles; it picks the items' Sun or Moon effects.
    QCoro::Task<void> playAttackVfx(std::shared_ptr<const UnitOnBoard> attacker, Position target, bool sunPhase);
    QCoro::Task<void> waitForAllAnimations();

private:
    void playItemAttackEffects(const UnitOnBoard& attacker, Position target, bool sunPhase);
    QCoro::Task<void> wait(std::int64_t ms);
    void log(const std::string& line) const;

    VfxController& vfxController_;
    Clock& clock_;
    AnimationQueue queue_;
    AnimationOrchestrator orchestrator_;
    LogCallback logCallback_;
    TaskGuard guard_;
};

}  // namespace quorvane
