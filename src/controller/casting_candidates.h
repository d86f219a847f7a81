#pragma once

#include <memory>
#include <vector>

#include "controller/person_input_mode.h"
#include "model/card_model.h"
#include "model/game_enums.h"
#include "model/position.h"

namespace quorvane {

class GameState;

// The trap cells and socket slots a card's mode offers when a person casts it, read from the match as it
// stands. The units, cells and slots a spell aims at are the match's rule (`spell_aim`).
namespace casting_candidates {

// The cells where `seat` may set the trap card, as that seat sees the board: a unit of the other seat it
// cannot see keeps no cell out.
std::vector<Position> trapCells(const GameState& game, Player seat, const CardModel& card);
// The socket slots holding a card, of both seats; only the face-up ones when asked.
std::vector<SocketReference> socketTargets(const GameState& game, bool faceUpOnly = false);

}  // namespace casting_candidates
}  // namespace quorvane
