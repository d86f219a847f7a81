#include "rules/attack_resolution.h"

#include <gtest/gtest.h>

#include "model/shield.h"
#include "support/match_fixture.h"

namespace quorvane {
namespace {

using testing::MatchFixture;
using testing::makeEffect;

ShieldInstance shieldOf(MatchFixture& match, std::int64_t value) {
    ShieldInstance shield;
    shield.id = match.context().ids.nextShieldId();
    shield.type = ShieldType::permanent;
    shield.currentValue = value;
    shield.maxValue = value;
    return shield;
}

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
    auto attacker = match.place(
        {.card = {.hp = 5, .atk = 6, .effects = {makeEffect("passive", "first_strike")}}, .at = {7, 4}});
    attacker->addShield(shieldOf(match, 3));
    auto defender = match.place({.card = {.hp = 4, .atk = 9}, .owner = Player::player2, .at = {6, 4}});
    ASSERT_TRUE(attack(state, attacker, defender));
    EXPECT_EQ(state.getUnitById(defender->instanceId), nullptr);
    EXPECT_EQ(attacker->currentHp, 5);
    ASSERT_EQ(attacker->shields.size(), 1u);
    EXPECT_EQ(attacker->shields.front().currentValue, 3);
}

TEST_F(AttackResolutionTest, FirstStrikeThatDoesNotKillIsCounteredThroughShields) {
    auto attacker = match.place(
        {.card = {.hp = 5, .atk = 2, .effects = {makeEffect("passive", "first_strike")}}, .at = {7, 4}});
    attacker->addShield(shieldOf(match, 3));
    auto defender = match.place({.card = {.hp = 10, .atk = 4}, .owner = Player::player2, .at = {6, 4}});
    ASSERT_TRUE(attack(state, attacker, defender));
    EXPECT_EQ(defender->currentHp, 8);
    EXPECT_TRUE(attacker->shields.empty());  // 3 of the counter of 4 absorbed
    EXPECT_EQ(attacker->currentHp, 4);
}

TEST_F(AttackResolutionTest, DoubleStrikeDoublesTheHitBeforeShields) {
    auto attacker = match.place(
        {.card = {.hp = 10, .atk = 4, .effects = {makeEffect("passive", "double_strike")}}, .at = {7, 4}});
    auto defender = match.place({.card = {.hp = 20, .atk = 0}, .owner = Player::player2, .at = {6, 4}});
    defender->addShield(shieldOf(match, 5));
    ASSERT_TRUE(attack(state, attacker, defender));
    EXPECT_EQ(defender->currentHp, 17);  // 8 - 5 absorbed
    EXPECT_EQ(attacker->currentHp, 10);  // no attack power: no counter
}

TEST_F(AttackResolutionTest, ChosenManifestAndBasicAttackPickTheirKinds) {
    auto attacker = match.place({.card = {.hp = 10,
                                          .manifestAtk = {{"slash", 4}, {"fire", 6}},
                                          .basicAttackManifests = {"slash", "fire"}},
                                 .at = {7, 4}});
    auto defender = match.place({.card = {.hp = 30, .manifestDef = {{"fire", 5}}},
                                 .owner = Player::player2,
                                 .at = {6, 4}});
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

}  // namespace
}  // namespace quorvane
