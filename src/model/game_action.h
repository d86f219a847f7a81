#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "model/card_activation.h"
#include "model/game_enums.h"
#include "model/position.h"

namespace quorvane {

struct CardModel;

// One action of a seat, as the match facade's `apply` takes it: whoever makes it (a person at this
// client, the computer player or the network peer), it names the acting seat and what it acts with. Each
// kind says which unit acts in it (`actingUnit`: null for an act made with no unit).
// Units are named by instance id and hand cards by the card itself; the facade finds and checks both.
namespace game_action {

using CardRef = std::shared_ptr<const CardModel>;

// A unit card from the hand, cast toward a cell (or without one: it is placed after the cast).
struct Summon {
    Player seat = Player::player1;
    const std::string* actingUnit() const { return nullptr; }
    CardRef card;
    CardActivationTargets targets{};
};

// A spell from the hand.
struct CastSpell {
    Player seat = Player::player1;
    const std::string* actingUnit() const { return nullptr; }
    CardRef card;
    CardActivationTargets targets{};
};

// An item from the hand, cast onto one of the seat's units (its equip cost is paid when it resolves).
struct Equip {
    Player seat = Player::player1;
    const std::string* actingUnit() const { return nullptr; }
    CardRef card;
    CardActivationTargets targets{};
};

// An item from the hand put on one of the seat's units at once, its equip cost paid now (no activation).
struct EquipNow {
    Player seat = Player::player1;
    // Its unit is the carrier the item goes on, not one that acts.
    const std::string* actingUnit() const { return nullptr; }
    CardRef card;
    std::string unitId;
};

// The card in the seat's own socket slot is cast; it leaves the slot.
struct CastFromSocket {
    Player seat = Player::player1;
    const std::string* actingUnit() const { return nullptr; }
    int slot = 0;
    CardActivationTargets targets{};
};

// A trap from the hand, set face down on a cell.
struct PlaceTrap {
    Player seat = Player::player1;
    const std::string* actingUnit() const { return nullptr; }
    CardRef card;
    Position cell;
};

// The unit of a summon that resolved without a cell enters the board.
struct PlaceAfterCast {
    Player seat = Player::player1;
    const std::string* actingUnit() const { return nullptr; }
    CardRef card;
    Position cell;
    // The units its cast sacrificed (gone by now): the peer's copy summons the card with them.
    std::vector<std::string> tributeUnitIds{};
};

// A hand card goes into one of the seat's socket slots (face up when asked and the slot allows it).
struct Socket {
    Player seat = Player::player1;
    const std::string* actingUnit() const { return nullptr; }
    CardRef card;
    int slot = 0;
    bool faceUp = false;
};

// A socketed one-shot card is armed (`enabled`) or disarmed; allowed at any time. The act names the state it
// sets, so that every copy of the match ends in that state whatever it held before.
struct ToggleSocket {
    Player seat = Player::player1;
    const std::string* actingUnit() const { return nullptr; }
    int slot = 0;
    bool enabled = true;
};

// The unit whose battle turn it is moves to a reachable cell.
struct Move {
    Player seat = Player::player1;
    // The unit the act is made with.
    const std::string* actingUnit() const { return &unitId; }
    std::string unitId;
    Position to;
};

// The unit whose battle turn it is attacks a unit in range; the combat plays out over time.
struct Attack {
    Player seat = Player::player1;
    // The unit the act is made with.
    const std::string* actingUnit() const { return &attackerId; }
    std::string attackerId;
    std::string defenderId;
    std::optional<std::string> manifest{};
};

// The unit whose battle turn it is attacks the tile upgrade on a cell.
struct AttackTileUpgrade {
    Player seat = Player::player1;
    // The unit the act is made with.
    const std::string* actingUnit() const { return &attackerId; }
    std::string attackerId;
    Position cell;
};

// The unit whose battle turn it is uses its battle ability; it plays out over time.
struct UseBattleAbility {
    Player seat = Player::player1;
    // The unit the act is made with.
    const std::string* actingUnit() const { return &unitId; }
    std::string unitId;
    CardRef discard{};
    std::optional<Position> target{};
    std::optional<std::int64_t> costAmount{};
};

// An activated ability of a unit in the main phase; a token ability names its cell.
struct ActivateAbility {
    Player seat = Player::player1;
    // The unit the act is made with.
    const std::string* actingUnit() const { return &unitId; }
    std::string unitId;
    std::int64_t index = 0;
    std::optional<Position> cell{};
    CardRef discard{};
};

struct UseItem {
    Player seat = Player::player1;
    // The unit the act is made with.
    const std::string* actingUnit() const { return &unitId; }
    std::string unitId;
    std::int64_t slot = 0;
};

struct UnequipItem {
    Player seat = Player::player1;
    // The unit the act is made with.
    const std::string* actingUnit() const { return &unitId; }
    std::string unitId;
    std::int64_t slot = 0;
};

struct DemolishWall {
    Player seat = Player::player1;
    // The unit the act is made with.
    const std::string* actingUnit() const { return &wallId; }
    std::string wallId;
};

// The seat ends its main phase.
struct EndPhase {
    Player seat = Player::player1;
    const std::string* actingUnit() const { return nullptr; }
};

// The seat's unit ends its battle turn: skipped (nothing done) or completed (after an action).
struct EndBattleTurn {
    Player seat = Player::player1;
    const std::string* actingUnit() const { return nullptr; }
    bool skipped = true;
};

// The seat keeps its opening hand or redraws it once (from the given generator, or the match's).
struct MulliganDone {
    Player seat = Player::player1;
    const std::string* actingUnit() const { return nullptr; }
    bool redraw = false;
};

// The seat's hand cards go to its scrap pile at the end of its main phase, down to the hand limit.
struct Discard {
    Player seat = Player::player1;
    const std::string* actingUnit() const { return nullptr; }
    std::vector<CardRef> cards;
};

// Set-up: the seat's champion, then its castle, on an anchor cell of its base.
struct PlaceChampion {
    Player seat = Player::player1;
    const std::string* actingUnit() const { return nullptr; }
    Position cell;
};

struct PlaceCastle {
    Player seat = Player::player1;
    const std::string* actingUnit() const { return nullptr; }
    Position cell;
};

// The mulligan phase ends once every seat this client answers for has kept or redrawn its hand.
struct EndMulligan {
    Player seat = Player::player1;
    const std::string* actingUnit() const { return nullptr; }
};

// The end of a move shown cell by cell: the unit whose battle turn it is lands on a free cell. The
// match's own berserk moves land on cells that are not all on a path, so the reach is not checked.
// A seat's chosen move (`chosen`) reaches the peer as its "move"; the match's own moves happen there too.
struct AnimatedMove {
    Player seat = Player::player1;
    // The unit the act is made with.
    const std::string* actingUnit() const { return &unitId; }
    std::string unitId;
    Position to;
    bool chosen = false;
};

// The battle turn a berserked (or feral) unit of a person's seat plays by itself: decided where that
// seat is played, and carried out alike on every copy of the match. It moves to `to` when one is given,
// then attacks `targetId` when one is given (and the target still stands); with neither it waits.
struct BerserkTurn {
    Player seat = Player::player1;
    // The unit the act is made with.
    const std::string* actingUnit() const { return &unitId; }
    std::string unitId;
    std::optional<Position> to{};
    std::optional<std::string> targetId{};
};

// The card in the seat's socket slot goes to its scrap pile: a cast that found no target.
struct ScrapSocket {
    Player seat = Player::player1;
    const std::string* actingUnit() const { return nullptr; }
    int slot = 0;
};

// The seat's hand cards at the positions go to its scrap pile, down to the hand limit; by position, as a
// hand may hold the same card twice. Each is logged as discarded.
struct DiscardAt {
    Player seat = Player::player1;
    const std::string* actingUnit() const { return nullptr; }
    std::vector<int> handIndices;
};

// The seat discards the hand card at the position by its own choice, in its own main phase.
struct DiscardChosen {
    Player seat = Player::player1;
    const std::string* actingUnit() const { return nullptr; }
    int handIndex = 0;
};

// The seat holding priority in the open response window plays the effect at the index of its pool, aimed
// at the unit when one is named.
struct UseResponse {
    Player seat = Player::player1;
    const std::string* actingUnit() const { return nullptr; }
    std::size_t effectIndex = 0;
    std::optional<std::string> targetId{};
};

// The seat holding priority in the open response window passes.
struct PassPriority {
    Player seat = Player::player1;
    const std::string* actingUnit() const { return nullptr; }
};

// The seat's standby phase, held open by an optional effect, ends.
struct EndStandby {
    Player seat = Player::player1;
    const std::string* actingUnit() const { return nullptr; }
};

// The seat's card play on display resolves.
struct ResolveActivation {
    Player seat = Player::player1;
    const std::string* actingUnit() const { return nullptr; }
};

// The match ends outside its rules (the other seat can no longer take part): the turn loop stops after
// the current phase, and the reason goes to the match log.
struct Abandon {
    Player seat = Player::player1;
    const std::string* actingUnit() const { return nullptr; }
    std::string reason;
};

}  // namespace game_action

using GameAction =
    std::variant<game_action::Summon, game_action::CastSpell, game_action::Equip, game_action::EquipNow,
                 game_action::CastFromSocket, game_action::PlaceTrap, game_action::PlaceAfterCast, game_action::Socket,
                 game_action::ToggleSocket, game_action::Move, game_action::Attack, game_action::AttackTileUpgrade,
                 game_action::UseBattleAbility, game_action::ActivateAbility, game_action::UseItem,
                 game_action::UnequipItem, game_action::DemolishWall, game_action::EndPhase, game_action::EndBattleTurn,
                 game_action::MulliganDone, game_action::Discard, game_action::PlaceChampion, game_action::PlaceCastle,
                 game_action::EndMulligan, game_action::AnimatedMove, game_action::BerserkTurn,
                 game_action::ScrapSocket, game_action::DiscardAt, game_action::DiscardChosen, game_action::UseResponse,
                 game_action::PassPriority, game_action::EndStandby, game_action::ResolveActivation,
                 game_action::Abandon>;

// The id of the unit the action is made with (the mover, the attacker, the bearer of the ability or the item,
// the wall), or null: every kind says so itself (`actingUnit`), a unit it aims at (an item's carrier, a
// target) being none.
inline const std::string* actingUnitId(const GameAction& action) {
    return std::visit([](const auto& kind) { return kind.actingUnit(); }, action);
}

// The seat that makes the action.
inline Player actingSeat(const GameAction& action) {
    return std::visit([](const auto& kind) { return kind.seat; }, action);
}

}  // namespace quorvane
