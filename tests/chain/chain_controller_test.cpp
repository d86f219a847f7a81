/*
 * Checks how the chain controller turns game events into chains of mandatory effects and what
 * answer it hands back to combat. An event entry such as onUnitSummoned or onAttackDeclared
 * gathers triggers, opens a window, resolves the links newest first and closes the window before
 * it returns. Most tests drive a scripted controller that records each resolved link and returns
 * canned result data by action name, so gathering and ordering are tested apart from real effects.
 * The last two tests use the plain controller and read its resolver's outcome from the diagnostic
 * lines. Units, board visibility and scripted data must be set up before the event is raised.
 */
#include "chain/chain_controller.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "chain_test_support.h"
#include "support/chain_probe.h"
#include "support/match_fixture.h"
#include "support/packaged_cards.h"
#include "support/slot_chain_listener.h"
#include "support/virtual_time.h"

namespace quorvane {
namespace {

using testing::effectOf;
using testing::MatchFixture;

// Declaration order matters here: lines hooks into the context owned by match, and controller is
// given pointers to listener and windows, so those members must be constructed before the ones
// that use them. The controller gets its game state in SetUp, and without it the entries do
// nothing.
class ChainControllerTest : public ::testing::Test {
protected:
    MatchFixture match;
    testing::DiagnosticLines lines{match.context()};
    testing::SlotChainListener listener;
    testing::SlotChainWindows windows;
    testing::ScriptedChainController controller{&listener, &windows};
    void SetUp() override { controller.setGameState(&match.state()); }

