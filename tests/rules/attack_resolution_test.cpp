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

ShieldInstance shieldOf(std::int64_t value, std::optional<std::vector<std::string>> kinds = std::nullopt) {
    ShieldInstance shield;
    static int made = 0;
    shield.id = "shield_test_" + std::to_string(++made);
    shield.type = ShieldType::permanent;
    shield.currentValue = value;
    shield.maxValue = value;
    shield.manifestFilter = std::move(kinds);
    return shield;
}

std::int64_t shieldPoints(const UnitOnBoard& unit) {
    std::int64_t total = 0;
    for (const ShieldInstance& shield : unit.shields)
        total += shield.currentValue;
    return total;
}

BuffDebuffInstance removing(std::vector<std::string> abilities) {
    return BuffDebuffInstance{.type = BuffDebuffType::debuff, .name = "Hex", .removedAbilities = std::move(abilities)};
}

// Fights with slash 2 and fire 6, slash listed first, so its counter is a fire counter.
const UnitCardRecipe kSlashThenFire{
    .hp = 20, .manifestAtk = {{"slash", 2}, {"fire", 6}}, .basicAttackManifests = {"slash", "fire"}};

class AttackResolutionTest : public ::testing::Test {
protected:
    MatchFixture match;
    GameState& state = match.state();
};

TEST_F(AttackResolutionTest, BothSidesTakeDamageWithoutFirstStrike) {
    auto attacker = match.place({.card = {.hp = 10, .atk = 5, .def = 1}, .at = {7, 4}});
    auto defender = match.place({.card = {.hp = 10, .atk = 4, .def = 2}, .owner = Player::player2, .at = {6, 4}});
    ASSERT_TRUE(attack(state, attacker, defender));
    EXPECT_EQ(defender->currentHp, 7);  // 5 - 2
    EXPECT_EQ(attacker->currentHp, 7);  // 4 - 1
    EXPECT_TRUE(attacker->hasAttacked);
}

TEST_F(AttackResolutionTest, MutualKillRemovesDefenderThenAttacker) {
    auto attacker = match.place({.card = {.hp = 2, .atk = 5}, .at = {7, 4}});
    auto defender = match.place({.card = {.hp = 2, .atk = 5}, .owner = Player::player2, .at = {6, 4}});
    ASSERT_TRUE(attack(state, attacker, defender));
    EXPECT_TRUE(state.unitsById.empty());
    EXPECT_EQ(state.player2.scrapPile, std::vector{defender->card});
    EXPECT_EQ(state.player1.scrapPile, std::vector{attacker->card});
}

// A first strike that kills leaves the defender no counter: the attacker takes no damage and its shields
// are not drawn on either.
TEST_F(AttackResolutionTest, LethalFirstStrikeCostsTheAttackerNothing) {
    auto attacker =
        match.place({.card = {.hp = 5, .atk = 6, .effects = {makeEffect("passive", "first_strike")}}, .at = {7, 4}});
    attacker->addShield(shieldOf(3));
    auto defender = match.place({.card = {.hp = 4, .atk = 9}, .owner = Player::player2, .at = {6, 4}});
    ASSERT_TRUE(attack(state, attacker, defender));
    EXPECT_EQ(state.getUnitById(defender->instanceId), nullptr);
    EXPECT_EQ(attacker->currentHp, 5);
    ASSERT_EQ(attacker->shields.size(), 1u);
    EXPECT_EQ(attacker->shields.front().currentValue, 3);
}

TEST_F(AttackResolutionTest, FirstStrikeThatDoesNotKillIsCounteredThroughShields) {
    auto attacker =
        match.place({.card = {.hp = 5, .atk = 2, .effects = {makeEffect("passive", "first_strike")}}, .at = {7, 4}});
    attacker->addShield(shieldOf(3));
    auto defender = match.place({.card = {.hp = 10, .atk = 4}, .owner = Player::player2, .at = {6, 4}});
    ASSERT_TRUE(attack(state, attacker, defender));
    EXPECT_EQ(defender->currentHp, 8);
    EXPECT_TRUE(attacker->shields.empty());  // 3 of the counter of 4 absorbed
    EXPECT_EQ(attacker->currentHp, 4);
}

TEST_F(AttackResolutionTest, DoubleStrikeDoublesTheHitBeforeShields) {
    auto attacker =
        match.place({.card = {.hp = 10, .atk = 4, .effects = {makeEffect("passive", "double_strike")}}, .at = {7, 4}});
    auto defender = match.place({.card = {.hp = 20, .atk = 0}, .owner = Player::player2, .at = {6, 4}});
    defender->addShield(shieldOf(5));
    ASSERT_TRUE(attack(state, attacker, defender));
    EXPECT_EQ(defender->currentHp, 17);  // 8 - 5 absorbed
    EXPECT_EQ(attacker->currentHp, 10);  // no attack power: no counter
}

TEST_F(AttackResolutionTest, ChosenManifestAndBasicAttackPickTheirKinds) {
    auto attacker = match.place(
        {.card = {.hp = 10, .manifestAtk = {{"slash", 4}, {"fire", 6}}, .basicAttackManifests = {"slash", "fire"}},
         .at = {7, 4}});
    auto defender =
        match.place({.card = {.hp = 30, .manifestDef = {{"fire", 5}}}, .owner = Player::player2, .at = {6, 4}});
    ASSERT_TRUE(attack(state, attacker, defender));
    EXPECT_EQ(defender->currentHp, 26);  // slash 4 beats fire 6 - 5
    attacker->hasAttacked = false;
    ASSERT_TRUE(attack(state, attacker, defender, std::string("fire")));
    EXPECT_EQ(defender->currentHp, 25);
}

