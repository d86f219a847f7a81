#include "ui/shell/my_app.h"

#include <string>
#include <vector>

#include "ui/dev/ai_vs_ai_screen.h"
#include "ui/dev/scenario_test_screen.h"
#include "ui/menu/main_menu_screen.h"
#include "ui/shell/localization.h"

#include "ui/shell/router.h"
#include "ui/shell/stream_cursor_overlay.h"
#include "ui/splash/splash_screen.h"
#include "ui_test_fixture.h"

namespace quorvane {
namespace {

class RootViewTest : public testing::UiTest {
protected:
    RootViewTest() { time.clock().setAutoAdvance(false); }
};

TEST_F(RootViewTest, OpensTheSplashAndRegistersOnlyTheScreensThatExist) {
    MyApp app;
    app.resize(1280, 720);
    EXPECT_EQ(app.router().currentRouteName(), "/splash");
    EXPECT_NE(qobject_cast<SplashScreen*>(app.router().currentPage()), nullptr);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "[GameClient] Building MyApp widget"), lines.end());

    std::vector<std::string> missing;
    for (const std::string& route : MyApp::allRouteNames()) {
        if (!app.router().hasRoute(route))
            missing.push_back(route);
    }
    // Splash, main menu, settings, the deck and avatar builders, LAN and online play, the story, the match
    // against the computer and, in this debug build, the scenario browser, the spectated match and the online
    // bot test exist; the older board only when the build opens on it.
    EXPECT_EQ(missing, std::vector<std::string>{"/gameplay"});
    EXPECT_TRUE(app.router().hasRoute("/story-mode"));
    EXPECT_TRUE(app.router().hasRoute("/online-mode"));
    EXPECT_TRUE(app.router().hasRoute("/settings"));
    EXPECT_TRUE(app.router().hasRoute("/deck-builder"));
    EXPECT_TRUE(app.router().hasRoute("/avatar-builder"));
    EXPECT_TRUE(app.router().hasRoute("/lan-mode"));
    EXPECT_TRUE(app.router().hasRoute("/online-mode"));
    EXPECT_TRUE(app.router().hasRoute("/debug-gameplay"));
}

TEST_F(RootViewTest, TheDevelopmentScreensExistOnlyInTheDebugBuild) {
    for (AppMode mode : {AppMode::debug, AppMode::demo, AppMode::release}) {
        AppModeConfig::setCurrentForTesting(mode);
        Router router;
        MyApp::registerRoutes(router);
        const bool debug = mode == AppMode::debug;
        EXPECT_EQ(router.hasRoute("/scenario-test"), debug) << enumName(mode);
        EXPECT_EQ(router.hasRoute("/ai-vs-ai"), debug) << enumName(mode);
        // A first screen that names them opens the splash instead.
        EXPECT_EQ(router.pushNamed("/ai-vs-ai"), debug) << enumName(mode);
    }
}

TEST_F(RootViewTest, TheDeveloperButtonsOpenTheirScreens) {
    Router router;
    MyApp::registerRoutes(router);
    router.resize(1280, 720);
    auto* menu = new MainMenuScreen;
    router.push(menu, "/main-menu");
    ASSERT_TRUE(menu->activate(i18n("main_menu.scenarios")));
    EXPECT_NE(qobject_cast<ScenarioTestScreen*>(router.currentPage()), nullptr);
    router.pop();
    ASSERT_TRUE(menu->activate(i18n("main_menu.ai_vs_ai")));
    EXPECT_NE(qobject_cast<AIvsAIUnifiedScreen*>(router.currentPage()), nullptr);
    router.pop();
    processEvents();
}

TEST_F(RootViewTest, TheStreamCursorLiesAboveEveryPageAndTheWholeWindow) {
    MyApp app;
    app.resize(1280, 720);
    app.show();
    EXPECT_EQ(app.children().back(), &app.cursorOverlay());  // the topmost child
    EXPECT_EQ(app.cursorOverlay().geometry(), app.rect());
    EXPECT_TRUE(app.cursorOverlay().testAttribute(Qt::WA_TransparentForMouseEvents));
}

}  // namespace
}  // namespace quorvane
