/*
 * Forwards the match's presentation hooks to a test's own animation helper and effects controller.
 * Each hook returns the task that the callee made, so the match waits on that very task; the class
 * adds no state or timing of its own.
 */
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "match/match_hooks.h"
#include "presentation/event_presentation.h"
#include "presentation/game_animation_helper.h"
#include "presentation/vfx_controller.h"

namespace quorvane::testing {

// Hooks that play the moments a match waits for on a test's effects and animation helper, as the
// controller's presentation does.
class PresentingHooks : public MatchHooks {
public:
    PresentingHooks(VfxController& effects, GameAnimationHelper& animations)
        : effects_(effects), animations_(animations) {}

    QCoro::Task<void> presentationSettled() override { return animations_.waitForAllAnimations(); }
    // `hit` is passed on, not called here, so when the blow takes effect is left to the animation
    // helper.
    QCoro::Task<void> attackShown(UnitRef attacker, std::optional<std::string> kind, std::function<void()> hit,
                                  UnitRef defender) override {
        return animations_.playAttackAnimation(std::move(attacker), std::move(kind), std::move(hit),
                                               std::move(defender));
    }
    QCoro::Task<void> deathShown(UnitRef unit, std::function<void()> removal) override {
        // The helper takes the removal first and the unit second, the reverse of this hook's
        // order.
        return animations_.playDeathAnimation(std::move(removal), std::move(unit));
    }
    QCoro::Task<void> abilityShown(AbilityShown ability) override { return playAbility(std::move(ability), effects_); }

private:
    // Both are borrowed: the controller and the helper must outlive these hooks and the tasks
    // still running from them.
    VfxController& effects_;
    GameAnimationHelper& animations_;
};

}  // namespace quorvane::testing