TEST_F(AttackResolutionTest, RefusedAttackChangesNothing) {
    auto attacker = match.place({.card = {.hp = 10, .atk = 5}, .at = {7, 4}});
    auto far = match.place({.card = {.hp = 10, .atk = 5}, .owner = Player::player2, .at = {3, 4}});
    EXPECT_FALSE(attack(state, attacker, far));
    EXPECT_FALSE(attacker->hasAttacked);
    EXPECT_EQ(far->currentHp, 10);
}

TEST_F(AttackResolutionTest, BuildingsNeverStrikeBack) {
    auto attacker = match.place({.card = {.hp = 10, .atk = 3}, .at = {12, 7}});
    auto castle = match.placeCastle(Player::player2, {11, 7}, {.hp = 25, .atk = 9});
    ASSERT_TRUE(attack(state, attacker, castle));
    EXPECT_EQ(castle->currentHp, 22);
    EXPECT_EQ(attacker->currentHp, 10);
}

// The prediction shows the numbers of an attack that the plain resolution then carries out, so both
// must come to the same exchange.
TEST_F(AttackResolutionTest, ResolutionCarriesOutThePredictedExchange) {
    using Setup = std::function<void(UnitOnBoard & attacker, UnitOnBoard & defender)>;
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
    const Case cases[] = {
        {"plain exchange", {.hp = 10, .atk = 5, .def = 1}, {.hp = 10, .atk = 4, .def = 2}, {}, {}, 3, 3},
        {"double strike, then the defender's reduction and shield",
         {.hp = 10, .atk = 4, .effects = {doubleStrike}},
         {.hp = 20, .atk = 0},
         [](UnitOnBoard&, UnitOnBoard& d) {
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
        if (c.setup)
            c.setup(*attacker, *defender);
        const CombatResult predicted = c.manifest ? predictCombatWithManifest(*attacker, *defender, *c.manifest)
                                                  : predictCombat(*attacker, *defender);
        EXPECT_EQ(predicted.toDefender, c.toDefender);
        EXPECT_EQ(predicted.toAttacker, c.toAttacker);

        const std::int64_t attackerHp = attacker->currentHp;
        const std::int64_t defenderHp = defender->currentHp;
        const std::int64_t attackerShield = shieldPoints(*attacker);
        const std::int64_t defenderShield = shieldPoints(*defender);
        ASSERT_TRUE(attack(fight.state(), attacker, defender, c.manifest));
        EXPECT_EQ(defenderHp - defender->currentHp, std::min(predicted.toDefender, defenderHp));
        EXPECT_EQ(defenderShield - shieldPoints(*defender), predicted.defenderShielded);
        EXPECT_EQ(attacker->currentHp,
                  std::max<std::int64_t>(attackerHp + predicted.lifesteal - predicted.toAttacker, 0));
        EXPECT_EQ(attackerShield - shieldPoints(*attacker), predicted.attackerShielded);
        EXPECT_EQ(fight->getUnitById(defender->instanceId) == nullptr, predicted.defenderDied);
        EXPECT_EQ(fight->getUnitById(attacker->instanceId) == nullptr, predicted.attackerDied);
    }
}

// The attacker's on-damaged reactions hear the counter as the kind it deals.
TEST_F(AttackResolutionTest, CounterReachesOnDamagedReactionsAsItsKind) {
    CardEffect runes = makeEffect("on_damaged", "rune_absorption");
    runes.valueMap = Json{{"absorb_types", Json::array({"fire"})}, {"heal_amount", 2}};
    auto attacker = match.place({.card = {.hp = 10, .atk = 3, .effects = {runes}}, .at = {7, 4}});
    auto defender = match.place({.card = kSlashThenFire, .owner = Player::player2, .at = {6, 4}});
    ASSERT_TRUE(attack(state, attacker, defender));
    EXPECT_EQ(attacker->currentHp, 10 - 6 + 2);
}

// An attack that no kind of the attacker reaches is refused and leaves the unit its attack.
TEST_F(AttackResolutionTest, AttackNoKindReachesIsRefused) {
    // The unit's range reaches two cells, its slash only one.
    auto card = testing::makeUnitCard(
        {.hp = 10, .attackRange = 2, .manifestAtk = {{"slash", 4}}, .basicAttackManifests = {"slash"}},
        [](CardModel& c) {
            ManifestAttackConfig slash;
            slash.gfxType = "slash";
            c.stats->manifestAttackConfigs = tsl::ordered_map<std::string, ManifestAttackConfig>{{"slash", slash}};
        });
    auto swordsman = match.place({.cardRef = card, .at = {7, 4}});
    auto target = match.place({.card = {.hp = 10}, .owner = Player::player2, .at = {5, 4}});
    EXPECT_FALSE(attack(state, swordsman, target));
    EXPECT_FALSE(swordsman->hasAttacked);
    EXPECT_EQ(target->currentHp, 10);
}

}  // namespace
}  // namespace quorvane
