/*
 * Reads and writes the condition that a battle beat waits for. A field that is absent from the
 * JSON stays empty, and TriggerMatcher takes an empty field as no restriction, so leaving a key
 * out widens the trigger.
 */
#include "story/story_trigger.h"

#include <nlohmann/json.hpp>

namespace quorvane {

StoryTrigger StoryTrigger::fromJson(const Json& object) {
    using json::aliasedKey;
    using json::optionalInt32;
    using json::optionalString;

    json::requireObject(object, "");
    StoryTrigger trigger;
    // The type is read with enumFromScriptName but written with enumName, so a saved trigger keeps
    // its type only if the first accepts the names the second gives.
    if (auto name = optionalString(object, "type"))
        trigger.type = enumFromScriptName<TriggerType>(*name).value_or(TriggerType::custom);
    trigger.turn = optionalInt32(object, "turn");
    trigger.player = optionalString(object, "player");
    trigger.phase = optionalString(object, "phase");
    // Two-word keys may be spelt in camelCase or with an underscore, and aliasedKey picks the one
    // to read. toJson writes only the camelCase form.
    trigger.unitId = optionalString(object, aliasedKey(object, "unitId", "unit_id"));
    trigger.cardId = optionalString(object, aliasedKey(object, "cardId", "card_id"));
    trigger.threshold = optionalInt32(object, "threshold");
    trigger.conditionId = optionalString(object, aliasedKey(object, "conditionId", "condition_id"));
    trigger.killerUnitId = optionalString(object, aliasedKey(object, "killerUnitId", "killer_unit_id"));
    trigger.cycle = optionalInt32(object, "cycle");
    trigger.comparison = optionalString(object, "comparison");
    trigger.itemId = optionalString(object, aliasedKey(object, "itemId", "item_id"));
    return trigger;
}

Json StoryTrigger::toJson() const {
    using json::orNull;
    Json object = Json::object();
    object["type"] = enumName(type);
    object["turn"] = orNull(turn);
    object["player"] = orNull(player);
    object["phase"] = orNull(phase);
    object["unitId"] = orNull(unitId);
    object["cardId"] = orNull(cardId);
    object["threshold"] = orNull(threshold);
    object["conditionId"] = orNull(conditionId);
    object["killerUnitId"] = orNull(killerUnitId);
    object["cycle"] = orNull(cycle);
    object["comparison"] = orNull(comparison);
    object["itemId"] = orNull(itemId);
    return object;
}

}  // namespace quorvane
