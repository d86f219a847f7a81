/*
 * Checks when demolishWall accepts a wall and what it changes. A refusal comes back as a text and
 * success as an empty optional; the accepted call takes the wall off the board and writes to the
 * match log, and to an event sink if one is set.
 */
#include "rules/wall_demolition.h"

#include <gtest/gtest.h>

#include "support/match_fixture.h"
#include "support/recording_event_sink.h"

namespace quorvane {
namespace {

using testing::MatchFixture;
using testing::RecordingEventSink;

class WallDemolitionTest : public ::testing::Test {
protected:
    MatchFixture match;
    GameState& state = match.state();
};

TEST_F(WallDemolitionTest, DemolishWallChecksOwnerCardAndPhaseInThatOrder) {
    state.placeStartingWalls();
    auto castle = match.placeCastle(Player::player1, {13, 7});
    const UnitRef ownWall = state.getUnitById("player1_wall_0");
    const UnitRef enemyWall = state.getUnitById("player2_wall_12");

    match.phase(GamePhase::battlePhase);
    // In the battle phase the phase rule alone would turn down all four calls, so the three other
    // messages show that their checks come first.
    EXPECT_EQ(demolishWall(state, nullptr, Player::player1), "No wall to demolish");
    EXPECT_EQ(demolishWall(state, enemyWall, Player::player1), "Not your wall");
    EXPECT_EQ(demolishWall(state, castle, Player::player1), "Not a wall");
    EXPECT_EQ(demolishWall(state, ownWall, Player::player1), "Can only demolish during Main Phase");
    // The castle and the 24 starting walls are all still there, so the refused calls removed
    // nothing.
    EXPECT_EQ(state.unitsById.size(), 25u);

    auto actions = std::make_shared<RecordingEventSink>();
    match.context().events = actions;
    match.phase(GamePhase::mainPhase);
    EXPECT_EQ(demolishWall(state, ownWall, Player::player1), std::nullopt);
    EXPECT_EQ(state.getUnitAt({12, 4}), nullptr);
    EXPECT_EQ(state.getUnitById("player1_wall_0"), nullptr);
    EXPECT_TRUE(state.player1.scrapPile.empty());
    EXPECT_EQ(state.log.back(), "Wall demolished at Position(12, 4)");
    EXPECT_EQ(actions->entries, std::vector<std::string>{"action Wall demolished at Position(12, 4)"});
}

TEST_F(WallDemolitionTest, DemolishWallWithoutActionLogStillWritesTheTextLog) {
    state.placeStartingWalls();
    match.phase(GamePhase::mainPhase);
    EXPECT_EQ(demolishWall(state, state.getUnitById("player2_wall_12"), Player::player2), std::nullopt);
    EXPECT_EQ(state.log.size(), 1u);
}

}  // namespace
}  // namespace quorvane
