/*
 * Checks how a unit is built from a card plus placement options, and how its queries answer
 * afterwards. The constructor fixes the starting values; footprint, status, movement and attack
 * queries then read those fields together with the status list and the bonus layers. Several tests
 * run a table of cases with a fresh unit for each, so one case cannot disturb the next. Some cases
 * write a flag or a bonus layer directly, which works because the queries read the current values
 * when they are called.
 */
#include "model/unit_on_board.h"

#include <gtest/gtest.h>

#include "support/unit_fixtures.h"

namespace quorvane {
namespace {

using testing::makeCardWithoutStats;
using testing::makeEffect;
using testing::makeUnit;
using testing::makeUnitCard;
using testing::UnitCardRecipe;

// With no stats to read, the numbers come from constants. Vision is 3 here, whereas a card that
// has stats but no vision range gives 5.
TEST(UnitConstruction, CardWithoutStatsGivesTheFixedDefaults) {
    UnitOnBoard unit(makeCardWithoutStats(), "bare_1", Player::player2, {3, 4});
    EXPECT_EQ(unit.instanceId, "bare_1");
    EXPECT_EQ(unit.owner, Player::player2);
    EXPECT_EQ(unit.position, Position(3, 4));
    EXPECT_EQ(unit.category, UnitCategory::unit);
    EXPECT_EQ(unit.zIndex, 10);
    EXPECT_EQ(unit.currentHp, 1);
    EXPECT_EQ(unit.move, 2);
    EXPECT_EQ(unit.attackRange, 1);
    EXPECT_EQ(unit.visionRange, 3);
    EXPECT_EQ(unit.speed, 0);
    EXPECT_EQ(unit.atk, 0);
    EXPECT_EQ(unit.def, 0);
    EXPECT_EQ(unit.level, 1);
    EXPECT_EQ(unit.width, 1);
    EXPECT_EQ(unit.height, 1);
    EXPECT_TRUE(unit.manifestAtk.empty());
    EXPECT_TRUE(unit.effectiveness.empty());
    EXPECT_EQ(unit.itemSlotCount(), 0);
    // A 1x1 footprint is just the anchor cell.
    EXPECT_EQ(unit.getOccupiedPositions(), std::vector<Position>{Position(3, 4)});
    // The terrain list is unset rather than empty, so a reader has to test it before using it.
    EXPECT_FALSE(unit.movementTerrain().has_value());
    EXPECT_FALSE(unit.hasWaterMovement());
    EXPECT_TRUE(unit.isNonStructure());
}

TEST(UnitConstruction, StatsAndPlacementArguments) {
    // The recipe fills the common stats, and the second argument edits the model for the fields
    // set outside it.
    auto card = makeUnitCard({.hp = 12,
                              .atk = 3,
                              .def = 2,
                              .speed = 4,
                              .move = 3,
                              .attackRange = 2,
                              .level = 2,
                              .manifestAtk = {{"slash", 2}, {"fire", 1}},
                              .basicAttackManifests = {"slash"}},
                             [](CardModel& c) {
                                 c.stats->zodiacSign = "leo";
                                 c.stats->suit = "spades";
                                 // Effectiveness per kind is stored by index. manifestKindIndex
                                 // returns an optional, so dereferencing it is valid only for a
                                 // known kind such as fire.
                                 c.stats->kindEffectiveness[*manifestKindIndex("fire")] = 2;
                                 c.stats->weaponEffectiveness = 1;
                                 c.stats->healingEffectiveness = 0;
                             });
    UnitOnBoard unit(card, "c1", Player::player1, {13, 7}, {.category = UnitCategory::champion, .zIndex = 15});
    EXPECT_EQ(unit.category, UnitCategory::champion);
    EXPECT_EQ(unit.zIndex, 15);
    EXPECT_EQ(unit.currentHp, 12);
    EXPECT_EQ(unit.visionRange, 5);  // stats without a vision range
    EXPECT_EQ(unit.level, 2);
    EXPECT_EQ(unit.suit, "spades");
    EXPECT_EQ(unit.zodiacSign, "leo");
    EXPECT_EQ(unit.manifestAtk, (StatMap{{"slash", 2}, {"fire", 1}}));
    // The per-kind slots and the named values end up in one map. Healing was set to 0 and is left
    // out, so a missing key stands for 0.
    EXPECT_EQ(unit.effectiveness, (StatMap{{"weapon", 1}, {"fire", 2}}));
    EXPECT_EQ(unit.basicAttackManifests, std::vector<std::string>{"slash"});
    // A kind the map does not hold reads as 0.
    EXPECT_EQ(unit.getManifestAtk("stab"), 0);

    // The same card, now with a vision range among the placement options: the 1 given here
    // replaces the 5 that the first unit got.
    UnitOnBoard wall(card, "player1_wall_0", Player::player1, {10, 3},
                     {.category = UnitCategory::building,
                      .zIndex = 5,
                      .blocksMovement = true,
                      .blocksVision = true,
                      .visionRange = 1});
    EXPECT_EQ(wall.visionRange, 1);
    EXPECT_TRUE(wall.blocksMovement);
    EXPECT_TRUE(wall.blocksVision);
}

// The test above shows the stats suit being used when the card has none; here both are set and
// hearts beats clubs. A null card throws, so a unit that was constructed has a card to read.
TEST(UnitConstruction, CardSuitWinsOverTheStatsSuitAndACardIsRequired) {
    auto card = makeUnitCard({}, [](CardModel& c) {
        c.suit = "hearts";
        c.stats->suit = "clubs";
    });
    EXPECT_EQ(UnitOnBoard(card, "u", Player::player1, {0, 0}).suit, "hearts");
    EXPECT_THROW(UnitOnBoard(nullptr, "u", Player::player1, {0, 0}), std::invalid_argument);
}

// The anchor is the cell with the lowest row and column, and covered cells are listed row by row.
// Distance is row steps plus column steps from the nearest covered cell.
TEST(UnitFootprint, LargeUnitsCoverAndReachFromEveryCell) {
    UnitOnBoard big = makeUnit({.width = 2, .height = 2});  // anchored at (7,7): rows and columns 7..8
    EXPECT_EQ(big.getOccupiedPositions(), (std::vector<Position>{{7, 7}, {7, 8}, {8, 7}, {8, 8}}));
    EXPECT_TRUE(big.occupiesPosition({8, 8}));
    // One row before the anchor: the footprint grows towards higher rows, not around the anchor.
    EXPECT_FALSE(big.occupiesPosition({6, 7}));

    struct Case {
        Position cell;
        std::int64_t distance;
    };
    // From (9,9) the nearest cell is (8,8), so 1 + 1 = 2; from (7,10) it is (7,8), so 0 + 2 = 2.
    // Measuring from the anchor would give 4 and 3 instead.
    for (const Case& c : {Case{{9, 9}, 2}, Case{{8, 9}, 1}, Case{{6, 8}, 1}, Case{{7, 10}, 2}, Case{{10, 7}, 2}}) {
        SCOPED_TRACE(c.cell.toString());
        EXPECT_EQ(big.attackDistanceTo(c.cell), c.distance);
    }
    EXPECT_EQ(makeUnit().attackDistanceTo({8, 8}), 2);  // a diagonal step counts 2
}

TEST(UnitStatuses, AddStatusKeepsOneCopyAndTheNamedTestsReadTheList) {
    UnitOnBoard unit = makeUnit();
    unit.addStatusEffect("flying");
    unit.addStatusEffect("flying");
    unit.addStatusEffect("feral");
    EXPECT_EQ(unit.statusEffects, (std::vector<std::string>{"flying", "feral"}));
    EXPECT_TRUE(unit.hasFlying());
    // The berserk test looks for the status feral, so the method and the status have different
    // names.
    EXPECT_TRUE(unit.isBerserked());
    EXPECT_FALSE(unit.hasHover());
    EXPECT_FALSE(unit.hasStealth());
    // The status that counts as stealth is spelled Stealthed, with a capital, unlike flying and
    // hover.
    unit.addStatusEffect("Stealthed");
    EXPECT_TRUE(unit.hasStealth());

    // Granted abilities do not make a unit fly for the movement tests, only for `hasAnyAbility`.
    UnitOnBoard granted = makeUnit();
    granted.itemBonus.grantedAbilities = {"hover"};
    EXPECT_FALSE(granted.hasHover());
    EXPECT_TRUE(granted.hasAnyAbility("hover"));
    // The stealth flag in the card's stats is enough by itself, with no status on the unit.
    EXPECT_TRUE(
        UnitOnBoard(makeUnitCard({}, [](CardModel& c) { c.stats->stealth = true; }), "s", Player::player1, {0, 0})
            .hasStealth());
}

// The table gives the ability through one source at a time, so a source dropped from the lookup
// fails under its own label. The lambdas capture nothing, which lets them convert to the plain
// function pointer in the struct.
TEST(UnitStatuses, AbilitiesComeFromEverySourceAndRemovalWins) {
    struct Case {
        const char* label;
        void (*give)(UnitOnBoard&);
        bool expected;
    };
    const Case cases[] = {
        {"none", [](UnitOnBoard&) {}, false},
        {"status", [](UnitOnBoard& u) { u.addStatusEffect("damage_immune"); }, true},
        {"socket", [](UnitOnBoard& u) { u.socketBonus.grantedAbilities = {"damage_immune"}; }, true},
        {"item", [](UnitOnBoard& u) { u.itemBonus.grantedAbilities = {"damage_immune"}; }, true},
        {"shield", [](UnitOnBoard& u) { u.shieldBonus.grantedAbilities = {"damage_immune"}; }, true},
        {"buff", [](UnitOnBoard& u) { u.buffBonus.grantedAbilities = {"damage_immune"}; }, true},
        {"status removed by a debuff",
         [](UnitOnBoard& u) {
             u.addStatusEffect("damage_immune");
             // addDebuff also refreshes the buff layer, which is how the removal reaches
             // hasAnyAbility. It outranks the status added just before.
             u.addDebuff({.type = BuffDebuffType::debuff, .name = "Expose", .removedAbilities = {"damage_immune"}});
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        UnitOnBoard unit = makeUnit();
        c.give(unit);
        EXPECT_EQ(unit.hasAnyAbility("damage_immune"), c.expected);
        EXPECT_EQ(unit.isDamageImmune(), c.expected);
    }
}

TEST(UnitPerKind, SettingZeroRemovesTheKind) {
    UnitOnBoard unit = makeUnit({.manifestAtk = {{"fire", 3}}, .manifestDef = {{"slash", 1}}});
    // Writing 0 erases the key instead of storing it. A stored zero would leave fire in the map as
    // if the unit still had that kind.
    unit.setManifestAtk("fire", 0);
    unit.setManifestDef("stab", 2);
    EXPECT_FALSE(unit.manifestAtk.contains("fire"));
    EXPECT_EQ(unit.getManifestAtk("fire"), 0);
    // Turns false although two defence kinds remain, so this test depends on the attack kinds
    // alone.
    EXPECT_FALSE(unit.hasManifestStats());
    EXPECT_EQ(unit.manifestDef, (StatMap{{"slash", 1}, {"stab", 2}}));
}

// Having moved and being tapped each block movement on their own, even with move points left,
// while having attacked does not.
TEST(UnitTurnFlags, WhoCanMove) {
    struct Case {
        const char* label;
        void (*prepare)(UnitOnBoard&);
        bool expected;
    };
    const Case cases[] = {
        {"fresh", [](UnitOnBoard&) {}, true},
        {"moved", [](UnitOnBoard& u) { u.hasMoved = true; }, false},
        {"tapped with move left", [](UnitOnBoard& u) { u.isTapped = true; }, false},
        {"building", [](UnitOnBoard& u) { u.category = UnitCategory::building; }, false},
        {"no move points", [](UnitOnBoard& u) { u.move = 0; }, false},
        {"move from an item",
         [](UnitOnBoard& u) {
             // Base 0 plus 1 from the item layer makes 1, so item points alone are enough to move.
             u.move = 0;
             u.itemBonus.move = 1;
         },
         true},
        {"attacked only", [](UnitOnBoard& u) { u.hasAttacked = true; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        UnitOnBoard unit = makeUnit({.move = 2});
        c.prepare(unit);
        EXPECT_EQ(unit.canMove(), c.expected);
    }
}

// Per-kind attack values switch the rule: once a unit has them, the flat attack is ignored and a
// kind from the basic list must have attack. Fire 2 with only slash in the list therefore fails
// even at atk 5. For a unit without kinds, the flat attack and a range above 0 decide.
TEST(UnitAttacks, WhoCanDeclareAttacks) {
    struct Case {
        const char* label;
        UnitCardRecipe recipe;
        bool expected;
    };
    const Case cases[] = {
        {"flat attack", {.atk = 2}, true},
        {"no attack", {.atk = 0}, false},
        {"range 0", {.atk = 5, .attackRange = 0}, false},
        {"kinds with a basic attack", {.manifestAtk = {{"fire", 2}}, .basicAttackManifests = {"fire"}}, true},
        {"kinds without a basic attack list, whatever the flat attack",
         {.atk = 5, .manifestAtk = {{"fire", 2}}},
         false},
        {"basic kind without attack",
         {.atk = 5, .manifestAtk = {{"fire", 2}}, .basicAttackManifests = {"slash"}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(makeUnit(c.recipe).canDeclareAttacks(), c.expected);
    }
}

TEST(UnitAttacks, KindsInRangeFollowEachKindsReach) {
    // The attack map lists stab before fire and the basic list has them the other way round. The
    // expected result follows the basic list.
    UnitOnBoard archer = makeUnit(
        {.manifestAtk = {{"slash", 1}, {"stab", 1}, {"fire", 1}}, .basicAttackManifests = {"slash", "fire", "stab"}},
        "a1", Player::player1, {7, 7});
    // slash and stab reach 1 (the stats' attack range); fire is configured to reach 3.
    auto card = makeUnitCard(
        {.manifestAtk = {{"slash", 1}, {"fire", 1}}, .basicAttackManifests = {"slash", "fire"}}, [](CardModel& c) {
            // The first member is the reach. A kind without an entry here falls back to the attack
            // range of the stats.
            c.stats->manifestAttackConfigs =
                tsl::ordered_map<std::string, ManifestAttackConfig>{{"fire", {3, true, "bolt", {}}}};
        });
    UnitOnBoard mage(card, "m1", Player::player1, {7, 7});
    EXPECT_EQ(mage.getAttackRangeForManifest("fire"), 3);
    EXPECT_EQ(mage.getAttackRangeForManifest("slash"), 1);
    // The unit has no void attack, yet the query answers with the fallback range; it does not
    // check whether the kind is usable.
    EXPECT_EQ(mage.getAttackRangeForManifest("void"), 1);
    // At distance 2 fire still reaches with its 3, while slash stops at 1.
    EXPECT_EQ(mage.getManifestsInRange({7, 9}), std::vector<std::string>{"fire"});
    EXPECT_EQ(mage.getManifestsInRange({7, 8}), (std::vector<std::string>{"slash", "fire"}));
    // Distance 4 is past even the reach of fire.
    EXPECT_TRUE(mage.getManifestsInRange({7, 11}).empty());
    EXPECT_EQ(archer.getManifestsInRange({8, 7}), (std::vector<std::string>{"slash", "fire", "stab"}));
    EXPECT_TRUE(makeUnit().getManifestsInRange({7, 8}).empty());
}

// An effect becomes a status when its trigger is passive and its id is not empty, so draw_cards
// and the blank id leave no entry.
TEST(UnitPassives, PassiveEffectIdsBecomeStatusesOnce) {
    UnitOnBoard unit = makeUnit(
        {.effects = {makeEffect("passive", "flying"), makeEffect("on_play", "draw_cards"), makeEffect("passive", "")}});
    // The status is present before the first call and the call is then repeated, so duplicates are
    // ruled out both against existing entries and between calls.
    unit.addStatusEffect("flying");
    unit.applyCardPassives();
    unit.applyCardPassives();
    EXPECT_EQ(unit.statusEffects, std::vector<std::string>{"flying"});
}

}  // namespace
}  // namespace quorvane
