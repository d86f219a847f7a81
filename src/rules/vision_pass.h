#pragma once

#include "model/game_state.h"

namespace quorvane {

// Callers refresh both seats after every change of units, tiles or upgrades, at the start of the match
// and when the Sun and Moon change; nothing runs by itself. The results are the game state's vision and
// fog-memory queries.

// Recomputes the seat's visible cells and bush vision, records what it sees of the enemy in the fog
// memory, then reveals enemy traps to its trap-detecting units.
void calculateVision(GameState& state, Player seat);
void calculateTrapVisibility(GameState& state, Player seat);

}  // namespace quorvane
