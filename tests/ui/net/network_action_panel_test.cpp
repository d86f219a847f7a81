/*
 * Drives the online match's action panel directly, without a server or a second seat, over a match
 * whose state the tests write by hand. Each test sets the phase, the current player, the focus or
 * the input mode, has the panel refresh, and then reads its labels, visibility and enabled state.
 * Size matters as much as state: width picks the long or short wording, and height decides whether
 * the divider and the acting note are shown.
 */
#include <gtest/gtest.h>

#include "controller/controller_fixture.h"
#include "ui/game/selection_popup.h"
#include "ui/net/network_action_panel.h"
#include "ui/shown_name.h"
#include "ui/ui_test_fixture.h"

namespace quorvane::testing {
namespace {

class NetworkActionPanelTest : public UiTest {
protected:
    NetworkActionPanelTest() : match(time.clock()) {
        panel = std::make_unique<NetworkActionPanel>(
            *match.harness, match.harness->actions(), [this] { ++leaves; }, nullptr);
    }

    void show(int width, int height) {
        panel->resize(width, height);
        panel->refresh();
    }
    QString opponent() {
        return isolated(QString::fromStdString(match.harness->match().getPlayerName(Player::player2)));
    }

    // Declared before the panel so that it is destroyed after it: the panel is built on this
    // match's harness and actions.
    PersonMainPhase match;
    std::unique_ptr<NetworkActionPanel> panel;
    int leaves = 0;
};

TEST_F(NetworkActionPanelTest, NarrowPanelsShortenEveryLabel) {
    struct Case {
        int width;
        const char* endTurn;
        QString waiting;
        const char* leave;
    };
    // Every label changes somewhere between these two widths: at 140 the waiting text drops the
    // opponent's name, at 150 it carries it.
    for (const Case& test :
         {Case{140, "END", "WAITING...", "Leave"}, Case{150, "END TURN", opponent() + "'s Turn", "Disconnect"}}) {
        match.state().currentPlayer = Player::player1;
        show(test.width, 700);
        EXPECT_TRUE(panel->endTurnButton()->isVisibleTo(panel.get()));
        EXPECT_EQ(panel->endTurnButton()->text(), test.endTurn);
        EXPECT_TRUE(panel->waitingText().isEmpty());
        EXPECT_EQ(panel->leaveButton()->text(), test.leave);

        // The opponent's main phase: only the waiting box.
        match.state().currentPlayer = Player::player2;
        panel->refresh();
        EXPECT_FALSE(panel->endTurnButton()->isVisibleTo(panel.get()));
        EXPECT_EQ(panel->waitingText(), test.waiting);
    }
    panel->leaveButton()->click();
    EXPECT_EQ(leaves, 1);
}

TEST_F(NetworkActionPanelTest, ShortPanelsDropTheDividerAndTheActingNote) {
    const UnitRef own = match.harness.place(match.state().player1.championCard, Player::player1, Position{7, 7});
    match.state().phase = GamePhase::battlePhase;
    match.harness->focus().setCurrentBattleUnit(own);
    show(200, 700);
    EXPECT_TRUE(panel->showsDivider());
    EXPECT_EQ(panel->actingUnitName(), QString::fromStdString(own->card->name));
    EXPECT_TRUE(panel->showsActingNote());
    EXPECT_FALSE(panel->endTurnButton()->isVisibleTo(panel.get()));

    // Only the height changes here, so the divider and note go for lack of room while the unit's
    // name stays.
    show(200, 390);
    EXPECT_FALSE(panel->showsDivider());
    EXPECT_FALSE(panel->showsActingNote());
    EXPECT_FALSE(panel->actingUnitName().isEmpty());

    // The opponent's acting unit shows neither the button nor the box.
    const UnitRef theirs = match.harness.place(match.state().player2.championCard, Player::player2, Position{3, 3});
    match.harness->focus().setCurrentBattleUnit(theirs);
    panel->refresh();
    EXPECT_TRUE(panel->actingUnitName().isEmpty());
    EXPECT_FALSE(panel->endTurnButton()->isVisibleTo(panel.get()));
}

TEST_F(NetworkActionPanelTest, EndTurnIsHeldWhileAUnitOrAnAbilityWaitsForItsCell) {
    show(200, 700);
    ASSERT_TRUE(panel->endTurnButton()->isEnabled());
    match.harness->focus().setPendingPlacementCard(match.state().player1.championCard);
    panel->refresh();
    EXPECT_EQ(panel->endTurnButton()->text(), "PLACE UNIT");
    EXPECT_FALSE(panel->endTurnButton()->isEnabled());
    show(140, 700);
    EXPECT_EQ(panel->endTurnButton()->text(), "PLACE");

    // The pending card is cleared first, so the label read next can come only from the ability's
    // input mode.
    match.harness->focus().setPendingPlacementCard(nullptr);
    match.input().start(input_mode::AbilityPlacementTargeting{
        match.harness.place(match.state().player1.championCard, Player::player1, Position{7, 7}), 0, {}});
    show(200, 700);
    EXPECT_EQ(panel->endTurnButton()->text(), "SELECT TILE");
    EXPECT_FALSE(panel->endTurnButton()->isEnabled());

    // With neither wait left the button gets its usual label back, which shows that the hold is
    // worked out anew on refresh.
    match.input().cancel<input_mode::AbilityPlacementTargeting>();
    panel->refresh();
    EXPECT_EQ(panel->endTurnButton()->text(), "END TURN");
}

}  // namespace
}  // namespace quorvane::testing
