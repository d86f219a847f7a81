/*
 * Converts the messages of a running match to and from JSON objects. A toJson starts from withType
 * and adds its own keys; the fromJson of the same struct reads those keys back. The readers do not
 * look at "type", so the caller must have picked the right struct before calling one. A key name
 * appears once in the writer and once in the reader, and both have to change together.
 */
#include "net/match_messages.h"

#include <algorithm>
#include <cstddef>

#include <nlohmann/json.hpp>

#include "net/message_fields.h"

namespace quorvane {

using namespace message_fields;

Json PhaseChangeMessage::toJson() const {
    Json json = withType(kType);
    json["phase"] = phase;
    json["current_player"] = currentPlayer;
    // An unset order leaves the key out, while a set but empty one is still written as an empty
    // array.
    putIfSet(json, "battle_order", battleOrder);
    return json;
}

PhaseChangeMessage PhaseChangeMessage::fromJson(const Json& json) {
    return {json::requireString(json, "phase"), json::requireInt32(json, "current_player"),
            json::optionalStringList(json, "battle_order")};
}

Json CardDrawnMessage::toJson() const {
    Json json = withType(kType);
    json["card_id"] = cardId;
    return json;
}

CardDrawnMessage CardDrawnMessage::fromJson(const Json& json) {
    return {json::requireString(json, "card_id")};
}

Json OpponentDrewMessage::toJson() const {
    Json json = withType(kType);
    json["hand_size"] = handSize;
    return json;
}

OpponentDrewMessage OpponentDrewMessage::fromJson(const Json& json) {
    return {json::requireInt32(json, "hand_size")};
}

Json UnitTurnMessage::toJson() const {
    Json json = withType(kType);
    json["unit_id"] = unitId;
    return json;
}

UnitTurnMessage UnitTurnMessage::fromJson(const Json& json) {
    return {json::requireString(json, "unit_id")};
}

Json GambitPicksMessage::toJson() const {
    Json json = withType(kType);
    json["indices"] = indices;
    return json;
}

GambitPicksMessage GambitPicksMessage::fromJson(const Json& json) {
    // Makes a message without an "indices" array an error before the list is read. Range and
    // repeats are not judged in this reader; refusal holds those rules.
    json::requireArray(json, "indices");
    return {json::readInt32List(json, "indices", {})};
}

// Reports the first problem found, checking the count before the entries. Fewer than five picks,
// even none, are accepted. For {0, 3, 3} the third entry finds its 3 already at position 1, and
// the answer is "Gambit pick 3 is named twice".
std::optional<std::string> GambitPicksMessage::refusal(const std::vector<int>& indices) {
    // kMaxIndex is the highest position, so the number of cards is one more: 4 + 1 = 5. Checking
    // this first also keeps the pairwise search below to five entries.
    if (indices.size() > static_cast<std::size_t>(kMaxIndex + 1))
        return "Gambit picks name " + std::to_string(indices.size()) + " cards of five";
    for (std::size_t at = 0; at < indices.size(); ++at) {
        const int index = indices[at];
        if (index < 0 || index > kMaxIndex)
            return "Gambit pick " + std::to_string(index) + " is not one of the five cards (0 to 4)";
        // Searches only the entries before this one, since a search of the whole list would find
        // the entry itself. A result other than the end of that stretch means a repeat.
        if (std::find(indices.begin(), indices.begin() + static_cast<std::ptrdiff_t>(at), index) !=
            indices.begin() + static_cast<std::ptrdiff_t>(at))
            return "Gambit pick " + std::to_string(index) + " is named twice";
    }
    return std::nullopt;
}

Json BattleOrderMessage::toJson() const {
    Json json = withType(kType);
    json["unit_ids"] = unitIds;
    return json;
}

BattleOrderMessage BattleOrderMessage::fromJson(const Json& json) {
    return {json::requireStringList(json, "unit_ids")};
}

Json StateHashMessage::toJson() const {
    Json json = withType(kType);
    json["turn"] = turn;
    json["hash"] = hash;
    return json;
}

StateHashMessage StateHashMessage::fromJson(const Json& json) {
    return {json::requireInt32(json, "turn"), json::requireString(json, "hash")};
}

Json GameOverMessage::toJson() const {
    Json json = withType(kType);
    json["winner"] = winner;
    json["reason"] = reason;
    return json;
}

// Winner comes before reason because the braces follow the declared field order.
GameOverMessage GameOverMessage::fromJson(const Json& json) {
    return {json::requireInt32(json, "winner"), json::requireString(json, "reason")};
}

Json PingMessage::toJson() const {
    return withType(kType);
}
Json PongMessage::toJson() const {
    return withType(kType);
}

}  // namespace quorvane
