/*
 * Checks CombatCondition, a set of optional tests on the defending unit. Fields left unset are
 * ignored and those set must all hold, so an empty condition is always met. Health bounds are
 * fractions of the unit's current maximum, which permanent bonuses raise. The later tests cover
 * the JSON form, which drops unset fields, and the text form.
 */
#include "model/buff_debuff_condition.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "model/unit_on_board.h"
#include "support/unit_fixtures.h"

namespace quorvane {
namespace {

using testing::makeCardWithoutStats;
using testing::makeUnit;

TEST(CombatConditionTest, EachFieldTestsTheDefender) {
    // With 5 of 10 HP the defender stands at exactly 0.5, which lets the table show that both
    // health bounds include their limit.
    UnitOnBoard defender = makeUnit({.karma = "black", .subtype = "undead", .hp = 10});
    defender.currentHp = 5;
    defender.statusEffects = {"immobilized"};

    struct Case {
        const char* label;
        CombatCondition condition;
        bool met;
    };
    const Case cases[] = {
        {"nothing set", {}, true},
        {"karma", {.targetKarma = "black"}, true},
        {"other karma", {.targetKarma = "white"}, false},
        {"karma is case-sensitive", {.targetKarma = "Black"}, false},
        {"kind", {.targetType = "unit"}, true},
        {"other kind", {.targetType = "champion"}, false},
        {"subtype", {.targetSubtype = "undead"}, true},
        {"other subtype", {.targetSubtype = "beast"}, false},
        {"at half health, minimum half", {.targetMinHpPercent = 0.5}, true},
        {"at half health, maximum half", {.targetMaxHpPercent = 0.5}, true},
        {"above the maximum", {.targetMaxHpPercent = 0.4}, false},
        {"below the minimum", {.targetMinHpPercent = 0.6}, false},
        {"has status", {.targetHasStatus = "immobilized"}, true},
        {"lacks status", {.targetHasStatus = "burning"}, false},
        {"not status, present", {.targetNotStatus = "immobilized"}, false},
        {"not status, absent", {.targetNotStatus = "burning"}, true},
        {"all of them",
         {.targetKarma = "black", .targetType = "unit", .targetMinHpPercent = 0.5, .targetNotStatus = "burning"},
         true},
        {"one failing field fails all", {.targetKarma = "black", .targetHasStatus = "burning"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.condition.isMet(defender), c.met);
    }

    // 4 of 10 is 0.4, just under the bound that 5 of 10 met.
    defender.currentHp = 4;
    EXPECT_FALSE((CombatCondition{.targetMinHpPercent = 0.5}).isMet(defender));
    // Permanent HP gains raise the maximum: 6 of 12 is still half.
    defender.currentHp = 6;
    defender.permanentBonus.hp = 2;
    EXPECT_TRUE((CombatCondition{.targetMinHpPercent = 0.5, .targetMaxHpPercent = 0.5}).isMet(defender));
}

TEST(CombatConditionTest, NoMaximumHpFailsOnlyHpBounds) {
    // With a maximum of 0 there is no fraction to compare, so even an upper bound of 100% fails. A
    // condition without health bounds is still judged as usual.
    UnitOnBoard fallen(makeCardWithoutStats(), "f", Player::player2, {1, 1});
    fallen.currentHp = 0;  // without stats the maximum is the current HP
    EXPECT_FALSE((CombatCondition{.targetMaxHpPercent = 1.0}).isMet(fallen));
    EXPECT_TRUE((CombatCondition{.targetType = "unit"}).isMet(fallen));
    // A card without karma never meets a karma test.
    fallen.currentHp = 1;
    EXPECT_FALSE((CombatCondition{.targetKarma = ""})
                     .isMet(UnitOnBoard(testing::makeUnitCard({.karma = ""}), "k", Player::player1, {0, 0})));
}

TEST(CombatConditionTest, JsonReadAndWrite) {
    // The source has its keys out of order, a whole number for a fraction, a null and an unknown
    // key, and reading must accept them all.
    const Json source = Json::parse(R"({"target_not_status": "burning", "target_min_hp_percent": 1,
                                         "target_karma": "white", "target_type": null, "other": 3})");
    CombatCondition condition = CombatCondition::fromJson(source);
    EXPECT_EQ(condition.targetKarma, "white");
    EXPECT_FALSE(condition.targetType.has_value());
    EXPECT_EQ(condition.targetMinHpPercent, 1.0);
    const Json written = condition.toJson();
    // Comparing the dumped text also fixes the key order, which follows the writer and not the
    // source. The bound read as 1 is written as 1.0, and the null and unknown keys are gone.
    EXPECT_EQ(written.dump(), R"({"target_karma":"white","target_min_hp_percent":1.0,"target_not_status":"burning"})");
    EXPECT_EQ(CombatCondition::fromJson(Json::object()).toJson(), Json::object());

    struct Bad {
        const char* json;
        const char* key;
    };
    // A value of the wrong kind throws and names its own key, unlike a null, which reads as unset.
    for (const Bad& bad : {Bad{R"({"target_karma": 1})", "target_karma"},
                           Bad{R"({"target_max_hp_percent": "half"})", "target_max_hp_percent"}}) {
        try {
            CombatCondition::fromJson(Json::parse(bad.json));
            ADD_FAILURE() << bad.json;
        } catch (const JsonFormatError& error) {
            EXPECT_EQ(error.key(), bad.key);
        }
    }
}

TEST(CombatConditionTest, TextForm) {
    EXPECT_EQ(CombatCondition{}.toString(), "always");
    // Percentages are cut, not rounded: 0.755 is 75.5% and prints as 75%. The parts are joined in
    // a fixed order, whichever fields are set.
    EXPECT_EQ((CombatCondition{.targetKarma = "black",
                               .targetType = "champion",
                               .targetSubtype = "undead",
                               .targetMinHpPercent = 0.25,
                               .targetMaxHpPercent = 0.755,
                               .targetHasStatus = "stunned",
                               .targetNotStatus = "flying"})
                  .toString(),
              "vs black karma, vs champion, vs undead, target HP >= 25%, target HP <= 75%, target has stunned, "
              "target not flying");
}

}  // namespace
}  // namespace quorvane
