/*
 * Runs a tribute choice on the whole game screen body, where the confirming button sits on the
 * prompt strip and not in the action panel. Picks go into the shared board input, and settle has
 * to run after each one before a button is read, since it is the refresh that carries the input's
 * state to the widgets. The last pass presses the button and follows the card into the activation
 * overlay.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "controller/controller_fixture.h"
#include "model/card_cast_cost.h"
#include "model/card_model.h"
#include "support/unit_fixtures.h"
#include "ui/game/action_panel.h"
#include "ui/game/game_screen_prompts.h"
#include "ui/game/selection_popup.h"
#include "ui/game/unified_game_screen_body.h"
#include "ui/ui_test_fixture.h"

namespace quorvane::testing {
namespace {

class TributeStripTest : public UiTest {
protected:
    TributeStripTest() : match(time.clock()) {}
    PersonMainPhase match;
};

// At both window sizes the tribute's strip holds CANCEL and SUMMON, each read whole; SUMMON is greyed until
// enough units are picked, and pressed it summons the card with them. The action panel beside it holds no copy.
TEST_F(TributeStripTest, SummonOnTheStripReadsWholeAndConfirmsOnceEnoughUnitsArePicked) {
    const auto titan = makeUnitCard({.id = "titan_test", .name = "Titan"}, [](CardModel& card) {
        CastCost cost;
        cost.type = "sacrifice_units";
        cost.count = 2;
        card.castCost = cost;
    });
    const auto first = match.harness.place(makeUnitCard(), Player::player1, {12, 2});
    const auto second = match.harness.place(makeUnitCard(), Player::player1, {12, 3});
    match.hold({titan});
    UnifiedGameController& c = *match.harness;
    for (const QSize window : {QSize(1280, 720), QSize(1920, 1080)}) {
        SCOPED_TRACE(window.width());
        // Each pass leaves both units picked, so the mode is dropped and started again with an
        // empty pick list.
        match.input().clearSelection();
        match.input().start(input_mode::TributeSelection{titan, {first, second}, {}, 2});
        ActionPanel* panel = nullptr;
        UnifiedGameScreenBody body(
            c.screen(),
            [&](QWidget* parent) {
                // The body's parent widget owns the panel; the raw pointer is kept only for the
                // connection and the checks. The connection below needs it set, so this builder
                // has to run while the body is being constructed.
                panel = new ActionPanel(c, c.actions(), {}, {}, parent);
                return panel;
            },
            UnifiedGameScreenBody::Options{});
        // Ties the panel to the body's refreshed signal, so one refresh of the body brings the
        // panel up to date as well.
        QObject::connect(&body, &UnifiedGameScreenBody::refreshed, panel, &ActionPanel::refresh);
        body.resize(window);
        body.show();
        const auto settle = [&body] {
            body.refreshNow();
            processEvents();
        };
        settle();
        ASSERT_TRUE(panel->showsTribute());
        EXPECT_EQ(panel->button(QStringLiteral("Summon")), nullptr);
        const GameScreenPrompts& prompts = *body.prompts();
        for (const QString& label : {QStringLiteral("CANCEL"), QStringLiteral("SUMMON")}) {
            GameActionButton* button = prompts.button(label);
            ASSERT_NE(button, nullptr) << label.toStdString();
            EXPECT_LE(button->sizeHint().width(), button->width()) << label.toStdString() << " is cut";
        }
        EXPECT_FALSE(prompts.button(QStringLiteral("SUMMON"))->isEnabled());
        // One pick of the two required: the button must still be disabled after this refresh.
        match.input().togglePick(first);
        settle();
        EXPECT_FALSE(prompts.button(QStringLiteral("SUMMON"))->isEnabled());
        match.input().togglePick(second);
        settle();
        ASSERT_TRUE(prompts.button(QStringLiteral("SUMMON"))->isEnabled());
        if (const QString folder = qEnvironmentVariable("QUORVANE_SCREENSHOT_DIR"); !folder.isEmpty()) {
            QDir().mkpath(folder);
            body.grab().save(QDir(folder).filePath(QStringLiteral("tribute_ready_%1.png").arg(window.width())));
        }
        // Summoning ends the mode and plays the card, which the other size still needs, so the
        // button is pressed only in the last pass.
        if (window.width() == 1920) {
            prompts.button(QStringLiteral("SUMMON"))->click();
            // The streamed message is evaluated only when the check fails, and then the list has a
            // first entry to show.
            EXPECT_TRUE(match.harness.errors.empty()) << match.harness.errors.front();
            EXPECT_TRUE(match.input().activeMode<input_mode::Idle>());
            EXPECT_TRUE(c.overlays().showActivationOverlay()) << "the card was not played";
        }
    }
}

}  // namespace
}  // namespace quorvane::testing
