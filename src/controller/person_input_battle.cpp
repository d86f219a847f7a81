/*
 * Carries out what the person does in the battle phase: ending a unit's turn, picking an attack
 * type and using a battle ability. onUseBattleAbility posts a self-only ability at once and
 * otherwise opens a board mode; onAbilityCostSelected and executeBattleAbility later read the unit
 * back from that mode, so the mode is what links one click to the next. Actions go out through
 * posting_, and a refusal returns as text for hooks_.onError. An ability that succeeds is followed
 * by a separate EndBattleTurn, after which the selection, the acting unit and the popup rectangle
 * are cleared.
 */
#include "controller/action_post.h"
#include "controller/board_focus.h"
#include "controller/board_interaction.h"
#include "controller/game_mode_config.h"
#include "controller/game_screen_hooks.h"
#include "controller/match_seat.h"
#include "controller/network_mirror.h"
#include "controller/person_input.h"
#include "controller/timed_overlays.h"
#include "foundation/task_guard.h"
#include "match/game_manager.h"
#include "model/seat_sight.h"

namespace quorvane {

// The acting unit is recorded for every seat, not just the person's own, because later clicks are
// judged against focus_.currentBattleUnit(). The unit must not be null: its owner is read at once.
void PersonInput::handleBattlePhaseUnitTurn(UnitRef unit) {
    focus_.setCurrentBattleUnit(unit);
    // The popup opens only for a unit the person here commands; another seat's acting unit is shown.
    if (personPlaysHere(config_, seatNumber(unit->owner))) {
        // The unit may be selected already (the person clicked it last): the board is asked for its
        // rectangle afresh, so that the popup opens beside it.
        focus_.setSelectedElementRect({});
        focus_.raiseSelectionAnchor();
        board_->selectUnit(unit, false);
    } else {
        // The card is shown only of a unit the viewer knows is there.
        if (SeatSight(match_.state(), board_->visionPlayer()).knowsUnit(*unit))
            board_->setViewingCard(unit->card, match_.getPlayerName(unit->owner));
    }
    host_.notify();
}

// True means that the caller has to stop; the person has been told by then, so callers add no
// message of their own.
bool PersonInput::refusedWhileBerserk(const UnitRef& unit) {
    if (!match_.isUnderBerserkAction(unit))
        return false;
    if (hooks_.onError)
        hooks_.onError("Berserked units act on their own");
    return true;
}

void PersonInput::onWaitBattleAction() {
    // The order matters: the test for a missing unit stands before the berserk test, which may
    // show an error. During an announcement or activation the click is dropped without a message.
    if (overlays_.announcingPhase() || overlays_.showActivationOverlay() || !focus_.currentBattleUnit() ||
        refusedWhileBerserk(focus_.currentBattleUnit()))
        return;
    // An empty error means the match took the action. The flag is true here, where the person
    // passes without acting, and false where an attack or ability has just used the turn.
    if (const std::optional<std::string> refused =
            posting_.postByPerson(game_action::EndBattleTurn{focus_.currentBattleUnit()->owner, true}).error()) {
        if (hooks_.onError)
            hooks_.onError(*refused);
        return;
    }
    // Reached only after acceptance, so a refused wait leaves the unit acting and still selected.
    endPersonsBattleAction();
}

void PersonInput::onAttackTypeSelected(const std::string& manifest) {
    board_->selectAttackType(manifest);
    host_.notify();
}

// Runs its checks from cheapest to most specific, then branches on what the ability still needs
// from the person. The unit is taken by value because the coroutine can suspend and outlive the
// caller's reference.
QCoro::Task<void> PersonInput::onUseBattleAbility(UnitRef unit) {
    if (overlays_.announcingPhase())
        co_return;
    if (unit != focus_.currentBattleUnit()) {
        if (hooks_.onError)
            hooks_.onError("Not this unit's turn");
        co_return;
    }
    // Two null references pass the comparison above, so the unit is tested before its instanceId
    // is read.
    if ((unit && refusedForAnotherSeat(game_action::UseBattleAbility{host_.personsSeat(), unit->instanceId})) ||
        refusedWhileBerserk(unit))
        co_return;
    const BattleAbilityCheckResult check = match_.canUseBattleAbility(unit);
    if (!check.canUse) {
        if (hooks_.onError)
            hooks_.onError(check.reason.value_or("Cannot use battle ability"));
        co_return;
    }
    const std::optional<BattleAbility> ability = match_.getUnitBattleAbility(unit);
    if (!ability) {
        if (hooks_.onError)
            hooks_.onError("Unit has no battle ability");
        co_return;
    }
    BoardInteraction& board = *board_;
    // Variable cost is tested first, even for an ability that also needs a target: the amount is
    // asked for, and onAbilityCostSelected opens the targeting afterwards.
    if (ability->isVariableCost()) {
        board.start(input_mode::AbilityCostChoice{unit});
        host_.log("Variable-cost ability - showing cost selection popup");
    } else if (ability->requiresTargeting()) {
        std::vector<UnitRef> targets = match_.getBattleAbilityTargets(unit);
        if (targets.empty()) {
            if (hooks_.onError)
                hooks_.onError("No valid targets in range");
            co_return;
        }
        // Counted before the move in the next statement, which hands the list to the mode and
        // leaves nothing to count for the log.
        const std::size_t count = targets.size();
        // The true flag makes clicks count by unit, against the target list. The line and
        // placement branches fill the cell list instead and pass false, so clicks there count by
        // cell.
        board.start(input_mode::BattleAbilityTargeting{unit, std::move(targets), {}, true, std::nullopt});
        host_.log("Battle ability unit targeting started - " + std::to_string(count) + " valid targets");
    } else if (ability->requiresDirectionSelection()) {
        std::vector<Position> cells = match_.getBattleAbilityLinePositions(unit);
        if (cells.empty()) {
            if (hooks_.onError)
                hooks_.onError("No valid directions for ability");
            co_return;
        }
        const std::size_t count = cells.size();
        board.start(input_mode::BattleAbilityTargeting{unit, {}, std::move(cells), false, std::nullopt});
        host_.log("Line AOE direction targeting started - " + std::to_string(count) + " tiles");
    } else if (ability->requiresPlacement()) {
        std::vector<Position> cells = match_.getBattleAbilityPlacements(unit);
        if (cells.empty()) {
            if (hooks_.onError)
                hooks_.onError("No valid placement positions");
            co_return;
        }
        const std::size_t count = cells.size();
        board.start(input_mode::BattleAbilityTargeting{unit, {}, std::move(cells), false, std::nullopt});
        host_.log("Battle ability tile targeting started - " + std::to_string(count) + " valid positions");
    } else {
        const game_action::UseBattleAbility action{host_.personsSeat(), unit->instanceId};
        ActionResult started = posting_.postByPerson(action);
        const std::optional<std::string> error = co_await lifetime_(ActionResult::finish(std::move(started)));
        if (error) {
            if (hooks_.onError)
                hooks_.onError(*error);
        } else {
            // The turn is ended by its own action, and only once the ability has finished without
            // an error. After a failure the unit stays the acting one and the person can choose
            // again.
            posting_.postByPerson(game_action::EndBattleTurn{unit->owner, false});
            board_->clearSelection(true);
            focus_.setCurrentBattleUnit(nullptr);
            focus_.setSelectedElementRect({});
            host_.log("Self-only battle ability executed successfully");
        }
    }
    host_.notify();
}

namespace {

// The unit of the open Flow-amount popup or of the battle ability being aimed, or null.
PersonInput::UnitRef battleAbilityUnitOf(const BoardInteraction& board) {
    if (const auto* choice = board.activeMode<input_mode::AbilityCostChoice>())
        return choice->unit;
    const auto* aim = board.activeMode<input_mode::BattleAbilityTargeting>();
    return aim ? aim->unit : nullptr;
}

}  // namespace

// The amount goes to the board first and the unit is read from whichever mode is active after
// that, which is why battleAbilityUnitOf looks in both the cost popup and the aiming mode.
void PersonInput::onAbilityCostSelected(int amount) {
    BoardInteraction& board = *board_;
    board.chooseAbilityCost(amount);
    const UnitRef unit = battleAbilityUnitOf(board);
    const std::optional<BattleAbility> ability = unit ? match_.getUnitBattleAbility(unit) : std::nullopt;
    if (!ability)
        return;
    if (ability->requiresTargeting()) {
        std::vector<UnitRef> targets = match_.getBattleAbilityTargets(unit);
        if (targets.empty()) {
            if (hooks_.onError)
                hooks_.onError("No valid targets in range");
            // With nobody to aim at, the ability is given up altogether instead of leaving the
            // person in a mode that no click could complete.
            board.abandonBattleAbility();
        } else {
            const std::size_t count = targets.size();
            board.start(input_mode::BattleAbilityTargeting{unit, std::move(targets), {}, true, std::nullopt});
            host_.log("Variable-cost ability (" + std::to_string(amount) + " Flow) - targeting " +
                      std::to_string(count) + " valid targets");
        }
    } else {
        // This handler returns void and cannot wait, so the execution runs as a detached task.
        spawnDetached(executeBattleAbility(unit->position), "UnifiedGameController");
    }
    host_.notify();
}

void PersonInput::onAbilityCostCancelled() {
    board_->abandonBattleAbility();
    host_.notify();
}

// Checks the cell, settles the discard, closes the aiming and only then posts the action. A wrong
// cell leaves the aiming open for another try, while an empty hand for a discard cost ends it.
QCoro::Task<void> PersonInput::executeBattleAbility(Position cell) {
    BoardInteraction& board = *board_;
    const UnitRef unit = battleAbilityUnitOf(board);
    if (!unit) {
        board.cancel<input_mode::BattleAbilityTargeting>();
        co_return;
    }
    const std::optional<BattleAbility> ability = match_.getUnitBattleAbility(unit);
    if (!ability) {
        board.cancel<input_mode::BattleAbilityTargeting>();
        co_return;
    }
    // A variable cost executed at once has no candidate list: the unit's own cell stands for it.
    const auto* aim = board.activeMode<input_mode::BattleAbilityTargeting>();
    const bool aimed = aim && (!aim->targets.empty() || !aim->cells.empty());
    if (aimed && aim->unitTargeting) {
        // Only the cell was passed in, so the unit on it is looked up again and compared with the
        // candidates.
        if (!aim->allows(match_.state().getUnitAt(cell))) {
            if (hooks_.onError)
                hooks_.onError("Invalid target");
            host_.notify();
            co_return;
        }
    } else if (aimed && !aim->allows(cell)) {
        if (hooks_.onError)
            hooks_.onError("Invalid position");
        host_.notify();
        co_return;
    }
    CardRef discard;
    if (ability->costType() == "discard_card") {
        const std::vector<CardRef>& hand = match_.state().getPlayerState(unit->owner).hand;
        if (hand.empty()) {
            if (hooks_.onError)
                hooks_.onError("No cards to discard");
            board.cancel<input_mode::BattleAbilityTargeting>();
            host_.notify();
            co_return;
        }
        // The person is not asked which card to give up: the first in hand pays. With a hand of A,
        // B, C the discard is A. The reference is copied here, before the play can change the
        // hand.
        discard = hand.front();
    }
    // Must be read before the cancel below, since aim points into the mode that the cancel ends.
    const std::optional<int> amount = aim ? aim->chosenCost : std::nullopt;
    // Closed and redrawn before the wait, so that clicks arriving while the action finishes do not
    // meet the old aiming.
    board.cancel<input_mode::BattleAbilityTargeting>();
    host_.notify();
    // Widened to the action's type. No chosen amount stays absent and does not turn into 0, which
    // would read as a choice.
    const std::optional<std::int64_t> chosen = amount ? std::optional<std::int64_t>(*amount) : std::nullopt;
    // The peer pays the same cost: the discarded card and the chosen amount travel with the action.
    const game_action::UseBattleAbility action{host_.personsSeat(), unit->instanceId, discard, cell, chosen};
    ActionResult started = posting_.postByPerson(action);
    const std::optional<std::string> error = co_await lifetime_(ActionResult::finish(std::move(started)));
    if (!error) {
        posting_.postByPerson(game_action::EndBattleTurn{unit->owner, false});
        // Cancelled a second time because other input can run during the wait above and may have
        // opened an aiming mode.
        board.cancel<input_mode::BattleAbilityTargeting>();
        board.clearSelection(true);
        focus_.setCurrentBattleUnit(nullptr);
        focus_.setSelectedElementRect({});
        host_.log("Battle ability executed successfully at " + cell.toString());
    } else {
        if (hooks_.onError)
            hooks_.onError(*error);
        board.cancel<input_mode::BattleAbilityTargeting>();
    }
    host_.notify();
}

}  // namespace quorvane
