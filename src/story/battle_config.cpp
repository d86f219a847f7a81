/*
 * Converts the settings of a scripted match between JSON and BattleConfig, with the opponent as
 * the one required field.
 */
#include "story/battle_config.h"

#include <nlohmann/json.hpp>

namespace quorvane {

BattleConfig BattleConfig::fromJson(const Json& object) {
    json::requireObject(object, "");
    BattleConfig config;
    config.opponent = json::requireString(object, "opponent");
    config.opponentDeck = json::optionalString(object, "opponentDeck");
    config.playerDeck = json::optionalString(object, "playerDeck");
    // An absent list becomes an empty one here, whereas the starting hand below stays optional, so
    // a hand that was never given differs from an empty one.
    config.disableFeatures = json::readStringList(object, "disableFeatures", {});
    config.forceStartingHand = json::optionalStringList(object, "forceStartingHand");
    config.skipSetup = json::readBool(object, "skipSetup", false);
    config.playerFlow = json::optionalInt32(object, "playerFlow");
    config.opponentFlow = json::optionalInt32(object, "opponentFlow");
    return config;
}

Json BattleConfig::toJson() const {
    using json::orNull;
    // Keys must match those in fromJson; a field added to the struct needs a line in both.
    Json object = Json::object();
    object["opponent"] = opponent;
    object["opponentDeck"] = orNull(opponentDeck);
    object["playerDeck"] = orNull(playerDeck);
    object["disableFeatures"] = disableFeatures;
    object["forceStartingHand"] = orNull(forceStartingHand);
    object["skipSetup"] = skipSetup;
    object["playerFlow"] = orNull(playerFlow);
    object["opponentFlow"] = orNull(opponentFlow);
    return object;
}

}  // namespace quorvane
