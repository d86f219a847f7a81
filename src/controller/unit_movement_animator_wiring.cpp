#include <utility>

#include "controller/unified_game_controller.h"
#include "rules/battle_ability_system.h"

// The controller's side of the movement animator: it creates the animator, draws the moving unit at
// the reported positions, runs the animated moves one after another and decides after a person's move
// whether the unit still acts.

namespace quorvane {

void UnifiedGameController::createMovementAnimator() {
    movementAnimator_ = std::make_unique<UnitMovementAnimator>(
        match(), [this](const GameAction& action) { return post(action); },
        [this](const VisualPosition& position) {
            if (movementAnimator_ && movementAnimator_->movingUnit()) {
                focus_.animatingPositions()[movementAnimator_->movingUnit()->instanceId] = position;
                notify();
            }
        },
        [this](bool success, const std::optional<std::string>& message, const UnitRef& unit,
               std::optional<Position> target) { handleMovementComplete(success, message, unit, target); },
        [this] { notify(); });
}

void UnifiedGameController::handleMovementComplete(bool success, const std::optional<std::string>& message,
                                                   const UnitRef& unit, std::optional<Position> target) {
    if (unit)
        focus_.animatingPositions().erase(unit->instanceId);
    const std::optional<Player> actor = std::exchange(movementActor, std::nullopt);
    if (movementCompleter) {
        // The waiter resumes on a later turn of the event loop, after the board below is updated.
        std::shared_ptr<Completer<std::optional<std::string>>> done = std::move(movementCompleter);
        movementCompleter.reset();
        done->complete(success ? std::nullopt : message);
    }
    if (!success && message) {
        // A refusal of the computer's or the peer's move is logged; a person's is shown.
        if (actor)
            reportActionError(*message, *actor);
        else if (hooks_.onError)
            hooks_.onError(*message);
    } else if (success && target && match().hasMatch()) {
        const UnitRef& moved = match().state().getUnitAt(*target);
        // Only a person's own move goes on here: the computer's, the peer's and a berserk unit's moves (each
        // made with an actor) go on with the turn that made them, which ends it.
        if (!actor && moved && personPlaysHere(config_, seatNumber(moved->owner)) &&
            !match().isUnderBerserkAction(moved)) {
            const bool canAttack = !moved->hasAttacked && !moved->isTapped && moved->canDeclareAttacks() &&
                                   !match().getValidAttackTargets(moved).empty();
            const std::optional<BattleAbility> ability = match().getUnitBattleAbility(moved);
            const bool canUseAbility =
                ability && BattleAbilitySystem::canUseBattleAbility(*moved, match().state()).canUse;
            if (canAttack || canUseAbility || moved->hasActivatableItems()) {
                // Its popup opens again beside its new cell.
                focus_.setSelectedElementRect(std::nullopt);
                focus_.raiseSelectionAnchor();
                state_->selectUnit(moved, false);
                notify();
                return;
            }
            post(game_action::EndBattleTurn{moved->owner, true});
        }
    }
    state_->clearSelection(true);
    focus_.setCurrentBattleUnit(nullptr);
    focus_.setSelectedElementRect(std::nullopt);
    notify();
}

QCoro::Task<std::optional<std::string>> UnifiedGameController::moveUnitAnimated(std::shared_ptr<UnitOnBoard> unit,
                                                                                Position target, bool chosen) {
    if (disposed || !match().hasMatch())
        co_return std::string("Match is not running");
    if (!movementAnimator_)
        co_return std::string("Movement animator not initialized");
    while (movementAnimator_->isAnimating() && movementCompleter) {
        std::shared_ptr<Completer<std::optional<std::string>>> running = movementCompleter;
        co_await guarded(running->future());
    }
    auto done = std::make_shared<Completer<std::optional<std::string>>>();
    movementCompleter = done;
    movementActor = unit ? std::optional<Player>(unit->owner) : std::nullopt;
    movementAnimator_->startMovement(unit, target, chosen);
    co_return co_await guarded(done->future());
}

}  // namespace quorvane
