#include "net/match_messages.h"

#include <nlohmann/json.hpp>

#include "net/message_fields.h"

namespace quorvane {

using namespace message_fields;

Json PhaseChangeMessage::toJson() const {
    Json json = withType(kType);
    json["phase"] = phase;
    json["current_player"] = currentPlayer;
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