    UnitRef unit(Player owner, Position at, std::vector<CardEffect> effects, std::string name = "Test Unit") {
        return match.place(
            {.card = {.name = std::move(name), .effects = std::move(effects)}, .owner = owner, .at = at});
    }
    // Both seats see the whole board, so that no attack is hidden.
    void seeEverything() {
        // Rows and columns run from 0 to 14, so each seat is given all 225 cells. Tests that skip
        // this helper and declare an attack risk the hidden-attacker path, where no trigger is
        // gathered.
        std::vector<Position> cells;
        for (int row = 0; row < 15; ++row)
            for (int col = 0; col < 15; ++col)
                cells.push_back({row, col});
        match.sees(Player::player1, cells).sees(Player::player2, cells);
    }
};

// Herald is placed last yet takes link 1, because the turn player's triggers are linked ahead of
// the opponent's. The watchers follow as links 2 and 3, in the order they were placed.
TEST_F(ChainControllerTest, TheTurnPlayersTriggersTakeTheFirstLinksAndResolveLast) {
    match.current(Player::player1);
    unit(Player::player2, {3, 3}, {effectOf("when_opponent_summons", "deal_damage")}, "Watcher A");
    unit(Player::player2, {3, 5}, {effectOf("when_opponent_summons", "deal_damage")}, "Watcher B");
    auto summoned = unit(Player::player1, {10, 7}, {effectOf("on_summon", "draw_cards")}, "Herald");

    controller.onUnitSummoned(summoned, summoned->card);

    ASSERT_EQ(controller.links.size(), 3u);
    EXPECT_EQ(controller.resolved,
              (std::vector<std::string>{"Watcher B - Deal Damage", "Watcher A - Deal Damage", "Herald - Draw Cards"}));
    // The links vector is filled in resolution order, so its index runs against the link number:
    // index 0 holds link 3 and index 2 holds link 1.
    EXPECT_EQ(controller.links[2].linkNumber, 1);
    EXPECT_EQ(controller.links[0].linkNumber, 3);
    EXPECT_TRUE(lines.contains("[ChainController] Auto-resolving chain with 3 mandatory trigger(s):"));
    EXPECT_FALSE(controller.chainManager().activeWindow()) << "every event window closes before the entry returns";
    // An event's chain leaves nothing in the manager's history, unlike a chain resolved through
    // two passes in the manager itself.
    EXPECT_TRUE(controller.chainManager().chainHistory().empty());
    EXPECT_FALSE(controller.pendingSummon());
}

TEST_F(ChainControllerTest, ANegatingResultSkipsTheLinkJustBelowAndTheFirstLinkNegatesNothing) {
    match.current(Player::player1);
    // Every link whose action is negate_effect now reports a negation, so Silencer and Herald both
    // try. What differs is their place in the chain: link 3 has link 2 below it, while link 1 has
    // nothing below.
    controller.dataByAction["negate_effect"] = ContextData{{"negatedEffect", true}};
    unit(Player::player2, {3, 3}, {effectOf("when_opponent_summons", "gain_gold")}, "Miser");
    unit(Player::player2, {3, 5}, {effectOf("when_opponent_summons", "negate_effect")}, "Silencer");
    auto summoned = unit(Player::player1, {10, 7}, {effectOf("on_summon", "negate_effect")}, "Herald");

    controller.onUnitSummoned(summoned, summoned->card);

    // Links: 1 Herald (turn player), 2 Miser, 3 Silencer. Silencer negates Miser; Herald, as link 1,
    // negates nothing.
    EXPECT_EQ(controller.resolved, (std::vector<std::string>{"Silencer - Negate Effect", "Herald - Negate Effect"}));
    // Miser never reaches resolveLink, so its absence from the resolved list is the proof of the
    // skip. The two lines show both halves: the mark set when link 3 resolved, and the skip when
    // the loop came to link 2.
    EXPECT_TRUE(lines.contains("[ChainController] Miser - Gain Gold was negated by Silencer - Negate Effect"));
    EXPECT_TRUE(lines.contains("[ChainController]     Chain link 2 was negated - skipping"));
}

// The answer to an attack is built from the result data of the links resolved for it: a prevention
// flag cancels the damage, and reductions add up.
TEST_F(ChainControllerTest, AnAttacksDamageIsAnsweredOnlyByItsOwnChain) {
    seeEverything();
    controller.dataByAction["prevent_damage_to_defender"] = ContextData{{"preventDamage", true}};
    controller.dataByAction["reduce_damage"] = ContextData{{"reduceDamage", 2}};
    // A reduction that also calls itself a prevention still only reduces.
    controller.dataByAction["brace"] = ContextData{{"reduceDamage", Json(1)}, {"preventDamage", true}};
    // A null reduction together with a false prevention must count as no answer at all, so the
    // full 5 damage lands.
    controller.dataByAction["shrug"] = ContextData{{"reduceDamage", Json(nullptr)}, {"preventDamage", false}};
    auto attacker = unit(Player::player1, {8, 7}, {});
    auto guarded = unit(Player::player2, {7, 7}, {effectOf("when_attacked", "prevent_damage_to_defender")});
    auto reduced = unit(Player::player2, {7, 8}, {effectOf("when_attacked", "reduce_damage")});
    // Two links of one defender add their reductions: 2 from reduce_damage and 1 from brace give
    // 3, so 2 of 5 damage lands. The prevention flag that brace also carries must not turn this
    // into 0.
    auto twice =
        unit(Player::player2, {7, 9}, {effectOf("when_attacked", "reduce_damage"), effectOf("when_attacked", "brace")});
    auto shrugging = unit(Player::player2, {7, 10}, {effectOf("when_attacked", "shrug")});
    auto bare = unit(Player::player2, {7, 6}, {});

    // One expected outcome per attack. The last field is what remains of 5 damage after the answer
    // is applied, which ties the flag and the reduction to the number combat would use.
    struct Case {
        UnitRef defender;
        bool prevented;
        int reduction;
        int landsOfFive;
    };
    // The bare defender follows a prevented attack: an earlier chain never answers for a later one.
    for (const Case& expected : {Case{guarded, true, 0, 0}, Case{reduced, false, 2, 3}, Case{twice, false, 3, 2},
                                 Case{shrugging, false, 0, 5}, Case{guarded, true, 0, 0}, Case{bare, false, 0, 5}}) {
        // All the cases share one controller, so an answer left over from the previous attack
        // would show up in the next case. That is why the order of the list matters.
        DamageAnswer answer = testing::runTask(controller.onAttackDeclared(attacker, expected.defender));
        EXPECT_EQ(answer.prevented, expected.prevented) << expected.defender->instanceId;
        EXPECT_EQ(answer.reduction, expected.reduction) << expected.defender->instanceId;
        EXPECT_EQ(answer.apply(5), expected.landsOfFive) << expected.defender->instanceId;
    }
    // The bare defender gathers nothing, so its attack returns early with this line and still has
    // to give an empty answer rather than the one before it.
    EXPECT_TRUE(lines.contains("[ChainController]   No triggers for attack, returning false"));
}

// Chains can nest: resolving a link may raise another event on the same controller. The outer
// attack's answer has to survive the inner event, whether or not that event opens a chain.
TEST_F(ChainControllerTest, ADeathInsideAnAttacksChainKeepsThatChainsAnswer) {
    seeEverything();
    match.current(Player::player1);
    controller.dataByAction["prevent_damage_to_defender"] = ContextData{{"preventDamage", true}};
    controller.dataByAction["reduce_damage"] = ContextData{{"reduceDamage", 2}};
    auto attacker = unit(Player::player1, {8, 7}, {});
    auto mourned = unit(Player::player1, {12, 2}, {effectOf("on_death", "draw_cards")}, "Mourned");
    auto plain = unit(Player::player1, {12, 4}, {}, "Plain");
    // The defender's first link kills a bystander after its second link answered the damage; the death
    // opens a chain of its own when the bystander has an on-death effect.
    auto guarded = unit(Player::player2, {7, 7},
                        {effectOf("when_attacked", "slay"), effectOf("when_attacked", "prevent_damage_to_defender")});
    auto reduced =
        unit(Player::player2, {7, 8}, {effectOf("when_attacked", "slay"), effectOf("when_attacked", "reduce_damage")});

    for (const UnitRef& bystander : {mourned, plain}) {
        // The hook runs inside resolveLink, while the attack's chain is still resolving. The
        // effect order matters: slay is link 1 and the damage answer is link 2, so the answer is
        // already recorded when the death arrives.
        controller.whileResolving = [&](const ChainLink& link) {
            // The check on the action also stops recursion, because the nested "Mourned - Draw
            // Cards" link passes through this same hook.
            if (link.effect.action == "slay")
                testing::runTask(controller.onUnitDied(bystander, attacker));
        };
        // Clearing here makes the count below cover one bystander. Mourned is reported dead once
        // in each of the two attacks, which gives 2; Plain has no on-death effect, which gives 0.
        controller.resolved.clear();
        DamageAnswer prevented = testing::runTask(controller.onAttackDeclared(attacker, guarded));
        EXPECT_TRUE(prevented.prevented) << bystander->card->name;
        DamageAnswer cut = testing::runTask(controller.onAttackDeclared(attacker, reduced));
        EXPECT_EQ(cut.apply(5), 3) << bystander->card->name;
        EXPECT_EQ(std::count(controller.resolved.begin(), controller.resolved.end(), "Mourned - Draw Cards"),
                  bystander == mourned ? 2 : 0);
    }
}

TEST_F(ChainControllerTest, ChampionDamageIsNeverCancelledByAnEarlierChain) {
    seeEverything();
    match.flow(Player::player1, 10);
    controller.dataByAction["prevent_damage_to_defender"] = ContextData{{"preventDamage", true}};
    auto attacker = unit(Player::player1, {8, 7}, {});
    auto guarded = unit(Player::player2, {7, 7}, {effectOf("when_attacked", "prevent_damage_to_defender")});
    auto champion = match.placeChampion(Player::player1, {13, 7});
    testing::socketInto(match.state(), Player::player1, testing::packagedCard("socket_white_053"), 0);
    // This first attack must really be prevented, or the test would prove nothing about a leftover
    // answer; hence the assertion that stops the test here.
    ASSERT_TRUE(testing::runTask(controller.onAttackDeclared(attacker, guarded)).prevented);

    // The champion's window opens, but something closes it before any link reaches its chain.
    windows.onWindowOpened = [this](const ResponseWindow&) { ChainProbe::windows(controller).closeResponseWindow(); };
    // The prevention from the attack above is the trap: with no link resolved for this event, the
    // result has to start empty, so all 4 damage stays.
    DamageAnswer answer = testing::runTask(controller.onChampionDamage(champion, 4, guarded));
    EXPECT_FALSE(answer.prevented);
    EXPECT_EQ(answer.apply(4), 4);
    EXPECT_TRUE(lines.contains("[ChainController] Auto-resolve: No chain or empty chain - closing window"));
}

TEST_F(ChainControllerTest, AHiddenAttackerOpensNoWindow) {
    // The defending seat sees no cells, so the attacker at {8, 7} is hidden from it. The defender
    // has a trigger that would otherwise prevent the damage.
    match.sees(Player::player2, {});
    auto attacker = unit(Player::player1, {8, 7}, {});
    auto defender = unit(Player::player2, {7, 7}, {effectOf("when_attacked", "prevent_damage_to_defender")});
    controller.dataByAction["prevent_damage_to_defender"] = ContextData{{"preventDamage", true}};
    int heard = 0;
    listener.onAttackDeclared = [&](const UnitRef&, const UnitRef&) { ++heard; };

    EXPECT_FALSE(testing::runTask(controller.onAttackDeclared(attacker, defender)).prevented);
    EXPECT_TRUE(controller.resolved.empty());
    // Hiding the attacker suppresses the response window, not the report: the listener still hears
    // of the attack exactly once.
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(lines.contains("[ChainController]   Attack from hidden unit - no response window, returning false"));
}

// A before_damage effect is optional, so it lands in the opponent's pool of the window instead of
// the mandatory triggers. Auto-resolution builds its chain from mandatory triggers, finds none and
// closes the window.
TEST_F(ChainControllerTest, OptionalTriggersAreGatheredButNeverResolve) {
    seeEverything();
    auto attacker = unit(Player::player1, {8, 7}, {});
    auto defender = unit(Player::player2, {7, 7}, {effectOf("before_damage", "reduce_damage")});
    std::vector<ResponseWindow> opened;
    // The window is copied because it is gone by the time onAttackDeclared returns; a stored
    // pointer or reference would dangle.
    windows.onWindowOpened = [&](const ResponseWindow& window) { opened.push_back(window); };

    EXPECT_FALSE(testing::runTask(controller.onAttackDeclared(attacker, defender)).prevented);
    EXPECT_TRUE(controller.resolved.empty());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].trigger, ResponseTrigger::attack);
    EXPECT_EQ(opened[0].opponentEffects.size(), 1u);
    EXPECT_TRUE(lines.contains("[ChainController] Auto-resolve: No chain or empty chain - closing window"));
    EXPECT_FALSE(controller.chainManager().activeWindow());
}

