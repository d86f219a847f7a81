// The client of the demo app mode, the one `bash scripts/run` builds and starts: from its first screen to
// a match against the computer, by the way a newcomer takes.

#include <QMouseEvent>
#include <QTest>

#include "controller/controller_fixture.h"
#include "support/widgets/packaged_gameplay_sources.h"
#include "ui/game/debug_gameplay_screen.h"
#include "ui/game/game_mode_dialog.h"
#include "ui/game/selection_popup.h"
#include "ui/game/unified_game_screen_body.h"
#include "ui/menu/main_menu_screen.h"
#include "ui/shell/localization.h"
#include "ui/shell/my_app.h"
#include "ui/shell/router.h"
#include "ui/splash/splash_screen.h"
#include "ui_test_fixture.h"

namespace quorvane::testing {
namespace {

class DemoClientTest : public UiTest {
protected:
    DemoClientTest() {
        AppModeConfig::setCurrentForTesting(AppMode::demo);
        DebugGameplayScreen::setSourcesForTesting(packagedGameplaySources(time.clock(), 3));
    }
    ~DemoClientTest() override { DebugGameplayScreen::setSourcesForTesting(std::nullopt); }

    void advance(std::int64_t ms) {
        runTask(sleepFor(time.clock(), ms));
        processEvents();
    }
    template <typename Condition>
    bool waitFor(Condition condition, std::int64_t limitMs = 60'000) {
        for (std::int64_t waited = 0; waited < limitMs && !condition(); waited += 50)
            advance(50);
        return condition();
    }
    static void click(QWidget* widget) {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        processEvents();
    }
};

TEST_F(DemoClientTest, FromTheSplashThroughPlayDemoToAMatchAgainstTheComputer) {
    MyApp app;
    app.resize(1280, 720);
    app.show();
    Router& router = app.router();
    ASSERT_NE(qobject_cast<SplashScreen*>(router.currentPage()), nullptr) << router.currentRouteName();

    // Any key, once the splash is ready, leads to the menu.
    advance(SplashScreen::kPauseMs + 50);
    QTest::keyClick(router.currentPage(), Qt::Key_Space);
    ASSERT_TRUE(waitFor([&] { return router.currentRouteName() == "/main-menu"; }, 10'000));
    auto* menu = qobject_cast<MainMenuScreen*>(router.currentPage());
    ASSERT_NE(menu, nullptr);
    // The page transition runs on wall time, as every view animation does; the menu shows at its end.
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 30'000));

    // "Play Demo" opens the game setup; START GAME with its defaults (random deck, opponent and side).
    MainMenuEntry* playDemo = menu->entry(i18n("main_menu.gameplay_demo"));
    ASSERT_NE(playDemo, nullptr) << "the demo menu offers the match against the computer";
    click(playDemo);
    auto* dialog = app.findChild<GameModeDialog*>();
    ASSERT_NE(dialog, nullptr);
    processEvents();
    ASSERT_TRUE(dialog->canStart());
    ASSERT_TRUE(dialog->startButton()->isVisible());
    click(dialog->startButton());

    ASSERT_TRUE(waitFor([&] { return router.currentRouteName() == "/debug-gameplay"; }, 10'000))
        << "on " << router.currentRouteName() << "; the last line: " << (lines.empty() ? "" : lines.back());
    auto* screen = qobject_cast<DebugGameplayScreen*>(router.currentPage());
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(waitFor([&] { return screen->body() && !screen->isLoading(); }));
    UnifiedGameController& c = *screen->controller();
    EXPECT_FALSE(screen->errorText().has_value());
    EXPECT_TRUE(c.config().isComputerSeat(2)) << "the opponent is the computer";
    EXPECT_TRUE(c.config().isHumanSeat(1)) << "the person plays the other seat";
    EXPECT_TRUE(screen->body()->isVisible());
    // The match gets going: the opening hand is dealt and waits for the person's answer.
    ASSERT_TRUE(waitFor(
        [&] { return !c.overlays().showingPreBattleIntro() && c.match().state().phase == GamePhase::mulligan; }));
    EXPECT_EQ(c.match().state().player1.hand.size(), 4u);
}

}  // namespace
}  // namespace quorvane::testing
