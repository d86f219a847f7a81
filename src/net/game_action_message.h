#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/json.h"
#include "model/position.h"

namespace quorvane {

struct ActionResultMessage;

// Targets of a spell played from the hand; each is sent only when the activation has it.
struct CastSpellTargets {
    std::optional<std::string> targetUnitId{};
    std::optional<int> targetRow{};  // a cell is sent only when both row and column are given
    std::optional<int> targetCol{};
    std::optional<std::string> targetUnitId2{};
    std::optional<std::string> targetSocketOwner{};  // "player1" or "player2"
    std::optional<int> targetSocketSlot{};
    std::optional<std::string> targetSocketOwner2{};
    std::optional<int> targetSocketSlot2{};
    std::optional<std::vector<int>> discardedCardIndices{};
};

// "game_action": one action of a player, to be repeated by the other side. `action` names the kind
// ("summon", "move", "attack", "socket", "end_phase", "pass", "place_champion", "place_castle",
// "mulligan_done", "skip_battle", "cast_spell", "equip_item", "use_item", "unequip_item",
// "battle_ability", "activate_ability", "discard", "cast_from_socket", "demolish_wall", "place_trap");
// each kind fills its own subset of the other members.
struct GameActionMessage {
    static constexpr std::string_view kType = "game_action";
    std::string action{};
    std::optional<int> cardIndex{};  // hand index (-1: not found in the hand) or a small count
    std::optional<Position> position{};
    std::optional<std::string> unitId{};
    std::optional<Position> to{};
    std::optional<std::string> attackerId{};
    std::optional<std::string> defenderId{};
    std::optional<std::string> attackType{};
    std::optional<int> slotIndex{};
    std::optional<std::string> cardId{};
    std::optional<std::string> targetUnitId2{};
    std::optional<std::string> targetSocketOwner{};
    std::optional<std::string> targetSocketOwner2{};
    std::optional<int> slotIndex2{};
    std::optional<bool> faceUp{};
    std::optional<bool> enabled{};  // the state a "toggle_socket" sets: armed or disarmed
    std::optional<std::vector<int>> discardedCardIndices{};
    std::optional<std::vector<std::string>> tributeUnitIds{};  // the units a summon sacrifices

    // The most units a summon may name as its tribute; a "summon" naming more is not read, and the list is
    // read on a "summon" alone.
    static constexpr std::size_t kMaxTributeUnits = 8;

    Json toJson() const;
    static GameActionMessage fromJson(const Json& json);
    friend bool operator==(const GameActionMessage&, const GameActionMessage&) = default;

    // Factories of the common kinds; every key they do not name stays unset.
    static GameActionMessage summon(std::string cardId, std::optional<int> cardIndex, int row, int col);
    static GameActionMessage castSpell(std::string cardId, int cardIndex, const CastSpellTargets& targets = {});
    static GameActionMessage attack(std::string attackerId, std::string defenderId,
                                    std::optional<std::string> attackType = std::nullopt);
    static GameActionMessage move(std::string unitId, int row, int col);
    static GameActionMessage endPhase();
    static GameActionMessage socket(std::string cardId, int cardIndex, int slotIndex, bool faceUp);
    static GameActionMessage placeChampion(int row, int col);
    static GameActionMessage placeCastle(int row, int col);

    // The action of a confirmed result, every key of the action copied (a summon's tribute included), without
    // the result's own keys (player, result, reason and the server's instance id, damage and destroyed flag).
    static GameActionMessage fromActionResult(const ActionResultMessage& result);

    // "GameActionMessage(action: move, cardIndex: null, position: null, unitId: u1, to: {row: 3, col: 4},
    // attackerId: null, defenderId: null)" for log lines.
    std::string toString() const;
};

// "action_result": the outcome of one action, repeating the action's keys.
struct ActionResultMessage {
    static constexpr std::string_view kType = "action_result";
    int player = 0;  // seat of the acting player
    std::string action{};
    std::string result{};  // "success" or "invalid"
    std::optional<std::string> reason{};
    std::optional<int> cardIndex{};
    std::optional<Position> position{};
    std::optional<std::string> unitId{};
    std::optional<Position> to{};
    std::optional<std::string> attackerId{};
    std::optional<std::string> defenderId{};
    std::optional<std::string> attackType{};
    std::optional<int> slotIndex{};
    std::optional<std::string> cardId{};
    std::optional<std::string> targetUnitId2{};
    std::optional<std::string> targetSocketOwner{};
    std::optional<std::string> targetSocketOwner2{};
    std::optional<int> slotIndex2{};
    std::optional<std::string> instanceId{};  // set by the game server only
    std::optional<int> damage{};              // set by the game server only
    std::optional<bool> targetDestroyed{};    // set by the game server only
    std::optional<bool> faceUp{};
    std::optional<bool> enabled{};
    std::optional<std::vector<int>> discardedCardIndices{};
    std::optional<std::vector<std::string>> tributeUnitIds{};  // read as the action's (a summon's, at most 8)

    Json toJson() const;
    static ActionResultMessage fromJson(const Json& json);
    friend bool operator==(const ActionResultMessage&, const ActionResultMessage&) = default;

    // The success of `action` by the seat numbered `player`, repeating every key of the action.
    static ActionResultMessage success(int player, const GameActionMessage& action);
};

}  // namespace quorvane
