#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QTest>

#include "controller/controller_fixture.h"
#include "ui/game/game_board_widget.h"
#include "ui/game/game_result_banner.h"
#include "ui/game/hand_area_widget.h"
#include "ui/game/player_panel.h"
#include "ui/game/selection_popup.h"
#include "ui/game/unified_game_screen_body.h"
#include "ui/theme.h"
#include "ui/ui_test_fixture.h"

namespace quorvane::testing {
namespace {

class ResultBannerTest : public UiTest {
protected:
    ResultBannerTest() : match(time.clock()) {}

    // Ends the match with the person (seat 1) as the winner and shows the body at 1280 by 720.
    void finish(UnifiedGameScreenBody& body) {
        match.harness->session().arrangeResult().winnerName = "Player 1";
        match.harness->session().arrangeResult().winnerSeat = Player::player1;
        match.harness->session().arrangeResult().reason = "The enemy castle fell";
        body.resize(1280, 720);
        body.show();
        match.harness->notify();
        processEvents();
        processEvents();
    }
    // The view a click at the centre of `widget` lands on.
    static QWidget* under(UnifiedGameScreenBody& body, QWidget* widget) {
        return body.childAt(widget->mapTo(&body, widget->rect().center()));
    }
    static bool within(QWidget* child, QWidget* ancestor) {
        for (QWidget* at = child; at; at = at->parentWidget())
            if (at == ancestor)
                return true;
        return false;
    }

    PersonMainPhase match;
};

TEST_F(ResultBannerTest, TheFullFormTakesEveryClickAroundItAndTheMinimisedPillLeavesTheBoardFree) {
    UnifiedGameScreenBody body(match.harness->screen(), nullptr, {});
    finish(body);
    GameResultBanner* banner = body.resultBanner();
    ASSERT_NE(banner, nullptr);
    ASSERT_FALSE(banner->isMinimized());
    EXPECT_EQ(banner->geometry(), body.rect());
    // The board and the hand lie under the dimming layer: a click there reaches the banner only.
    EXPECT_TRUE(within(under(body, body.board()), banner));
    EXPECT_TRUE(within(under(body, body.hand()), banner));
    EXPECT_TRUE(within(body.childAt(body.rect().topLeft() + QPoint(2, 2)), banner));
    EXPECT_TRUE(banner->rect().contains(banner->cardRect().toRect()));

    // Minimised: a pill near the top right of the game area, over the board's corner and off the player
    // panel with the other seat's card, in both windows; the board answers clicks again.
    QTest::mouseClick(banner->minimizeButton(), Qt::LeftButton);
    processEvents();
    processEvents();
    ASSERT_TRUE(banner->isMinimized());
    for (const QSize window : {QSize(1920, 1080), QSize(1280, 720)}) {
        body.resize(window);
        processEvents();
        const QRect pill = banner->geometry();
        EXPECT_LT(pill.height(), 60);
        EXPECT_EQ(pill.top(), 8);
        EXPECT_LE(pill.right(), body.layout().playerPanel.right() + 2 - 208) << window.width();
        EXPECT_FALSE(pill.intersects(body.playerPanel()->geometry())) << window.width();
        EXPECT_TRUE(body.board()->QWidget::geometry().contains(pill)) << window.width();
    }
    EXPECT_FALSE(within(under(body, body.board()), banner));
    // A click anywhere on the pill brings the result back.
    QTest::mouseClick(banner, Qt::LeftButton, {}, QPoint(10, banner->height() / 2));
    processEvents();
    processEvents();
    EXPECT_FALSE(banner->isMinimized());
    EXPECT_EQ(banner->geometry(), body.rect());
}

// The reason is read whole whatever the players are called: a long name in it is cut to leave it room, a
// short one is not, and the reason's words stay, at both window sizes.
TEST_F(ResultBannerTest, TheReasonStaysWholeBesideALongName) {
    const std::string longName(32, 'W');
    struct Case {
        const char* what;
        std::string loser;
        std::string reason;
        QString words;  // what must be read after the name
        bool cut;
    };
    const std::vector<Case> cases{
        {"silence", longName, longName + " did not respond for 120 seconds",
         QStringLiteral(" did not respond for 120 seconds"), true},
        {"castle", longName, longName + "'s Castle was destroyed!", QStringLiteral("'s Castle was destroyed!"), true},
        {"a short name", "Ann", "Ann did not respond for 120 seconds",
         QStringLiteral(" did not respond for 120 seconds"), false},
    };
    for (const Case& c : cases) {
        for (const QSize window : {QSize(1280, 720), QSize(1920, 1080)}) {
            PersonMainPhase fresh(time.clock());
            fresh.state().player2.name = c.loser;
            fresh.harness->session().arrangeResult().winnerName = fresh.state().player1.name;
            fresh.harness->session().arrangeResult().winnerSeat = Player::player1;
            fresh.harness->session().arrangeResult().reason = c.reason;
            UnifiedGameScreenBody body(fresh.harness->screen(), nullptr, {});
            body.resize(window);
            body.show();
            fresh.harness->notify();
            processEvents();
            processEvents();
            GameResultBanner* banner = body.resultBanner();
            ASSERT_NE(banner, nullptr);
            const QString line = banner->reasonLine(banner->reasonWidth());
            EXPECT_TRUE(line.endsWith(QChar(0x2069) + c.words)) << c.what << ": " << line.toStdString();
            EXPECT_EQ(line.contains(QChar(0x2026)), c.cut) << c.what;
            EXPECT_LE(QFontMetricsF(theme::plainFont(theme::type::lead)).horizontalAdvance(line),
                      banner->reasonWidth() + 0.5)
                << c.what << " at " << window.width();
        }
    }
}

}  // namespace
}  // namespace quorvane::testing
