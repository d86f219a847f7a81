/*
 * Tests the Flow rules at the start of a turn, first as plain calculations on numbers and then
 * through `startLumenarTurn` on a player's state. With cards left, the turn value sets both the
 * gain and the cap, and Flow is held between 0 and that cap. With an empty deck there is no gain
 * and the cap drops by one, until at 0 the player counts as depleted.
 */
#include "rules/flow_system.h"

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/player_state.h"
#include "support/match_fixture.h"
#include "support/unit_fixtures.h"

namespace quorvane {
namespace {

// A seat with `deckSize` plain spells in its deck.
PlayerState flowPlayer(int deckSize) {
    std::vector<std::shared_ptr<const CardModel>> deck;
    for (int i = 0; i < deckSize; ++i)
        deck.push_back(testing::makeSpellCard(1, "neutral", "d" + std::to_string(i)));
    return PlayerState(Player::player1, "Player", testing::makeUnitCard(), nullptr, std::move(deck));
}

TEST(FlowSystem, GainAndCapGrowWithTheTurnValue) {
    struct Case {
        int turn, gain, cap;
    };
    // The gain is the turn held between 1 and 5, and the cap is 9 plus the gain: turn 4 gives 4
    // and 13. The integer limits check that neither end wraps around.
    const std::vector<Case> cases{
        {INT_MIN, 1, 10}, {-3, 1, 10}, {0, 1, 10}, {1, 1, 10}, {2, 2, 11},   {3, 3, 12},
        {4, 4, 13},       {5, 5, 14},  {6, 5, 15}, {7, 5, 15}, {100, 5, 15}, {INT_MAX, 5, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.turn);
        EXPECT_EQ(calculateFlowGain(c.turn), c.gain);
        EXPECT_EQ(calculateFlowCap(c.turn), c.cap);
    }
}

TEST(FlowSystem, TurnStart) {
    struct Case {
        const char* label;
        int flow, flowCap, turn, deckSize;
        FlowTurnResult expected;
    };
    // With cards, turn 7 makes 12 + 5 = 17, cut to 15, and turn 1 makes -9 + 1 = -8, raised to 0.
    // Two rows sit at the integer limits, where a plain `int` sum INT_MAX + 5 or difference
    // INT_MIN - 1 would overflow.
    const std::vector<Case> cases{
        {"turn 1, full deck", 3, 10, 1, 40, {4, 10, false}},
        {"turn 7 gains 5 up to the cap", 12, 15, 7, 40, {15, 15, false}},
        {"the cap passed in is not used with cards left", 3, 2, 2, 1, {5, 11, false}},
        {"Flow above the new cap is cut down", 14, 14, 1, 40, {10, 10, false}},
        {"Flow never goes below 0", -9, 10, 1, 40, {0, 10, false}},
        {"Flow near the integer limit", INT_MAX, 10, 6, 40, {15, 15, false}},
        {"deck-out lowers the cap, no gain", 10, 10, 1, 0, {9, 9, false}},
        {"deck-out keeps Flow below the new cap", 4, 10, 6, 0, {4, 9, false}},
        {"deck-out with a negative deck size", 4, 10, 6, -1, {4, 9, false}},
        {"deck-out at cap 2", 2, 2, 1, 0, {1, 1, false}},
        {"deck-out at cap 1 depletes", 1, 1, 1, 0, {0, 0, true}},
        {"deck-out at cap 0 stays depleted", 0, 0, 3, 0, {0, 0, true}},
        {"deck-out at the lowest cap", 5, INT_MIN, 3, 0, {0, 0, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const FlowTurnResult result = calculateFlowAtTurnStart(c.flow, c.flowCap, c.turn, c.deckSize);
        EXPECT_EQ(result.flow, c.expected.flow);
        EXPECT_EQ(result.flowCap, c.expected.flowCap);
        EXPECT_EQ(result.flowDepleted, c.expected.flowDepleted);
    }
}

TEST(FlowSystem, PlayerTurnStartSetsTheCapFirstThenFollowsTheFlowRules) {
    PlayerState player = flowPlayer(5);
    player.flow = 3;
    // Draws before the turn starts, so the check on `cardsDrawnThisTurn` below shows the count at
    // 0 in spite of it.
    player.drawCard();
    EXPECT_EQ(startLumenarTurn(player, 1), LumenarTurnResult{false});
    EXPECT_FALSE(player.isFirstTurn);
    EXPECT_EQ(player.flow, 3);  // the first turn grants nothing
    EXPECT_EQ(player.flowCap, 10);
    EXPECT_EQ(player.cardsDrawnThisTurn, 0);

    // The first-turn flag is now cleared, so the same turn value 1 grants its gain: 3 + 1 = 4.
    EXPECT_EQ(startLumenarTurn(player, 1), LumenarTurnResult{false});
    EXPECT_EQ(player.flow, 4);
    EXPECT_EQ(player.flowCap, 10);

    // 12 + 2 = 14 is cut to the cap of turn 2, which is 11.
    player.flow = 12;
    startLumenarTurn(player, 2);
    EXPECT_EQ(player.flow, 11);
    EXPECT_EQ(player.flowCap, 11);
}

TEST(FlowSystem, PlayerTurnStartWithAnEmptyDeckWearsTheCapDown) {
    struct Case {
        int flow, flowCap, expectedFlow, expectedCap;
        bool exhausted;
    };
    const std::vector<Case> cases{{10, 10, 9, 9, false}, {4, 10, 4, 9, false}, {1, 1, 0, 0, true}, {0, 0, 0, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "Flow " << c.flow << " of " << c.flowCap);
        PlayerState player = flowPlayer(0);
        // Makes this a later turn, since the first turn follows its own rule and grants nothing.
        player.isFirstTurn = false;
        player.flow = c.flow;
        player.flowCap = c.flowCap;
        EXPECT_EQ(startLumenarTurn(player, 1).flowExhausted, c.exhausted);
        EXPECT_EQ(player.flow, c.expectedFlow);
        EXPECT_EQ(player.flowCap, c.expectedCap);
    }
}

}  // namespace
}  // namespace quorvane
