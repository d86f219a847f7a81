/*
 * Asks the passive ability system about units whose abilities come from card effects, status
 * effects and buffs, and then takes abilities away with a debuff. The queries are static and work
 * on the unit passed in, so a test changes the unit first and asks afterwards. Lifesteal differs
 * from the queries, because it changes the unit's current HP and returns the amount gained.
 */
#include "rules/passive_ability_system.h"

#include <gtest/gtest.h>

#include "model/card_model.h"
#include "support/unit_fixtures.h"

namespace quorvane {
namespace {

using testing::makeEffect;
using testing::makeUnit;

// A buff or debuff that removes an ability wins over every source, the card's own passive included.
TEST(PassiveAbilities, ARemovingDebuffOutranksEverySource) {
    auto unit = makeUnit({.effects = {makeEffect("passive", "lifesteal"), makeEffect("passive", "first_strike"),
                                      makeEffect("passive", "double_strike")}});
    unit.applyCardPassives();
    // Flying comes from a status and hover from a buff, next to the three card passives, so the
    // one debuff below has to beat three kinds of source.
    unit.addStatusEffect("flying");
    unit.addBuff(BuffDebuffInstance{.name = "Wings", .grantedAbilities = {"hover"}});
    EXPECT_TRUE(PassiveAbilitySystem::hasLifesteal(unit));
    EXPECT_EQ(PassiveAbilitySystem::getAttackCount(unit), 2);
    // The type is set to debuff explicitly, while the buffs in these tests leave it at its
    // default.
    unit.addDebuff(
        BuffDebuffInstance{.type = BuffDebuffType::debuff,
                           .name = "Drain Ward",
                           .removedAbilities = {"lifesteal", "first_strike", "double_strike", "flying", "hover"}});
    EXPECT_FALSE(PassiveAbilitySystem::hasLifesteal(unit));
    EXPECT_FALSE(PassiveAbilitySystem::hasFirstStrike(unit));
    EXPECT_FALSE(PassiveAbilitySystem::hasDoubleStrike(unit));
    // With double strike removed the count drops from 2 back to 1, not to 0.
    EXPECT_EQ(PassiveAbilitySystem::getAttackCount(unit), 1);
    EXPECT_FALSE(PassiveAbilitySystem::hasFlying(unit));
    EXPECT_FALSE(PassiveAbilitySystem::hasHover(unit));
    unit.currentHp = 5;
    // Without lifesteal the 3 damage heals nothing, so the call returns 0 and leaves the HP alone.
    EXPECT_EQ(PassiveAbilitySystem::applyLifesteal(unit, 3), 0);
    EXPECT_EQ(unit.currentHp, 5);
}

TEST(PassiveAbilities, StatusesAndGrantedAbilitiesCount) {
    auto unit = makeUnit();
    EXPECT_FALSE(PassiveAbilitySystem::hasFlying(unit));
    unit.addStatusEffect("flying");
    EXPECT_TRUE(PassiveAbilitySystem::hasFlying(unit));
    unit.addBuff(BuffDebuffInstance{.name = "Ward", .grantedAbilities = {"immunity"}});
    EXPECT_TRUE(PassiveAbilitySystem::hasImmunity(unit));
    EXPECT_FALSE(PassiveAbilitySystem::hasHover(unit));
}

TEST(PassiveAbilities, OnlyDoubleStrikeDoublesTheAttackCount) {
    EXPECT_EQ(PassiveAbilitySystem::getAttackCount(makeUnit()), 1);
    EXPECT_EQ(PassiveAbilitySystem::getAttackCount(makeUnit({.effects = {makeEffect("passive", "first_strike")}})), 1);
    EXPECT_EQ(PassiveAbilitySystem::getAttackCount(makeUnit({.effects = {makeEffect("passive", "double_strike")}})), 2);
    // A trigger other than "passive" grants nothing.
    EXPECT_EQ(PassiveAbilitySystem::getAttackCount(makeUnit({.effects = {makeEffect("on_play", "double_strike")}})), 1);
}

// The gain is the smaller of the damage and the room below the maximum, and it is never negative.
// At 7 of 10 HP with 5 dealt the room is 3, so 3 is gained. At 14 of 10 the room would be -4, yet
// the unit must not lose HP.
TEST(PassiveAbilities, LifestealHealsUpToTheMaximum) {
    struct Case {
        const char* name;
        bool lifesteal;
        std::int64_t hp;
        std::int64_t damage;
        std::int64_t gained;
    };
    const Case cases[] = {
        {"full HP", true, 10, 5, 0},
        {"3 below the maximum, 5 dealt", true, 7, 5, 3},
        {"no damage", true, 7, 0, 0},
        {"without lifesteal", false, 7, 5, 0},
        {"above the maximum keeps its HP", true, 14, 5, 0},
    };
    for (const Case& c : cases) {
        auto unit = makeUnit(
            {.hp = 10,
             .effects = c.lifesteal ? std::vector{makeEffect("passive", "lifesteal")} : std::vector<CardEffect>{}});
        // The recipe's hp of 10 is the maximum, so the case's starting HP has to be written after
        // the unit is built.
        unit.currentHp = c.hp;
        EXPECT_EQ(PassiveAbilitySystem::applyLifesteal(unit, c.damage), c.gained) << c.name;
        EXPECT_EQ(unit.currentHp, c.hp + c.gained) << c.name;
    }
}

}  // namespace
}  // namespace quorvane
