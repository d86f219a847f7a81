/*
 * Checks the healing actions: whom each one picks, how much HP it restores, and what it reports
 * through messages, effects and floating numbers. Most tests place units, lower their current HP,
 * run one action and compare the HP and the texts. The action that heals a unit together with its
 * neighbours has its own fixture on a virtual clock, because its numbers appear half a second
 * after the HP has changed. Those tests move the clock by hand to look just before and at that
 * moment, and to end the match in between.
 */
#include <memory>

#include <gtest/gtest.h>

#include "presentation/action_log_sink.h"
#include "resolver_action_fixture.h"
#include "support/virtual_time.h"

namespace quorvane {
namespace {

using testing::LinkParts;
using testing::MatchFixture;
using testing::ResolverActionTest;
using Names = std::vector<std::string>;

using HealingActionsTest = ResolverActionTest;

// The limit is the card's HP plus the permanent bonus. With 3 of 5 HP and a bonus of 2, a heal of
// 9 stops at 7 and restores 4.
TEST_F(HealingActionsTest, HealTargetStopsAtTheMaximumUnlessOverhealIsAllowed) {
    struct Case {
        int hp;
        int permanentHp;
        int amount;
        bool overheal;
        int hpAfter;
        // What the message has to state: the HP really gained, not the amount asked for.
        int restored;
    };
    // From 4 of 5 HP, a heal of 3 gives 5 and restores 1; with overheal it gives 7 and restores 3.
    // Negative amounts restore nothing and must not hurt the unit, with or without overheal.
    for (const Case& c : {Case{4, 0, 3, false, 5, 1}, Case{4, 0, 3, true, 7, 3}, Case{3, 2, 9, false, 7, 4},
                          Case{5, 0, 2, false, 5, 0}, Case{7, 0, 2, false, 7, 0},  // overhealed earlier: kept
                          Case{4, 0, -3, false, 4, 0}, Case{4, 0, -3, true, 4, 0}}) {
        // A new board for each case makes the unit's id start over, which is why all the numbers
        // below carry the same id.
        MatchFixture board;
        showNumbersOf(board);
        auto unit = board.place({.card = {.name = "Monk", .hp = 5}});
        unit->permanentBonus.hp = c.permanentHp;
        unit->currentHp = c.hp;
        EffectResolutionResult result = resolver.resolve(
            testing::makeLink("heal_target", {.value = Json(c.amount), .target = unit, .overheal = c.overheal}),
            board.state());
        EXPECT_EQ(result.message, "Healed Monk for " + std::to_string(c.restored) + " HP");
        EXPECT_EQ(unit->currentHp, c.hpAfter) << c.hp << " + " << c.amount;
    }
    // The effect plays in all seven cases, even when no HP is restored, while a number appears
    // only in the three cases with a gain.
    EXPECT_EQ(played.size(), 7u);
    EXPECT_EQ(played[0], "heal_burst");
    EXPECT_EQ(shown(), (Names{"healing 1 player1_unit_1", "healing 3 player1_unit_1", "healing 4 player1_unit_1"}));
}

TEST_F(HealingActionsTest, HealTargetPlaysTheCardsImpactAndFizzlesForAGoneTarget) {
    auto card = testing::makeUnitCard({.name = "Cleric"}, [](CardModel& made) {
        // The card's own impact effect replaces the "heal_burst" that plays when no source card is
        // given.
        made.vfxConfig = Json{{"impact_vfx_id", "holy_glow"}};
    });
    auto patient = match.place({.card = {.name = "Monk", .hp = 5}});
    patient->currentHp = 1;
    EXPECT_EQ(run("heal_target", {.value = Json(2), .target = patient, .sourceCard = card}).message,
              "Healed Monk for 2 HP");
    EXPECT_EQ(played, (Names{"holy_glow"}));
    // The link still refers to the patient, but it is no longer on the board, so the action must
    // fizzle instead of healing it.
    match->removeUnit(patient);
    EXPECT_EQ(run("heal_target", {.value = Json(2), .target = patient}).message,
              "Effect fizzled: Target no longer exists");
}

TEST_F(HealingActionsTest, HealEquippedUnitUsesTheItemsActivateEffect) {
    auto potion = testing::makeItemCard({.id = "item_potion"});
    // The cast makes the card writable, so that its effect can be set before the action reads it.
    auto flask = std::const_pointer_cast<CardModel>(testing::makeItemCard({.id = "item_flask"}));
    flask->vfxConfig = Json{{"activate", {{"vfx_id", "potion_swirl"}}}};
    auto patient = match.place({.card = {.name = "Monk", .hp = 9}});
    patient->currentHp = 2;

    EffectResolutionResult result =
        run("heal_equipped_unit", {.value = Json(3), .target = patient, .sourceCard = potion});
    EXPECT_EQ(result.message, "Healed Monk for 3 HP (Health Potion)");
    EXPECT_EQ(contextValue<int>(*result.data, "healed"), 3);
    // No value is given, which counts as 0 here: the patient gains nothing, yet the flask's effect
    // still plays.
    EXPECT_EQ(run("heal_equipped_unit", {.target = patient, .sourceCard = flask}).message,
              "Healed Monk for 0 HP (Health Potion)");
    // The potion has no effect of its own and falls back to "heal_burst"; the flask uses the one
    // under "activate".
    EXPECT_EQ(played, (Names{"heal_burst", "potion_swirl"}));
    // One number for two runs, as the heal of 0 shows none.
    EXPECT_EQ(shown(), (Names{"healing 3 " + patient->instanceId}));

    match->removeUnit(patient);
    EXPECT_EQ(run("heal_equipped_unit", {.value = Json(3), .target = patient}).message,
              "Effect fizzled: Equipped unit no longer exists");
}

TEST_F(HealingActionsTest, HealLowestAllyPicksTheFirstOfTheWeakestButNeverTheHealer) {
    auto healer = match.place({.card = {.name = "Healer", .hp = 9}, .at = {9, 9}});
    auto first = match.place({.card = {.name = "First", .hp = 9}, .at = {9, 1}});
    auto second = match.place({.card = {.name = "Second", .hp = 9}, .at = {9, 2}});
    auto castle = match.placeCastle(Player::player1, {12, 7});
    // The healer and the castle are the weakest with 1 HP each, so a search that failed to leave
    // them out would pick one of them.
    healer->currentHp = 1;
    first->currentHp = 2;
    second->currentHp = 2;
    castle->currentHp = 1;

    // First and Second tie at 2 HP and First wins. Without a value the heal is 1, which lifts
    // First to 3 and leaves Second as the weakest for the next run.
    EXPECT_EQ(run("heal_lowest_ally", {.source = healer}).message, "Healed First (lowest HP ally) for 1 HP");
    EXPECT_EQ(first->currentHp, 3);
    // This second action name leads to the same behaviour.
    EXPECT_EQ(run("heal_lowest_hp_ally", {.value = Json(4), .source = healer}).message,
              "Healed Second (lowest HP ally) for 4 HP");
    EXPECT_EQ(healer->currentHp, 1);
    EXPECT_EQ(castle->currentHp, 1);

    // Without a source the activating seat's units are searched; a side without units has nobody.
    EXPECT_EQ(run("heal_lowest_ally", {.value = Json(1), .player = Player::player2}).message, "No ally to heal");
}

TEST_F(HealingActionsTest, HealAllAlliesHealsChampionsButNoBuildings) {
    auto champion = match.placeChampion(Player::player1, {12, 6});
    auto castle = match.placeCastle(Player::player1, {12, 8});
    auto full = match.place({.card = {.name = "Full", .hp = 9}, .at = {9, 9}});
    auto enemy = match.place({.card = {.name = "Enemy", .hp = 9}, .owner = Player::player2, .at = {3, 3}});
    champion->currentHp = 4;
    castle->currentHp = 4;
    enemy->currentHp = 4;

    // Only the champion counts: the castle is a building, Full has nothing to regain, and the
    // enemy is on the other side.
    EXPECT_EQ(run("heal_all_allies", {.value = Json(3)}).message, "Healed 1 allies for 3 HP");
    EXPECT_EQ(champion->currentHp, 7);
    EXPECT_EQ(castle->currentHp, 4);
    EXPECT_EQ(full->currentHp, 9);
    EXPECT_EQ(enemy->currentHp, 4);
    EXPECT_EQ(shown(), (Names{"healing 3 " + champion->instanceId}));
    // The champion still lacks HP, but without a value the amount is 0, and nobody is counted as
    // healed.
    EXPECT_EQ(run("heal_all_allies").message, "Healed 0 allies for 0 HP");
}

TEST_F(HealingActionsTest, HealAdjacentHealsNeighbouringAlliesOncePerCoveredCell) {
    auto healer = match.place({.card = {.name = "Druid", .hp = 9}, .at = {7, 7}});
    auto giant = match.place({.card = {.name = "Giant", .hp = 10, .width = 2}, .at = {6, 7}});  // covers (6,7), (6,8)
    auto diagonal = match.place({.card = {.name = "Diagonal", .hp = 10}, .at = {8, 8}});
    auto distant = match.place({.card = {.name = "Distant", .hp = 10}, .at = {7, 9}});
    auto enemy = match.place({.card = {.name = "Enemy", .hp = 10}, .owner = Player::player2, .at = {8, 6}});
    healer->currentHp = 1;
    for (auto unit : {giant, diagonal, distant, enemy})
        unit->currentHp = 3;

    // Without a value the heal is 2. The giant touches the healer with both its cells and goes
    // from 3 to 7, the diagonal unit from 3 to 5. The 3 in the message therefore counts healed
    // cells, not units.
    EXPECT_EQ(run("heal_adjacent", {.source = healer}).message, "Druid healed 3 adjacent allies for 2 HP");
    EXPECT_EQ(giant->currentHp, 7);
    EXPECT_EQ(diagonal->currentHp, 5);
    // Two columns away is out of reach.
    EXPECT_EQ(distant->currentHp, 3);
    EXPECT_EQ(enemy->currentHp, 3);
    EXPECT_EQ(healer->currentHp, 1);
    EXPECT_TRUE(logged("[EffectResolver] Healed Giant for 2 HP"));
    // One number per heal, so the giant gets two.
    EXPECT_EQ(shown().size(), 3u);

    giant->currentHp = 10;
    diagonal->currentHp = 10;
    // The healer is still at 1 HP, but this action does not heal its own source, so nothing is
    // left to do.
    EXPECT_EQ(run("heal_adjacent", {.source = healer}).message, "Druid heal resolved but no adjacent allies to heal");
}

// Gives each test a match that runs on a virtual clock, writes to an action log and sends its
// numbers to a layer the test can inspect. It uses this board in place of the base fixture's
// match.
class HealSelfAndAdjacentTest : public HealingActionsTest {
protected:
    void SetUp() override {
        HealingActionsTest::SetUp();
        board = std::make_unique<MatchFixture>(MatchFixture::Options{.clock = &time.clock()});
        board->context().events = std::make_shared<ActionLogSink>(&actions);
        // Made once the virtual clock is in place, so that the numbers also leave in virtual time.
        layer = std::make_unique<HitsplatController>();
        // The presentation gets a plain pointer, so the fixture keeps owning the layer, and a test
        // that destroys it early must first detach the match's events.
        testing::presentEvents(board->context())->numbers = layer.get();
    }
    std::vector<std::string> shownLater() const { return shownBy(*layer); }
    EffectResolutionResult heal(LinkParts parts) {
        return resolver.resolve(testing::makeLink("heal_self_and_adjacent", std::move(parts)), board->state());
    }