// The target "self" is turned into the source unit on the link itself, while "ally" leaves the
// link without a target unit. The self effect is listed first, so it is link 1 and sits at index
// 1.
TEST_F(ChainControllerTest, ASelfTargetedTriggerAimsAtItsSourceUnit) {
    auto summoned = unit(Player::player1, {10, 7},
                         {effectOf("on_summon", "buff_stats", "self"), effectOf("on_summon", "heal_target", "ally")});
    controller.onUnitSummoned(summoned, summoned->card);
    ASSERT_EQ(controller.links.size(), 2u);
    EXPECT_EQ(controller.links[1].targetUnit, summoned);
    EXPECT_EQ(controller.links[0].targetUnit, nullptr);
}

TEST_F(ChainControllerTest, EveryEntryIsDoneWhenItsCallReturns) {
    seeEverything();
    auto dying = unit(Player::player1, {9, 7}, {effectOf("on_death", "draw_cards")}, "Martyr");
    auto killer = unit(Player::player2, {8, 7}, {effectOf("end_of_turn", "gain_gold")}, "Reaper");
    std::vector<WindowTriggerData> data;
    windows.onWindowOpened = [&](const ResponseWindow& window) { data.push_back(window.triggerData); };

    // The returned task is kept but not run, and the effects are already recorded on the next
    // line. Callers may therefore drop the task without losing any work.
    auto death = controller.onUnitDied(dying, killer);  // nobody waits
    EXPECT_EQ(controller.resolved, std::vector<std::string>{"Martyr - Draw Cards"});
    auto end = controller.onEndOfTurn(Player::player2);
    EXPECT_EQ(controller.resolved.back(), "Reaper - Gain Gold");
    ASSERT_EQ(data.size(), 2u);
    // The trigger data tells the window what happened: a death carries the killer, an end of turn
    // the player. Both arrive as ContextData, while a summon uses PendingSummon instead.
    EXPECT_EQ(contextUnit(std::get<ContextData>(data[0]), "killerUnit"), killer);
    EXPECT_EQ(contextValue<Player>(std::get<ContextData>(data[1]), "player"), Player::player2);
    EXPECT_TRUE(death.isReady());
    EXPECT_TRUE(end.isReady());

    auto summoned = unit(Player::player1, {10, 7}, {effectOf("on_summon", "draw_cards")});
    // Replacing the callback also stops the recording into data. The pending summon has to be
    // visible while the window is open and cleared once the entry returns.
    windows.onWindowOpened = [&](const ResponseWindow& window) {
        EXPECT_TRUE(std::holds_alternative<PendingSummon>(window.triggerData));
        EXPECT_TRUE(controller.pendingSummon());
    };
    controller.onUnitSummoned(summoned, summoned->card);
    EXPECT_FALSE(controller.pendingSummon());
}

