/*
 * Converts actions and their results to and from JSON, and builds action messages of the common
 * kinds. A result repeats the keys of its action, so the two structs, which share no base, go
 * through the same templates for writing, reading and copying. An action made by a factory leaves
 * through toJson and is rebuilt by fromJson; success wraps an action in a result, and
 * fromActionResult takes it out again. A new action key therefore belongs in both structs, the
 * shared reader, the copier, and either the shared writer or both toJson methods.
 */
#include "net/game_action_message.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "net/message_fields.h"

namespace quorvane {

using namespace message_fields;

namespace {

// The keys of an action, which a result repeats: written, read and copied for both messages alike.
template <class Message>
void putActionKeys(Json& json, const Message& message) {
    // Either struct fits because their members have the same names. The keys face_up,
    // discarded_card_indices and tribute_unit_ids are not written here, so each toJson adds them
    // itself.
    json["action"] = message.action;
    putIfSet(json, "card_index", message.cardIndex);
    putIfSet(json, "position", message.position);
    putIfSet(json, "unit_id", message.unitId);
    putIfSet(json, "to", message.to);
    putIfSet(json, "attacker_id", message.attackerId);
    putIfSet(json, "defender_id", message.defenderId);
    putIfSet(json, "attack_type", message.attackType);
    putIfSet(json, "slot_index", message.slotIndex);
    putIfSet(json, "card_id", message.cardId);
    putIfSet(json, "target_unit_id_2", message.targetUnitId2);
    putIfSet(json, "target_socket_owner", message.targetSocketOwner);
    putIfSet(json, "target_socket_owner_2", message.targetSocketOwner2);
    putIfSet(json, "slot_index_2", message.slotIndex2);
    putIfSet(json, "enabled", message.enabled);
}

// The units a summon sacrifices: read on a "summon" alone (another kind sacrifices nothing), and refused with
// its count when it names more than a summon may, before any id of it is copied.
std::optional<std::vector<std::string>> readTributeUnitIds(const Json& json, const std::string& action) {
    // The list is not even looked at for another kind, so a badly formed one there cannot make the
    // message fail.
    if (action != "summon")
        return std::nullopt;
    const auto found = json.find("tribute_unit_ids");
    // Eight ids pass and nine throw, with the text "9 units, more than a summon's 8". A missing
    // key or a value that is no array skips this test and is left to optionalStringList.
    if (found != json.end() && found->is_array() && found->size() > GameActionMessage::kMaxTributeUnits)
        throw JsonFormatError("tribute_unit_ids", std::to_string(found->size()) + " units, more than a summon's " +
                                                      std::to_string(GameActionMessage::kMaxTributeUnits));
    return json::optionalStringList(json, "tribute_unit_ids");
}

// Fills the members the two messages share and leaves a result's own ones to its fromJson. Unlike
// the shared writer, it also covers face_up and both lists.
template <class Message>
void readActionKeys(const Json& json, Message& message) {
    message.action = json::requireString(json, "action");
    message.cardIndex = json::optionalTruncatedInt32(json, "card_index");
    message.position = optionalCell(json, "position");
    message.unitId = json::optionalString(json, "unit_id");
    message.to = optionalCell(json, "to");
    message.attackerId = json::optionalString(json, "attacker_id");
    message.defenderId = json::optionalString(json, "defender_id");
    message.attackType = json::optionalString(json, "attack_type");
    message.slotIndex = json::optionalTruncatedInt32(json, "slot_index");
    message.cardId = json::optionalString(json, "card_id");
    message.targetUnitId2 = json::optionalString(json, "target_unit_id_2");
    message.targetSocketOwner = json::optionalString(json, "target_socket_owner");
    message.targetSocketOwner2 = json::optionalString(json, "target_socket_owner_2");
    message.slotIndex2 = json::optionalTruncatedInt32(json, "slot_index_2");
    message.faceUp = json::optionalBool(json, "face_up");
    message.enabled = json::optionalBool(json, "enabled");
    message.discardedCardIndices = json::optionalTruncatedInt32List(json, "discarded_card_indices");
    // Has to come after the action is read, since the kind decides whether the list counts: with
    // message.action still empty, a summon would lose its tribute.
    message.tributeUnitIds = readTributeUnitIds(json, message.action);
}

// Copies member by member because the structs are unrelated types. A member left out here would
// still compile, but would silently vanish whenever an action becomes a result or a result an
// action.
template <class From, class To>
void copyActionKeys(const From& from, To& to) {
    to.action = from.action;
    to.cardIndex = from.cardIndex;
    to.position = from.position;
    to.unitId = from.unitId;
    to.to = from.to;
    to.attackerId = from.attackerId;
    to.defenderId = from.defenderId;
    to.attackType = from.attackType;
    to.slotIndex = from.slotIndex;
    to.cardId = from.cardId;
    to.targetUnitId2 = from.targetUnitId2;
    to.targetSocketOwner = from.targetSocketOwner;
    to.targetSocketOwner2 = from.targetSocketOwner2;
    to.slotIndex2 = from.slotIndex2;
    to.faceUp = from.faceUp;
    to.enabled = from.enabled;
    to.discardedCardIndices = from.discardedCardIndices;
    to.tributeUnitIds = from.tributeUnitIds;
}

}  // namespace

Json GameActionMessage::toJson() const {
    Json json = Json::object();
    json["type"] = kType;
    putActionKeys(json, *this);
    putIfSet(json, "face_up", faceUp);
    putIfSet(json, "discarded_card_indices", discardedCardIndices);
    putIfSet(json, "tribute_unit_ids", tributeUnitIds);
    return json;
}

// The "type" key is not checked here, so the caller must already know which message it holds. If a
// read throws, no half-filled message reaches the caller.
GameActionMessage GameActionMessage::fromJson(const Json& json) {
    GameActionMessage message;
    readActionKeys(json, message);
    return message;
}

// The designated initializers in these factories must name members in the order the struct
// declares them, so reordering GameActionMessage can stop them compiling.
GameActionMessage GameActionMessage::summon(std::string cardId, std::optional<int> cardIndex, int row, int col) {
    GameActionMessage message{.action = "summon", .cardIndex = cardIndex, .position = Position(row, col)};
    message.cardId = std::move(cardId);
    return message;
}

GameActionMessage GameActionMessage::castSpell(std::string cardId, int cardIndex, const CastSpellTargets& targets) {
    GameActionMessage message{.action = "cast_spell", .cardIndex = cardIndex};
    // Tests whether the values are present, not what they are, so row 0 with column 0 gives a
    // cell, while row 2 without a column gives none.
    if (targets.targetRow && targets.targetCol)
        message.position = Position(*targets.targetRow, *targets.targetCol);
    // The first target has no keys of its own: its unit goes in unitId and its socket slot in
    // slotIndex, members other kinds use too. Only the second target has separate members.
    message.unitId = targets.targetUnitId;
    message.slotIndex = targets.targetSocketSlot;
    message.cardId = std::move(cardId);
    message.targetUnitId2 = targets.targetUnitId2;
    message.targetSocketOwner = targets.targetSocketOwner;
    message.targetSocketOwner2 = targets.targetSocketOwner2;
    message.slotIndex2 = targets.targetSocketSlot2;
    message.discardedCardIndices = targets.discardedCardIndices;
    return message;
}

GameActionMessage GameActionMessage::attack(std::string attackerId, std::string defenderId,
                                            std::optional<std::string> attackType) {
    return {.action = "attack",
            .attackerId = std::move(attackerId),
            .defenderId = std::move(defenderId),
            .attackType = std::move(attackType)};
}

// The destination goes in `to`, while summons and placements put their cell in `position`.
GameActionMessage GameActionMessage::move(std::string unitId, int row, int col) {
    return {.action = "move", .unitId = std::move(unitId), .to = Position(row, col)};
}

GameActionMessage GameActionMessage::endPhase() {
    return {.action = "end_phase"};
}

GameActionMessage GameActionMessage::socket(std::string cardId, int cardIndex, int slotIndex, bool faceUp) {
    GameActionMessage message{.action = "socket", .cardIndex = cardIndex, .slotIndex = slotIndex};
    message.cardId = std::move(cardId);
    message.faceUp = faceUp;
    return message;
}

// A champion comes with a fixed card id and no hand index, so cardIndex stays unset; placeCastle
// works the same way.
GameActionMessage GameActionMessage::placeChampion(int row, int col) {
    GameActionMessage message{.action = "place_champion", .position = Position(row, col)};
    message.cardId = "champion";
    return message;
}

GameActionMessage GameActionMessage::placeCastle(int row, int col) {
    GameActionMessage message{.action = "place_castle", .position = Position(row, col)};
    message.cardId = "castle";
    return message;
}

GameActionMessage GameActionMessage::fromActionResult(const ActionResultMessage& result) {
    GameActionMessage message;
    copyActionKeys(result, message);
    return message;
}

// Reason, instance id, damage and the destroyed flag stay unset. Passing the result to
// fromActionResult gives back a message equal to `action`, since every member of it is copied.
ActionResultMessage ActionResultMessage::success(int player, const GameActionMessage& action) {
    ActionResultMessage result{.player = player, .result = "success"};
    copyActionKeys(action, result);
    return result;
}

namespace {
std::string orNull(const std::optional<std::string>& text) {
    return text ? *text : "null";
}
std::string orNull(const std::optional<int>& number) {
    return number ? std::to_string(*number) : "null";
}
// Row 0, column 2 gives "{row: 0, col: 2}".
std::string orNull(const std::optional<Position>& cell) {
    if (!cell)
        return "null";
    return "{row: " + std::to_string(cell->row) + ", col: " + std::to_string(cell->col) + "}";
}
}  // namespace

// Shows only seven members, so two messages that differ just in cardId or slotIndex print alike;
// compare with == instead.
std::string GameActionMessage::toString() const {
    return "GameActionMessage(action: " + action + ", cardIndex: " + orNull(cardIndex) +
           ", position: " + orNull(position) + ", unitId: " + orNull(unitId) + ", to: " + orNull(to) +
           ", attackerId: " + orNull(attackerId) + ", defenderId: " + orNull(defenderId) + ")";
}

Json ActionResultMessage::toJson() const {
    Json json = Json::object();
    json["type"] = kType;
    json["player"] = player;
    json["action"] = action;
    json["result"] = result;
    putIfSet(json, "reason", reason);
    putActionKeys(json, *this);
    putIfSet(json, "instance_id", instanceId);
    putIfSet(json, "damage", damage);
    putIfSet(json, "target_destroyed", targetDestroyed);
    putIfSet(json, "face_up", faceUp);
    putIfSet(json, "discarded_card_indices", discardedCardIndices);
    putIfSet(json, "tribute_unit_ids", tributeUnitIds);
    return json;
}

// Player, action and result are required and the rest may be missing. The result text is taken as
// it comes, not checked against "success" or "invalid".
ActionResultMessage ActionResultMessage::fromJson(const Json& json) {
    ActionResultMessage message;
    message.player = json::requireTruncatedInt32(json, "player");
    readActionKeys(json, message);
    message.result = json::requireString(json, "result");
    message.reason = json::optionalString(json, "reason");
    message.instanceId = json::optionalString(json, "instance_id");
    message.damage = json::optionalTruncatedInt32(json, "damage");
    message.targetDestroyed = json::optionalBool(json, "target_destroyed");
    return message;
}

}  // namespace quorvane
