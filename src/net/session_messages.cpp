/*
 * Converts the opening messages of a match between structs and JSON objects. Each toJson() starts
 * from withType(kType) and adds its keys; the matching fromJson() reads those keys back but does
 * not check "type", so the caller has to pick the right struct beforehand. A key written
 * unconditionally is read as required, and one written through putIfSet() is read as optional, so
 * the two sides have to be changed together.
 */
#include "net/session_messages.h"

#include <nlohmann/json.hpp>

#include "net/message_fields.h"

namespace quorvane {

using namespace message_fields;

Json JoinRequest::toJson() const {
    Json json = withType(kType);
    json["player_name"] = playerName;
    json["version"] = version;
    // An unset token or room leaves its key out of the object instead of writing a null or empty
    // value.
    putIfSet(json, "token", token);
    putIfSet(json, "room_id", roomId);
    return json;
}

JoinRequest JoinRequest::fromJson(const Json& json) {
    // The values fill the members by position, so their order has to follow the declaration in the
    // struct. Swapping the first two would still compile and exchange name and version.
    return {json::requireString(json, "player_name"), json::requireString(json, "version"),
            json::optionalString(json, "token"), json::optionalString(json, "room_id")};
}

Json JoinAccepted::toJson() const {
    Json json = withType(kType);
    json["player_number"] = playerNumber;
    json["room_id"] = roomId;
    return json;
}

JoinAccepted JoinAccepted::fromJson(const Json& json) {
    return {json::requireInt32(json, "player_number"), json::requireString(json, "room_id")};
}

Json JoinRejected::toJson() const {
    Json json = withType(kType);
    json["reason"] = reason;
    return json;
}

JoinRejected JoinRejected::fromJson(const Json& json) {
    return {json::requireString(json, "reason")};
}

Json LanAnnounce::toJson() const {
    Json json = withType(kType);
    json["host_name"] = hostName;
    json["port"] = port;
    json["version"] = version;
    json["player_count"] = playerCount;
    json["max_players"] = maxPlayers;
    json["room_id"] = roomId;
    return json;
}

LanAnnounce LanAnnounce::fromJson(const Json& json) {
    // Three strings and three ints share this list. Exchanging two of a kind, such as player_count
    // and max_players, compiles and silently mixes them up.
    return {json::requireString(json, "host_name"),  json::requireInt32(json, "port"),
            json::requireString(json, "version"),    json::requireInt32(json, "player_count"),
            json::requireInt32(json, "max_players"), json::requireString(json, "room_id")};
}

Json GameSetupMessage::toJson() const {
    Json json = withType(kType);
    json["phase"] = phase;
    return json;
}

GameSetupMessage GameSetupMessage::fromJson(const Json& json) {
    return {json::requireString(json, "phase")};
}

Json PlayerReady::toJson() const {
    Json json = withType(kType);
    // Written even when it is "", because fromJson() requires the key; a deck without a champion
    // is therefore an empty string, not a missing key.
    json["champion_id"] = championId;
    json["castle_id"] = castleId;
    json["deck_card_ids"] = deckCardIds;
    putIfSet(json, "relic_id", relicId);
    putIfSet(json, "avatar", avatar);
    return json;
}

PlayerReady PlayerReady::fromJson(const Json& json) {
    return {json::requireString(json, "champion_id"), json::requireString(json, "castle_id"),
            json::requireStringList(json, "deck_card_ids"), json::optionalString(json, "relic_id"),
            optionalObject(json, "avatar")};
}

Json GameStartMessage::toJson() const {
    Json json = withType(kType);
    json["your_player"] = yourPlayer;
    json["p1_champion"] = p1Champion;
    json["p2_champion"] = p2Champion;
    json["p1_castle"] = p1Castle;
    json["p2_castle"] = p2Castle;
    json["p1_hand_size"] = p1HandSize;
    json["p2_hand_size"] = p2HandSize;
    putIfSet(json, "your_hand", yourHand);
    putIfSet(json, "seed", seed);
    putIfSet(json, "p1_deck", p1Deck);
    putIfSet(json, "p2_deck", p2Deck);
    putIfSet(json, "p1_relic", p1Relic);
    putIfSet(json, "p2_relic", p2Relic);
    putIfSet(json, "p1_avatar", p1Avatar);
    putIfSet(json, "p2_avatar", p2Avatar);
    return json;
}

GameStartMessage GameStartMessage::fromJson(const Json& json) {
    // Assigning by name keeps the many p1 and p2 members of the same type apart, which a
    // positional list would leave to order alone.
    GameStartMessage message;
    // The numbers of this message go through the truncating readers, unlike the requireInt32()
    // used for the other messages.
    message.yourPlayer = json::requireTruncatedInt32(json, "your_player");
    message.p1Champion = json::requireString(json, "p1_champion");
    message.p2Champion = json::requireString(json, "p2_champion");
    message.p1Castle = json::requireString(json, "p1_castle");
    message.p2Castle = json::requireString(json, "p2_castle");
    message.p1HandSize = json::requireTruncatedInt32(json, "p1_hand_size");
    message.p2HandSize = json::requireTruncatedInt32(json, "p2_hand_size");
    message.yourHand = json::optionalStringList(json, "your_hand");
    // Read as 64 bits because the seed may reach 4294967295, while a signed 32-bit int ends at
    // 2147483647.
    message.seed = json::optionalTruncatedInt64(json, "seed");
    message.p1Deck = json::optionalStringList(json, "p1_deck");
    message.p2Deck = json::optionalStringList(json, "p2_deck");
    message.p1Relic = json::optionalString(json, "p1_relic");
    message.p2Relic = json::optionalString(json, "p2_relic");
    message.p1Avatar = optionalObject(json, "p1_avatar");
    message.p2Avatar = optionalObject(json, "p2_avatar");
    return message;
}

}  // namespace quorvane
