/*
 * Checks the spectator vision toggle in two settings: inside an action panel with no spectator
 * mode, where it stays hidden at height 0, and standing alone after spectator mode is switched on.
 * A click goes into the selection's visionMode, and a board view model built afterwards reads the
 * fog from there, so each view model is a snapshot that must be made anew after a click.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>

#include "controller/controller_fixture.h"
#include "support/unit_fixtures.h"
#include "ui/game/action_panel.h"
#include "ui/game/board_view_model.h"
#include "ui/game/vision/spectator_vision_toggle.h"
#include "ui/ui_test_fixture.h"

namespace quorvane::testing {
namespace {

class SpectatorVisionToggleTest : public UiTest {
protected:
    // The clock comes from the inherited fixture, which is constructed before the match member
    // that takes it.
    SpectatorVisionToggleTest() : match(time.clock()) {}
    PersonMainPhase match;
};

TEST_F(SpectatorVisionToggleTest, OutsideSpectatorModeItTakesNoSpace) {
    ActionPanel panel(*match.harness, match.harness->actions(), {}, {}, nullptr);
    panel.resize(200, 600);
    panel.refresh();
    SpectatorVisionToggle* toggle = panel.visionToggle();
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->isHidden());
    EXPECT_EQ(toggle->preferredHeight(), 0);
}

TEST_F(SpectatorVisionToggleTest, ChoosingP2TurnsTheBoardToPlayerTwosFog) {
    match.harness.place(makeUnitCard({.id = "near_one"}), Player::player1, {13, 0});
    match.harness.place(makeUnitCard({.id = "near_two"}), Player::player2, {1, 14});
    match.see();
    match.input().enableSpectatorMode();
    SpectatorVisionToggle toggle(*match.harness, match.harness->actions());
    toggle.resize(180, toggle.preferredHeight());
    EXPECT_FALSE(toggle.isHidden());
    EXPECT_GT(toggle.preferredHeight(), 0);
    EXPECT_TRUE(toggle.button("All")->isChecked());
    // This cell is looked up again after the P2 click, so the later loss of sight comes from the
    // choice and not from the placement.
    EXPECT_TRUE(makeBoardViewModel(*match.harness).at({13, 0}).visible) << "All: nothing fogged";

    toggle.button("P2")->click();
    EXPECT_EQ(match.input().selection().visionMode, SpectatorVisionMode::player2Vision);
    EXPECT_TRUE(toggle.button("P2")->isChecked());
    EXPECT_FALSE(toggle.button("All")->isChecked());
    const BoardViewModel board = makeBoardViewModel(*match.harness);
    EXPECT_FALSE(board.at({13, 0}).visible) << "player 1's corner lies in player 2's fog";
    EXPECT_FALSE(board.at({13, 0}).unit);
    EXPECT_TRUE(board.at({1, 14}).visible);

    // Taken after the first P2 click, so that only the repeated click and the zero-length advance
    // can raise it.
    const int before = match.harness.changes;
    toggle.button("P2")->click();  // the selected one again: set again, still notified
    match.harness.advance(0);
    EXPECT_TRUE(toggle.button("P2")->isChecked());
    EXPECT_GT(match.harness.changes, before);
}

}  // namespace
}  // namespace quorvane::testing
