/*
 * Turns the picked cell into an activated ability, which is applied to the match and sent on only
 * if accepted.
 */
#include "controller/unified_game_controller.h"

namespace quorvane {

// Activated-ability placement: the board click that picks the cell hands it over here.

void UnifiedGameController::executeActivatedAbilityPlacement(Position cell) {
    DebugGameplayState& board = *state;
    const auto* placement = board.activeMode<input_mode::AbilityPlacementTargeting>();
    if (!placement || !placement->unit)
        return;
    // Unit and index are copied because placement points into the mode that the cancel below ends.
    // A refused cell therefore also leaves the targeting.
    const UnitRef unit = placement->unit;
    const int index = placement->abilityIndex;
    board.cancelActivatedAbilityPlacementTargeting();
    const game_action::ActivateAbility action{personsSeat(), unit->instanceId, index, cell};
    if (std::optional<std::string> error = match().apply(action).error()) {
        if (onError)
            onError(*error);
        return;
    }
    broadcastAction(action);
    board.clearSelection(true);
    selectedElementRect.reset();
    notify();
}

}  // namespace quorvane
