/*
 * Reads and writes the extra price of casting a card, with an optional filter for the units it may
 * take, and turns the price into display text. Absent values are written as null, so the set of
 * keys is the same for each cost. Types are compared as plain text, and an unknown one passes
 * through unchanged.
 */
#include "model/card_cast_cost.h"

#include <nlohmann/json.hpp>

namespace quorvane {
using json::orNull;

CastCostFilter CastCostFilter::fromJson(const Json& object) {
    json::requireObject(object, "");
    CastCostFilter filter;
    filter.excludeChampion = json::readBool(object, "exclude_champion", false);
    filter.excludeStructure = json::readBool(object, "exclude_structure", false);
    filter.owner = json::readString(object, "owner", "self");
    filter.requiredSubtypes = json::optionalStringList(object, "required_subtypes");
    filter.excludedSubtypes = json::optionalStringList(object, "excluded_subtypes");
    filter.minHp = json::optionalTruncatedInt32(object, "min_hp");
    filter.maxHp = json::optionalTruncatedInt32(object, "max_hp");
    return filter;
}

Json CastCostFilter::toJson() const {
    Json object = Json::object();
    object["exclude_champion"] = excludeChampion;
    object["exclude_structure"] = excludeStructure;
    object["owner"] = owner;
    object["required_subtypes"] = orNull(requiredSubtypes);
    object["excluded_subtypes"] = orNull(excludedSubtypes);
    object["min_hp"] = orNull(minHp);
    object["max_hp"] = orNull(maxHp);
    return object;
}

CastCost CastCost::fromJson(const Json& object) {
    json::requireObject(object, "");
    CastCost cost;
    cost.type = json::requireString(object, "type");
    cost.count = json::readTruncatedInt32(object, "count", 1);
    cost.filter = json::optionalRecord<CastCostFilter>(object, "filter");
    cost.description = json::optionalString(object, "description");
    return cost;
}

Json CastCost::toJson() const {
    Json object = Json::object();
    object["type"] = type;
    object["count"] = count;
    object["filter"] = json::recordOrNull(filter);
    object["description"] = orNull(description);
    return object;
}

// A description wins over all generated text, even for type "none" or when it is an empty string.
std::string CastCost::displayString() const {
    if (description)
        return *description;
    const std::string amount = std::to_string(count);
    // Counts below 2, zero included, take the singular: 1 gives "Discard 1 card" and 3 gives
    // "Discard 3 cards".
    const char* plural = count >= 2 ? "s" : "";
    if (type == "sacrifice_units")
        return "Tribute " + amount + " unit" + plural;
    if (type == "discard_cards")
        return "Discard " + amount + " card" + plural;
    if (type == "pay_hp")
        return "Pay " + amount + " HP";
    if (type == "none")
        return "";
    // Unknown types stay visible: type "mill" with count 2 shows as "mill: 2".
    return type + ": " + amount;
}

}  // namespace quorvane
