#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "controller/person_input_mode.h"
#include "model/card_model.h"
#include "model/game_enums.h"
#include "model/position.h"

namespace quorvane {

class GameManager;
class GameState;
class UnitOnBoard;

// The candidates a card's targeting or selection mode offers when a person casts it, read from the match
// as it stands. Targets and cells are those of the seat whose turn it is unless a seat is given.
namespace casting_candidates {

using CandidateUnitRef = std::shared_ptr<UnitOnBoard>;

// The units the card's targeting requirement allows: the seat's own and the other seat's it can see and
// that are not concealed from it, narrowed by the card's target filter (no structures, attack manifests).
std::vector<CandidateUnitRef> spellTargets(const GameState& game, const CardModel& card,
                                           std::optional<Player> seat = std::nullopt);
// The cells a tile-placing card may take: beside the seat's units on grass or river, any empty visible
// land cell, or the deployment zone (with the builder cells of a structure's token).
std::vector<Position> spellPlacementCells(const GameManager& match, const CardModel& card,
                                          std::optional<Player> seat = std::nullopt);
// The cells where `seat` may set the trap card, as that seat sees the board: a unit of the other seat it
// cannot see keeps no cell out.
std::vector<Position> trapCells(const GameState& game, Player seat, const CardModel& card);
// The units `seat` may swap: its own and the visible enemies, no champions, buildings or structures.
std::vector<CandidateUnitRef> swapTargets(const GameState& game, Player seat);
// The socket slots holding a card, of both seats; only the face-up ones when asked.
std::vector<SocketReference> socketTargets(const GameState& game, bool faceUpOnly = false);
// Every cell the seat can see.
std::vector<Position> visibleCells(const GameState& game, std::optional<Player> seat = std::nullopt);

}  // namespace casting_candidates
}  // namespace quorvane
