// Reading an action beat's parameters: names in any spelling, players, positions, and parameters of the
// wrong kind from a hostile script.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "story/story_action.h"
#include "story/story_beat.h"
#include "story_log_capture.h"

namespace quorvane {
namespace {

// Both texts are pasted into the JSON as they are: the name must need no escaping, and params must
// be a complete JSON value. Reading goes through StoryBeat first, so an exception from either
// stage reaches the caller.
StoryAction actionOf(const std::string& name, const std::string& params) {
    return StoryAction::fromBeat(StoryBeat::fromJson(
        Json::parse(R"({"type": "action", "action": ")" + name + R"(", "actionParams": )" + params + "}")));
}

TEST(StoryActionTest, NamesPlayersAndPositionsReadInTheirAcceptedForms) {
    // Upper and lower case, camel case and repeated underscores lead to the same action.
    for (const char* name : {"spawn_unit", "spawnUnit", "SPAWN_UNIT", "spawn__unit"})
        EXPECT_EQ(StoryAction::parseActionType(name), StoryActionType::spawnUnit) << name;
    EXPECT_EQ(StoryAction::parseActionType("preventUnitDeath"), StoryActionType::preventUnitDeath);
    testing::LogCapture log;
    // An unknown name does not throw: it falls back to showMessage and leaves a log line, which
    // the capture above must already be in place to catch.
    EXPECT_EQ(StoryAction::parseActionType("summon_dragon"), StoryActionType::showMessage);
    EXPECT_TRUE(log.contains("[StoryAction] Unknown action type: summon_dragon"));

    // Case does not matter here either, and a word that names neither side gives no player.
    const std::vector<std::pair<std::string, std::optional<Player>>> players{
        {"player", Player::player1}, {"P1", Player::player1},       {"player2", Player::player2},
        {"AI", Player::player2},     {"opponent", Player::player2}, {"enemy", std::nullopt}};
    for (const auto& [text, player] : players)
        EXPECT_EQ(StoryAction::parsePlayer(text), player) << text;

    // An array is read row first and its third number is ignored. An incomplete position, or a
    // plain string, gives no position rather than an error.
    const std::vector<std::pair<std::string, std::optional<Position>>> positions{
        {R"({"row": 3, "col": 4})", Position{3, 4}},
        {"[3, 4, 9]", Position{3, 4}},
        {"[3]", std::nullopt},
        {R"({"row": 3})", std::nullopt},
        {R"("3,4")", std::nullopt}};
    for (const auto& [text, position] : positions)
        EXPECT_EQ(StoryAction::parsePosition(Json::parse(text)), position) << text;

    // The snake_case keys fill the same fields as the camelCase ones, and "amount" ends up in
    // value.
    const StoryAction action = actionOf("spawn_unit", R"({"card_id": "c", "amount": 4, "player": "p2",
                                                          "effect_type": "heal"})");
    EXPECT_EQ(action.cardId, "c");
    EXPECT_EQ(action.value, 4);
    EXPECT_EQ(action.player, Player::player2);
    EXPECT_EQ(action.effectType, "heal");
    // Unset fields print as null; effectType is set here but is not part of the text.
    EXPECT_EQ(
        action.toString(),
        "StoryAction(type: spawnUnit, player: Player.player2, cardId: c, unitId: null, position: null, value: 4)");
}

TEST(StoryActionTest, ParametersOfTheWrongKindAndBeatsWithoutActionAreRefused) {
    // A missing column reads as no position, but a value of the wrong kind throws. 1.5 is not a
    // whole number, and 99999999999 is beyond the 2147483647 that a 32-bit int can hold.
    for (const char* params : {R"({"cardId": 7})", R"({"value": "lots"})", R"({"position": {"row": "a", "col": 1}})",
                               R"({"position": [1.5, 2]})", R"({"position": [1, 99999999999]})", R"({"stat": []})"})
        EXPECT_THROW(actionOf("spawn_unit", params), JsonFormatError) << params;
    // A beat of type "action" that names no action is refused with a different exception type.
    EXPECT_THROW(StoryAction::fromBeat(StoryBeat::fromJson(Json::parse(R"({"type": "action"})"))),
                 std::invalid_argument);
}

}  // namespace
}  // namespace quorvane
