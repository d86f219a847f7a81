/*
 * Checks how one attack between two units plays out: the hit, shields, lifesteal, the counter,
 * thorns, on-hit effects and the end of stealth. Most tests place two units on neighbouring cells,
 * resolve the attack, and compare HP, shield points and the returned outcome. The units are
 * changed in place, so values needed for comparison are read before the attack. One table predicts
 * each fight first and then resolves it on the same two units, to hold the two calculations to the
 * same numbers. The cancelled hit is tested by running the steps of the resolution one by one.
 */
#include "rules/attack_resolution.h"

#include <gtest/gtest.h>

#include "model/shield.h"
#include "rules/combat_system.h"
#include "support/match_fixture.h"

namespace quorvane {
namespace {

using testing::makeEffect;
using testing::MatchFixture;
using testing::UnitCardRecipe;

// Makes a full shield of the given points. Without kinds it absorbs damage of any kind; with them
// it is a ward that takes only the kinds listed.
ShieldInstance shieldOf(std::int64_t value, std::optional<std::vector<std::string>> kinds = std::nullopt) {
    ShieldInstance shield;
    // The counter is shared by all calls, so no two shields made here carry the same id, even on
    // the same unit.
    static int made = 0;
    shield.id = "shield_test_" + std::to_string(++made);
    shield.type = ShieldType::permanent;
    shield.currentValue = value;
    shield.maxValue = value;
    shield.manifestFilter = std::move(kinds);
    return shield;
}

// Sums what is left over all shields. A used-up shield that has been removed simply adds nothing,
// so the difference before and after an attack is the amount absorbed.
std::int64_t shieldPoints(const UnitOnBoard& unit) {
    std::int64_t total = 0;
    for (const ShieldInstance& shield : unit.shields)
        total += shield.currentValue;
    return total;
}

// A debuff whose only effect is to take away the named abilities; the unit's card still lists
// them.
BuffDebuffInstance removing(std::vector<std::string> abilities) {
    return BuffDebuffInstance{.type = BuffDebuffType::debuff, .name = "Hex", .removedAbilities = std::move(abilities)};
}

// Fights with slash 2 and fire 6, slash listed first, so its counter is a fire counter.
const UnitCardRecipe kSlashThenFire{
    .hp = 20, .manifestAtk = {{"slash", 2}, {"fire", 6}}, .basicAttackManifests = {"slash", "fire"}};

// Only the tests with a single fight use this match. The table tests build one per row, because
// they place units on the same cells again.
class AttackResolutionTest : public ::testing::Test {
protected:
    MatchFixture match;
    // Bound to the match above, so it must stay declared after it.
    GameState& state = match.state();
};

// With neither side having manifest attacks, both the hit and the counter are of the physical
// kind. Each is lowered by the target's own defence.
TEST_F(AttackResolutionTest, BothSidesTakeDamageWithoutFirstStrike) {
    auto attacker = match.place({.card = {.hp = 10, .atk = 5, .def = 1}, .at = {7, 4}});
    auto defender = match.place({.card = {.hp = 10, .atk = 4, .def = 2}, .owner = Player::player2, .at = {6, 4}});
    const AttackOutcome outcome = resolveAttack(state, *attacker, *defender);
    EXPECT_EQ(defender->currentHp, 7);  // 5 - 2
    EXPECT_EQ(attacker->currentHp, 7);  // 4 - 1
    EXPECT_TRUE(attacker->hasAttacked);
    EXPECT_EQ(outcome.kind, "physical");
    EXPECT_EQ(outcome.dealt, 3);
    EXPECT_TRUE(outcome.countered);
    EXPECT_EQ(outcome.counterDealt, 3);
    EXPECT_EQ(outcome.counterKind, "physical");
}

// Deaths are the match's: the fallen stay on the board, at 0 HP, until its death path takes them.
TEST_F(AttackResolutionTest, MutualKillLeavesBothFallenOnTheBoard) {
    // Each side hits for 5 against 2 HP. Without first strike the counter lands although the
    // defender has already fallen to 0, and HP stops at 0 instead of going to -3.
    auto attacker = match.place({.card = {.hp = 2, .atk = 5}, .at = {7, 4}});
    auto defender = match.place({.card = {.hp = 2, .atk = 5}, .owner = Player::player2, .at = {6, 4}});
    resolveAttack(state, *attacker, *defender);
    EXPECT_EQ(defender->currentHp, 0);
    EXPECT_EQ(attacker->currentHp, 0);
    EXPECT_EQ(state.getUnitById(defender->instanceId), defender);
    EXPECT_EQ(state.getUnitById(attacker->instanceId), attacker);
    EXPECT_TRUE(state.player1.scrapPile.empty());
    EXPECT_TRUE(state.player2.scrapPile.empty());
}

// A first strike that kills leaves the defender no counter: the attacker takes no damage and its shields
// are not drawn on either.
TEST_F(AttackResolutionTest, LethalFirstStrikeCostsTheAttackerNothing) {
    auto attacker =
        match.place({.card = {.hp = 5, .atk = 6, .effects = {makeEffect("passive", "first_strike")}}, .at = {7, 4}});
    // A counter of 9 would empty this shield before touching HP, so finding all 3 points left
    // proves that no counter was dealt.
    attacker->addShield(shieldOf(3));
    auto defender = match.place({.card = {.hp = 4, .atk = 9}, .owner = Player::player2, .at = {6, 4}});
    EXPECT_FALSE(resolveAttack(state, *attacker, *defender).countered);
    EXPECT_EQ(defender->currentHp, 0);
    EXPECT_EQ(attacker->currentHp, 5);
    ASSERT_EQ(attacker->shields.size(), 1u);
    EXPECT_EQ(attacker->shields.front().currentValue, 3);
}

TEST_F(AttackResolutionTest, FirstStrikeThatDoesNotKillIsCounteredThroughShields) {
    auto attacker =
        match.place({.card = {.hp = 5, .atk = 2, .effects = {makeEffect("passive", "first_strike")}}, .at = {7, 4}});
    // The hit of 2 leaves the defender at 8 of 10, so it counters for 4. The shield takes 3 and is
    // removed once empty, and the last point brings the attacker from 5 to 4.
    attacker->addShield(shieldOf(3));
    auto defender = match.place({.card = {.hp = 10, .atk = 4}, .owner = Player::player2, .at = {6, 4}});
    resolveAttack(state, *attacker, *defender);
    EXPECT_EQ(defender->currentHp, 8);
    EXPECT_TRUE(attacker->shields.empty());  // 3 of the counter of 4 absorbed
    EXPECT_EQ(attacker->currentHp, 4);
}

TEST_F(AttackResolutionTest, DoubleStrikeDoublesTheHitBeforeShields) {
    auto attacker =
        match.place({.card = {.hp = 10, .atk = 4, .effects = {makeEffect("passive", "double_strike")}}, .at = {7, 4}});
    auto defender = match.place({.card = {.hp = 20, .atk = 0}, .owner = Player::player2, .at = {6, 4}});
    // The doubling comes first: 4 becomes 8, the shield takes 5, and 3 reach HP. Two separate hits
    // of 4 would have the same sum, but doubling after the shield would leave nothing to double.
    defender->addShield(shieldOf(5));
    resolveAttack(state, *attacker, *defender);
    EXPECT_EQ(defender->currentHp, 17);  // 8 - 5 absorbed
    EXPECT_EQ(attacker->currentHp, 10);  // no attack power: no counter
}

TEST_F(AttackResolutionTest, ChosenManifestAndBasicAttackPickTheirKinds) {
    auto attacker = match.place(
        {.card = {.hp = 10, .manifestAtk = {{"slash", 4}, {"fire", 6}}, .basicAttackManifests = {"slash", "fire"}},
         .at = {7, 4}});
    auto defender =
        match.place({.card = {.hp = 30, .manifestDef = {{"fire", 5}}}, .owner = Player::player2, .at = {6, 4}});
    // The ward covers slash only. It swallows the basic attack whole, 4 of its 9 points, and later
    // lets the chosen fire attack pass.
    defender->addShield(shieldOf(9, std::vector<std::string>{"slash"}));
    const AttackOutcome basic = resolveAttack(state, *attacker, *defender);
    EXPECT_EQ(basic.kind, "slash");  // slash 4 beats fire 6 - 5
    EXPECT_EQ(basic.absorbed, 4);    // by the slash ward
    EXPECT_EQ(defender->currentHp, 30);
    // Lifts the mark of the first attack so that the second starts like a unit that has not yet
    // attacked this turn.
    attacker->hasAttacked = false;
    // Choosing a kind overrides the comparison: fire is the weaker choice at 6 - 5 = 1, yet it is
    // dealt, and takes the defender from 30 to 29.
    const AttackOutcome chosen = resolveAttack(state, *attacker, *defender, std::string("fire"));
    EXPECT_EQ(chosen.kind, "fire");
    EXPECT_EQ(chosen.absorbed, 0);
    EXPECT_EQ(defender->currentHp, 29);
}

TEST_F(AttackResolutionTest, BuildingsNeverStrikeBack) {
    auto attacker = match.place({.card = {.hp = 10, .atk = 3}, .at = {12, 7}});
    // The castle has an attack of 9 and survives the hit, so only its being a building explains
    // why the attacker keeps all 10 HP.
    auto castle = match.placeCastle(Player::player2, {11, 7}, {.hp = 25, .atk = 9});
    resolveAttack(state, *attacker, *castle);
    EXPECT_EQ(castle->currentHp, 22);
    EXPECT_EQ(attacker->currentHp, 10);
}

// The prediction shows the numbers of an attack that the resolution then carries out, so both must come
// to the same exchange.
TEST_F(AttackResolutionTest, ResolutionCarriesOutThePredictedExchange) {
    using Setup = std::function<void(UnitOnBoard & attacker, UnitOnBoard & defender)>;
    // The two expected numbers are the damage left after defence, reduction and shields. They are
    // not capped by HP: the lethal first strike expects 6 against a unit with 4. An empty setup
    // changes nothing, and an absent manifest means a basic attack.
    struct Case {
        const char* name;
        UnitCardRecipe attacker;
        UnitCardRecipe defender;
        Setup setup;
        std::optional<std::string> manifest;
        std::int64_t toDefender;
        std::int64_t toAttacker;
    };
    const CardEffect firstStrike = makeEffect("passive", "first_strike");
    const CardEffect doubleStrike = makeEffect("passive", "double_strike");
    const CardEffect lifesteal = makeEffect("passive", "lifesteal");
    // In the lifesteal row the attacker stands at 3 HP, hits for 3 - 1 = 2 and heals to 5, so the
    // counter of 4 leaves it at 1; countered first, it would have fallen. The ward rows turn on
    // the counter being fire 6: a fire ward of 4 lets 2 through, a slash ward all 6. In the basic
    // slash row the fire defence of 5 brings fire down to 1, so slash 2 is picked and slips past
    // the fire ward.
    const Case cases[] = {
        {"plain exchange", {.hp = 10, .atk = 5, .def = 1}, {.hp = 10, .atk = 4, .def = 2}, {}, {}, 3, 3},
        {"double strike, then the defender's reduction and shield",
         {.hp = 10, .atk = 4, .effects = {doubleStrike}},
         {.hp = 20, .atk = 0},
         [](UnitOnBoard&, UnitOnBoard& d) {
             // The doubled hit of 8 is lowered by the reduction to 6, and the shield then takes 3,
             // leaving 3. The reduction counts once for the whole hit, not once per strike.
             d.auraBonus.damageReduction = 2;
             d.addShield(shieldOf(3));
         },
         {},
         3,
         0},
        {"counter lowered by the attacker's reduction",
         {.hp = 10, .atk = 2},
         {.hp = 10, .atk = 6},
         [](UnitOnBoard& a, UnitOnBoard&) { a.auraBonus.damageReduction = 2; },
         {},
         2,
         4},
        {"lifesteal heals before the counter",
         {.hp = 10, .atk = 3, .effects = {lifesteal}},
         {.hp = 20, .atk = 4, .def = 1},
         [](UnitOnBoard& a, UnitOnBoard&) { a.currentHp = 3; },
         {},
         2,
         4},
        {"lethal first strike spares the attacker's shield",
         {.hp = 5, .atk = 6, .effects = {firstStrike}},
         {.hp = 4, .atk = 9},
         [](UnitOnBoard& a, UnitOnBoard&) { a.addShield(shieldOf(3)); },
         {},
         6,
         0},
        {"first strike that does not kill is countered through shields",
         {.hp = 5, .atk = 2, .effects = {firstStrike}},
         {.hp = 10, .atk = 4},
         [](UnitOnBoard& a, UnitOnBoard&) { a.addShield(shieldOf(3)); },
         {},
         2,
         1},
        {"removed first strike lets the counter land",
         {.hp = 5, .atk = 6, .effects = {firstStrike}},
         {.hp = 4, .atk = 9},
         [](UnitOnBoard& a, UnitOnBoard&) { a.addDebuff(removing({"first_strike"})); },
         {},
         6,
         9},
        {"removed double strike hits once",
         {.hp = 10, .atk = 4, .effects = {doubleStrike}},
         {.hp = 20},
         [](UnitOnBoard& a, UnitOnBoard&) { a.addDebuff(removing({"double_strike"})); },
         {},
         4,
         0},
        {"a fire ward takes the strongest kind's counter",
         {.hp = 10, .atk = 3},
         kSlashThenFire,
         [](UnitOnBoard& a, UnitOnBoard&) { a.addShield(shieldOf(4, std::vector<std::string>{"fire"})); },
         {},
         3,
         2},
        {"a slash ward lets a fire counter through",
         {.hp = 10, .atk = 3},
         kSlashThenFire,
         [](UnitOnBoard& a, UnitOnBoard&) { a.addShield(shieldOf(4, std::vector<std::string>{"slash"})); },
         {},
         3,
         6},
        {"basic slash passes a fire ward",
         kSlashThenFire,
         {.hp = 20, .manifestDef = {{"fire", 5}}},
         [](UnitOnBoard&, UnitOnBoard& d) { d.addShield(shieldOf(9, std::vector<std::string>{"fire"})); },
         {},
         2,
         0},
        {"chosen fire is caught by a fire ward",
         kSlashThenFire,
         {.hp = 20, .manifestDef = {{"fire", 1}}},
         [](UnitOnBoard&, UnitOnBoard& d) {
             // Fire 6 loses 1 to defence and 1 to the reduction. The remaining 4 fit inside the
             // ward's 9 points, so nothing reaches HP.
             d.auraBonus.damageReduction = 1;
             d.addShield(shieldOf(9, std::vector<std::string>{"fire"}));
         },
         "fire",
         0,
         0},
        {"chosen kind counts a conditioned buff",
         kSlashThenFire,
         {.karma = "black", .hp = 20, .manifestDef = {{"slash", 1}}},
         [](UnitOnBoard& a, UnitOnBoard&) {
             // The modifier counts once per stack: 2 + 2 x 3 = 8 slash, less 1 defence, gives 7.
             // It applies because the defender's karma is the black that the condition asks for.
             a.addBuff(BuffDebuffInstance{.name = "Bane",
                                          .stacks = 2,
                                          .manifestAtkModifiers = {{"slash", 3}},
                                          .combatCondition = CombatCondition{.targetKarma = "black"}});
         },
         "slash",
         7,
         0},
        {"mutual kill", {.hp = 2, .atk = 5}, {.hp = 2, .atk = 5}, {}, {}, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MatchFixture fight;
        auto attacker = fight.place({.card = c.attacker, .at = {7, 4}});
        auto defender = fight.place({.card = c.defender, .owner = Player::player2, .at = {6, 4}});
        // Runs after both units are placed and before the prediction, so that the prediction and
        // the resolution start from the same state. Rows without a setup hold an empty function,
        // and calling that would throw.
        if (c.setup)
            c.setup(*attacker, *defender);
        const CombatResult predicted = c.manifest ? predictCombatWithManifest(*attacker, *defender, *c.manifest)
                                                  : predictCombat(*attacker, *defender);
        EXPECT_EQ(predicted.toDefender, c.toDefender);
        EXPECT_EQ(predicted.toAttacker, c.toAttacker);

        // Resolving the attack changes both units in place, so HP and shield points have to be
        // taken here. They also serve as the starting point of the sums below.
        const std::int64_t attackerHp = attacker->currentHp;
        const std::int64_t defenderHp = defender->currentHp;
        const std::int64_t attackerShield = shieldPoints(*attacker);
        const std::int64_t defenderShield = shieldPoints(*defender);
        const AttackOutcome outcome = resolveAttack(fight.state(), *attacker, *defender, c.manifest);
        // The prediction may exceed the HP that is there, while the loss cannot: a predicted 6
        // against 4 HP removes 4.
        EXPECT_EQ(defenderHp - defender->currentHp, std::min(predicted.toDefender, defenderHp));
        EXPECT_EQ(defenderShield - shieldPoints(*defender), predicted.defenderShielded);
        // The heal is added before the counter is taken off, and the result stops at 0. In the
        // mutual kill 2 + 0 - 5 becomes 0.
        EXPECT_EQ(attacker->currentHp,
                  std::max<std::int64_t>(attackerHp + predicted.lifesteal - predicted.toAttacker, 0));
        EXPECT_EQ(attackerShield - shieldPoints(*attacker), predicted.attackerShielded);
        // The outcome reports the uncapped damage, like the prediction, and not the HP actually
        // lost.
        EXPECT_EQ(outcome.dealt, predicted.toDefender);
        EXPECT_EQ(outcome.counterDealt, predicted.toAttacker);
        EXPECT_EQ(outcome.healed, predicted.lifesteal);
        EXPECT_EQ(defender->currentHp < 1, predicted.defenderDied);
        EXPECT_EQ(attacker->currentHp < 1, predicted.attackerDied);
    }
}

// The attacker's on-damaged reactions hear the counter as the kind it deals.
TEST_F(AttackResolutionTest, CounterReachesOnDamagedReactionsAsItsKind) {
    CardEffect runes = makeEffect("on_damaged", "rune_absorption");
    // The reaction heals 2 only for fire. Slash is listed first on the defender, so a counter
    // reported under the first kind instead of the strongest would bring no heal and leave 4 HP
    // instead of 6.
    runes.valueMap = Json{{"absorb_types", Json::array({"fire"})}, {"heal_amount", 2}};
    auto attacker = match.place({.card = {.hp = 10, .atk = 3, .effects = {runes}}, .at = {7, 4}});
    auto defender = match.place({.card = kSlashThenFire, .owner = Player::player2, .at = {6, 4}});
    resolveAttack(state, *attacker, *defender);
    EXPECT_EQ(attacker->currentHp, 10 - 6 + 2);
}

// Thorns prick an adjacent attacker, raw, at the end of the exchange, and only while the defender lives.
TEST_F(AttackResolutionTest, ThornsPrickAnAdjacentAttackerWhileTheDefenderLives) {
    const CardEffect thorns = makeEffect("when_attacked", "thorns", Json{{"amount", 2}});
    struct Case {
        const char* name;
        UnitCardRecipe attacker;
        Position attackerAt;
        int defenderHp;
        std::int64_t thorns;
    };
    // The same hit of 3 leaves one defender at 7 and brings the other to exactly 0, which already
    // counts as fallen. In the last row the range of 2 lets the attack happen from a cell that is
    // not adjacent.
    const Case cases[] = {
        {"adjacent, the defender lives", {.hp = 10, .atk = 3}, {7, 4}, 10, 2},
        {"adjacent, the defender falls", {.hp = 10, .atk = 3}, {7, 4}, 3, 0},
        {"two cells away", {.hp = 10, .atk = 3, .attackRange = 2}, {8, 4}, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MatchFixture fight;
        auto attacker = fight.place({.card = c.attacker, .at = c.attackerAt});
        // The defender has no attack power, so whatever the attacker loses comes from the thorns
        // alone.
        auto defender = fight.place(
            {.card = {.hp = c.defenderHp, .atk = 0, .effects = {thorns}}, .owner = Player::player2, .at = {6, 4}});
        const AttackOutcome outcome = resolveAttack(fight.state(), *attacker, *defender);
        EXPECT_EQ(outcome.thorns, c.thorns);
        EXPECT_EQ(attacker->currentHp, 10 - c.thorns);  // no attack power: no counter
    }
}

TEST_F(AttackResolutionTest, LifestealHealsWhatGotPastTheShields) {
    auto attacker =
        match.place({.card = {.hp = 20, .atk = 6, .effects = {makeEffect("passive", "lifesteal")}}, .at = {7, 4}});
    // Wounded to 10 of 20 so that there is room for a heal to show. The hit is 6, the shield takes
    // 4, and the heal is the 2 that got through, not the full 6.
    attacker->currentHp = 10;
    auto defender = match.place({.card = {.hp = 20}, .owner = Player::player2, .at = {6, 4}});
    defender->addShield(shieldOf(4));
    const AttackOutcome outcome = resolveAttack(state, *attacker, *defender);
    EXPECT_EQ(outcome.absorbed, 4);
    EXPECT_EQ(outcome.dealt, 2);
    EXPECT_EQ(outcome.healed, 2);
    EXPECT_EQ(attacker->currentHp, 12);
}

// On-hit effects follow a hit above 0 before shields: a hit the shields swallow still poisons (a cancelled
// hit does not: below).
TEST_F(AttackResolutionTest, OnHitEffectsFollowAHitAboveZero) {
    const CardEffect venom = makeEffect("on_hit", "poison", Json{{"amount", 1}});
    struct Case {
        const char* name;
        std::int64_t shield;
    };
    // The hit is 3 in both cases. Against the shield of 9 no HP is lost, yet the poison is still
    // applied and leaves one debuff on the defender.
    for (const Case& c : {Case{"hit", 0}, Case{"hit swallowed by a shield", 9}}) {
        SCOPED_TRACE(c.name);
        MatchFixture fight;
        auto attacker = fight.place({.card = {.hp = 10, .atk = 3, .effects = {venom}}, .at = {7, 4}});
        auto defender = fight.place({.card = {.hp = 10}, .owner = Player::player2, .at = {6, 4}});
        if (c.shield > 0)
            defender->addShield(shieldOf(c.shield));
        const AttackOutcome outcome = resolveAttack(fight.state(), *attacker, *defender);
        EXPECT_TRUE(outcome.onHit.poisoned);
        EXPECT_EQ(defender->debuffs.size(), 1u);
    }
}

// A hit that the chain cancelled between the reckoning and the shields: the defender loses nothing, not
// even shield points, the attacker heals nothing and leaves no on-hit effect, yet it has attacked and
// takes the counter and the thorns.
TEST_F(AttackResolutionTest, ACancelledHitStillCostsTheCounterAndTheThorns) {
    auto attacker = match.place(
        {.card = {.hp = 10,
                  .atk = 5,
                  .effects = {makeEffect("passive", "lifesteal"), makeEffect("on_hit", "poison", Json{{"amount", 1}})}},
         .at = {7, 4}});
    // Below its full 10 HP, so that a heal from the cancelled hit would be visible.
    attacker->currentHp = 8;
    auto defender = match.place({.card = {.hp = 10, .atk = 3, .effects = {makeEffect("when_attacked", "thorns")}},
                                 .owner = Player::player2,
                                 .at = {6, 4}});
    defender->addShield(shieldOf(2));
    // The steps are run by hand because the hit has to be cancelled after the attack is set up and
    // before the shields are asked. The mark must be set ahead of absorbHit, or the shield would
    // already have lost its points.
    AttackResolution attack(state, *attacker, *defender, std::nullopt);
    attack.outcome().prevented = true;
    attack.absorbHit();
    attack.landHit();
    attack.drainLife();
    // Asked after landHit, since a defender that had fallen to a first strike could not answer.
    // Here the defender is unhurt and the counter goes ahead.
    ASSERT_TRUE(attack.counterLands());
    attack.landCounter(attack.outcome().counter);
    attack.afterHit();
    EXPECT_EQ(defender->currentHp, 10);
    EXPECT_EQ(shieldPoints(*defender), 2);
    EXPECT_TRUE(defender->debuffs.empty());
    EXPECT_EQ(attack.outcome().healed, 0);
    EXPECT_TRUE(attacker->hasAttacked);
    // The counter takes 3 and the thorns, given without an amount, take 1, so the attacker ends at
    // 4.
    EXPECT_EQ(attacker->currentHp, 8 - 3 - 1);
}

// Damage ends a defender's stealth and invisibility unless shields took it all; attacking ends the
// attacker's.
TEST_F(AttackResolutionTest, StealthEndsWithDamageTakenAndWithAttacking) {
    // Gives the unit both the status and a buff of the same name, because the end of stealth has
    // to remove the two together.
    auto hidden = [](UnitOnBoard& unit, const char* status) {
        unit.addStatusEffect(status);
        unit.addBuff(BuffDebuffInstance{.id = std::string("buff_") + status, .name = status});
    };
    // The hit is 3: without a shield it costs HP and reveals the defender, while a shield of 9
    // takes all of it and the defender stays hidden. The attacker is revealed in both rounds, as
    // attacking alone is enough.
    for (std::int64_t shield : {0, 9}) {
        SCOPED_TRACE(shield);
        MatchFixture fight;
        auto attacker = fight.place({.card = {.hp = 10, .atk = 3}, .at = {7, 4}});
        auto defender = fight.place({.card = {.hp = 10}, .owner = Player::player2, .at = {6, 4}});
        hidden(*attacker, "Invisible");
        hidden(*defender, "Stealthed");
        if (shield > 0)
            defender->addShield(shieldOf(shield));
        const AttackOutcome outcome = resolveAttack(fight.state(), *attacker, *defender);
        EXPECT_EQ(outcome.attackerLost, std::vector<std::string>{"Invisible"});
        EXPECT_TRUE(attacker->buffs.empty());
        const bool hit = shield == 0;
        EXPECT_EQ(outcome.defenderLost, hit ? std::vector<std::string>{"Stealthed"} : std::vector<std::string>{});
        EXPECT_EQ(defender->hasStatus("Stealthed"), !hit);
        EXPECT_EQ(defender->buffs.empty(), hit);
    }
}

}  // namespace
}  // namespace quorvane
