#include <memory>

#include <gtest/gtest.h>

#include "controller/match_view.h"
#include "controller_fixture.h"
#include "support/virtual_time.h"

namespace quorvane::testing {
namespace {

// A person (seat 1) against the computer after the set-up: both seats hold cards.
class MatchViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameModeConfig config = GameModeConfig::debugGameplay(nullptr, true);
        config.showPreBattleIntro = false;
        harness = std::make_unique<ControllerHarness>(time.clock(), std::move(config));
        harness->initialize();
        ASSERT_FALSE((*harness)->initError);
        ASSERT_FALSE(game().player1.hand.empty());
        ASSERT_FALSE(game().player2.hand.empty());
    }
    UnifiedGameController& controller() { return **harness; }
    const GameState& game() { return controller().gameManager->state(); }

    VirtualTime time;
    std::unique_ptr<ControllerHarness> harness;
};

TEST_F(MatchViewTest, ShowsTheOtherSeatsHandOnlyAsACount) {
    const MatchView view(controller());
    ASSERT_TRUE(view.hasMatch());
    EXPECT_EQ(view.viewer(), Player::player1);
    EXPECT_EQ(view.handOf(Player::player1), game().player1.hand);
    EXPECT_TRUE(view.handOf(Player::player2).empty());
    EXPECT_EQ(view.handSize(Player::player2), game().player2.hand.size());
    EXPECT_FALSE(view.mayLookInto(Player::player2));
}

TEST_F(MatchViewTest, FollowsTheSpectatorsVision) {
    DebugGameplayState& input = *controller().state;
    input.enableSpectatorMode();
    const MatchView view(controller());
    EXPECT_EQ(view.viewer(), std::nullopt);
    EXPECT_EQ(view.handOf(Player::player2), game().player2.hand);
    input.setVisionMode(SpectatorVisionMode::player2Vision);
    EXPECT_EQ(view.viewer(), Player::player2);
    EXPECT_TRUE(view.handOf(Player::player1).empty());
    EXPECT_EQ(view.handOf(Player::player2), game().player2.hand);
}

TEST_F(MatchViewTest, ReportsEveryChangeOnOneChannelUntilTheReceiverGoes) {
    int heard = 0;
    auto receiver = std::make_unique<QObject>();
    MatchView(controller()).onChanged(receiver.get(), [&heard] { ++heard; });
    controller().state->toggleMoves();                                      // the person's input
    controller().onSelectedElementPositionChanged(QRectF(10, 10, 40, 40));  // the controller's own fields
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(MatchView(controller()).selectedElementRect(), QRectF(10, 10, 40, 40));
    receiver.reset();
    controller().notify();
    EXPECT_EQ(heard, 2);
}

}  // namespace
}  // namespace quorvane::testing
