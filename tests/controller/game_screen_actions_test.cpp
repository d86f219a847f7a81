/*
 * Runs two screen actions on a controller built by the harness and reads the outcome back through
 * MatchView. SetUp selects a card and anchors its popup; each test then makes one action and
 * compares anchor, selection and number of change notices.
 */
#include <memory>

#include <gtest/gtest.h>

#include "controller/match_view.h"
#include "controller_fixture.h"
#include "support/virtual_time.h"

namespace quorvane::testing {
namespace {

// A person (seat 1) against the computer after the set-up, with a card of the hand selected and its popup
// anchored beside it.
class GameScreenActionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameModeConfig config = GameModeConfig::debugGameplay(nullptr, true);
        config.showPreBattleIntro = false;
        harness = std::make_unique<ControllerHarness>(time.clock(), std::move(config));
        harness->initialize();
        // A failed ASSERT here ends SetUp and keeps the test body from running.
        ASSERT_FALSE((*harness)->status().initError());
        HandInput& hand = (*harness)->personInput();
        hand.selectCard(0);
        hand.onSelectedElementPositionChanged(QRectF(10, 20, 30, 40));
        ASSERT_TRUE(view().person().selectedElementRect());
        ASSERT_TRUE(view().person().selectedCard());
        // Subscribed last, so selecting and anchoring are not counted and each test starts from
        // zero changes.
        view().onChanged(&listener, [this] { ++changes; });
    }
    GameScreenActions& actions() { return (*harness)->actions(); }
    MatchView view() { return MatchView(**harness); }

    // Declared before the harness, which is built on its clock, so it is destroyed after it.
    VirtualTime time;
    std::unique_ptr<ControllerHarness> harness;
    QObject listener;
    int changes = 0;
};

TEST_F(GameScreenActionsTest, ClosingTheSelectionPopupDropsItsAnchorAndKeepsTheSelection) {
    const MatchView::CardRef selected = view().person().selectedCard();
    actions().closeSelectionPopup();
    EXPECT_FALSE(view().person().selectedElementRect());
    EXPECT_EQ(view().person().selectedCard(), selected);
    EXPECT_EQ(changes, 1);
}

TEST_F(GameScreenActionsTest, ARefreshRequestTellsTheReadersAndChangesNothing) {
    const MatchView::CardRef selected = view().person().selectedCard();
    actions().requestRefresh();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(view().person().selectedElementRect(), QRectF(10, 20, 30, 40));
    EXPECT_EQ(view().person().selectedCard(), selected);
}

}  // namespace
}  // namespace quorvane::testing
