#include "controller/unified_game_controller.h"
#include "net/game_action_message.h"

namespace quorvane {

// The operations a board click hands a targeting mode over to once its pick is complete.

void UnifiedGameController::castSpellWithTarget(const CardRef& card, const UnitRef& target) {
    CardActivationTargets targets;
    targets.targetUnit = target;
    if (std::optional<std::string> error = gameManager->startCardActivation(card, targets)) {
        if (onError)
            onError(*error);
        return;
    }
    state->clearSelection(true);
    selectedElementRect.reset();
    notify();
}

void UnifiedGameController::confirmSwapSelection() {
    DebugGameplayState& board = *state;
    if (!board.swapTargetingCard)
        return;
    if (board.selectedSwapUnits.size() < 2) {
        if (onError)
            onError("Select 2 units to swap");
        return;
    }
    CardActivationTargets targets;
    targets.targetUnit = board.selectedSwapUnits[0];
    targets.swapTargetUnit = board.selectedSwapUnits[1];
    if (std::optional<std::string> error = gameManager->startCardActivation(board.swapTargetingCard, targets)) {
        if (onError)
            onError(*error);
        return;
    }
    board.cancelSwapTargeting();
    selectedElementRect.reset();
    notify();
}

void UnifiedGameController::confirmSpellTilePlacement(Position cell) {
    DebugGameplayState& board = *state;
    if (!board.spellTileTargetingCard)
        return;
    if (!board.isValidSpellPlacementPosition(cell)) {
        if (onError)
            onError("Invalid placement position");
        return;
    }
    CardActivationTargets targets;
    targets.targetPosition = cell;
    if (std::optional<std::string> error = gameManager->startCardActivation(board.spellTileTargetingCard, targets)) {
        if (onError)
            onError(*error);
        return;
    }
    board.cancelSpellTileTargeting();
    selectedElementRect.reset();
    notify();
}

void UnifiedGameController::cancelTributeSelection() {
    state->cancelTributeSelection();
    selectedElementRect.reset();
    notify();
}

void UnifiedGameController::executeActivatedAbilityPlacement(Position cell) {
    DebugGameplayState& board = *state;
    if (!board.activatedAbilityPlacementUnit || !board.activatedAbilityIndex)
        return;
    const UnitRef unit = board.activatedAbilityPlacementUnit;
    const int index = *board.activatedAbilityIndex;
    board.cancelActivatedAbilityPlacementTargeting();
    if (std::optional<std::string> error = gameManager->useActivatedAbilityWithPlacement(unit, index, cell)) {
        if (onError)
            onError(*error);
        return;
    }
    GameActionMessage message;
    message.action = "activate_ability";
    message.unitId = unit->instanceId;
    message.slotIndex = index;
    message.position = cell;
    broadcastLocalAction(message);
    board.clearSelection(true);
    selectedElementRect.reset();
    notify();
}

}  // namespace quorvane
