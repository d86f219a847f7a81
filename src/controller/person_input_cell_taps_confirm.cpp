#include "controller/person_input.h"
#include "controller/unified_game_controller.h"

namespace quorvane {

// Activated-ability placement: the board click that picks the cell hands it over here.

void PersonInput::executeActivatedAbilityPlacement(Position cell) {
    BoardInteraction& board = *c_.interaction();
    const auto* placement = board.activeMode<input_mode::AbilityPlacementTargeting>();
    if (!placement || !placement->unit)
        return;
    const UnitRef unit = placement->unit;
    const int index = placement->abilityIndex;
    board.cancel<input_mode::AbilityPlacementTargeting>();
    const game_action::ActivateAbility action{c_.personsSeat(), unit->instanceId, index, cell};
    if (std::optional<std::string> error = c_.match().apply(action).error()) {
        if (c_.onError())
            c_.onError()(*error);
        return;
    }
    c_.broadcastAction(action);
    board.clearSelection(true);
    c_.setSelectedElementRect({});
    c_.notify();
}

}  // namespace quorvane
