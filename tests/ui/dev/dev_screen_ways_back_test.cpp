// Every view of the development screens can be left: by its back control, and by Escape, which the router
// answers with that control.

#include <QPointer>

#include "dev_screen_fixture.h"
#include "scenarios/scenario_library.h"
#include "ui/dev/ai_vs_ai_screen.h"
#include "ui/dev/ai_vs_ai_setup_view.h"
#include "ui/dev/dev_page.h"
#include "ui/dev/scenario_gameplay_screen.h"
#include "ui/dev/scenario_test_screen.h"
#include "ui/in_window_dialog.h"

namespace quorvane::testing {
namespace {

// Keeps a pointer to the menu page at the bottom of the router; being back on that very page is
// the sign that a screen was left.
class DevWaysBackTest : public DevScreenTest {
protected:
    DevWaysBackTest() {
        router.resize(1280, 720);
        router.show();
        menu = new QWidget;
        router.push(menu, "/main-menu");
    }
    // Closes whatever a test left open down to the menu. This runs before the base destructor,
    // which then completes held gates with the screens already gone.
    ~DevWaysBackTest() override {
        while (router.depth() > 1)
            router.pop();
        processEvents();
    }

    // Escape on the page leaves it when it shows a back control.
    void expectEscapeLeaves(QWidget* page) {
        // Without a back control Escape would have nothing to press, so its absence is reported by
        // itself before the key is sent.
        ASSERT_NE(Router::backControlOf(page), nullptr);
        QTest::keyClick(page, Qt::Key_Escape);
        processEvents();
        EXPECT_EQ(router.currentPage(), menu);
    }

    Router router;
    QWidget* menu = nullptr;
};

TEST_F(DevWaysBackTest, TheScenarioBrowserAndItsRunnerWhileLoading) {
    auto* browser = new ScenarioTestScreen;
    router.push(browser, "/scenario-test");
    processEvents();
    QAbstractButton* back = Router::backControlOf(browser);
    ASSERT_NE(back, nullptr);
    click(back);
    EXPECT_EQ(router.currentPage(), menu);
    router.push(new ScenarioTestScreen, "/scenario-test");
    expectEscapeLeaves(router.currentPage());

    // Keeps the runner in its loading view for the checks. The gate stays held when the test ends
    // and is completed by the fixture's destructor.
    holdImport = true;
    const ScenarioDefinition* scenario = ScenarioLibrary::find("tribute_summon_demon_overlord");
    ASSERT_NE(scenario, nullptr);
    auto* runner = new ScenarioGameplayScreen(*scenario);
    router.push(runner, "/scenario-gameplay");
    advance(10);
    ASSERT_EQ(runner->view(), ScenarioGameplayScreen::View::loading);
    // Escape and the button on the page must lead to the same control, not to two separate ways
    // out.
    EXPECT_EQ(Router::backControlOf(runner), runner->page()->backButton());
    expectEscapeLeaves(runner);
}

TEST_F(DevWaysBackTest, TheSpectatedMatchsSetUpLoadingAndErrorViews) {
    // One pass holds the import to stay in the loading view, the other lets it fail to reach the
    // error view. The set-up view is checked in both.
    for (bool fail : {false, true}) {
        SCOPED_TRACE(fail ? "error" : "set-up and loading");
        failImport = fail;
        auto* spectated = new AIvsAIUnifiedScreen;
        router.push(spectated, "/ai-vs-ai");
        ASSERT_TRUE(waitFor([&] { return spectated->view() == AIvsAIUnifiedScreen::View::setup; }));
        EXPECT_EQ(Router::backControlOf(spectated), spectated->page()->backButton());
        holdImport = !fail;
        click(spectated->setupView()->startButton());
        advance(10);
        EXPECT_EQ(spectated->view(), fail ? AIvsAIUnifiedScreen::View::error : AIvsAIUnifiedScreen::View::loading);
        expectEscapeLeaves(spectated);
        holdImport = false;
        // The failing pass throws before a gate is made, so the field still holds the completed
        // gate of the first pass; the check avoids completing it twice.
        if (importGate && !importGate->isCompleted())
            importGate->complete();
        // Lets the start finish after its screen was closed, before the next pass begins.
        advance(100);
    }
}

TEST_F(DevWaysBackTest, TheScenarioHelpOpensInTheWindowAndEscapeClosesOnlyIt) {
    auto* browser = new ScenarioTestScreen;
    router.push(browser, "/scenario-test");
    click(browser->helpButton());
    // Closing the help may delete it, so a guarded pointer is used, and the last check accepts
    // either a deleted or a hidden dialog.
    QPointer<InWindowDialog> help = browser->findChild<InWindowDialog*>();
    ASSERT_TRUE(help);
    EXPECT_EQ(help->title(), QStringLiteral("About Scenarios"));
    // The dialog must belong to the router's window instead of opening one of its own.
    EXPECT_EQ(help->window(), router.window());
    QTest::keyClick(help, Qt::Key_Escape);
    processEvents();
    EXPECT_EQ(router.currentPage(), browser) << "Escape closed the help, not the browser";
    EXPECT_TRUE(!help || !help->isVisible());
}

}  // namespace
}  // namespace quorvane::testing
