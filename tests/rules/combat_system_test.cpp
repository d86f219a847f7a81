/*
 * Checks the arithmetic and the refusals of a single fight: damage per attack kind, the counter,
 * who may attack, and the prediction that combines them. Units are built straight from recipes
 * through unitAt and manifestCard, with no match around them, and handed to the rule functions.
 * Distance is counted in row plus column steps, so (7, 7) and (6, 7) are neighbours while a
 * diagonal is two away. Case tables carry a name that is printed on failure. The state that
 * outlives a call is the log hook, which CapturedLog takes over and must give back.
 */
#include "rules/combat_system.h"

#include <gtest/gtest.h>

#include "foundation/log.h"
#include "model/card_model.h"
#include "model/shield.h"
#include "support/unit_fixtures.h"

namespace quorvane {
namespace {

using testing::makeEffect;
using testing::makeUnit;
using testing::makeUnitCard;
using testing::UnitCardRecipe;

// Captures the console lines of one test.
class CapturedLog {
public:
    // setCaptureHook hands back the hook it replaces, and previous_ keeps it for the destructor.
    // The installed lambda holds this object's address, so a CapturedLog has to stay where it was
    // built, as a local of the test.
    CapturedLog() : previous_(Log::setCaptureHook([this](const std::string& line) { lines.push_back(line); })) {}
    // Puts the earlier hook back before the members are destroyed, so no later line can be written
    // to a dead vector. Nested captures must end in reverse order, which scopes guarantee for
    // locals.
    ~CapturedLog() { Log::setCaptureHook(previous_); }
    // Must stay declared before previous_: members are built in declaration order, and the
    // initializer of previous_ installs the hook that writes here.
    std::vector<std::string> lines;

private:
    std::function<void(const std::string&)> previous_;
};

// The recipe's name doubles as makeUnit's second argument, so two units built with one name share
// that value too.
UnitOnBoard unitAt(UnitCardRecipe recipe, Position at, Player owner = Player::player1, UnitPlacement placement = {}) {
    return makeUnit(recipe, recipe.name, owner, at, placement);
}

// Attack values and the list of basic attack kinds are separate arguments, so a test can give a
// kind power without listing it, or list a kind that has no power. The order of `kinds` matters
// because ties go to the earlier one. `adjust` runs last and can override anything set here, the
// name included.
UnitCardRecipe manifestCard(tsl::ordered_map<std::string, int> atk, std::vector<std::string> kinds,
                            std::function<void(UnitCardRecipe&)> adjust = {}) {
    UnitCardRecipe recipe{
        .name = "Striker", .hp = 10, .manifestAtk = std::move(atk), .basicAttackManifests = std::move(kinds)};
    // Calling an empty std::function throws, so the default argument has to be skipped.
    if (adjust)
        adjust(recipe);
    return recipe;
}

// A full shield with no manifest filter set; a test that needs a shield against one kind sets the
// filter itself.
ShieldInstance firstShieldOf(std::int64_t value) {
    return ShieldInstance{.currentValue = value, .maxValue = value};
}

TEST(CombatDamage, PlainDamageIsAttackMinusDefenceAtLeastOne) {
    auto weak = unitAt({.name = "Weak", .atk = 2}, {7, 7});
    auto sturdy = unitAt({.name = "Sturdy", .def = 5}, {6, 7}, Player::player2);
    // 2 - 5 = -3 is raised to the floor of 1, and the breakdown has to show that same 1 rather
    // than the raw difference.
    EXPECT_EQ(calculateBasicAttackDamage(weak, sturdy), 1);
    EXPECT_EQ(getBasicAttackDamageBreakdown(weak, sturdy), (DamageBreakdown{{"physical", 1}}));
    // Above the floor the plain difference stands: 9 - 5 = 4.
    auto strong = unitAt({.name = "Strong", .atk = 9}, {7, 7});
    EXPECT_EQ(calculateBasicAttackDamage(strong, sturdy), 4);
}

TEST(CombatDamage, BestManifestInRangeWithTiesToTheEarlierKind) {
    auto defender = unitAt({.name = "Target", .manifestDef = {{"stab", 1}}}, {6, 7}, Player::player2);
    struct Case {
        const char* name;
        UnitCardRecipe attacker;
        DamageBreakdown expected;
    };
    // The target defends against stab alone, so kinds are compared after defence. Stab 4 - 1 = 3
    // merely equals slash 3 and loses to the earlier entry; stab 5 - 1 = 4 beats it. In the last
    // row 1 - 1 = 0 is raised to 1.
    const Case cases[] = {
        {"tie keeps the first listed", manifestCard({{"slash", 3}, {"stab", 4}}, {"slash", "stab"}), {{"slash", 3}}},
        {"strictly stronger later kind wins",
         manifestCard({{"slash", 3}, {"stab", 5}}, {"slash", "stab"}),
         {{"stab", 4}}},
        {"floor of one", manifestCard({{"stab", 1}}, {"stab"}), {{"stab", 1}}},
    };
    for (const Case& c : cases) {
        auto attacker = unitAt(c.attacker, {7, 7});
        EXPECT_EQ(getBasicAttackDamageBreakdown(attacker, defender), c.expected) << c.name;
        // Each expected breakdown holds exactly one entry, so its first value is also the total.
        EXPECT_EQ(calculateBasicAttackDamage(attacker, defender), c.expected.begin()->second) << c.name;
    }
}

// A buff "slash +3, 2 stacks, against black karma" counts once, whether the kind is picked by the basic
// attack, chosen by hand or listed among the options: 2 + 3 x 2 - 1 = 7.
TEST(CombatDamage, ConditionalManifestAttackCountsForAChosenKindToo) {
    // Fire gets no modifier and neither defender resists it, so it stays at 1. A buff that leaked
    // from slash to another kind would show up in the options.
    auto attacker = unitAt(manifestCard({{"slash", 2}, {"fire", 1}}, {"slash", "fire"}), {7, 7});
    auto dark = unitAt({.name = "Dark", .karma = "black", .manifestDef = {{"slash", 1}}}, {6, 7}, Player::player2);
    auto light = unitAt({.name = "Light", .karma = "white", .manifestDef = {{"slash", 1}}}, {6, 7}, Player::player2);
    attacker.addBuff(BuffDebuffInstance{.name = "Bane",
                                        .stacks = 2,
                                        .manifestAtkModifiers = {{"slash", 3}},
                                        .combatCondition = CombatCondition{.targetKarma = "black"}});
    EXPECT_EQ(calculateBasicAttackDamage(attacker, dark), 7);
    EXPECT_EQ(calculateSingleManifestDamage(attacker, dark, "slash"), 7);
    EXPECT_EQ(getAttackDamageOptions(attacker, dark), (DamageBreakdown{{"slash", 7}, {"fire", 1}}));
    EXPECT_EQ(predictCombatWithManifest(attacker, dark, "slash").toDefender, 7);
    // The condition decides: against a white defender the buff adds nothing.
    EXPECT_EQ(calculateSingleManifestDamage(attacker, light, "slash"), 1);
    // Slash 2 - 1 and fire 1 - 0 both give 1 here, so the total is 1 whichever kind is picked.
    EXPECT_EQ(calculateBasicAttackDamage(attacker, light), 1);
}

TEST(CombatDamage, AnAttackNoKindCanReachIsRefused) {
    // The unit's range reaches two cells, but its slash attack reaches only one.
    auto card = makeUnitCard(
        manifestCard({{"slash", 4}}, {"slash"}, [](UnitCardRecipe& s) { s.attackRange = 2; }), [](CardModel& c) {
            // Naming just the gfxType leaves the reach at the config's default, which is what
            // makes slash shorter than the unit's own range of 2.
            ManifestAttackConfig slash;
            slash.gfxType = "slash";
            c.stats->manifestAttackConfigs = tsl::ordered_map<std::string, ManifestAttackConfig>{{"slash", slash}};
        });
    // Built through the constructor because unitAt takes a recipe and could not carry the edited
    // card.
    UnitOnBoard attacker(card, "reach", Player::player1, {7, 7});
    auto defender = unitAt({.name = "Target", .hp = 10}, {5, 7}, Player::player2);
    // Reduction and shield are here to expose a refused attack that is still computed: the floor
    // would lift 0 to 1 after reduction, and the shield would then report 1 absorbed instead of 0.
    defender.auraBonus.damageReduction = 3;
    defender.addShield(firstShieldOf(2));
    CapturedLog log;
    EXPECT_FALSE(canAttack(attacker, defender));
    // Checked straight after canAttack, so lines written by the damage functions below do not
    // count against it.
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(calculateBasicAttackDamage(attacker, defender), 0);
    EXPECT_TRUE(getBasicAttackDamageBreakdown(attacker, defender).empty());
    EXPECT_EQ(getSelectedManifestForAttack(attacker, defender), std::nullopt);
    const CombatResult result = predictCombat(attacker, defender);
    EXPECT_EQ(result.toDefender, 0);
    EXPECT_EQ(result.defenderShielded, 0);
    EXPECT_TRUE(result.damageBreakdown.empty());

    // One cell closer the slash reaches.
    defender.position = {6, 7};
    // canAttack reads the position at each call, so moving the same unit is enough to change the
    // answer.
    EXPECT_TRUE(canAttack(attacker, defender));
}

// The defender stands three cells away, beyond these attackers' reach, yet the options are still
// listed: they answer what each kind would do, not whether it can be used. Fire 2 - 4 is raised to
// 1.
TEST(CombatDamage, AttackOptionsListEveryKindAndMultipleOptionsNeedTwo) {
    auto attacker = unitAt(manifestCard({{"slash", 3}, {"fire", 2}}, {"slash", "fire"}), {7, 7});
    auto defender = unitAt({.name = "Target", .manifestDef = {{"fire", 4}}}, {4, 7}, Player::player2);
    EXPECT_EQ(getAttackDamageOptions(attacker, defender), (DamageBreakdown{{"slash", 3}, {"fire", 1}}));
    EXPECT_TRUE(hasMultipleAttackOptions(attacker));
    EXPECT_FALSE(hasMultipleAttackOptions(unitAt(manifestCard({{"slash", 3}}, {"slash"}), {7, 7})));
    auto plain = unitAt({.name = "Plain", .atk = 3}, {7, 7});
    // A unit with no kinds still gets one option, under the key "physical", while the selected
    // manifest for it stays empty.
    EXPECT_EQ(getAttackDamageOptions(plain, defender), (DamageBreakdown{{"physical", 3}}));
    EXPECT_EQ(getSelectedManifestForAttack(plain, defender), std::nullopt);
}

TEST(CombatCounter, WhoStrikesBack) {
    auto attacker = unitAt({.name = "Attacker", .hp = 10, .def = 1}, {7, 7});
    struct Case {
        const char* name;
        UnitOnBoard striker;
        std::int64_t expected;
    };
    // The attacker's defence of 1 applies to plain hits, 4 - 1 = 3, but not to crush, which lands
    // at its full 5. In the row without basic attacks the unit has atk 4 and still gives 0, so
    // manifest values rule out falling back on the plain attack.
    Case cases[] = {
        {"plain in range", unitAt({.name = "A", .atk = 4}, {6, 7}, Player::player2), 3},
        {"plain out of range", unitAt({.name = "B", .atk = 4}, {5, 7}, Player::player2), 0},
        {"plain without attack", unitAt({.name = "C", .atk = 0}, {6, 7}, Player::player2), 0},
        {"building", unitAt({.name = "D", .atk = 4}, {6, 7}, Player::player2, {.category = UnitCategory::building}), 0},
        {"manifest in range", unitAt(manifestCard({{"crush", 5}}, {"crush"}), {6, 7}, Player::player2), 5},
        {"manifest out of range", unitAt(manifestCard({{"crush", 5}}, {"crush"}), {5, 7}, Player::player2), 0},
        {"manifest stats without basic attacks",
         unitAt(manifestCard({{"crush", 5}}, {}, [](UnitCardRecipe& s) { s.atk = 4; }), {6, 7}, Player::player2), 0},
        {"plain diagonal neighbour is two steps away", unitAt({.name = "E", .atk = 4}, {6, 8}, Player::player2), 0},
        {"plain with range 2 on the diagonal",
         unitAt({.name = "F", .atk = 4, .attackRange = 2}, {6, 8}, Player::player2), 3},
    };
    // The striker comes first and the unit being struck back second, the reverse of the attack
    // that caused the counter.
    for (Case& c : cases)
        EXPECT_EQ(calculateCounterDamage(c.striker, attacker), c.expected) << c.name;
}

// The retaliation kind only decides whether the striker answers at all; the answer is its best basic
// attack against the attacker, and lands as that kind.
TEST(CombatCounter, RetaliationKindGatesTheCounterWhichStrikesWithTheBestKind) {
    auto attacker = unitAt({.name = "Attacker", .hp = 20, .manifestDef = {{"fire", 1}}}, {7, 7});
    auto withRetaliation = [](Position at) {
        return unitAt(manifestCard({{"slash", 2}, {"fire", 6}}, {"slash", "fire"},
                                   [](UnitCardRecipe& s) { s.retaliateManifest = "slash"; }),
                      at, Player::player2);
    };
    auto adjacent = withRetaliation({6, 7});
    // The selection takes a position rather than a unit, since it depends on reach and not on the
    // attacker's defences.
    EXPECT_EQ(adjacent.selectRetaliateManifest(attacker.position), "slash");
    EXPECT_EQ(calculateCounterDamage(adjacent, attacker), 5);  // fire 6 - 1, not slash 2
    EXPECT_EQ(counterManifestOf(adjacent, attacker), "fire");

    auto distant = withRetaliation({5, 7});
    // At two cells slash does not reach, so the gate closes and fire's 6 never comes into play.
    EXPECT_EQ(calculateCounterDamage(distant, attacker), 0);
    // "physical" is also the answer when no kind applies, so it does not show that a counter
    // lands; the damage does.
    EXPECT_EQ(counterManifestOf(distant, attacker), "physical");

    // A plain striker answers with physical damage whatever kinds it lists.
    auto plain = unitAt({.name = "Plain", .atk = 3, .basicAttackManifests = {"fire"}}, {6, 7}, Player::player2);
    EXPECT_EQ(counterManifestOf(plain, attacker), "physical");
}

// The computer player asks canAttack in its inner loops: a refusal is an answer, not a console line.
TEST(CombatCanAttack, RefusalsAreQuiet) {
    auto target = unitAt({.name = "Target"}, {6, 7}, Player::player2);
    struct Case {
        const char* name;
        UnitOnBoard attacker;
        Position targetAt;
        bool allowed;
    };
    auto attacked = unitAt({.name = "Tired", .atk = 3}, {7, 7});
    // Having attacked is state of the unit on the board and not part of the recipe, so it is set
    // here and the unit is moved into the table.
    attacked.hasAttacked = true;
    // Each refused row breaks a single condition and keeps the others valid, so a failure points
    // at one rule. The last two differ in what is missing: "Idle" has slash power but lists no
    // kind, "Cold" lists fire but has power for slash alone.
    Case cases[] = {
        {"allowed", unitAt({.name = "Able", .atk = 3}, {7, 7}), {6, 7}, true},
        {"already attacked", std::move(attacked), {6, 7}, false},
        {"distance 0", unitAt({.name = "Same", .atk = 3}, {6, 7}), {6, 7}, false},
        {"diagonal counts two", unitAt({.name = "Diag", .atk = 3}, {7, 8}), {6, 7}, false},
        {"no attack", unitAt({.name = "Meek", .atk = 0}, {7, 7}), {6, 7}, false},
        {"no manifests",
         unitAt(manifestCard({{"slash", 3}}, {}, [](UnitCardRecipe& s) { s.name = "Idle"; }), {7, 7}),
         {6, 7},
         false},
        {"no power",
         unitAt(manifestCard({{"slash", 3}}, {"fire"}, [](UnitCardRecipe& s) { s.name = "Cold"; }), {7, 7}),
         {6, 7},
         false},
    };
    for (Case& c : cases) {
        // One target serves the whole table, so its cell is set again before each call.
        target.position = c.targetAt;
        // A fresh capture for each row ties a stray line to the case that wrote it.
        CapturedLog log;
        EXPECT_EQ(canAttack(c.attacker, target), c.allowed) << c.name;
        EXPECT_TRUE(log.lines.empty()) << c.name;
    }
}

TEST(CombatCanAttack, ALargerTargetIsReachedAtAnyCellItCovers) {
    // Anchored at (6, 7), it covers rows 6 and 7 of columns 7 and 8.
    auto dragon = unitAt({.name = "Dragon", .atk = 4, .width = 2, .height = 2}, {6, 7}, Player::player2);
    struct Case {
        const char* name;
        UnitOnBoard attacker;
        bool allowed;
    };
    // Measured from the anchor, the three allowed attackers would be 2, 3 and 3 steps away and
    // refused; measured from the nearest covered cell they are 1 step away. From (9, 7) the
    // nearest cell, (7, 7), is still 2 away.
    Case cases[] = {
        {"below its lower cell", unitAt({.name = "Axe", .atk = 3}, {8, 7}), true},
        {"beside its lower right cell", unitAt({.name = "Axe", .atk = 3}, {7, 9}), true},
        {"a kind that reaches its lower cell", unitAt(manifestCard({{"slash", 3}}, {"slash"}), {8, 8}), true},
        {"two cells below", unitAt({.name = "Axe", .atk = 3}, {9, 7}), false},
    };
    for (Case& c : cases) {
        EXPECT_EQ(canAttack(c.attacker, dragon), c.allowed) << c.name;
        // The counter must use the same distance as the attack, or the dragon could be hit from a
        // cell it cannot answer.
        EXPECT_EQ(calculateCounterDamage(dragon, c.attacker) > 0, c.allowed) << c.name;
    }
    // Index 2 is the row with the slash card, so the order of the table matters here.
    EXPECT_EQ(getSelectedManifestForAttack(cases[2].attacker, dragon), "slash");
}

TEST(CombatPrediction, FlatReductionDoubleStrikeShieldsAndLifesteal) {
    struct Case {
        const char* name;
        int atk;
        std::vector<CardEffect> effects;
        std::int64_t reduction;
        std::int64_t shield;
        std::int64_t toDefender;
        std::int64_t shielded;
        std::int64_t lifesteal;
    };
    // The order is strikes, then reduction with its floor of 1, then shields, then lifesteal. For
    // the fourth row, 4 x 2 = 8, minus 2 is 6, and the shield takes 3, leaving 3; reducing each
    // strike separately would leave 1. Lifesteal is 6 - 2 = 4, without the shielded part.
    const Case cases[] = {
        {"reduction 3 on a hit of 2 leaves 1", 2, {}, 3, 0, 1, 0, 0},
        {"reduction 3 on a hit of 5 leaves 2", 5, {}, 3, 0, 2, 0, 0},
        {"double strike 4 becomes 8", 4, {makeEffect("passive", "double_strike")}, 0, 0, 8, 0, 0},
        {"double strike before reduction and shields", 4, {makeEffect("passive", "double_strike")}, 2, 3, 3, 3, 0},
        {"lifesteal takes what got through", 6, {makeEffect("passive", "lifesteal")}, 0, 2, 4, 2, 4},
    };
    for (const Case& c : cases) {
        auto attacker = unitAt({.name = "A", .hp = 10, .atk = c.atk, .effects = c.effects}, {7, 7});
        auto defender = unitAt({.name = "D", .hp = 20}, {6, 7}, Player::player2);
        defender.auraBonus.damageReduction = c.reduction;
        // A shield of 0 is not added at all, because the last check expects an empty list for
        // those rows.
        if (c.shield > 0)
            defender.addShield(firstShieldOf(c.shield));
        const CombatResult result = predictCombat(attacker, defender);
        EXPECT_EQ(result.toDefender, c.toDefender) << c.name;
        EXPECT_EQ(result.defenderShielded, c.shielded) << c.name;
        EXPECT_EQ(result.lifesteal, c.lifesteal) << c.name;
        // The empty check comes first so that effects[0] is never read from an empty vector.
        EXPECT_EQ(result.attackCount, c.effects.empty() || c.effects[0].effect != "double_strike" ? 1 : 2) << c.name;
        EXPECT_EQ(defender.shields.empty(), c.shield == 0) << c.name << ": a prediction changes no shield";
    }
}

TEST(CombatPrediction, CounterSideWithFirstStrikeReductionShieldsAndLifesteal) {
    // Lethal first strike: no counter and no shield drawn.
    auto striker =
        unitAt({.name = "Fast", .hp = 3, .atk = 6, .effects = {makeEffect("passive", "first_strike")}}, {7, 7});
    striker.addShield(firstShieldOf(2));
    auto victim = unitAt({.name = "Slow", .hp = 5, .atk = 9}, {6, 7}, Player::player2);
    // 6 damage against 5 HP kills before the counter of 9 can land, so the shield of 2 stays out
    // of it.
    CombatResult result = predictCombat(striker, victim);
    EXPECT_TRUE(result.firstStrike);
    EXPECT_TRUE(result.defenderDied);
    EXPECT_EQ(result.toAttacker, 0);
    EXPECT_EQ(result.attackerShielded, 0);
    EXPECT_FALSE(result.attackerDied);

    // Not lethal: the counter comes, lowered by the attacker's own reduction, then its shields.
    victim.currentHp = 20;
    // The victim now survives with 14 HP. The shield can still absorb 2 because the prediction
    // above did not use it up.
    striker.auraBonus.damageReduction = 2;
    result = predictCombat(striker, victim);
    EXPECT_EQ(result.toAttacker, 5);  // 9 - 2 = 7, 2 absorbed
    EXPECT_EQ(result.attackerShielded, 2);
    EXPECT_TRUE(result.attackerDied);

    // Lifesteal counts before the counter: 3 HP + 2 stolen survives a counter of 4.
    auto thief = unitAt({.name = "Thief", .hp = 3, .atk = 3, .effects = {makeEffect("passive", "lifesteal")}}, {7, 7});
    auto brute = unitAt({.name = "Brute", .hp = 20, .atk = 4, .def = 1}, {6, 7}, Player::player2);
    // The stolen 3 - 1 = 2 counts even though the thief is already at its 3 HP: 3 + 2 - 4 leaves
    // 1, while a heal capped at 3 would leave it dead.
    result = predictCombat(thief, brute);
    EXPECT_EQ(result.lifesteal, 2);
    EXPECT_EQ(result.toAttacker, 4);
    EXPECT_FALSE(result.attackerDied);
}

TEST(CombatPrediction, ChosenManifestUsesItsKindForShieldsAndBreakdown) {
    auto attacker = unitAt(manifestCard({{"slash", 6}, {"fire", 5}}, {"slash", "fire"}), {7, 7});
    auto defender = unitAt({.name = "D", .hp = 20, .manifestDef = {{"fire", 1}}}, {6, 7}, Player::player2);
    ShieldInstance fireWard = firstShieldOf(10);
    // The filter limits the ward to fire; without it the shield would also absorb the slash hit.
    fireWard.manifestFilter = std::vector<std::string>{"fire"};
    defender.addShield(fireWard);
    defender.auraBonus.damageReduction = 1;

    CombatResult automatic = predictCombat(attacker, defender);
    // This breakdown shows the hit before flat reduction, 6, while toDefender is 6 - 1 = 5.
    EXPECT_EQ(automatic.damageBreakdown, (DamageBreakdown{{"slash", 6}}));
    EXPECT_EQ(automatic.toDefender, 5);  // the fire ward lets slash through
    EXPECT_EQ(automatic.defenderShielded, 0);

    CombatResult chosen = predictCombatWithManifest(attacker, defender, "fire");
    // With a chosen kind the breakdown already includes the reduction: 5 - 1 defence - 1 reduction
    // = 3, which the ward of 10 absorbs whole.
    EXPECT_EQ(chosen.damageBreakdown, (DamageBreakdown{{"fire", 3}}));
    EXPECT_EQ(chosen.toDefender, 0);
    EXPECT_EQ(chosen.defenderShielded, 3);
}

TEST(CombatPrediction, TextForm) {
    // Fields left out keep their defaults and are still printed. attackCount and damageBreakdown
    // are not part of the text, so the string stays the same when they change.
    CombatResult result{.toDefender = 3, .toAttacker = 1, .defenderDied = true, .lifesteal = 2};
    EXPECT_EQ(result.toString(),
              "CombatResult(toDefender: 3, toAttacker: 1, defenderDied: true, attackerDied: false, "
              "defenderShielded: 0, attackerShielded: 0, firstStrike: false, doubleStrike: false, lifesteal: 2)");
}

}  // namespace
}  // namespace quorvane
