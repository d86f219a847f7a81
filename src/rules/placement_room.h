#pragma once

#include <vector>

#include "model/game_enums.h"
#include "model/game_state.h"
#include "model/position.h"

namespace quorvane {

// Whether something the seat puts on the board (a unit, a token) can stand on the cells it would cover.
enum class PlacementRoom {
    free,     // every cell is on the board, can be entered and holds no unit
    blocked,  // a cell is off the board, cannot be entered, or holds a unit the seat knows
    unseen,   // else a cell holds a unit the seat does not know: the act meets it, its seat could not tell
};

// The room on the cells as the seat knows the board, and whether a unit it could not see stands there. The
// `leaving` units (those an act removes before its unit stands, such as a summon's sacrifices) leave their
// cells free.
PlacementRoom placementRoom(const GameState& state, Player seat, const std::vector<Position>& cells,
                            const std::vector<const UnitOnBoard*>& leaving = {});

}  // namespace quorvane
