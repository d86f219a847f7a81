#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/card_model.h"
#include "model/game_enums.h"
#include "model/game_state.h"

namespace quorvane {

// What a seat may aim a card's play at, as that seat knows the board: the rule the door checks a play's aim
// by, and the one every aiming mode and the computer's choices offer. Each rule is written once and answers
// both questions: the whole list of candidates (for a mode), and whether one pick is among them (for the
// door, which asks without building the list).
namespace spell_aim {

// The structure card a token id names (none: unknown).
using TokenCards = std::function<std::shared_ptr<const CardModel>(const std::string&)>;

// The units the card's play may aim at (`CardModel::playAim`): the seat's own and the other seat's that it
// knows (seen and not concealed), narrowed by a healing card to hurt allies and by the aiming effect's target
// filter (no structures, attack manifests). Empty for a card whose play aims at no one unit.
std::vector<UnitRef> unitTargets(const GameState& game, const CardModel& card, Player seat);
// The unit is one of `unitTargets`.
bool unitTargetable(const GameState& game, const CardModel& card, Player seat, const UnitRef& unit);
// The units the seat may swap: its own and the other seat's it knows, no champions, buildings or structures.
std::vector<UnitRef> swapTargets(const GameState& game, Player seat);
// The unit is one of `swapTargets`.
bool swappable(const GameState& game, Player seat, const UnitRef& unit);
// A socket slot a card may aim at: one that holds a card (face up, when asked), of either seat.
bool socketTargetable(const GameState& game, Player owner, int slot, bool faceUpOnly);
// Every cell the seat sees, row by row.
std::vector<Position> visibleCells(const GameState& game, Player seat);
// The cell is one of `visibleCells`.
bool cellVisible(const GameState& game, Player seat, Position cell);
// The cells a tile-placing card may take, as the seat knows the board, by its aiming effect's target word:
// beside the seat's units on grass or river, any empty seen land cell, or the deployment zone (with the builder
// cells of a structure's token, which `token` finds by id).
std::vector<Position> placementCells(const GameState& game, const CardModel& card, Player seat,
                                     const TokenCards& token);
// The cell is one of `placementCells`.
bool placementCellTakes(const GameState& game, const CardModel& card, Player seat, Position cell,
                        const TokenCards& token);

}  // namespace spell_aim
}  // namespace quorvane
