#pragma once

#include <optional>
#include <string>

#include "model/game_state.h"

namespace quorvane {

// The seat takes down one of its own walls during its Main Phase; the wall leaves the board and the
// match's logs say where. None on success, else the player-facing reason.
std::optional<std::string> demolishWall(GameState& state, const UnitRef& wall, Player seat);
// Every check of `demolishWall`, changing nothing.
std::optional<std::string> checkWallDemolition(const GameState& state, const UnitOnBoard* wall, Player seat);

}  // namespace quorvane
