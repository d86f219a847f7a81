// END TURN reads alike on the action panel of every screen that plays a match (against the computer, over
// the network, in a story battle), at 1280x720 and 1920x1080: lit in the person's main phase; off and
// worded "PLACE UNIT" from the moment a played unit is on show until it stands on its cell, a press then
// answered at once; off once the match is over, under the result banner. When QUORVANE_SCREENSHOT_DIR names
// a folder, each moment's screen is written there as a PNG picture.

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QDir>

#include "controller/controller_fixture.h"
#include "support/packaged_cards.h"
#include "ui/game/action_panel.h"
#include "ui/game/end_turn_button.h"
#include "ui/game/unified_game_screen_body.h"
#include "ui/net/network_action_panel.h"
#include "ui/picture_test_fixture.h"
#include "ui/story/story_action_panel.h"

namespace quorvane::testing {
namespace {

// A panel and how it is read again (its screen does so on each refresh of the body).
struct MadePanel {
    QWidget* widget = nullptr;
    std::function<void()> refresh;
};
template <typename Panel>
MadePanel madePanel(Panel* panel) {
    return {panel, [panel] { panel->refresh(); }};
}

struct PanelKind {
    const char* name;
    std::function<MadePanel(UnifiedGameController&, QWidget*)> make;
};

class EndTurnRuleTest : public PictureTest {
protected:
    void shoot(UnifiedGameScreenBody& body, const std::string& name) {
        const QString folder = qEnvironmentVariable("QUORVANE_SCREENSHOT_DIR");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        const QString file = QDir(folder).filePath(QStringLiteral("end_turn_%1_%2x%3.png")
                                                       .arg(QString::fromStdString(name))
                                                       .arg(body.width())
                                                       .arg(body.height()));
        EXPECT_TRUE(body.grab().save(file)) << file.toStdString();
    }
};

TEST_F(EndTurnRuleTest, EveryMatchPanelHoldsEndTurnWhileAPlayedUnitAwaitsItsCellAndOnceTheMatchIsOver) {
    const std::vector<PanelKind> kinds = {
        {"computer", [](UnifiedGameController& c,
                        QWidget* parent) { return madePanel(new ActionPanel(c, c.actions(), {}, {}, parent)); }},
        {"network", [](UnifiedGameController& c,
                       QWidget* parent) { return madePanel(new NetworkActionPanel(c, c.actions(), {}, parent)); }},
        {"story",
         [](UnifiedGameController& c, QWidget* parent) {
             return madePanel(new StoryActionPanel(
                 c, c.actions(), [&c] { c.actions().endTurn(); }, {}, parent));
         }},
    };
    const auto imp = packagedCard("minor_arcana/unit_black_009");
    for (const PanelKind& kind : kinds) {
        for (const QSize size : {QSize(1280, 720), QSize(1920, 1080)}) {
            SCOPED_TRACE(std::string(kind.name) + " at " + std::to_string(size.width()));
            PersonMainPhase match(time.clock());
            UnifiedGameController& c = *match.harness;
            MadePanel panel;
            UnifiedGameScreenBody body(
                c.screen(),
                [&](QWidget* parent) {
                    panel = kind.make(c, parent);
                    return panel.widget;
                },
                UnifiedGameScreenBody::Options{});
            body.resize(size);
            body.show();
            const auto settle = [&] {
                body.refreshNow();
                panel.refresh();
                processEvents();
            };
            settle();
            EndTurnButton* endTurn = panel.widget->findChild<EndTurnButton*>();
            ASSERT_NE(endTurn, nullptr);
            EXPECT_TRUE(endTurn->isVisible());
            EXPECT_TRUE(endTurn->isEnabled());
            EXPECT_EQ(endTurn->text(), QStringLiteral("END TURN"));
            shoot(body, std::string(kind.name) + "_main");

            // Cast: the unit is on show, then waits for its cell. A press either way is answered at once.
            match.hold({imp});
            c.personInput().onCastCard();
            ASSERT_TRUE(c.overlays().showActivationOverlay());
            for (const char* moment : {"on_show", "awaiting_cell"}) {
                SCOPED_TRACE(moment);
                if (std::string(moment) == "awaiting_cell") {
                    for (int step = 0; step < 100 && !c.focus().pendingPlacementCard(); ++step)
                        match.harness.advance(50);
                    ASSERT_NE(c.focus().pendingPlacementCard(), nullptr);
                }
                settle();
                EXPECT_TRUE(endTurn->isVisible());
                EXPECT_FALSE(endTurn->isEnabled());
                EXPECT_EQ(endTurn->text(), QStringLiteral("PLACE UNIT"));
                shoot(body, std::string(kind.name) + "_" + moment);
                match.harness.errors.clear();
                c.actions().endTurn();
                EXPECT_EQ(match.harness.errors, std::vector<std::string>{"Place summoned unit first"});
                EXPECT_FALSE(c.status().endTurnQueued()) << "the press was taken, to be dropped later";
            }
            runTask(c.personInput().onCellTap(c.interaction()->pendingPlacement()->cells.front(), nullptr));
            settle();
            EXPECT_TRUE(endTurn->isEnabled());
            EXPECT_EQ(endTurn->text(), QStringLiteral("END TURN"));

            // Over: END TURN is off, wherever it still shows.
            c.match().concludeMatch(Player::player2, "Castle destroyed");
            match.harness.advance(500);
            settle();
            EXPECT_TRUE(MatchView(c).result().winnerName());
            EXPECT_FALSE(endTurn->isVisible() && endTurn->isEnabled());
            shoot(body, std::string(kind.name) + "_over");
            if (!MatchView(c).result().resultBannerMinimized()) {
                c.actions().setResultBannerMinimized(true);
                settle();
                EXPECT_FALSE(endTurn->isVisible() && endTurn->isEnabled());
                shoot(body, std::string(kind.name) + "_over_minimised");
            }
        }
    }
}

}  // namespace
}  // namespace quorvane::testing
