#pragma once

#include "model/game_state.h"

namespace quorvane {

// Moves a unit that has not moved yet and has move left; checks neither path, distance, phase, turn nor
// owner. Updates the "waterlogged" status for the new cell.
bool moveUnit(GameState& state, const UnitRef& unit, Position position);

}  // namespace quorvane
