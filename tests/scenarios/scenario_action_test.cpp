/*
 * Pins the exact text that scripted actions and AI settings produce, as JSON and as debug strings.
 * The samples come from packaged scenarios looked up by id through settingsOf, and from the
 * ScenarioAction factories and passiveAISettings. One test reads the fields of a script directly
 * instead of its text.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "scenarios/scenario_action.h"
#include "scenarios/scenario_library.h"

namespace quorvane::testing {
namespace {

// Returns a reference into the library's own definition. An unknown id or a scenario without
// settings throws, which fails the calling test with the id in the message.
const ScenarioAISettings& settingsOf(const std::string& id) {
    const ScenarioDefinition* found = ScenarioLibrary::find(id);
    if (!found || !found->aiSettings)
        throw std::logic_error("no settings for " + id);
    return *found->aiSettings;
}

TEST(ScenarioActionTest, FirstScriptedActionOfTheBasicScenarioIsWrittenExactly) {
    const Json first = settingsOf("scripted_ai_basic").player2Actions.at(0).toJson();
    // Comparing dumped text fixes the order of the keys as well as their values.
    EXPECT_EQ(first.dump(),
              R"({"type":"move","unitId":"hero_king_clubs","targetPosition":{"col":7,"row":8},"targetType":"fixed",)"
              R"("label":"Move to attack range"})");
}

TEST(ScenarioActionTest, SettingsJsonLeavesOutEmptyListsAndAMissingPersonality) {
    // This script has no actions for player 1, so the player1Actions key is absent rather than an
    // empty list.
    EXPECT_EQ(settingsOf("scripted_ai_dynamic_low_hp").toJson().dump(),
              R"({"useScriptedAI":true,"player2Actions":[{"type":"attack","targetType":"lowestHpEnemy",)"
              R"("label":"Attack lowest HP enemy"},{"type":"pass","label":"Wait"}],"loopActions":true,)"
              R"("actionDelayMs":500,"verboseLogging":true})");
    EXPECT_EQ(settingsOf("personality_override").toJson().dump(),
              R"({"useScriptedAI":false,"player2PersonalityId":"arcana_07_the_chariot","loopActions":false,)"
              R"("actionDelayMs":300,"verboseLogging":true})");
    EXPECT_EQ(passiveAISettings().toJson().dump(),
              R"({"useScriptedAI":true,"player1Actions":[{"type":"pass"}],"player2Actions":[{"type":"pass"}],)"
              R"("loopActions":true,"actionDelayMs":300,"verboseLogging":true})");
}

TEST(ScenarioActionTest, DebugText) {
    // Only the target is passed; the label, unit and manifest in the text come from the factory's
    // defaults.
    EXPECT_EQ(ScenarioAction::attack(Position(9, 7)).toString(),
              "ScenarioAction(attack \"Attack with crush\", unit: hero_king_clubs, target: Position(9, 7), "
              "manifest: crush)");
    EXPECT_EQ(
        ScenarioAction::attackDynamic("Kill", ScenarioTargetType::adjacentEnemy, "unit_black_025", "slash").toString(),
        "ScenarioAction(attack \"Kill\", unit: unit_black_025, targetType: adjacentEnemy, manifest: slash)");
    // With no label, unit or target set, those parts drop out.
    EXPECT_EQ(ScenarioAction::pass().toString(), "ScenarioAction(pass)");
}

TEST(ScenarioActionTest, GoldScriptIsNotLoopedAndNamesItsUnit) {
    const ScenarioAISettings& gold = settingsOf("gold_ai_earns");
    EXPECT_FALSE(gold.loopActions);
    EXPECT_EQ(gold.actionDelayMs, 500);
    // Stops the test on a wrong size, before the indexing below could read past the end.
    ASSERT_EQ(gold.player2Actions.size(), 2u);
    EXPECT_EQ(gold.player2Actions[0].unitId, "unit_black_025");
    EXPECT_EQ(gold.player2Actions[1].label, "Done");
    EXPECT_TRUE(gold.player1Actions.empty());
}

}  // namespace
}  // namespace quorvane::testing
