/*
 * Turns the clicked cell into an activated-ability action for the person's seat, posts it, and on
 * success clears the selection and notifies the screens.
 */
#include "controller/action_post.h"
#include "controller/board_focus.h"
#include "controller/board_interaction.h"
#include "controller/game_screen_hooks.h"
#include "controller/person_input.h"
#include "match/game_manager.h"

namespace quorvane {

// Activated-ability placement: the board click that picks the cell hands it over here.

void PersonInput::executeActivatedAbilityPlacement(Position cell) {
    BoardInteraction& board = *board_;
    const auto* placement = board.activeMode<input_mode::AbilityPlacementTargeting>();
    if (!placement || !placement->unit)
        return;
    // The unit and index are copied out before cancel ends the mode that placement points to. A
    // refused action therefore leaves the selection in place but not the targeting.
    const UnitRef unit = placement->unit;
    const int index = placement->abilityIndex;
    board.cancel<input_mode::AbilityPlacementTargeting>();
    const game_action::ActivateAbility action{host_.personsSeat(), unit->instanceId, index, cell};
    if (std::optional<std::string> error = posting_.postByPerson(action).error()) {
        if (hooks_.onError)
            hooks_.onError(*error);
        return;
    }
    board.clearSelection(true);
    focus_.setSelectedElementRect({});
    host_.notify();
}

}  // namespace quorvane
