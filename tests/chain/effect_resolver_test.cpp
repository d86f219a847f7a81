/*
 * Checks the resolver around its actions: the test of the source unit, the lookup of the action
 * name, the log and two static helpers that read values. A link whose source has died or left the
 * board stops before its action, and an unknown action name fizzles with a warning. The fixture
 * records what the resolver reports through a listener, so tests compare log lines as well as
 * results.
 */
#include "chain/effect_resolver.h"

#include <gtest/gtest.h>

#include "model/unit_on_board.h"
#include "support/match_fixture.h"
#include "support/slot_chain_listener.h"

namespace quorvane {
namespace {

using testing::MatchFixture;

// Builds the barest link, without target, value or context. With no source given, the source check
// doesn't stop it and the link gets as far as the action lookup.
ChainLink linkFor(std::string action, std::shared_ptr<UnitOnBoard> source = nullptr) {
    ChainLink link;
    link.effect.name = "Test Effect";
    link.effect.action = std::move(action);
    link.effect.sourceUnit = std::move(source);
    return link;
}

class EffectResolverTest : public ::testing::Test {
protected:
    MatchFixture match;
    // Declared before the resolver, which is built with its address. Members are constructed in
    // this order and destroyed in reverse, so the listener outlives its user.
    testing::SlotResolverListener heard;
    EffectResolver resolver{&heard};
    std::vector<std::string> lines;
    void SetUp() override {
        heard.onLog = [this](const std::string& line) { lines.push_back(line); };
    }
};

// Covers two ways to lose a source: it is still on its cell with 0 HP, or another unit has taken
// the cell.
TEST_F(EffectResolverTest, ASourceThatIsDeadOrReplacedFizzlesBeforeItsAction) {
    auto source = match.place({.card = {.hp = 3}, .at = {7, 7}});
    source->currentHp = 0;
    int resolved = 0;
    // Counts the resolved events, which must not be sent for a link that stops at the source
    // check.
    heard.onEffectResolved = [&](const ChainLink&, const EffectResolutionResult&) { ++resolved; };

    EffectResolutionResult dead = resolver.resolve(linkFor("deal_damage", source), match.state());
    EXPECT_FALSE(dead.isSuccess);
    EXPECT_EQ(dead.message, "Effect fizzled: Source unit no longer on field");
    EXPECT_EQ(lines.back(),
              "[EffectResolver] Source unit " + source->instanceId + " no longer exists - effect fizzles");

    match->removeUnit(source);
    // With its HP restored, the old source can fail only because it is off the board. The new unit
    // on the same cell must not pass for it.
    source->currentHp = 3;
    match.place({.card = {.hp = 3}, .at = {7, 7}});
    EXPECT_EQ(resolver.resolve(linkFor("deal_damage", source), match.state()).message,
              "Effect fizzled: Source unit no longer on field");
    EXPECT_EQ(resolved, 0);
}

// The whole log is compared, so any extra line would fail the test too.
TEST_F(EffectResolverTest, AnUnknownActionFizzlesAndIsLogged) {
    EffectResolutionResult result = resolver.resolve(linkFor("summon_dragon"), match.state());
    EXPECT_FALSE(result.isSuccess);
    EXPECT_EQ(result.message, "Effect fizzled: Unknown effect action: summon_dragon");
    EXPECT_EQ(lines,
              (std::vector<std::string>{"[EffectResolver] Resolving: Test Effect (action: summon_dragon)",
                                        "[EffectResolver] WARNING: No handler for effect action: summon_dragon"}));
}

TEST_F(EffectResolverTest, TheTableHoldsFiftyFourKeysWithFourAliases) {
    // Adding or dropping an entry of the table changes this number, which makes a forgotten or
    // doubled registration visible.
    EXPECT_EQ(resolver.actionKeys().size(), 54u);
    for (auto [alias, action] : {std::pair{"damage", "deal_damage"},
                                 {"damage_all_enemies", "deal_damage_all_enemies"},
                                 {"heal_lowest_hp_ally", "heal_lowest_ally"},
                                 {"prevent_damage", "prevent_damage_to_defender"}})
        EXPECT_TRUE(resolver.sharesHandler(alias, action)) << alias;
    // Two unrelated actions must differ, otherwise a check that says yes to any pair would pass
    // the loop above.
    EXPECT_FALSE(resolver.sharesHandler("deal_damage", "heal_target"));
}

// An unknown action is used because it is known to log. With the callback emptied, the resolver
// must still return its fizzle and not fail on the call.
TEST_F(EffectResolverTest, SilentWithoutALogCallback) {
    heard.onLog = nullptr;
    EXPECT_FALSE(resolver.resolve(linkFor("nothing"), match.state()).isSuccess);
}

// A value is a whole number or a map with a whole "amount". The rest gives no value instead of a
// rounded or wrapped one: 2.5 isn't cut to 2, and 4'000'000'000 is above the 32-bit maximum of
// 2'147'483'647.
TEST(EffectResolverRoutines, IntValueTakesWholeNumbersAndAmounts) {
    EXPECT_EQ(EffectResolver::getIntValue(Json(3)), 3);
    EXPECT_EQ(EffectResolver::getIntValue(Json{{"amount", 5}}), 5);
    EXPECT_EQ(EffectResolver::getIntValue(Json{{"amount", nullptr}}), std::nullopt);
    EXPECT_EQ(EffectResolver::getIntValue(Json{{"atk", 5}}), std::nullopt);
    EXPECT_EQ(EffectResolver::getIntValue(Json("3")), std::nullopt);
    EXPECT_EQ(EffectResolver::getIntValue(Json(2.5)), std::nullopt);
    EXPECT_EQ(EffectResolver::getIntValue(Json(4'000'000'000LL)), std::nullopt);
    EXPECT_EQ(EffectResolver::getIntValue(std::nullopt), std::nullopt);
}

// An underscore is dropped and the letter after it is raised, with two in a row acting as one.
// Text already in camel case passes unchanged and the first letter keeps its case, so "Turn_based"
// becomes "TurnBased".
TEST(EffectResolverRoutines, EnumNamesTurnSnakeCaseIntoCamelCase) {
    for (auto [text, expected] : {std::pair{"turn_based", "turnBased"},
                                  {"end_of_turn", "endOfTurn"},
                                  {"battle_based", "battleBased"},
                                  {"turnBased", "turnBased"},
                                  {"turn__based", "turnBased"},
                                  {"until_x", "untilX"},
                                  {"Turn_based", "TurnBased"}})
        EXPECT_EQ(EffectResolver::normalizeEnumName(text), expected) << text;
}

}  // namespace
}  // namespace quorvane
