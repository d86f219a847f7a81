/*
 * Carries a person's input through one unit's battle turn. handleBattlePhaseUnitTurn records the
 * acting unit, after which the person waits or uses its ability. An ability that needs an amount,
 * target or cell first opens a choice on the board state, and executeBattleAbility later validates
 * and applies it; one that needs none is applied at once. currentBattleUnit and
 * state->actingBattleUnit name the same unit, so they are set together and cleared together once
 * an ability succeeds.
 */
#include "controller/unified_game_controller.h"

namespace quorvane {

void UnifiedGameController::handleBattlePhaseUnitTurn(UnitRef unit) {
    currentBattleUnit = unit;
    state->actingBattleUnit = unit;
    const bool person = unit->owner == Player::player1 ? config.player1IsHuman : config.player2IsHuman;
    if (person) {
        // The unit may be selected already (the person clicked it last): the board is asked for its
        // rectangle afresh, so that the popup opens beside it.
        selectedElementRect.reset();
        ++selectionAnchorRequest;
        state->selectUnit(unit, false);
    } else {
        // For a unit not played by a person, the card is shown only if the viewing player can see
        // its cell, so that the panel does not give away a hidden unit. Without a viewing player
        // it is shown regardless.
        const std::optional<Player> viewer = state->visionPlayer();
        if (!viewer || match().state().isVisibleTo(unit->position, *viewer))
            state->setViewingCard(unit->card, match().getPlayerName(unit->owner));
    }
    notify();
}

// Returns true when the caller must stop, and has then already reported the reason.
bool UnifiedGameController::refusedWhileBerserk(const UnitRef& unit) {
    if (!match().isUnderBerserkAction(unit))
        return false;
    if (onError)
        onError("Berserked units act on their own");
    return true;
}

void UnifiedGameController::onWaitBattleAction() {
    // The order matters: the unit is tested for null before it is passed on, and the berserk test
    // comes last because it reports an error, while the other conditions return silently.
    if (announcingPhase || showActivationOverlay || !currentBattleUnit || refusedWhileBerserk(currentBattleUnit))
        return;
    const game_action::EndBattleTurn wait{currentBattleUnit->owner, true};
    // Broadcast before it is applied, unlike the abilities below, which can fail and are broadcast
    // after they succeed.
    broadcastAction(wait);
    match().apply(wait);
    endPersonsBattleAction();
}

void UnifiedGameController::onAttackTypeSelected(const std::string& manifest) {
    state->selectAttackType(manifest);
    notify();
}

QCoro::Task<void> UnifiedGameController::onUseBattleAbility(UnitRef unit) {
    if (announcingPhase)
        co_return;
    if (unit != currentBattleUnit) {
        if (onError)
            onError("Not this unit's turn");
        co_return;
    }
    if (refusedWhileBerserk(unit))
        co_return;
    const BattleAbilityCheckResult check = match().canUseBattleAbility(unit);
    if (!check.canUse) {
        if (onError)
            onError(check.reason.value_or("Cannot use battle ability"));
        co_return;
    }
    const std::optional<BattleAbility> ability = match().getUnitBattleAbility(unit);
    if (!ability) {
        if (onError)
            onError("Unit has no battle ability");
        co_return;
    }
    DebugGameplayState& board = *state;
    // Tested before the targeting kinds, because the amount has to be chosen first.
    // onAbilityCostSelected then continues with targeting or execution.
    if (ability->isVariableCost()) {
        board.startAbilityCostChoice(unit);
        log("Variable-cost ability - showing cost selection popup");
    } else if (ability->requiresTargeting()) {
        // This branch and the two after it only open a choice on the board. The ability is not
        // applied and the unit's turn goes on, so finding no candidates costs nothing.
        std::vector<UnitRef> targets = match().getBattleAbilityTargets(unit);
        if (targets.empty()) {
            if (onError)
                onError("No valid targets in range");
            co_return;
        }
        // Counted before the list is moved into the board state, since a moved-from vector can no
        // longer be relied on for its size.
        const std::size_t count = targets.size();
        board.startBattleAbilityUnitTargeting(unit, std::move(targets));
        log("Battle ability unit targeting started - " + std::to_string(count) + " valid targets");
    } else if (ability->requiresDirectionSelection()) {
        std::vector<Position> cells = match().getBattleAbilityLinePositions(unit);
        if (cells.empty()) {
            if (onError)
                onError("No valid directions for ability");
            co_return;
        }
        const std::size_t count = cells.size();
        board.startBattleAbilityTargeting(unit, std::move(cells));
        log("Line AOE direction targeting started - " + std::to_string(count) + " tiles");
    } else if (ability->requiresPlacement()) {
        std::vector<Position> cells = match().getBattleAbilityPlacements(unit);
        if (cells.empty()) {
            if (onError)
                onError("No valid placement positions");
            co_return;
        }
        const std::size_t count = cells.size();
        board.startBattleAbilityTargeting(unit, std::move(cells));
        log("Battle ability tile targeting started - " + std::to_string(count) + " valid positions");
    } else {
        const game_action::UseBattleAbility action{personsSeat(), unit->instanceId};
        ActionResult started = match().apply(action);
        // The ability may finish later than the call that starts it, so its error is awaited
        // before the turn is ended.
        const std::optional<std::string> error = co_await guarded(ActionResult::finish(std::move(started)));
        if (error) {
            if (onError)
                onError(*error);
        } else {
            broadcastAction(action);
            // This method broadcasts the ability alone; the end of the turn is applied locally
            // without a message of its own.
            match().apply(game_action::EndBattleTurn{unit->owner, false});
            state->clearSelection(true);
            currentBattleUnit = nullptr;
            state->actingBattleUnit = nullptr;
            selectedElementRect.reset();
            log("Self-only battle ability executed successfully");
        }
    }
    notify();
}

void UnifiedGameController::onAbilityCostSelected(int amount) {
    DebugGameplayState& board = *state;
    // Stored on the board first, because executeBattleAbility reads the amount back from there.
    board.chooseAbilityCost(amount);
    const UnitRef unit = board.battleAbilityUnit();
    const std::optional<BattleAbility> ability = unit ? match().getUnitBattleAbility(unit) : std::nullopt;
    if (!ability)
        return;
    if (ability->requiresTargeting()) {
        std::vector<UnitRef> targets = match().getBattleAbilityTargets(unit);
        if (targets.empty()) {
            if (onError)
                onError("No valid targets in range");
            board.abandonBattleAbility();
        } else {
            const std::size_t count = targets.size();
            board.startBattleAbilityUnitTargeting(unit, std::move(targets));
            log("Variable-cost ability (" + std::to_string(amount) + " Flow) - targeting " + std::to_string(count) +
                " valid targets");
        }
    } else {
        // This method is not a coroutine and cannot await the execution, so it is started
        // detached.
        spawnDetached(executeBattleAbility(unit->position), "UnifiedGameController");
    }
    notify();
}

void UnifiedGameController::onAbilityCostCancelled() {
    state->abandonBattleAbility();
    notify();
}

// Runs the ability of the unit held in the board state against the given cell. The cell is
// validated, the cost gathered and the aiming closed before the action is applied; the turn ends
// only if that succeeds.
QCoro::Task<void> UnifiedGameController::executeBattleAbility(Position cell) {
    DebugGameplayState& board = *state;
    const UnitRef unit = board.battleAbilityUnit();
    if (!unit) {
        board.cancelBattleAbilityTargeting();
        co_return;
    }
    const std::optional<BattleAbility> ability = match().getUnitBattleAbility(unit);
    if (!ability) {
        board.cancelBattleAbilityTargeting();
        co_return;
    }
    // A variable cost executed at once has no candidate list: the unit's own cell stands for it.
    const bool aimed = !board.validBattleAbilityTargets().empty() || !board.validBattleAbilityPositions().empty();
    if (aimed && board.isBattleAbilityUnitTargeting()) {
        // A wrong pick returns without cancelling the aiming, so the person can choose again.
        if (!board.isValidBattleAbilityTarget(match().state().getUnitAt(cell))) {
            if (onError)
                onError("Invalid target");
            notify();
            co_return;
        }
    } else if (aimed && !board.isValidBattleAbilityPosition(cell)) {
        if (onError)
            onError("Invalid position");
        notify();
        co_return;
    }
    // Stays null unless the cost is a discard, in which case the first card of the owner's hand is
    // taken without asking.
    CardRef discard;
    if (ability->costType() == "discard_card") {
        const std::vector<CardRef>& hand = match().state().getPlayerState(unit->owner).hand;
        if (hand.empty()) {
            if (onError)
                onError("No cards to discard");
            board.cancelBattleAbilityTargeting();
            notify();
            co_return;
        }
        discard = hand.front();
    }
    // Copied out before the aiming is cancelled, so the action does not depend on board state that
    // is being closed.
    const std::optional<int> amount = board.chosenAbilityCost();
    board.cancelBattleAbilityTargeting();
    notify();
    // Widened to the action's type, with no choice kept as an empty value instead of becoming 0.
    const std::optional<std::int64_t> chosen = amount ? std::optional<std::int64_t>(*amount) : std::nullopt;
    // The peer pays the same cost: the discarded card and the chosen amount travel with the action.
    const game_action::UseBattleAbility action{personsSeat(), unit->instanceId, discard, cell, chosen};
    ActionResult started = match().apply(action);
    const std::optional<std::string> error = co_await guarded(ActionResult::finish(std::move(started)));
    if (!error) {
        // Sent after success only, so the peer is not told of an ability that was refused here.
        broadcastAction(action);
        match().apply(game_action::EndBattleTurn{unit->owner, false});
        board.cancelBattleAbilityTargeting();
        board.clearSelection(true);
        // Cleared on success alone. After an error the unit remains the acting one and its turn is
        // still open.
        currentBattleUnit = nullptr;
        board.actingBattleUnit = nullptr;
        selectedElementRect.reset();
        log("Battle ability executed successfully at " + cell.toString());
    } else {
        if (onError)
            onError(*error);
        board.cancelBattleAbilityTargeting();
    }
    notify();
}

}  // namespace quorvane
