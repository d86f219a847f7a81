/*
 * Runs a unit's effects through the on-tribute system and checks the Flow gained, the messages
 * returned and the lines sent to the log callback. The units come either from a packaged card file
 * or from a recipe with hand-made effects. The log callback is a lambda that appends to a local
 * vector, so the vector has to outlive the system that holds the lambda.
 */
#include "rules/on_tribute_system.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "model/card_model.h"
#include "support/packaged_cards.h"
#include "support/unit_fixtures.h"

namespace quorvane {
namespace {

using testing::makeEffect;
using testing::makeUnit;
using testing::packagedCard;

TEST(OnTributeTest, PackagedWillingOfferingGrantsTwoFlow) {
    std::vector<std::string> lines;
    OnTributeSystem system([&lines](const std::string& line) { lines.push_back(line); });
    // The amount of 2 and the name Shrine Keeper come from the card file on disk, so editing that
    // card can break this test.
    UnitOnBoard keeper(packagedCard("minor_arcana/unit_white_029"), "s", Player::player1, {7, 7});
    OnTributeResult result = system.processOnTributeEffects(keeper);
    EXPECT_EQ(result.flowGained, 2);
    EXPECT_EQ(result.messages, std::vector<std::string>{"Shrine Keeper grants 2 Flow on tribute"});
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "[OnTributeSystem] Processing on-tribute effects for Shrine Keeper",
                         "[OnTributeSystem]   Processing effect: gain_flow",
                         "[OnTributeSystem]     -> Gain flow: +2",
                     }));
}

TEST(OnTributeTest, FlowAmountsReadNumbersAndWholeNumberTexts) {
    // Numbers lose their fraction, so 2.8 gives 2, while a text counts only as a whole number:
    // "+4" gives 4 but "2.5" falls back to 1. A missing value, a boolean or an object falls back
    // to 1 as well.
    const std::pair<std::optional<Json>, std::int64_t> cases[] = {
        {Json(3), 3},     {Json(2.8), 2},    {Json("2"), 2},  {Json("+4"), 4},          {Json("two"), 1},
        {Json("2.5"), 1}, {std::nullopt, 1}, {Json(true), 1}, {Json{{"amount", 5}}, 1},
    };
    OnTributeSystem silent;
    for (const auto& [value, expected] : cases) {
        UnitOnBoard unit = makeUnit({.name = "Offering", .effects = {makeEffect("on_tribute", "gain_flow", value)}});
        OnTributeResult result = silent.processOnTributeEffects(unit);
        EXPECT_EQ(result.flowGained, expected) << (value ? value->dump() : "none");
        EXPECT_EQ(result.messages,
                  std::vector<std::string>{"Offering grants " + std::to_string(expected) + " Flow on tribute"});
    }
}

TEST(OnTributeTest, OtherEffectsAreLoggedAndGrantNothing) {
    std::vector<std::string> lines;
    OnTributeSystem system([&lines](const std::string& line) { lines.push_back(line); });
    UnitOnBoard unit =
        makeUnit({.name = "Offering",
                  .effects = {makeEffect("on_tribute", "draw_card", 1), makeEffect("on_death", "gain_flow", 3),
                              makeEffect("on_tribute", "gain_flow", 1)}});
    // The on_death effect is skipped without a log line. The draw_card effect is logged as unknown
    // and its value of 1 adds nothing, so the total is 1 and not 5.
    OnTributeResult result = system.processOnTributeEffects(unit);
    EXPECT_EQ(result.flowGained, 1);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "[OnTributeSystem] Processing on-tribute effects for Offering",
                         "[OnTributeSystem]   Processing effect: draw_card",
                         "[OnTributeSystem]     -> Unknown on_tribute effect: draw_card",
                         "[OnTributeSystem]   Processing effect: gain_flow",
                         "[OnTributeSystem]     -> Gain flow: +1",
                     }));
}

}  // namespace
}  // namespace quorvane
