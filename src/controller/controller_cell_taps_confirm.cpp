#include "controller/unified_game_controller.h"
#include "net/game_action_message.h"

namespace quorvane {

// Activated-ability placement: the board click that picks the cell hands it over here.

void UnifiedGameController::executeActivatedAbilityPlacement(Position cell) {
    DebugGameplayState& board = *state;
    const auto* placement = board.activeMode<input_mode::AbilityPlacementTargeting>();
    if (!placement || !placement->unit)
        return;
    const UnitRef unit = placement->unit;
    const int index = placement->abilityIndex;
    board.cancelActivatedAbilityPlacementTargeting();
    if (std::optional<std::string> error =
            match().apply(game_action::ActivateAbility{personsSeat(), unit->instanceId, index, cell}).error()) {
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
