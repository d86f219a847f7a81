/*
 * Pins how heroes gather experience and rise in level. The card's level fixes a row of five
 * thresholds, gainExp adds to a running total and raises the level as long as the total reaches
 * the next threshold, and levelUp adds the stats of one step. Units that are not heroes, and
 * castles even when flagged as heroes, gain nothing. The thresholds keep following the card, not
 * the level the unit has reached since.
 */
#include <gtest/gtest.h>

#include "model/unit_on_board.h"
#include "support/unit_fixtures.h"

namespace quorvane {
namespace {

using testing::makeCardWithoutStats;
using testing::makeUnit;
using Thresholds = std::array<std::int64_t, 5>;

TEST(Experience, ThresholdsFollowTheCardLevel) {
    struct Case {
        const char* label;
        testing::UnitCardRecipe recipe;
        Thresholds thresholds;
        std::int64_t next;
    };
    // A hero's step is ten times the card level, so level 3 gives 30, 60, 90, 120, 150. The next
    // threshold is the entry at index level, here 120, and 0 once level 5 is reached.
    const Case cases[] = {
        {"level 1 hero", {.level = 1, .isHeroUnit = true}, {10, 20, 30, 40, 50}, 20},
        {"level 2 hero", {.level = 2, .isHeroUnit = true}, {20, 40, 60, 80, 100}, 60},
        {"level 3 hero", {.level = 3, .isHeroUnit = true}, {30, 60, 90, 120, 150}, 120},
        {"level 5 hero", {.level = 5, .isHeroUnit = true}, {50, 100, 150, 200, 250}, 0},
        {"hero without level counts as level 1", {.isHeroUnit = true}, {10, 20, 30, 40, 50}, 20},
        {"plain unit", {.level = 2}, {0, 0, 0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        UnitOnBoard unit = makeUnit(c.recipe);
        EXPECT_EQ(unit.expThresholds(), c.thresholds);
        EXPECT_EQ(unit.expForNextLevel(), c.next);
    }
    // With no stats on the card a fixed row applies, and the next threshold is its entry at index
    // 1, which is 10.
    UnitOnBoard bare(makeCardWithoutStats(), "b", Player::player1, {0, 0});
    EXPECT_EQ(bare.expThresholds(), (Thresholds{0, 10, 25, 50, 100}));
    EXPECT_EQ(bare.expForNextLevel(), 10);
    EXPECT_FALSE(bare.canLevelUp());
}

TEST(Experience, GainsRaiseAsManyLevelsAsReached) {
    UnitOnBoard hero = makeUnit({.hp = 10, .atk = 2, .def = 1, .level = 1, .isHeroUnit = true});
    EXPECT_TRUE(hero.gainExp(25));
    EXPECT_EQ(hero.level, 2);  // level 3 needs 30
    EXPECT_EQ(hero.exp, 25);
    EXPECT_FALSE(hero.gainExp(4));
    EXPECT_EQ(hero.level, 2);
    // The row is still 10 to 50, so a total of 55 passes 30, 40 and 50 and one call raises three
    // levels.
    EXPECT_TRUE(hero.gainExp(26));  // 55 in all
    EXPECT_EQ(hero.level, 5);
    EXPECT_EQ(hero.exp, 55);
    // Four level-ups, each worth 1 attack, 1 defence and 2 HP.
    EXPECT_EQ(hero.atk, 2 + 4);
    EXPECT_EQ(hero.def, 1 + 4);
    EXPECT_EQ(hero.currentHp, 10 + 8);
    EXPECT_EQ(hero.maxHp(), 18);
    EXPECT_FALSE(hero.canLevelUp());
    EXPECT_EQ(hero.expForNextLevel(), 0);
    // At level 5 levelUp changes nothing, while experience still adds up: 55 + 100 = 155.
    hero.levelUp();
    EXPECT_EQ(hero.level, 5);
    EXPECT_EQ(hero.atk, 6);
    EXPECT_FALSE(hero.gainExp(100));
    EXPECT_EQ(hero.exp, 155);
}

TEST(Experience, OnlyHeroesThatAreNoCastlesGain) {
    UnitOnBoard plain = makeUnit({.level = 2});
    EXPECT_FALSE(plain.gainExp(50));
    EXPECT_EQ(plain.exp, 0);
    EXPECT_EQ(plain.expValueOnKill(), 10);

    UnitOnBoard castleHero = makeUnit({.level = 1, .isHeroUnit = true, .isCastle = true});
    EXPECT_FALSE(castleHero.gainExp(50));
    EXPECT_EQ(castleHero.exp, 0);
    EXPECT_EQ(castleHero.level, 1);

    UnitOnBoard hero = makeUnit({.level = 3, .isHeroUnit = true});
    EXPECT_EQ(hero.expValueOnKill(), 30);
}

// A hero card without "level" grows like a level-1 hero instead of jumping to the top at once.
TEST(Experience, HeroWithoutLevelGrowsLikeALevelOneHero) {
    UnitOnBoard hero = makeUnit({.isHeroUnit = true});
    EXPECT_FALSE(hero.gainExp(0));
    EXPECT_EQ(hero.level, 1);
    EXPECT_TRUE(hero.gainExp(25));
    EXPECT_EQ(hero.level, 2);
}

TEST(Experience, LevelUpRaisesCurrentAndMaximumHp) {
    UnitOnBoard hero = makeUnit({.hp = 10, .level = 1, .isHeroUnit = true});
    // Wounded first, to show that a level adds 2 HP to what is left, 3 to 5, rather than healing
    // to the new maximum of 12.
    hero.currentHp = 3;
    hero.levelUp();
    EXPECT_EQ(hero.currentHp, 5);
    EXPECT_EQ(hero.maxHp(), 12);
    EXPECT_EQ(hero.permanentBonus.hp, 2);
}

}  // namespace
}  // namespace quorvane
