/*
 * Assembles the root widget and fills the router's table of screens. The constructor registers the
 * routes before it pushes the first page, because pushNamed finds only names already in the table.
 * Each factory builds a new screen when its route is opened, so registering costs no screen
 * construction. Later size changes are handed down to the router and the overlay, and showing the
 * widget sets the window title and arms the fullscreen handler.
 */
#include "ui/shell/my_app.h"

#include <QTimer>

#include "content/app_mode_config.h"
#include "content/launch_config.h"
#include "foundation/log.h"
#include "ui/avatar_builder/avatar_builder_screen.h"
#include "ui/deck_builder/deck_builder_screen.h"
#include "ui/dev/ai_vs_ai_screen.h"
#include "ui/dev/gameplay_screen.h"
#include "ui/dev/online_bot_test_screen.h"
#include "ui/dev/scenario_test_screen.h"
#include "ui/game/debug_gameplay_screen.h"
#include "ui/game/game_mode_dialog.h"
#include "ui/menu/main_menu_screen.h"
#include "ui/net/lan_mode_screen.h"
#include "ui/online/online_mode_screen.h"
#include "ui/settings/settings_screen.h"
#include "ui/shell/dev_log.h"
#include "ui/shell/fullscreen_handler.h"
#include "ui/shell/localization.h"
#include "ui/shell/router.h"
#include "ui/shell/stream_cursor_overlay.h"
#include "ui/splash/splash_screen.h"
#include "ui/story/story_mode_screen.h"

namespace quorvane {

MyApp::MyApp(QWidget* parent) : QWidget(parent) {
    Log::line("GameClient", "Building MyApp widget");
    devLogInfo("Building app UI with routes");
    devLogInfo("Launch setting: " + displayForm(LaunchConfig::current()));
    devLogInfo("App mode: " + std::string(AppModeConfig::displayName()));

    // The router and the overlay are children of this widget, so Qt deletes them with it and the
    // raw pointers need no cleanup.
    router_ = new Router(this);
    registerRoutes(*router_);
    cursorOverlay_ = new StreamCursorOverlay(this);
    // Pages become children of the router, not siblings of the overlay, so raising it once is
    // enough: a page pushed later cannot cover it.
    cursorOverlay_->raise();

    fullscreenHandler_ = std::make_unique<FullscreenHandler>(window());

    std::string first(LaunchConfig::initialRoute());
    // If the first route is "/ai-vs-ai" while the debug section is off, that name was never
    // registered, so pushNamed returns false and the splash screen opens.
    if (!router_->pushNamed(first)) {
        // A build whose first screen does not exist yet opens the default flow instead of a blank window.
        router_->pushNamed("/splash");
    }
}

// Defaulted here rather than in the header because deleting through the unique_ptr needs the
// complete FullscreenHandler type, which the header only declares.
MyApp::~MyApp() = default;

void MyApp::registerRoutes(Router& router) {
    registerRoutes(router, LaunchConfig::initialRoute());
}

void MyApp::registerRoutes(Router& router, std::string_view firstRoute) {
    router.registerRoute("/splash", [](const std::any&) { return new SplashScreen(); });
    router.registerRoute("/main-menu", [](const std::any&) { return new MainMenuScreen(); });
    router.registerRoute("/settings", [](const std::any&) { return new SettingsScreen(); });
    router.registerRoute("/deck-builder", [](const std::any&) { return new DeckBuilderScreen(); });
    router.registerRoute("/avatar-builder", [](const std::any&) { return new AvatarBuilderScreen(); });
    router.registerRoute("/lan-mode", [](const std::any&) { return new LanModeScreen(); });
    router.registerRoute("/story-mode", [](const std::any&) { return new StoryModeScreen(); });
    router.registerRoute("/online-mode", [](const std::any&) { return new OnlineModeScreen(); });
    router.registerRoute("/debug-gameplay", [](const std::any& argument) {
        std::optional<GameModeSelection> selection;
        // The pointer form of any_cast gives null for an empty argument or one of another type, so
        // the screen then opens without a selection instead of an exception being thrown.
        if (const auto* chosen = std::any_cast<GameModeSelection>(&argument))
            selection = *chosen;
        return new DebugGameplayScreen(selection);
    });
    // With the debug section off these names stay unknown to the router, and pushNamed returns
    // false for them.
    if (AppModeConfig::showDebugSection()) {
        router.registerRoute("/scenario-test", [](const std::any&) { return new ScenarioTestScreen(); });
        router.registerRoute("/ai-vs-ai", [](const std::any&) { return new AIvsAIUnifiedScreen(); });
        router.registerRoute("/online-bot-test", [](const std::any&) { return new OnlineBotTestScreen(); });
        // The older board is reached only as the build's first route.
        if (firstRoute == "/gameplay")
            router.registerRoute("/gameplay", [](const std::any&) { return new GameplayScreen(); });
    }
    MainMenuScreen::setGameModeDialog([](QWidget* over, bool isDemo, MainMenuScreen::SelectionHandler onSelected) {
        // show() does not wait for the choice, so onSelected is captured by value: it is called
        // after this function has returned.
        auto* dialog = new GameModeDialog(
            isDemo, [onSelected](const GameModeSelection& chosen) { onSelected(chosen, chosen.toString()); }, over);
        dialog->setGeometry(over->rect());
        dialog->show();
        dialog->raise();
    });
}

// This list is kept by hand apart from registerRoutes, so a new route must be added in both
// places. A name in it may have no route, as "/gameplay" usually shows, so callers still have to
// check the result of pushNamed.
const std::vector<std::string>& MyApp::allRouteNames() {
    static const std::vector<std::string> routeNames = {
        "/splash",          "/main-menu",      "/lan-mode",      "/online-mode", "/story-mode",
        "/deck-builder",    "/settings",       "/gameplay",      "/ai-vs-ai",    "/scenario-test",
        "/online-bot-test", "/avatar-builder", "/debug-gameplay"};
    return routeNames;
}

void MyApp::resizeEvent(QResizeEvent*) {
    // No layout manages these two children, so they would keep their old size without this. The
    // router passes its new size on to its pages.
    router_->setGeometry(rect());
    cursorOverlay_->setGeometry(rect());
}

void MyApp::showEvent(QShowEvent*) {
    window()->setWindowTitle(i18n("app.title"));
    // Fullscreen changes count only after the first frame has been drawn.
    QTimer::singleShot(0, this, [this] { fullscreenHandler_->setFirstFrameDrawn(); });
}

}  // namespace quorvane
