/*
 * Checks the buff and debuff record through its life on a unit: stacking, counting down, display,
 * JSON and the copy made for fog. Modifiers are stored per stack and multiplied only when the
 * effective values are asked for, so JSON must carry the stored ones. The last tests cover
 * MatchIdSource, which derives ids from the match clock and must keep them distinct even when the
 * clock does not move. Those ids are what a unit uses to remove one buff and leave another.
 */
#include "model/buff_debuff.h"

#include <regex>
#include <set>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "foundation/virtual_clock.h"

#include "model/match_id_source.h"
#include "model/unit_on_board.h"
#include "support/unit_fixtures.h"

namespace quorvane {
namespace {

using testing::makeUnit;

// Returns the keys in the order the object holds them, so that a test can fix the order in which
// fields are written.
std::vector<std::string> keysOf(const Json& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items())
        keys.push_back(key);
    return keys;
}

TEST(BuffDebuffStacks, AddStacksRespectsTheMaximum) {
    struct Case {
        const char* label;
        std::int64_t stacks;
        std::optional<std::int64_t> maxStacks;
        std::int64_t added;
        bool changed;
        std::int64_t after;
    };
    // The result tells whether the count changed. Adding 5 to 2 with a maximum of 3 stops at 3 and
    // still returns true, while adding to a full stack returns false. With a maximum of 0 the
    // existing stack stays at 1: the limit blocks growth but does not lower the count.
    const Case cases[] = {
        {"zero added", 1, std::nullopt, 0, false, 1},  {"negative added", 2, 5, -1, false, 2},
        {"already at the maximum", 3, 3, 1, false, 3}, {"clamped to the maximum", 2, 3, 5, true, 3},
        {"no maximum", 2, std::nullopt, 5, true, 7},   {"a stored maximum below 1 never stacks", 1, 0, 2, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BuffDebuffInstance buff{.name = "Rage", .stacks = c.stacks, .maxStacks = c.maxStacks};
        EXPECT_EQ(buff.addStacks(c.added), c.changed);
        EXPECT_EQ(buff.stacks, c.after);
    }
}

TEST(BuffDebuffDuration, TickTurnCountsDownOnlyTurnAndStackingModes) {
    struct Case {
        const char* label;
        DurationMode mode;
        std::optional<std::int64_t> remaining;
        bool expired;
        std::optional<std::int64_t> after;
    };
    // A tick returns true only on the step from 1 to 0. A buff already at 0 returns false and does
    // not go negative, so expiry is reported once. Without a remaining duration there is nothing
    // to count and the buff does not expire. A turn tick leaves battle-based and permanent buffs
    // alone even when they hold a number.
    const Case cases[] = {
        {"battle-based", DurationMode::battleBased, 1, false, 1},
        {"permanent", DurationMode::permanent, 1, false, 1},
        {"turn-based, last turn", DurationMode::turnBased, 1, true, 0},
        {"turn-based, two left", DurationMode::turnBased, 2, false, 1},
        {"turn-based, none left", DurationMode::turnBased, 0, false, 0},
        {"turn-based without duration", DurationMode::turnBased, std::nullopt, false, std::nullopt},
        {"stacking, last turn", DurationMode::stacking, 1, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BuffDebuffInstance buff{.name = "B", .durationMode = c.mode, .remainingDuration = c.remaining};
        EXPECT_EQ(buff.tickTurn(), c.expired);
        EXPECT_EQ(buff.remainingDuration, c.after);
    }

    // Refreshing sets the remaining duration back to the maximum, here from 1 to 3. It does not
    // depend on a counting mode, as this buff keeps the default permanent one.
    BuffDebuffInstance lasting{.name = "L", .remainingDuration = 1};
    lasting.refreshDuration();
    EXPECT_EQ(lasting.remainingDuration, 1);  // no maximum: unchanged
    lasting.maxDuration = 3;
    lasting.refreshDuration();
    EXPECT_EQ(lasting.remainingDuration, 3);
}

TEST(BuffDebuffText, DurationLabelsAndTextForm) {
    struct Case {
        DurationMode mode;
        std::optional<std::int64_t> remaining;
        const char* label;
    };
    // The suffix tells the unit: T for turn-based and stacking, B for battle-based. A question
    // mark stands in for a missing number. Permanent and end-of-turn buffs ignore the number they
    // hold, so 2 and 1 do not appear in their labels.
    const Case cases[] = {
        {DurationMode::permanent, 2, "∞"},
        {DurationMode::turnBased, 3, "3T"},
        {DurationMode::stacking, std::nullopt, "?T"},
        {DurationMode::battleBased, std::nullopt, "?B"},
        {DurationMode::battleBased, 2, "2B"},
        {DurationMode::endOfTurn, 1, "EOT"},
        {DurationMode::untilAction, std::nullopt, "Act"},
    };
    for (const Case& c : cases) {
        BuffDebuffInstance buff{.name = "B", .durationMode = c.mode, .remainingDuration = c.remaining};
        EXPECT_EQ(buff.durationDisplay(), c.label);
    }
    // The stack count and the duration are optional parts of the text. The second buff has one
    // stack and the default permanent mode, so only its name is left.
    EXPECT_EQ((BuffDebuffInstance{
                   .name = "Rage", .durationMode = DurationMode::turnBased, .remainingDuration = 3, .stacks = 2})
                  .toString(),
              "BuffDebuff(Rage x2 (3T))");
    EXPECT_EQ((BuffDebuffInstance{.name = "Blessing"}).toString(), "BuffDebuff(Blessing)");
}

TEST(BuffDebuffModifiers, EffectiveModifiersMultiplyByStacksButJsonKeepsThePerStackValues) {
    // With 3 stacks, def 1 becomes 3, atk 2 becomes 6 and fire -1 becomes -3. If JSON carried
    // those products next to the stack count, a reader would multiply again and see atk 18.
    BuffDebuffInstance buff{.name = "Might",
                            .stacks = 3,
                            .statModifiers = {{"def", 1}, {"atk", 2}},
                            .manifestAtkModifiers = {{"fire", -1}},
                            .manifestDefModifiers = {{"stab", 2}}};
    EXPECT_EQ(buff.getEffectiveStatModifiers(), (StatMap{{"def", 3}, {"atk", 6}}));
    EXPECT_EQ(buff.getEffectiveManifestAtkModifiers(), (StatMap{{"fire", -3}}));
    EXPECT_EQ(buff.getEffectiveManifestDefModifiers(), (StatMap{{"stab", 6}}));
    const Json json = buff.toJson();
    EXPECT_EQ(json["statModifiers"], Json::parse(R"({"def": 1, "atk": 2})"));
    // The modifier order is kept as given, with def before atk, and not sorted by name.
    EXPECT_EQ(keysOf(json["statModifiers"]), (std::vector<std::string>{"def", "atk"}));
    EXPECT_EQ(json["stacks"], 3);
}

TEST(BuffDebuffJson, MinimalAndFullObjectsInTheDocumentedOrder) {
    // Unset optional fields and empty collections are left out, while the fields with defaults are
    // written even at zero. A reader can therefore count on stacks, appliedTurn and the two flags
    // being present.
    BuffDebuffInstance minimal{
        .id = "bd_1_2", .type = BuffDebuffType::debuff, .category = BuffDebuffCategory::curse, .name = "Hex"};
    EXPECT_EQ(minimal.toJson(), Json::parse(R"({"id": "bd_1_2", "type": "debuff", "category": "curse", "name": "Hex",
        "durationMode": "permanent", "stacks": 1, "canBeDispelled": true, "visibleToEnemy": true,
        "appliedTurn": 0, "appliedBattlePhase": 0})"));

    // Gives every optional field and collection a value so that no key is left out and the whole
    // writing order can be compared below.
    BuffDebuffInstance full{.id = "bd_3_4",
                            .type = BuffDebuffType::buff,
                            .category = BuffDebuffCategory::magical,
                            .name = "Zeal",
                            .description = "d",
                            .sourceCardId = "spell_white_1",
                            .sourceName = "Zeal Spell",
                            .iconId = "buff_power",
                            .durationMode = DurationMode::turnBased,
                            .remainingDuration = 2,
                            .maxDuration = 3,
                            .stacks = 2,
                            .maxStacks = 4,
                            .canBeDispelled = false,
                            .statModifiers = {{"atk", 1}},
                            .manifestAtkModifiers = {{"fire", 2}},
                            .manifestDefModifiers = {{"fire", 1}},
                            .grantedAbilities = {"flying"},
                            .removedAbilities = {"stealth"},
                            .dotDamage = 1,
                            .dotManifest = "poison",
                            .visibleToEnemy = false,
                            .combatCondition = CombatCondition{.targetType = "unit"},
                            .appliedTurn = 5,
                            .appliedBattlePhase = 4,
                            .applyVfxId = "a",
                            .tickVfxId = "t",
                            .expireVfxId = "e",
                            .onExpireEffect = "explode"};
    const Json json = full.toJson();
    EXPECT_EQ(keysOf(json), (std::vector<std::string>{"id",
                                                      "type",
                                                      "category",
                                                      "name",
                                                      "description",
                                                      "sourceCardId",
                                                      "sourceName",
                                                      "iconId",
                                                      "durationMode",
                                                      "remainingDuration",
                                                      "maxDuration",
                                                      "stacks",
                                                      "maxStacks",
                                                      "canBeDispelled",
                                                      "statModifiers",
                                                      "manifestAtkModifiers",
                                                      "manifestDefModifiers",
                                                      "grantedAbilities",
                                                      "removedAbilities",
                                                      "dotDamage",
                                                      "dotManifest",
                                                      "visibleToEnemy",
                                                      "combatCondition",
                                                      "appliedTurn",
                                                      "appliedBattlePhase",
                                                      "applyVfxId",
                                                      "tickVfxId",
                                                      "expireVfxId",
                                                      "onExpireEffect"}));
    EXPECT_EQ(json["durationMode"], "turnBased");
    // The instance holds false here, yet the JSON says true.
    EXPECT_EQ(json["visibleToEnemy"], true);
    // The nested condition follows its own JSON form, with underscored keys and only the fields
    // that are set.
    EXPECT_EQ(json["combatCondition"], Json::parse(R"({"target_type": "unit"})"));
}

TEST(BuffDebuffFogCopy, CopyOwnsItsCollections) {
    BuffDebuffInstance buff{.name = "Zeal",
                            .statModifiers = {{"atk", 1}},
                            .grantedAbilities = {"flying"},
                            .visibleToEnemy = false,
                            .combatCondition = CombatCondition{.targetKarma = "black"}};
    // The original is changed after the copy is taken. A collection shared between the two would
    // show atk 5 and "hover" in the copy, and a shared count would show 2 stacks.
    BuffDebuffInstance copy = buff.copyForFog();
    buff.statModifiers["atk"] = 5;
    buff.grantedAbilities.push_back("hover");
    buff.addStacks(1);
    EXPECT_EQ(copy.id, buff.id);
    EXPECT_EQ(copy.statModifiers, (StatMap{{"atk", 1}}));
    EXPECT_EQ(copy.grantedAbilities, std::vector<std::string>{"flying"});
    EXPECT_EQ(copy.stacks, 1);
    // The source was hidden from the enemy, but its fog copy is marked visible. The id stays the
    // same, so the copy still refers to the same buff.
    EXPECT_TRUE(copy.visibleToEnemy);
    EXPECT_EQ(copy.combatCondition, buff.combatCondition);
}

TEST(MatchIds, KeepTheirFormAndNeverRepeatWhileTheClockStandsStill) {
    // With time frozen, uniqueness has to come from the id source itself and not from the passing
    // clock.
    VirtualClock clock;  // does not move between the calls below
    MatchIdSource ids(clock);
    const std::regex buffForm(R"(bd_\d+_\d{1,3})");
    const std::regex shieldForm(R"(shield_\d+_\d{1,3})");
    std::set<std::string> seen;
    // The second number has at most three digits, too few for 2500 distinct ids under one first
    // number. The run therefore also proves that the first number moves on when the second runs
    // out.
    for (int i = 0; i < 2500; ++i) {
        std::string buffId = ids.nextBuffDebuffId();
        std::string shieldId = ids.nextShieldId();
        ASSERT_TRUE(std::regex_match(buffId, buffForm)) << buffId;
        ASSERT_TRUE(std::regex_match(shieldId, shieldForm)) << shieldId;
        // Both kinds go into one set, and insert reports false for a repeat. Asserting stops at
        // the first clash instead of printing thousands.
        ASSERT_TRUE(seen.insert(buffId).second) << buffId;
        ASSERT_TRUE(seen.insert(shieldId).second) << shieldId;
    }
    // Two buffs made one after the other can be told apart and removed one by one.
    UnitOnBoard unit = makeUnit();
    // The ids are kept as string copies, because the unit's buff list changes between these calls.
    const std::string first = unit.addBuff({.id = ids.nextBuffDebuffId(), .name = "A"}).id;
    const std::string second = unit.addBuff({.id = ids.nextBuffDebuffId(), .name = "B"}).id;
    ASSERT_NE(first, second);
    // Removal goes by id alone: taking out the first must leave exactly the second, which is then
    // recognised by its name.
    ASSERT_TRUE(unit.removeBuff(first));
    ASSERT_EQ(unit.buffs.size(), 1u);
    EXPECT_EQ(unit.buffs.front().name, "B");
}

TEST(MatchIds, FollowTheMatchClock) {
    // The id splits this clock value before its last three digits: 4102444800123 becomes the first
    // number and 456 the second.
    constexpr std::int64_t kYear2100 = 4102444800123456LL;
    VirtualClock clock(kYear2100);
    MatchIdSource ids(clock);
    EXPECT_EQ(ids.nextShieldId(), "shield_4102444800123_456");
    // The clock has not moved, so the second request takes the next value, 457, instead of
    // repeating 456.
    EXPECT_EQ(ids.nextShieldId(), "shield_4102444800123_457");
    EXPECT_EQ(ids.nextBuffDebuffId(), "bd_4102444800123_456") << "each prefix counts on its own";
}

}  // namespace
}  // namespace quorvane
