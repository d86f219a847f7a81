#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "model/game_action.h"
#include "net/game_action_message.h"

namespace quorvane {

class GameState;

// The one translation between a seat's typed action and the "game_action" message peers exchange: each
// kind's wire name and fields are written once (game_action_codec.cpp) and read both ways.
//
// On the wire a hand card is named by its id and hand position, a unit by its instance id, a cell by its
// row and column. Encoding reads them from the match the action is made in (before it is applied);
// decoding finds them in the match the action will be applied to, for the seat that makes it. Nothing of a
// message is used before it is checked: cells lie on the board, socket slots and hand positions are in
// range, lists are no longer than the hand. The match's own door then checks the rules.
//
// A few local kinds reach the peer as another kind, which its copy of the match plays the same way: the
// placement of a unit cast without a cell as "summon", an item put on at once as "equip_item", a hand
// discard by positions as "discard" by ids, and an attack on a tile upgrade as "attack" on the defender
// "tile_upgrade_<row>_<col>". Kinds that never leave this client (response windows, standby, the end of
// the mulligan, the end of an animated move, ...) encode to nothing.
namespace game_action_codec {

// Why a message makes no action; `reason` is what the result sent back says.
struct Refusal {
    std::string reason;
    // The message names a unit this match does not hold (a battle turn then ends, so the match goes on).
    bool unitNotFound = false;
};

using Decoded = std::variant<GameAction, Refusal>;

// The wire kinds this client reads, one for each "action" name.
enum class Kind {
    summon,
    castSpell,
    equipItem,
    castFromSocket,
    scrapSocket,
    socket,
    toggleSocket,
    placeTrap,
    move,
    attack,
    battleAbility,
    berserkTurn,
    activateAbility,
    useItem,
    unequipItem,
    demolishWall,
    endPhase,
    skipBattle,
    pass,
    mulliganDone,
    placeChampion,
    placeCastle,
    discard,
};

// The message that tells the peer of `action`, made against `state` before the action is applied; nothing
// for kinds that stay on this client.
std::optional<GameActionMessage> encode(const GameAction& action, const GameState& state);

// The action `message` stands for when `seat` makes it in `state`, or why it is none.
Decoded decode(const GameActionMessage& message, Player seat, const GameState& state);

// The kind a wire name stands for; none for a name this client does not read.
std::optional<Kind> kindOf(std::string_view wireName);
// Whether `kind` is a wire kind this client reads.
bool isKnownKind(std::string_view kind);

// The first cell the message names that does not lie on the board of `state`.
std::optional<Position> offBoardCell(const GameActionMessage& message, const GameState& state);

}  // namespace game_action_codec

}  // namespace quorvane