TEST_F(ChainControllerTest, ChampionDamageAsksOnlyAboutChampions) {
    auto champion = match.placeChampion(Player::player1, {13, 7});
    auto soldier = unit(Player::player1, {12, 7}, {});
    auto source = unit(Player::player2, {11, 7}, {});
    EXPECT_EQ(testing::runTask(controller.onChampionDamage(soldier, 3, source)).apply(3), 3);
    // Damage to a unit that is no champion returns before anything is logged. This check has to
    // come before the champion's call, since the lines accumulate.
    EXPECT_TRUE(lines.starting("[ChainController]").empty());
    EXPECT_EQ(testing::runTask(controller.onChampionDamage(champion, 3, source)).apply(3), 3);
    EXPECT_TRUE(lines.contains("[ChainController] No triggers for champion damage"));
}

// With no game state set, the damage entries return an answer that changes nothing (2 stays 2),
// the summon entry does nothing, and no controller line is written.
TEST(ChainControllerWithoutState, EveryEntryDoesNothing) {
    MatchFixture match;
    testing::DiagnosticLines lines{match.context()};
    ChainController controller;
    auto attacker = match.place({.at = {8, 7}});
    auto defender = match.place({.owner = Player::player2, .at = {7, 7}});
    EXPECT_EQ(testing::runTask(controller.onAttackDeclared(attacker, defender)).apply(2), 2);
    EXPECT_EQ(testing::runTask(controller.onChampionDamage(defender, 2, attacker)).apply(2), 2);
    controller.onUnitSummoned(attacker, attacker->card);
    EXPECT_TRUE(lines.starting("[ChainController]").empty());
}

