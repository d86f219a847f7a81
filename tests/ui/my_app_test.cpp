#include "ui/shell/my_app.h"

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
    // Splash, main menu, settings, LAN play and the match against the computer exist.
    EXPECT_EQ(missing.size(), MyApp::allRouteNames().size() - 5);
    EXPECT_TRUE(app.router().hasRoute("/settings"));
    EXPECT_TRUE(app.router().hasRoute("/lan-mode"));
    EXPECT_TRUE(app.router().hasRoute("/debug-gameplay"));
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
