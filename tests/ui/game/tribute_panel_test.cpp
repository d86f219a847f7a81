/*
 * Checks the tribute buttons of an action panel shown on its own, without the game screen around
 * it. One tribute choice is started before the loop and shared by both window sizes; each pass
 * lays out a fresh panel, reads its buttons, then picks units through the board input and
 * refreshes the panel to see Summon follow.
 */
#include <gtest/gtest.h>

#include "content/ui_settings.h"
#include "controller/controller_fixture.h"
#include "model/card_cast_cost.h"
#include "model/card_model.h"
#include "support/unit_fixtures.h"
#include "ui/game/action_panel.h"
#include "ui/game/game_screen_layout.h"
#include "ui/game/selection_popup.h"
#include "ui/ui_test_fixture.h"

namespace quorvane::testing {
namespace {

class TributePanelTest : public UiTest {
protected:
    TributePanelTest() : match(time.clock()) {}
    PersonMainPhase match;
};

// At both window sizes the panel is as wide as the screen gives it, and Cancel and Summon read whole.
TEST_F(TributePanelTest, CancelAndSummonReadWholeAtBothWindowSizes) {
    const auto titan = makeUnitCard({.id = "titan_test", .name = "Titan"}, [](CardModel& card) {
        CastCost cost;
        cost.type = "sacrifice_units";
        cost.count = 2;
        card.castCost = cost;
    });
    const auto first = match.harness.place(makeUnitCard(), Player::player1, {12, 2});
    const auto second = match.harness.place(makeUnitCard(), Player::player1, {12, 3});
    // Two candidates, no picks yet, and two units required.
    match.input().start(input_mode::TributeSelection{titan, {first, second}, {}, 2});
    for (const QSize window : {QSize(1280, 720), QSize(1920, 1080)}) {
        SCOPED_TRACE(window.width());
        const GameScreenLayout layout = GameScreenLayout::compute(QSizeF(window), UISettings::instance());
        QWidget host;
        host.resize(window);
        // The panel is a stack object with a parent, so it must be declared after the host: it is
        // then destroyed first and the host never deletes it.
        ActionPanel panel(*match.harness, match.harness->actions(), match.harness->personInput(), {}, {}, &host);
        panel.setGeometry(layout.actionPanel.toRect());
        host.show();
        panel.refresh();
        processEvents();
        ASSERT_TRUE(panel.showsTribute());
        for (const QString& label : {QStringLiteral("Cancel"), QStringLiteral("Summon")}) {
            GameActionButton* button = panel.button(label);
            ASSERT_NE(button, nullptr) << label.toStdString();
            // The size hint is the width the button wants for its label; a narrower button would
            // cut the text.
            EXPECT_LE(button->sizeHint().width(), button->width()) << label.toStdString() << " is cut";
        }
        EXPECT_FALSE(panel.button(QStringLiteral("Summon"))->isEnabled());
        match.input().togglePick(first);
        match.input().togglePick(second);
        panel.refresh();
        EXPECT_TRUE(panel.button(QStringLiteral("Summon"))->isEnabled());
        // The same mode serves the next size, which expects Summon to start disabled, so both
        // picks are taken back here.
        match.input().togglePick(second);
        match.input().togglePick(first);
    }
}

}  // namespace
}  // namespace quorvane::testing
