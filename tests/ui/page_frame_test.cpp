// Every pushed page shows the shared title bar: its back arrow lies at one place, and Escape, which the
// router answers with that arrow, leaves the page. The pictures of the pages, in the client's palette, are
// written when QUORVANE_SCREENSHOT_DIR is set.

#include <stdexcept>

#include <QApplication>

#include "ui/avatar_builder/avatar_builder_screen.h"
#include "ui/dev/ai_vs_ai_screen.h"
#include "ui/dev/online_bot_test_screen.h"
#include "ui/dev/scenario_test_screen.h"
#include "ui/game/debug_gameplay_screen.h"
#include "ui/net/lan_host_screen.h"
#include "ui/net/lan_join_screen.h"
#include "ui/net/lan_mode_screen.h"
#include "ui/net/lan_play_fixture.h"
#include "ui/online/lobby_browser_screen.h"
#include "ui/online/lobby_host_screen.h"
#include "ui/online/login_screen.h"
#include "ui/online/matchmaking_screen.h"
#include "ui/online/online_fixture.h"
#include "ui/page_frame_check.h"
#include "ui/settings/settings_screen.h"
#include "ui/settings/ui_settings_screen.h"
#include "ui/story/story_mode_screen.h"
#include "ui/theme.h"

namespace quorvane::testing {
namespace {

class PageFrameTest : public OnlineTest {
protected:
    PageFrameTest() {
        // The person's match cannot start: its page stays on its error view, which has the frame.
        DebugGameplaySources failing;
        failing.loadCards = []() -> UnifiedGameController::CardPool {
            throw std::runtime_error("No cards could be read");
        };
        DebugGameplayScreen::setSourcesForTesting(failing);
        // The pictures show the pages as the client draws them: its fonts and its dark palette.
        if (!qEnvironmentVariable("QUORVANE_SCREENSHOT_DIR").isEmpty()) {
            theme::loadFonts();
            theme::apply(*qApp);
        }
    }
    ~PageFrameTest() override { DebugGameplayScreen::setSourcesForTesting(std::nullopt); }
};

TEST_F(PageFrameTest, EveryPushedPageHasItsBackArrowAtOnePlaceAndEscapeLeavesIt) {
    decks = {savedDeck(1, "Thorns", 20)};
    sources.host.bindAddress = QHostAddress::LocalHost;
    sources.host.port = freeTcpPort();
    sources.discovery.bindAddress = QHostAddress::LocalHost;
    sources.discovery.broadcastAddress = QHostAddress::LocalHost;
    sources.discovery.discoveryPort = freeUdpPort();
    sources.discovery.announcedHostPort = sources.host.port;
    OnlineWindow& window = openWindow();
    logIn(window, "ann");
    QWidget* below = window.router.currentPage();
    const int depth = window.router.depth();
    LanPlayChoice choice;
    choice.playerName = "Ann";

    struct Case {
        const char* name;
        std::function<QWidget*()> make;
    };
    const std::vector<Case> pages = {
        {"settings", [] { return new SettingsScreen(); }},
        {"ui_settings", [] { return new UISettingsScreen(); }},
        {"avatar_builder", [] { return new AvatarBuilderScreen(); }},
        {"story_mode", [] { return new StoryModeScreen(); }},
        {"scenario_test", [] { return new ScenarioTestScreen(); }},
        {"lan_mode", [] { return new LanModeScreen(); }},
        {"lan_host", [&] { return new LanHostScreen(choice); }},
        {"lan_join", [&] { return new LanJoinScreen(choice); }},
        {"online_hub", [] { return new OnlineModeScreen(); }},
        {"login", [&] { return new LoginScreen(window.account); }},
        {"lobby_browser", [&] { return new LobbyBrowserScreen(decks, 0); }},
        {"matchmaking", [] { return new MatchmakingScreen("deck-1", 1, std::nullopt); }},
        {"lobby_host", [] { return new LobbyHostScreen("deck-1", 1, std::nullopt, "Ann's Game"); }},
        {"ai_vs_ai", [] { return new AIvsAIUnifiedScreen(); }},
        {"online_bot_test", [] { return new OnlineBotTestScreen(); }},
        {"debug_gameplay", [] { return new DebugGameplayScreen(std::nullopt); }},
        // A network match waiting for the host's start (nobody is connected): the pre-match page.
        {"network_match",
         [] {
             MultiplayerGameSetup setup;
             setup.config = GameModeConfig::lanClient("Ann", "Host");
             return new MultiplayerGameScreen(std::move(setup));
         }},
    };
    for (const Case& c : pages) {
        SCOPED_TRACE(c.name);
        QWidget* page = c.make();
        window.router.push(page, std::string("/") + c.name);
        auto* hub = qobject_cast<OnlineModeScreen*>(page);
        ASSERT_TRUE(settle([&] { return !hub || !hub->isInitialising(); }));
        pass(200);
        auto* bar = page->findChild<PageTitleBar*>();
        ASSERT_NE(bar, nullptr);
        ASSERT_TRUE(settle([&] { return bar->width() == page->width(); }));  // laid out
        expectSharedPageFrame(page);
        shoot(window.router, QStringLiteral("frame_%1").arg(QString::fromLatin1(c.name)));

        QTest::keyClick(page, Qt::Key_Escape);
        ASSERT_TRUE(settle([&] { return window.router.depth() == depth; }));
        EXPECT_EQ(window.router.currentPage(), below);
    }
}

}  // namespace
}  // namespace quorvane::testing
