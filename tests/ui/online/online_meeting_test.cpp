// Two client windows meet on the stand-in server through the queue, and through a hosted lobby and the
// lobby browser; both end on the match screen of one room, built from the same game_start.

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "controller/unified_game_controller.h"
#include "match/game_manager.h"
#include "model/game_state.h"
#include "support/stand_in_server/stand_in_referee.h"
#include "ui/game/selection_popup.h"
#include "ui/in_window_dialog.h"
#include "ui/online/lobby_browser_screen.h"
#include "ui/online/lobby_host_screen.h"
#include "ui/online/matchmaking_screen.h"
#include "ui/online/online_fixture.h"

namespace quorvane::testing {
namespace {

class OnlineMeetingTest : public OnlineTest {
protected:
    void openBoth() {
        decks = {savedDeck(1, "Thorns", 20)};
        for (const char* name : {"ann", "bob"}) {
            OnlineWindow& window = openWindow();
            logIn(window, name);
            hubs.push_back(openHub(window));
            ASSERT_TRUE(hubs.back());
            hubs.back()->selectDeck(0);
        }
    }
    // Both windows on their match screens, past the set-up; both built the room's match.
    void expectOneMatch() {
        std::vector<MultiplayerGameScreen*> matches;
        for (auto& window : windows) {
            ASSERT_TRUE(settle([&] {
                auto* match = window->page<MultiplayerGameScreen>();
                return match && !match->isLoading();
            })) << (window->page<MultiplayerGameScreen>() ? window->page<MultiplayerGameScreen>()->loadingStatus()
                                                          : std::string("no match screen"));
            matches.push_back(window->page<MultiplayerGameScreen>());
        }
        ASSERT_EQ(server.game().rooms().size(), 1u);
        const StandInRoom& room = server.game().rooms().begin()->second;
        ASSERT_TRUE(room.starts[0] && room.starts[1]);
        GameStartMessage first = *room.starts[0];
        first.yourPlayer = 2;
        EXPECT_EQ(first, *room.starts[1]);
        const int annSeat = matches[0]->controller()->config.localPlayerNumber;
        EXPECT_EQ(matches[1]->controller()->config.localPlayerNumber, 3 - annSeat);
        EXPECT_EQ(matches[0]->controller()->gameManager->state().player1.deck.size(),
                  room.referee->game().state().player1.deck.size());
        EXPECT_EQ(matches[0]->controller()->gameManager->state().player1.hand.size(),
                  matches[1]->controller()->gameManager->state().player1.hand.size());
    }

    std::vector<OnlineModeScreen*> hubs;
};

TEST_F(OnlineMeetingTest, BothFindAMatchInTheQueue) {
    openBoth();
    for (std::size_t i = 0; i < 2; ++i) {
        use(*windows[i]);
        QTest::mouseClick(hubs[i]->findMatchButton(), Qt::LeftButton);
        ASSERT_TRUE(settle([&] { return windows[i]->page<MatchmakingScreen>() != nullptr; }));
    }
    // Both searching (their polls started), then the next poll of each reports the match.
    for (auto& window : windows) {
        auto* queue = window->page<MatchmakingScreen>();
        ASSERT_TRUE(settle([&] { return queue->status() == MatchmakingStatus::searching; }));
    }
    ASSERT_TRUE(server.matchmaking().matchedRoom("ann").has_value());
    pass(MatchmakingService::kPollPeriodMs);
    expectOneMatch();
}

TEST_F(OnlineMeetingTest, OneHostsALobbyAndTheOtherJoinsItFromTheBrowser) {
    openBoth();
    use(*windows[0]);
    QTest::mouseClick(hubs[0]->hostGameButton(), Qt::LeftButton);
    ASSERT_TRUE(hubs[0]->lobbyNameDialog());
    QTest::mouseClick(hubs[0]->lobbyNameDialog()->button(QStringLiteral("Create")), Qt::LeftButton);
    ASSERT_TRUE(settle([&] {
        auto* host = windows[0]->page<LobbyHostScreen>();
        return host && host->isWaiting();
    }));

    use(*windows[1]);
    QTest::mouseClick(hubs[1]->browseButton(), Qt::LeftButton);
    auto* browser = windows[1]->page<LobbyBrowserScreen>();
    ASSERT_TRUE(browser && settle([&] { return browser->cards().size() == 1; }));
    EXPECT_EQ(browser->cards()[0]->title(), "ann's Game");
    QTest::mouseClick(browser->cards()[0]->joinButton(), Qt::LeftButton);
    ASSERT_TRUE(settle([&] { return windows[1]->page<MultiplayerGameScreen>() != nullptr; }));
    // The host hears of the guest at its next poll and opens its match half a second later. The poll's
    // answer comes over a real socket, so the virtual half second starts only once it is in.
    pass(LobbyHostScreen::kPollMs);
    ASSERT_TRUE(settle([&] {
        auto* host = windows[0]->page<LobbyHostScreen>();
        return !host || host->isFinished();
    }));
    for (int step = 0; step < 50 && !windows[0]->page<MultiplayerGameScreen>(); ++step)
        pass(100);
    expectOneMatch();
}

}  // namespace
}  // namespace quorvane::testing
