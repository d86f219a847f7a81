/*
 * Turns a card's hints for the computer player into records of optional fields and back into JSON,
 * and answers the questions asked of those hints during play. AITags::fromJson reads the outer
 * record and has the nested conditions and item hints read as records of their own; toJson writes
 * the same keys back. Role, movement and cast timing stay as raw text in the record, and the enum
 * parsers here are applied only when an accessor asks, so an unrecognised word still reaches the
 * written JSON unchanged. Numbers are likewise stored as read and limited only on use.
 */
#include "model/card_ai_tags.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "model/card_free_json.h"

namespace quorvane {
using json::orNull;

// The fallback equals what roleEnum() gives for an absent role, so through that accessor an
// unknown word and a missing one look the same.
AIRole aiRoleFromString(std::string_view text) {
    return enumFromName<AIRole>(text).value_or(AIRole::attacker);
}

AIMovementStyle aiMovementStyleFromString(std::string_view text) {
    return enumFromName<AIMovementStyle>(text).value_or(AIMovementStyle::aggressive);
}

// The word "any" is itself a listed name, so it and an unrecognised word give the same result.
AICastTiming aiCastTimingFromString(std::string_view text) {
    return enumFromName<AICastTiming>(text).value_or(AICastTiming::any);
}

// Compares against its own words instead of the EnumTraits names, because the two spellings
// differ: "Ally_Unit" becomes "ally_unit" and matches, while the trait name "allyUnit" becomes
// "allyunit" and ends as any.
AITargetPreference aiTargetPreferenceFromText(std::string_view text) {
    std::string lower(text);
    // Folds only the ASCII letters A to Z, so the result doesn't depend on the locale and other
    // bytes stay as they are.
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    if (lower == "champion" || lower == "king")
        return AITargetPreference::champion;
    if (lower == "castle")
        return AITargetPreference::castle;
    if (lower == "unit")
        return AITargetPreference::unit;
    if (lower == "building")
        return AITargetPreference::building;
    if (lower == "ally_unit")
        return AITargetPreference::allyUnit;
    if (lower == "ally_champion" || lower == "ally_king")
        return AITargetPreference::allyChampion;
    return AITargetPreference::any;
}

AIConditions AIConditions::fromJson(const Json& object) {
    // Comes before the field reads, which all look up keys in an object.
    json::requireObject(object, "");
    AIConditions conditions;
    conditions.minEnemiesNearby = json::optionalTruncatedInt32(object, "min_enemies_nearby");
    conditions.maxFriendlyHpPercent = json::optionalReal(object, "max_friendly_hp_percent");
    conditions.enemyKingHpPercentBelow = json::optionalReal(object, "enemy_king_hp_percent_below");
    conditions.hasAllyInRange = json::optionalBool(object, "has_ally_in_range");
    conditions.ownHpPercentBelow = json::optionalReal(object, "own_hp_percent_below");
    conditions.minFlow = json::optionalTruncatedInt32(object, "min_flow");
    conditions.minAllies = json::optionalTruncatedInt32(object, "min_allies");
    conditions.maxAllies = json::optionalTruncatedInt32(object, "max_allies");
    conditions.opponentHasSockets = json::optionalBool(object, "opponent_has_sockets");
    return conditions;
}

// Every key is written, with null for an absent condition, so the output has the same shape for
// each record. The key names must stay equal to those in fromJson.
Json AIConditions::toJson() const {
    Json object = Json::object();
    object["min_enemies_nearby"] = orNull(minEnemiesNearby);
    object["max_friendly_hp_percent"] = orNull(maxFriendlyHpPercent);
    object["enemy_king_hp_percent_below"] = orNull(enemyKingHpPercentBelow);
    object["has_ally_in_range"] = orNull(hasAllyInRange);
    object["own_hp_percent_below"] = orNull(ownHpPercentBelow);
    object["min_flow"] = orNull(minFlow);
    object["min_allies"] = orNull(minAllies);
    object["max_allies"] = orNull(maxAllies);
    object["opponent_has_sockets"] = orNull(opponentHasSockets);
    return object;
}

// Checks five of the nine conditions and stops at the first that fails; the other four have no
// influence on the result. A record with none of the five set holds for any facts.
bool AIConditions::holdsFor(const AIConditionFacts& facts) const {
    // With no enemy champion on the board there is no HP to compare, so this condition is passed
    // over and doesn't block the cast.
    if (enemyKingHpPercentBelow && facts.enemyChampionHp) {
        // The cast forces a real division; in integers 4 / 10 would be 0. With a limit of 0.5, 4
        // of 10 HP gives 0.4 and holds, while 5 of 10 gives 0.5 and fails, as the comparison is
        // strict.
        double fraction = static_cast<double>(*facts.enemyChampionHp) / facts.enemyChampionMaxHp;
        if (!(fraction < *enemyKingHpPercentBelow))
            return false;
    }
    // The flow and ally limits are inclusive: with maxAllies 3, three units pass and four fail. A
    // minimum above the maximum can never hold.
    if (minFlow && facts.ownFlow < *minFlow)
        return false;
    if (minAllies && facts.ownUnitCount < *minAllies)
        return false;
    if (maxAllies && facts.ownUnitCount > *maxAllies)
        return false;
    // An explicit false counts like an absent value: it doesn't demand that the opponent's sockets
    // be empty.
    if (opponentHasSockets.value_or(false) && facts.opponentOccupiedSockets < 1)
        return false;
    return true;
}

AIItemConfig AIItemConfig::fromJson(const Json& object) {
    json::requireObject(object, "");
    AIItemConfig item;
    item.equipPriorityTargets = json::optionalStringList(object, "equip_priority_targets");
    item.useWhen = optionalCardObject(object, "use_when");
    item.holdForCombat = json::optionalBool(object, "hold_for_combat");
    item.protectItem = json::optionalBool(object, "protect_item");
    item.activatePriority = json::optionalTruncatedInt32(object, "activate_priority");
    return item;
}

Json AIItemConfig::toJson() const {
    Json object = Json::object();
    object["equip_priority_targets"] = orNull(equipPriorityTargets);
    object["use_when"] = orNull(useWhen);
    object["hold_for_combat"] = orNull(holdForCombat);
    object["protect_item"] = orNull(protectItem);
    object["activate_priority"] = orNull(activatePriority);
    return object;
}

AITags AITags::fromJson(const Json& object) {
    json::requireObject(object, "");
    AITags tags;
    tags.role = json::optionalString(object, "role");
    tags.priority = json::optionalTruncatedInt32(object, "priority");
    tags.targetPreference = json::optionalStringList(object, "target_preference");
    tags.movement = json::optionalString(object, "movement");
    tags.threatLevel = json::optionalTruncatedInt32(object, "threat_level");
    tags.mustRemove = json::optionalBool(object, "must_remove");
    tags.synergies = json::optionalStringList(object, "synergies");
    tags.comboWith = json::optionalString(object, "combo_with");
    tags.castTiming = json::optionalString(object, "cast_timing");
    tags.conditions = json::optionalRecord<AIConditions>(object, "conditions");
    tags.setPriority = json::optionalTruncatedInt32(object, "set_priority");
    tags.activationConditions = optionalCardObject(object, "activation_conditions");
    tags.itemAi = json::optionalRecord<AIItemConfig>(object, "item_ai");
    return tags;
}

Json AITags::toJson() const {
    Json object = Json::object();
    object["role"] = orNull(role);
    object["priority"] = orNull(priority);
    object["target_preference"] = orNull(targetPreference);
    object["movement"] = orNull(movement);
    object["threat_level"] = orNull(threatLevel);
    object["must_remove"] = orNull(mustRemove);
    object["synergies"] = orNull(synergies);
    object["combo_with"] = orNull(comboWith);
    object["cast_timing"] = orNull(castTiming);
    object["conditions"] = json::recordOrNull(conditions);
    object["set_priority"] = orNull(setPriority);
    object["activation_conditions"] = orNull(activationConditions);
    object["item_ai"] = json::recordOrNull(itemAi);
    return object;
}

std::optional<int> AITags::usedPriority() const {
    if (!priority)
        return std::nullopt;
    // Only the returned value is limited: a stored 15 is used as 10 and a stored 0 as 1, yet
    // toJson still writes 15 or 0. An absent priority stays absent, leaving the caller to tell it
    // from a low one.
    return std::clamp(*priority, 1, 10);
}

std::optional<int> AITags::usedThreatLevel() const {
    if (!threatLevel)
        return std::nullopt;
    return std::clamp(*threatLevel, 1, 10);
}

bool AITags::marksMustRemove() const {
    // Either source is enough, so an explicit false does not cancel a threat level of 9. The raw
    // level serves here because clamping to 1..10 can't move a value across 9; an absent level
    // counts as 0.
    return mustRemove.value_or(false) || threatLevel.value_or(0) >= 9;
}

}  // namespace quorvane