TEST(ChainControllerResolver, ResolverLinesArriveThroughTheControllerAndADeadSourceFizzles) {
    MatchFixture match;
    testing::DiagnosticLines lines{match.context()};
    ChainController controller;
    controller.setGameState(&match.state());
    auto dying =
        match.place({.card = {.name = "Martyr", .effects = {effectOf("on_death", "draw_cards")}}, .at = {9, 7}});
    auto killer = match.place({.owner = Player::player2, .at = {8, 7}});
    // The death trigger is still gathered at 0 hit points; it is the resolver that then refuses
    // it, as the source has left play. So the chain runs and its result is a failure with null
    // data.
    dying->currentHp = 0;

    controller.onUnitDied(dying, killer);

    EXPECT_TRUE(
        lines.contains("[ChainController] [EffectResolver] Resolving: Martyr - Draw Cards (action: draw_cards)"));
    EXPECT_TRUE(lines.contains(
        "[ChainController]     Result: success=false, message=\"Effect fizzled: Source unit no longer on field\""));
    EXPECT_TRUE(lines.contains("[ChainController]     Result.data: null"));
}

// Both actions need to know the current attack. The test looks for their two "fizzled" messages,
// which would appear if the attack had not been passed on to the resolver.
TEST(ChainControllerResolver, AUnitsAnswerToAnAttackKnowsTheAttack) {
    MatchFixture match;
    testing::DiagnosticLines lines{match.context()};
    ChainController controller;
    controller.setGameState(&match.state());
    std::vector<Position> cells;
    for (int row = 0; row < 15; ++row)
        for (int col = 0; col < 15; ++col)
            cells.push_back({row, col});
    // Only the defending seat needs sight of the board here, since it is the one that answers the
    // attack.
    match.sees(Player::player2, cells);
    auto attacker = match.place({.card = {.name = "Raider"}, .at = {8, 7}});
    for (const char* action : {"negate_attack", "destroy_all_attacking_units"}) {
        auto defender = match.place({.card = {.name = "Warden", .effects = {effectOf("when_attacked", action)}},
                                     .owner = Player::player2,
                                     .at = {7, 7}});
        testing::runTask(controller.onAttackDeclared(attacker, defender));
        EXPECT_FALSE(
            lines.contains("[ChainController]     Result: success=false, message=\"Effect fizzled: No attack "
                           "to negate\""))
            << action;
        EXPECT_FALSE(
            lines.contains("[ChainController]     Result: success=false, message=\"Effect fizzled: No "
                           "attacking units to destroy\""))
            << action;
        // Taking the first Warden off frees {7, 7} for the next pass and keeps it from answering
        // the second attack. The lines are not cleared, so both results can be checked after the
        // loop.
        match->removeUnit(defender);
    }
    EXPECT_TRUE(lines.contains("[ChainController]     Result.data: {negatedAttack: true}"));
    EXPECT_TRUE(lines.contains("[ChainController]     Result.data: {destroyAllAttackers: true}"));
}

}  // namespace
}  // namespace quorvane
