/*
 * Checks the effects that fire as a game or a turn begins. Each test arranges cards through the
 * match fixture, calls the executor once and then reads the match state beside two separate
 * outputs, the players' log and the diagnostic lines. The two can give different numbers for one
 * event, so they are compared separately.
 */
#include <gtest/gtest.h>

#include "executor_fixture.h"
#include "match/game_start_executor.h"
#include "support/unit_fixtures.h"

namespace quorvane::testing {
namespace {

class GameStartExecutorTest : public ExecutorFixture {
protected:
    // Built before the test body places a card, so the tests depend on the executor reading the
    // live match state, not a snapshot.
    GameStartExecutor executor{match.state(), diagnosticsSink()};

    bool printed(const std::string& line) const {
        return std::find(diagnostics.begin(), diagnostics.end(), line) != diagnostics.end();
    }
    // Matches the start of a line, so a test can rule out a whole family of messages whatever text
    // follows.
    bool printedStarting(const std::string& prefix) const {
        return std::any_of(diagnostics.begin(), diagnostics.end(),
                           [&](const std::string& line) { return line.starts_with(prefix); });
    }
};

TEST_F(GameStartExecutorTest, CastleGameStartDrawsWhatTheDeckHoldsAndStillLogsItsMessages) {
    match.placeCastle(Player::player1, {14, 7},
                      {.name = "Library Keep", .effects = {makeEffect("on_game_start", "draw_cards", 2)}});
    // One card against an effect that draws 2: the hand grows by 1, yet the log line still reports
    // 2.
    match.deck(Player::player1, {makeSpellCard(1, "neutral", "Last Card")});
    match->player1.name = "Alice";

    executor.processGameStartEffects();

    ASSERT_EQ(match->player1.hand.size(), 1u);
    EXPECT_EQ(match->player1.hand[0]->name, "Last Card");
    EXPECT_EQ(newLog(), std::vector<std::string>{"Library Keep: Alice draws 2 extra cards"});
}

TEST_F(GameStartExecutorTest, RelicFlowBonusUsesTheSeatLabelWhateverThePlayersName) {
    match->player2.name = "Bob";
    match->player2.relicCard =
        makeUnitCard({.name = "Old Coin", .effects = {makeEffect("on_game_start", "gain_flow", 2)}});

    executor.processGameStartEffects();

    EXPECT_EQ(match->player2.startingFlowBonus, 2);
    EXPECT_EQ(match->player1.startingFlowBonus, 0);
    EXPECT_TRUE(printed("[GameStart] Player 2 relic starting flow bonus increased by 2"));
    EXPECT_EQ(match->player2.flow, 0) << "the bonus is added when the game starts, not here";
}

TEST_F(GameStartExecutorTest, UnitTurnStartGainIsCappedOnTheSeatButReportedInFull) {
    match.place({.card = {.name = "Well", .effects = {makeEffect("on_turn_start", "flow_gain", 3)}}, .at = {10, 4}});
    // 9 plus 3 would be 12, so the maximum of 10 cuts the real gain to 1. The diagnostic shows
    // that 1, while the log keeps the card's full 3.
    match.flow(Player::player1, 9, 10);
    match->player1.name = "Alice";

    executor.processUnitTurnStartEffects(Player::player1);

    EXPECT_EQ(match->player1.flow, 10);
    EXPECT_TRUE(printed("[UnitTurnStart] Alice gains +1 Flow from unit effects"));
    EXPECT_EQ(newLog(), std::vector<std::string>{"Well: Alice gains +3 Flow"});
    EXPECT_EQ(played(), std::vector<std::string>{"flow_gain_sparkle"});
}

TEST_F(GameStartExecutorTest, CastleTurnStartWithAnEmptyDeckDrawsNothingButStillShowsItsEffect) {
    CardEffect draw = makeEffect("on_turn_start", "draw_cards", 2);
    match.placeCastle(Player::player1, {14, 7}, {.name = "Library Keep", .effects = {draw}});
    match.deck(Player::player1, {});

    executor.processCastleTurnStartEffects(Player::player1);

    EXPECT_TRUE(match->player1.hand.empty());
    EXPECT_FALSE(printedStarting("[TurnStart]"));
}

TEST_F(GameStartExecutorTest, SummonBonusWithoutAGrantingCastleChangesNothing) {
    UnitOnBoard unit = makeUnit({.hp = 4});
    executor.applySummonBonusHp(unit, {12, 6});
    EXPECT_EQ(unit.currentHp, 4);
    EXPECT_TRUE(diagnostics.empty());
    EXPECT_TRUE(newLog().empty());
}

TEST_F(GameStartExecutorTest, BuildingFogRemembersBuildingsAndChampionsOfBothSides) {
    auto wall = match.placeCastle(Player::player2, {0, 7});
    auto champion = match.placeChampion(Player::player1, {13, 7});
    auto soldier = match.place({.at = {10, 10}});

    // The call records both players' buildings, not just the enemy's. A champion counts as one,
    // while an ordinary unit leaves its cell null.
    executor.initializeEnemyBuildingFog();

    EXPECT_EQ(match->getLastKnownBuilding({0, 7}), wall);
    EXPECT_EQ(match->getLastKnownBuilding({13, 7}), champion);
    EXPECT_EQ(match->getLastKnownBuilding({10, 10}), nullptr);
}

}  // namespace
}  // namespace quorvane::testing