    // Declared before the board, which uses its clock, so that the clock is destroyed after it.
    testing::VirtualTime time;
    std::unique_ptr<MatchFixture> board;
    GameActionLog actions;
    std::unique_ptr<HitsplatController> layer;
};

TEST_F(HealSelfAndAdjacentTest, TheNumbersFollowHalfASecondLaterWithoutHoldingUpTheChain) {
    // Time now moves only through the calls to advance, so the state before the numbers are due
    // can be checked.
    time.clock().setAutoAdvance(false);
    auto healer = board->place({.card = {.name = "Oracle", .hp = 9}, .at = {7, 7}});
    auto ally = board->place({.card = {.name = "Ally", .hp = 9}, .at = {7, 8}});
    ally->currentHp = 5;

    EffectResolutionResult result = heal({.source = healer});
    // The message names the healer even though it is at full HP; the log lines below mention only
    // the ally that gained something.
    EXPECT_EQ(result.message, "Oracle healed self and 1 adjacent allies for 1 HP");
    EXPECT_EQ(ally->currentHp, 6);
    EXPECT_EQ(board->state().log.back(), "  → Oracle Flow Resonance: healed 1 adjacent ally for 1 HP");
    ASSERT_EQ(actions.actions().size(), 1u);
    const ActionLogEntry entry = actions.actions().back();
    EXPECT_EQ(entry.category, ActionCategory::effect);
    EXPECT_EQ(entry.message, "Oracle Flow Resonance: healed 1 adjacent ally for 1 HP");
    EXPECT_TRUE(entry.isPlayer1);
    EXPECT_EQ(entry.card, healer->card);
    EXPECT_TRUE(logged("[EffectResolver] Healed Ally for 1 HP"));

    EXPECT_TRUE(layer->activeHitsplats().empty());
    // At 499 ms nothing may show yet; the next millisecond completes the 500 and brings the
    // number.
    time.clock().advance(499);
    EXPECT_TRUE(layer->activeHitsplats().empty());
    time.clock().advance(1);
    EXPECT_EQ(shownLater(), (Names{"healing 1 " + ally->instanceId}));
    time.clock().advance(5000);
    EXPECT_EQ(shownLater().size(), 0u);  // shown once, then gone with its display time
}

TEST_F(HealSelfAndAdjacentTest, SelfAndSeveralAlliesAreNamedInTheSummary) {
    auto healer = board->place({.card = {.name = "Oracle", .hp = 9}, .at = {7, 7}});
    auto left = board->place({.card = {.name = "Left", .hp = 9}, .at = {7, 6}});
    auto right = board->place({.card = {.name = "Right", .hp = 9}, .at = {7, 8}});
    auto enemy = board->place({.card = {.name = "Enemy", .hp = 9}, .owner = Player::player2, .at = {6, 7}});
    for (auto unit : {healer, left, right, enemy})
        unit->currentHp = 2;

    EXPECT_EQ(heal({.value = Json(3), .source = healer}).message, "Oracle healed self and 2 adjacent allies for 3 HP");
    // Here the healer was hurt too, so the log names it and uses the plural for the two allies.
    EXPECT_EQ(board->state().log.back(), "  → Oracle Flow Resonance: healed self and 2 adjacent allies for 3 HP");
    EXPECT_TRUE(logged("[EffectResolver] Healed self (Oracle) for 3 HP"));
    EXPECT_EQ(enemy->currentHp, 2);
    time.clock().advance(500);
    // The healer's number comes first, then those of the neighbours; the enemy next to it gets
    // none.
    EXPECT_EQ(shownLater(), (Names{"healing 3 " + healer->instanceId, "healing 3 " + left->instanceId,
                                   "healing 3 " + right->instanceId}));
}

TEST_F(HealSelfAndAdjacentTest, NothingToHealSchedulesNothing) {
    time.clock().setAutoAdvance(false);
    auto healer = board->place({.card = {.name = "Oracle", .hp = 9}, .at = {7, 7}});
    board->place({.card = {.name = "Ally", .hp = 9}, .at = {7, 8}});
    EXPECT_EQ(heal({.source = healer}).message, "Oracle heal resolved but no units needed healing");
    // With everyone at full HP there must be no timer left waiting and no entry in either log.
    EXPECT_EQ(time.clock().pendingTimers(), 0u);
    EXPECT_TRUE(board->state().log.empty());
    EXPECT_EQ(actions.actions().size(), 0u);
}

TEST_F(HealSelfAndAdjacentTest, NumbersAreDroppedWhenTheMatchOrTheirLayerIsGone) {
    time.clock().setAutoAdvance(false);
    auto healer = board->place({.card = {.name = "Oracle", .hp = 9}, .at = {7, 7}});
    healer->currentHp = 1;
    heal({.source = healer});
    // The clock belongs to the fixture and outlives the match, so the time of the pending numbers
    // still comes after the match is gone.
    board.reset();  // the match ends before the numbers are due
    time.clock().advance(500);
    EXPECT_TRUE(layer->activeHitsplats().empty());
    EXPECT_EQ(time.clock().pendingTimers(), 0u);

    board = std::make_unique<MatchFixture>(MatchFixture::Options{.clock = &time.clock()});
    auto other = board->place({.card = {.name = "Oracle", .hp = 9}, .at = {7, 7}});
    other->currentHp = 1;
    heal({.source = other});
    // Detached before the layer is destroyed, so that nothing can reach the layer when the half
    // second is over.
    board->context().events = nullptr;  // nobody watches any more
    layer.reset();
    time.clock().advance(500);
    // The HP was restored when the link resolved, from 1 to 2, and does not depend on the numbers
    // being shown.
    EXPECT_EQ(other->currentHp, 2);
}

TEST_F(HealSelfAndAdjacentTest, ANeighbourCoveringTwoCellsIsHealedForEach) {
    auto healer = board->place({.card = {.name = "Oracle", .hp = 9}, .at = {7, 7}});
    auto giant = board->place({.card = {.name = "Giant", .hp = 10, .width = 2}, .at = {6, 7}});
    giant->currentHp = 3;
    // The giant lies next to the healer with two cells, so it counts as two allies and gains 2 HP
    // twice, from 3 to 7.
    EXPECT_EQ(heal({.value = Json(2), .source = healer}).message, "Oracle healed self and 2 adjacent allies for 2 HP");
    EXPECT_EQ(giant->currentHp, 7);
}

TEST_F(HealingActionsTest, HealingWorksWithoutPresentation) {
    // With nothing to show effects or numbers, both the delayed and the immediate kind of heal
    // must still change HP: from 1 to 2 with the default amount, then to 4.
    withoutPresentation();
    auto healer = match.place({.card = {.name = "Oracle", .hp = 9}, .at = {7, 7}});
    healer->currentHp = 1;
    EXPECT_EQ(run("heal_self_and_adjacent", {.source = healer}).message,
              "Oracle healed self and 0 adjacent allies for 1 HP");
    EXPECT_EQ(run("heal_target", {.value = Json(2), .target = healer}).message, "Healed Oracle for 2 HP");
    EXPECT_EQ(healer->currentHp, 4);
}

}  // namespace
}  // namespace quorvane
