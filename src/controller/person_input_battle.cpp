#include "controller/person_input.h"
#include "controller/unified_game_controller.h"

namespace quorvane {

void PersonInput::handleBattlePhaseUnitTurn(UnitRef unit) {
    c_.setCurrentBattleUnit(unit);
    c_.interaction()->setActingBattleUnit(unit);
    const bool person = unit->owner == Player::player1 ? c_.config().player1IsHuman : c_.config().player2IsHuman;
    if (person) {
        // The unit may be selected already (the person clicked it last): the board is asked for its
        // rectangle afresh, so that the popup opens beside it.
        c_.setSelectedElementRect({});
        c_.focus_.raiseSelectionAnchor();
        c_.interaction()->selectUnit(unit, false);
    } else {
        const std::optional<Player> viewer = c_.interaction()->visionPlayer();
        if (!viewer || c_.match().state().isVisibleTo(unit->position, *viewer))
            c_.interaction()->setViewingCard(unit->card, c_.match().getPlayerName(unit->owner));
    }
    c_.notify();
}

bool PersonInput::refusedWhileBerserk(const UnitRef& unit) {
    if (!c_.match().isUnderBerserkAction(unit))
        return false;
    if (c_.onError())
        c_.onError()("Berserked units act on their own");
    return true;
}

void PersonInput::onWaitBattleAction() {
    if (c_.announcingPhase() || c_.showActivationOverlay() || !c_.currentBattleUnit() ||
        refusedWhileBerserk(c_.currentBattleUnit()))
        return;
    const game_action::EndBattleTurn wait{c_.currentBattleUnit()->owner, true};
    c_.broadcastAction(wait);
    c_.match().apply(wait);
    endPersonsBattleAction();
}

void PersonInput::onAttackTypeSelected(const std::string& manifest) {
    c_.interaction()->selectAttackType(manifest);
    c_.notify();
}

QCoro::Task<void> PersonInput::onUseBattleAbility(UnitRef unit) {
    if (c_.announcingPhase())
        co_return;
    if (unit != c_.currentBattleUnit()) {
        if (c_.onError())
            c_.onError()("Not this unit's turn");
        co_return;
    }
    if (refusedWhileBerserk(unit))
        co_return;
    const BattleAbilityCheckResult check = c_.match().canUseBattleAbility(unit);
    if (!check.canUse) {
        if (c_.onError())
            c_.onError()(check.reason.value_or("Cannot use battle ability"));
        co_return;
    }
    const std::optional<BattleAbility> ability = c_.match().getUnitBattleAbility(unit);
    if (!ability) {
        if (c_.onError())
            c_.onError()("Unit has no battle ability");
        co_return;
    }
    BoardInteraction& board = *c_.interaction();
    if (ability->isVariableCost()) {
        board.start(input_mode::AbilityCostChoice{unit});
        c_.log("Variable-cost ability - showing cost selection popup");
    } else if (ability->requiresTargeting()) {
        std::vector<UnitRef> targets = c_.match().getBattleAbilityTargets(unit);
        if (targets.empty()) {
            if (c_.onError())
                c_.onError()("No valid targets in range");
            co_return;
        }
        const std::size_t count = targets.size();
        board.start(input_mode::BattleAbilityTargeting{unit, std::move(targets), {}, true, std::nullopt});
        c_.log("Battle ability unit targeting started - " + std::to_string(count) + " valid targets");
    } else if (ability->requiresDirectionSelection()) {
        std::vector<Position> cells = c_.match().getBattleAbilityLinePositions(unit);
        if (cells.empty()) {
            if (c_.onError())
                c_.onError()("No valid directions for ability");
            co_return;
        }
        const std::size_t count = cells.size();
        board.start(input_mode::BattleAbilityTargeting{unit, {}, std::move(cells), false, std::nullopt});
        c_.log("Line AOE direction targeting started - " + std::to_string(count) + " tiles");
    } else if (ability->requiresPlacement()) {
        std::vector<Position> cells = c_.match().getBattleAbilityPlacements(unit);
        if (cells.empty()) {
            if (c_.onError())
                c_.onError()("No valid placement positions");
            co_return;
        }
        const std::size_t count = cells.size();
        board.start(input_mode::BattleAbilityTargeting{unit, {}, std::move(cells), false, std::nullopt});
        c_.log("Battle ability tile targeting started - " + std::to_string(count) + " valid positions");
    } else {
        const game_action::UseBattleAbility action{c_.personsSeat(), unit->instanceId};
        ActionResult started = c_.match().apply(action);
        const std::optional<std::string> error = co_await c_.guarded(ActionResult::finish(std::move(started)));
        if (error) {
            if (c_.onError())
                c_.onError()(*error);
        } else {
            c_.broadcastAction(action);
            c_.match().apply(game_action::EndBattleTurn{unit->owner, false});
            c_.interaction()->clearSelection(true);
            c_.setCurrentBattleUnit(nullptr);
            c_.interaction()->setActingBattleUnit(nullptr);
            c_.setSelectedElementRect({});
            c_.log("Self-only battle ability executed successfully");
        }
    }
    c_.notify();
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

void PersonInput::onAbilityCostSelected(int amount) {
    BoardInteraction& board = *c_.interaction();
    board.chooseAbilityCost(amount);
    const UnitRef unit = battleAbilityUnitOf(board);
    const std::optional<BattleAbility> ability = unit ? c_.match().getUnitBattleAbility(unit) : std::nullopt;
    if (!ability)
        return;
    if (ability->requiresTargeting()) {
        std::vector<UnitRef> targets = c_.match().getBattleAbilityTargets(unit);
        if (targets.empty()) {
            if (c_.onError())
                c_.onError()("No valid targets in range");
            board.abandonBattleAbility();
        } else {
            const std::size_t count = targets.size();
            board.start(input_mode::BattleAbilityTargeting{unit, std::move(targets), {}, true, std::nullopt});
            c_.log("Variable-cost ability (" + std::to_string(amount) + " Flow) - targeting " + std::to_string(count) +
                   " valid targets");
        }
    } else {
        spawnDetached(executeBattleAbility(unit->position), "UnifiedGameController");
    }
    c_.notify();
}

void PersonInput::onAbilityCostCancelled() {
    c_.interaction()->abandonBattleAbility();
    c_.notify();
}

QCoro::Task<void> PersonInput::executeBattleAbility(Position cell) {
    BoardInteraction& board = *c_.interaction();
    const UnitRef unit = battleAbilityUnitOf(board);
    if (!unit) {
        board.cancel<input_mode::BattleAbilityTargeting>();
        co_return;
    }
    const std::optional<BattleAbility> ability = c_.match().getUnitBattleAbility(unit);
    if (!ability) {
        board.cancel<input_mode::BattleAbilityTargeting>();
        co_return;
    }
    // A variable cost executed at once has no candidate list: the unit's own cell stands for it.
    const auto* aim = board.activeMode<input_mode::BattleAbilityTargeting>();
    const bool aimed = aim && (!aim->targets.empty() || !aim->cells.empty());
    if (aimed && aim->unitTargeting) {
        if (!aim->allows(c_.match().state().getUnitAt(cell))) {
            if (c_.onError())
                c_.onError()("Invalid target");
            c_.notify();
            co_return;
        }
    } else if (aimed && !aim->allows(cell)) {
        if (c_.onError())
            c_.onError()("Invalid position");
        c_.notify();
        co_return;
    }
    CardRef discard;
    if (ability->costType() == "discard_card") {
        const std::vector<CardRef>& hand = c_.match().state().getPlayerState(unit->owner).hand;
        if (hand.empty()) {
            if (c_.onError())
                c_.onError()("No cards to discard");
            board.cancel<input_mode::BattleAbilityTargeting>();
            c_.notify();
            co_return;
        }
        discard = hand.front();
    }
    const std::optional<int> amount = aim ? aim->chosenCost : std::nullopt;
    board.cancel<input_mode::BattleAbilityTargeting>();
    c_.notify();
    const std::optional<std::int64_t> chosen = amount ? std::optional<std::int64_t>(*amount) : std::nullopt;
    // The peer pays the same cost: the discarded card and the chosen amount travel with the action.
    const game_action::UseBattleAbility action{c_.personsSeat(), unit->instanceId, discard, cell, chosen};
    ActionResult started = c_.match().apply(action);
    const std::optional<std::string> error = co_await c_.guarded(ActionResult::finish(std::move(started)));
    if (!error) {
        c_.broadcastAction(action);
        c_.match().apply(game_action::EndBattleTurn{unit->owner, false});
        board.cancel<input_mode::BattleAbilityTargeting>();
        board.clearSelection(true);
        c_.setCurrentBattleUnit(nullptr);
        board.setActingBattleUnit(nullptr);
        c_.setSelectedElementRect({});
        c_.log("Battle ability executed successfully at " + cell.toString());
    } else {
        if (c_.onError())
            c_.onError()(*error);
        board.cancel<input_mode::BattleAbilityTargeting>();
    }
    c_.notify();
}

}  // namespace quorvane
