/*
 * Writes a trap as JSON and holds the definitions of its special members. Those live here because
 * the header only forward-declares the JSON type, and copying or destroying the `effects` vector
 * needs the complete type.
 */
#include "model/tile_trap.h"

#include <nlohmann/json.hpp>

namespace quorvane {

TileTrap::TileTrap() = default;
TileTrap::TileTrap(const TileTrap&) = default;
// noexcept lets a growing vector of traps move its elements instead of copying them.
TileTrap::TileTrap(TileTrap&&) noexcept = default;
TileTrap& TileTrap::operator=(const TileTrap&) = default;
TileTrap& TileTrap::operator=(TileTrap&&) noexcept = default;
TileTrap::~TileTrap() = default;

Json TileTrap::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["cardId"] = cardId;
    json["cardName"] = cardName;
    json["owner"] = owner == Player::player1 ? 1 : 2;
    json["trapType"] = enumName(trapType);
    Json triggers = Json::array();
    for (TrapTriggerType trigger : triggerTypes)
        triggers.push_back(enumName(trigger));
    json["triggerTypes"] = std::move(triggers);
    json["targetMode"] = enumName(targetMode);
    // The key is left out when there is no restriction; a list that is present but empty is still
    // written, as an empty array.
    if (allowedTileTypes) {
        Json tiles = Json::array();
        for (TileType type : *allowedTileTypes)
            tiles.push_back(enumName(type));
        json["allowedTileTypes"] = std::move(tiles);
    }
    json["isRevealed"] = isRevealed;
    json["placedTurn"] = placedTurn;
    json["persistsAfterTrigger"] = persistsAfterTrigger;
    json["effects"] = Json(effects);
    json["cost"] = cost;
    return json;
}

}  // namespace quorvane
