#pragma once

#include "model/game_state.h"

namespace quorvane {

// The card's Flow cost for the seat after the cost reductions of the seat's living units.
int getEffectiveCost(const GameState& state, const CardModel& card, Player seat);

}  // namespace quorvane
