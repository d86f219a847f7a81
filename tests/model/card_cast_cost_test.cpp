/*
 * Pins the contract of CastCost: JSON goes in through fromJson, and the tests check the yes/no
 * questions, the display text and the JSON written back. The first test walks one table of costs
 * through all four predicates and the text; the second follows a single filtered cost through
 * defaults, writing and reading again.
 */
#include "model/card_cast_cost.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace quorvane {
namespace {

TEST(CastCostRules, PredicatesAndDisplayText) {
    struct Case {
        const char* json;
        bool isFree, sacrifice, discard, hp;
        const char* display;
    };
    // The count decides as much as the type: a sacrifice of 0 or a discard of -1 is free and its
    // predicate turns false. An unrecognised type such as gold is neither free nor claimed by a
    // predicate. A description replaces the built text even when empty.
    const Case cases[] = {
        {R"({"type": "sacrifice_units"})", false, true, false, false, "Tribute 1 unit"},
        {R"({"type": "sacrifice_units", "count": 2})", false, true, false, false, "Tribute 2 units"},
        {R"({"type": "sacrifice_units", "count": 0})", true, false, false, false, "Tribute 0 unit"},
        {R"({"type": "discard_cards", "count": 2})", false, false, true, false, "Discard 2 cards"},
        {R"({"type": "discard_cards", "count": -1})", true, false, false, false, "Discard -1 card"},
        {R"({"type": "pay_hp", "count": 3})", false, false, false, true, "Pay 3 HP"},
        {R"({"type": "none", "count": 3})", true, false, false, false, ""},
        {R"({"type": "gold", "count": 5})", false, false, false, false, "gold: 5"},
        {R"({"type": "pay_hp", "count": 3, "description": ""})", false, false, false, true, ""},
        {R"({"type": "pay_hp", "count": 3, "description": "Bleed"})", false, false, false, true, "Bleed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        CastCost cost = CastCost::fromJson(Json::parse(c.json));
        EXPECT_EQ(cost.isFreeCost(), c.isFree);
        EXPECT_EQ(cost.requiresUnitSacrifice(), c.sacrifice);
        EXPECT_EQ(cost.requiresDiscard(), c.discard);
        EXPECT_EQ(cost.requiresHpPayment(), c.hp);
        EXPECT_EQ(cost.displayString(), c.display);
    }
}

TEST(CastCostJson, FilterDefaultsAndRoundTrip) {
    CastCost cost = CastCost::fromJson(
        Json::parse(R"({"type": "sacrifice_units", "filter": {"required_subtypes": ["beast"], "max_hp": 4}})"));
    ASSERT_TRUE(cost.filter.has_value());
    EXPECT_EQ(cost.filter->owner, "self");
    EXPECT_FALSE(cost.filter->excludeChampion);
    EXPECT_FALSE(cost.filter->excludedSubtypes.has_value());
    Json written = cost.toJson();
    // Comparing text also pins key order and the nulls for unset fields; count 1 is the default
    // filled in on reading.
    EXPECT_EQ(written.dump(),
              R"({"type":"sacrifice_units","count":1,"filter":{"exclude_champion":false,"exclude_structure":false,)"
              R"("owner":"self","required_subtypes":["beast"],"excluded_subtypes":null,"min_hp":null,"max_hp":4},)"
              R"("description":null})");
    EXPECT_EQ(CastCost::fromJson(written), cost);
}

}  // namespace
}  // namespace quorvane
