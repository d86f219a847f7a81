// Writes the development screens as PNG pictures at 1280x720 and 1920x1080 when QUORVANE_SCREENSHOT_DIR
// names a folder (skipped otherwise): the scenario browser with everything, its help and a filter that
// leaves nothing, the scenario runner's loading view, match, tribute panel and game-over view, and the
// spectated match's error view, set-up and running match.

#include <QDir>

#include "dev_screen_fixture.h"
#include "ui/dev/ai_vs_ai_screen.h"
#include "ui/dev/ai_vs_ai_setup_view.h"
#include "ui/dev/scenario_gameplay_screen.h"
#include "ui/dev/scenario_test_screen.h"
#include "ui/game/hand_area_widget.h"
#include "ui/game/selection_popup.h"
#include "ui/game/unified_game_screen_body.h"
#include "ui/in_window_dialog.h"
#include "ui/picture_test_fixture.h"

namespace quorvane::testing {
namespace {

// Shares the controllable sources of the development tests, so that short-lived views such as
// loading and error can be held still for a picture.
class DevScreenShots : public DevScreenTest {
protected:
    // The width becomes part of the name, as in dev_01_browser_all_1280.png, so the pictures of
    // the two sizes do not overwrite each other.
    void save(QWidget& widget, const QString& name) {
        processEvents();
        const QString file = QDir(folder).filePath(QStringLiteral("%1_%2.png").arg(name).arg(widget.width()));
        EXPECT_TRUE(widget.grab().save(file)) << file.toStdString();
    }

    QString folder = qEnvironmentVariable("QUORVANE_SCREENSHOT_DIR");
    StartUpAssets assets_;
};

TEST_F(DevScreenShots, WritesEveryScreenAtBothSizes) {
    if (folder.isEmpty())
        GTEST_SKIP() << "set QUORVANE_SCREENSHOT_DIR to write the pictures";
    QDir().mkpath(folder);
    for (QSize size : {QSize(1280, 720), QSize(1920, 1080)}) {
        // Each size gets its own router and new screens, so nothing laid out for the smaller
        // window carries over.
        Router router;
        router.resize(size);
        router.show();
        router.push(new QWidget, "/main-menu");  // the browser is pushed over the menu, so it shows its way back
        auto* browser = new ScenarioTestScreen;
        router.push(browser, "/scenario-test");
        save(router, "dev_01_browser_all");
        click(browser->helpButton());
        save(router, "dev_01_browser_help");
        // The help has to go before the next clicks, which are meant for the tag chips behind it.
        browser->findChild<InWindowDialog*>()->dismiss();
        processEvents();
        click(browser->tagChip("Battle Phase"));
        click(browser->tagChip("Main Phase"));
        save(router, "dev_02_browser_empty");
        // The two tags together leave no scenario listed; clearing them brings back the entry that
        // is looked up next.
        browser->clearFilters();

        // Holding the import keeps the runner in its loading view. This must be set before the
        // click on the entry, which begins the start.
        holdImport = true;
        for (ScenarioEntryCard* entry : browser->entries())
            if (entry->scenario().id == "tribute_summon_demon_overlord") {
                click(entry);
                // Leaves the loop at once, since the click has opened another page and the entry
                // is found.
                break;
            }
        auto* runner = qobject_cast<ScenarioGameplayScreen*>(router.currentPage());
        ASSERT_NE(runner, nullptr);
        // Gives the start time to reach the held import, where the gate is made that is completed
        // below.
        advance(10);
        save(router, "dev_03_runner_loading");
        holdImport = false;
        importGate->complete();
        waitFor([&] { return runner->view() == ScenarioGameplayScreen::View::match; });
        advance(500);
        save(router, "dev_03_runner_match");
        UnifiedGameScreenBody& body = *runner->body();
        // Clicks the middle of the first card in the hand, which brings up the action buttons
        // searched next. Only a visible button counts, as hidden ones may carry the same text.
        QTest::mouseClick(body.hand(), Qt::LeftButton, {}, body.hand()->cardRect(0).center().toPoint());
        advance(50);
        for (GameActionButton* button : body.findChildren<GameActionButton*>())
            if (button->isVisible() && button->text() == "TRIBUTE") {
                click(button);
                break;
            }
        advance(50);
        save(router, "dev_04_runner_tribute");
        UnifiedGameController& c = *runner->controller();
        // Closes the tribute choice first, so it does not lie over the result. The result is then
        // written straight into the session instead of being played out, and the notification
        // makes the views take it up.
        c.personInput().cancelTributeSelection();
        c.status().setAiTurnCount(4);
        c.session().arrangeResult().winnerSeat = Player::player2;
        c.session().arrangeResult().winnerName = c.match().getPlayerName(Player::player2);
        c.notify();
        advance(10);
        save(router, "dev_05_runner_game_over");
        // Two pages lie over the menu, the runner and below it the browser, so two pops are
        // needed.
        router.pop();
        router.pop();
        processEvents();

        // Only the card import fails, so the set-up view still appears; the error comes after the
        // click on start. The flag is cleared afterwards, or the next match would fail as well.
        failImport = true;
        router.push(new AIvsAIUnifiedScreen, "/ai-vs-ai");
        auto* failing = qobject_cast<AIvsAIUnifiedScreen*>(router.currentPage());
        waitFor([&] { return failing->view() == AIvsAIUnifiedScreen::View::setup; });
        click(failing->setupView()->startButton());
        waitFor([&] { return failing->view() == AIvsAIUnifiedScreen::View::error; });
        save(router, "dev_06_ai_vs_ai_error");
        failImport = false;
        router.pop();
        processEvents();

        router.push(new AIvsAIUnifiedScreen, "/ai-vs-ai");
        auto* spectated = qobject_cast<AIvsAIUnifiedScreen*>(router.currentPage());
        waitFor([&] { return spectated->view() == AIvsAIUnifiedScreen::View::setup; });
        save(router, "dev_06_ai_vs_ai_setup");
        click(spectated->setupView()->startButton());
        waitFor([&] { return spectated->view() == AIvsAIUnifiedScreen::View::match; });
        // Lets the match run to its third turn, so the picture shows a game in progress. The limit
        // is 400 steps of 500 ms, 200 seconds of virtual time.
        waitFor([&] { return spectated->controller()->match().state().turnNumber >= 3; }, 400, 500);
        save(router, "dev_07_ai_vs_ai_running");
        spectated->controller()->handleGameOver();
        // Cuts the log down to its first three lines before the result is pictured.
        spectated->controller()->status().battleLogLines().resize(3);
        advance(10);
        save(router, "dev_08_ai_vs_ai_result");
        router.pop();
        processEvents();
    }
}

}  // namespace
}  // namespace quorvane::testing
