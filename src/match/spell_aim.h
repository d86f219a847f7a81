#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/card_model.h"
#include "model/game_enums.h"
#include "model/game_state.h"

namespace quorvane {

// The units a seat may aim a card's play at, as that seat knows the board: the rule the door checks a
// play's aimed units by, and the one every aiming mode and the computer's choices offer.
namespace spell_aim {

// The units the card's play may aim at (`CardModel::playAim`): the seat's own and the other seat's that it
// knows (seen and not concealed), narrowed by a healing card to hurt allies and by the aiming effect's target
// filter (no structures, attack manifests). Empty for a card whose play aims at no one unit.
std::vector<UnitRef> unitTargets(const GameState& game, const CardModel& card, Player seat);
// The units the seat may swap: its own and the other seat's it knows, no champions, buildings or structures.
std::vector<UnitRef> swapTargets(const GameState& game, Player seat);
// A socket slot a card may aim at: one that holds a card (face up, when asked), of either seat.
bool socketTargetable(const GameState& game, Player owner, int slot, bool faceUpOnly);
// Every cell the seat sees, row by row.
std::vector<Position> visibleCells(const GameState& game, Player seat);
// The cells a tile-placing card may take, as the seat knows the board: beside the seat's units on grass or
// river, any empty seen land cell, or the deployment zone (with the builder cells of a structure's token,
// which `token` finds by id).
std::vector<Position> placementCells(const GameState& game, const CardModel& card, Player seat,
                                     const std::function<std::shared_ptr<const CardModel>(const std::string&)>& token);

}  // namespace spell_aim
}  // namespace quorvane
