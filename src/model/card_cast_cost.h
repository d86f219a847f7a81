#pragma once

#include <optional>
#include <string>
#include <vector>

#include "foundation/json.h"

namespace quorvane {

// Which of the casting player's units may be tributed for a cast cost.
struct CastCostFilter {
    bool excludeChampion = false;
    bool excludeStructure = false;
    std::string owner = "self";  // carried; the tribute search always takes the caster's units
    std::optional<std::vector<std::string>> requiredSubtypes;  // any one of these must be among the unit's
    std::optional<std::vector<std::string>> excludedSubtypes;  // none of these may be among the unit's
    std::optional<int> minHp;
    std::optional<int> maxHp;

    static CastCostFilter fromJson(const Json& object);
    Json toJson() const;
    bool operator==(const CastCostFilter&) const = default;
};

// The extra price of casting a card ("cast_cost"): tributes, discards or champion HP on top of Flow.
struct CastCost {
    // "sacrifice_units", "discard_cards", "pay_hp" or "none"; other texts are carried and displayed.
    std::string type;
    int count = 1;
    std::optional<CastCostFilter> filter;
    std::optional<std::string> description;  // replaces the generated display text

    static CastCost fromJson(const Json& object);
    Json toJson() const;

    bool isFreeCost() const { return type == "none" || count < 1; }
    bool requiresUnitSacrifice() const { return type == "sacrifice_units" && count > 0; }
    bool requiresDiscard() const { return type == "discard_cards" && count > 0; }
    bool requiresHpPayment() const { return type == "pay_hp" && count > 0; }
    // "Tribute 2 units", "Discard 1 card", "Pay 3 HP", "" for none, "<type>: <count>" otherwise.
    std::string displayString() const;

    bool operator==(const CastCost&) const = default;
};

}  // namespace quorvane
