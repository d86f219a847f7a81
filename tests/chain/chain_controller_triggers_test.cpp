// Which effects each event gathers, in which order, and what they carry.
#include <gtest/gtest.h>

#include "chain/chain_controller.h"
#include "chain_test_support.h"
#include "support/match_fixture.h"
#include "support/packaged_cards.h"
#include "support/virtual_time.h"

namespace quorvane {
namespace {

using testing::effectOf;
using testing::MatchFixture;

// Uses the scripted controller without listener or windows, so a test reads what was gathered from
// the recorded links. Those are in resolution order, the reverse of the order in which they were
// chained.
class TriggerCollectionTest : public ::testing::Test {
protected:
    MatchFixture match;
    testing::DiagnosticLines lines{match.context()};
    testing::ScriptedChainController controller;
    void SetUp() override { controller.setGameState(&match.state()); }

    UnitRef unit(Player owner, Position at, std::vector<CardEffect> effects, std::string name = "Test Unit") {
        return match.place(
            {.card = {.name = std::move(name), .effects = std::move(effects)}, .owner = owner, .at = at});
    }
};

TEST_F(TriggerCollectionTest, OnCastUnitsOfTheCasterReactWhenTheirConditionHolds) {
    // The effect is given a target and an overheal flag on purpose: the checks below expect the
    // gathered on_cast effect to carry neither of them, but to carry the spell and its caster as
    // context.
    CardEffect picky = effectOf("on_cast", "gain_gold", "enemy_unit");
    picky.condition = Json("spell_cost_3_or_more");
    picky.overheal = true;
    unit(Player::player1, {10, 3}, {picky}, "Scholar");
    unit(Player::player1, {10, 5}, {effectOf("on_cast", "draw_cards")}, "Fallen")->currentHp = 0;
    unit(Player::player2, {3, 5}, {effectOf("on_cast", "draw_cards")}, "Rival");

    // The threshold is tested from both sides: a cost of 2 fails the condition with a diagnostic
    // line, and a cost of 3 just meets it.
    controller.onSpellCast(testing::makeSpellCard(2, "neutral", "cheap"), Player::player1);
    EXPECT_TRUE(controller.resolved.empty());
    EXPECT_TRUE(lines.contains("[ChainController] on_cast condition not met: cheap costs 2 (need 3+)"));

    auto spell = testing::makeSpellCard(3, "neutral", "dear");
    controller.onSpellCast(spell, Player::player1);
    // One link after two casts shows that Fallen, with 0 hit points, and Rival, on the other seat,
    // were not asked in either cast; neither of them has a condition that could have held it back.
    ASSERT_EQ(controller.links.size(), 1u);
    const ActivatableEffect& effect = controller.links[0].effect;
    EXPECT_EQ(effect.name, "Scholar - Gain Gold");
    EXPECT_FALSE(effect.target);
    EXPECT_FALSE(effect.overheal);
    ASSERT_TRUE(effect.contextData);
    EXPECT_EQ(contextCard(*effect.contextData, "spell"), spell);
    EXPECT_EQ(contextValue<Player>(*effect.contextData, "caster"), Player::player1);
}

// The two triggers have different sources. when_summoned is read from the summoned card alone, so
// Rival Watcher's heal stays out; when_opponent_summons is read from the other units, so
// Newcomer's steal_gold stays out. Own Watcher reacts although it shares the summoner's seat.
TEST_F(TriggerCollectionTest, SummonReactionsComeFromEveryOtherUnitAndTheSummonedCardAlone) {
    unit(Player::player1, {10, 3}, {effectOf("when_opponent_summons", "gain_gold")}, "Own Watcher");
    unit(Player::player2, {3, 3}, {effectOf("when_opponent_summons", "gain_gold"), effectOf("when_summoned", "heal")},
         "Rival Watcher");
    auto summoned =
        unit(Player::player1, {10, 7},
             {effectOf("when_summoned", "draw_cards"), effectOf("when_opponent_summons", "steal_gold")}, "Newcomer");

    controller.onUnitSummoned(summoned, summoned->card);

    std::vector<std::string> names;
    for (const ChainLink& link : controller.links)
        names.push_back(link.effect.name);
    // Chain order (turn player's first): Newcomer, Own Watcher, then Rival Watcher; resolved newest first.
    EXPECT_EQ(names, (std::vector<std::string>{"Rival Watcher - Gain Gold", "Own Watcher - Gain Gold",
                                               "Newcomer - Draw Cards"}));
    for (const ChainLink& link : controller.links)
        EXPECT_FALSE(link.contextData) << link.effect.name;
}

// Of the defender's three effects only when_opponent_attacks gives a link. Its thorns and its
// counter_damage are both left out of the chain, whereas the attacker's thorns are taken in.
TEST_F(TriggerCollectionTest, TheDefendersThornsStayWithCombatAndTheAttackersAreGathered) {
    std::vector<Position> all;
    for (int row = 0; row < 15; ++row)
        for (int col = 0; col < 15; ++col)
            all.push_back({row, col});
    // The defending seat must see the attacker, or the attack would return without gathering
    // anything.
    match.sees(Player::player2, all);
    auto attacker = unit(Player::player1, {8, 7}, {effectOf("on_attack", "thorns")}, "Spiky Attacker");
    auto defender = unit(Player::player2, {7, 7},
                         {effectOf("on_attack", "thorns"), effectOf("when_attacked", "counter_damage"),
                          effectOf("when_opponent_attacks", "gain_gold")},
                         "Spiky Defender");
    testing::runTask(controller.onAttackDeclared(attacker, defender));
    std::vector<std::string> names;
    for (const ChainLink& link : controller.links)
        names.push_back(link.effect.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Spiky Defender - Gain Gold", "Spiky Attacker - Thorns"}));
}

// Three units hold the same trigger, and two are ruled out for different reasons: Fallen has 0 hit
// points and Rival belongs to the other seat.
TEST_F(TriggerCollectionTest, EndOfTurnAsksOnlyTheLivingUnitsOfThatSeat) {
    unit(Player::player1, {10, 3}, {effectOf("end_of_turn", "gain_gold")}, "Keeper");
    unit(Player::player1, {10, 5}, {effectOf("end_of_turn", "gain_gold")}, "Fallen")->currentHp = 0;
    unit(Player::player2, {3, 5}, {effectOf("end_of_turn", "gain_gold")}, "Rival");
    controller.onEndOfTurn(Player::player1);
    EXPECT_EQ(controller.resolved, std::vector<std::string>{"Keeper - Gain Gold"});
    EXPECT_TRUE(lines.contains("[ChainController] Found end_of_turn trigger: Keeper - Gain Gold"));
}

TEST_F(TriggerCollectionTest, ChampionDamageAsksTheSocketsOncePerCondition) {
    match.flow(Player::player1, 10);
    // One card with two matching triggers shows how the sockets are searched: one pass for the
    // champion condition and one for the king condition, each adding at most one link per card.
    auto both = testing::makeUnitCard({.id = "double_guard", .name = "Double Guard"}, [](CardModel& card) {
        card.type = "lumenar_socket";
        card.cost = 0;
        card.socketConfig = LumenarSocketConfig{};
        card.effects = {effectOf("when_champion_takes_damage", "reduce_damage"),
                        effectOf("when_king_takes_damage", "heal_all_allies")};
    });
    testing::socketInto(match.state(), Player::player1, both, 0);
    testing::socketInto(match.state(), Player::player1, testing::packagedCard("socket_white_053"), 1);
    auto champion = match.placeChampion(Player::player1, {13, 7});
    auto source = unit(Player::player2, {11, 7}, {});

    // Both Double Guard links carry the reduce_damage action, so the scripted 2 is counted twice.
    // The card's second effect, heal_all_allies, never becomes a link.
    controller.dataByAction["reduce_damage"] = ContextData{{"reduceDamage", 2}};
    // Two reducing links of 2: the champion takes nothing of 4.
    DamageAnswer answer = testing::runTask(controller.onChampionDamage(champion, 4, source));
    EXPECT_FALSE(answer.prevented);
    EXPECT_EQ(answer.reduction, 4);

    std::vector<std::string> chained;
    // Walking the recorded links backwards restores the order in which they were chained. The
    // trigger is added to the name because the repeated link could not be told from the card's
    // second effect otherwise.
    for (auto link = controller.links.rbegin(); link != controller.links.rend(); ++link)
        chained.push_back(link->effect.name + ":" + link->effect.trigger);
    // Double Guard's first "when_" effect gives its link in both passes that match it.
    EXPECT_EQ(chained, (std::vector<std::string>{"Double Guard:when_champion_takes_damage",
                                                 "Double Guard:when_champion_takes_damage",
                                                 "Crown's Mercy:when_king_takes_damage"}));
    // Index 0 is the link resolved first, which is Crown's Mercy. Its context must hold the damage
    // before any reduction, 4, and the champion that was hit.
    EXPECT_EQ(contextValue<int>(*controller.links[0].context(), "damage"), 4);
    EXPECT_EQ(contextUnit(*controller.links[0].context(), "champion"), champion);
}

}  // namespace
}  // namespace quorvane
