// The queue screen against the stand-in server, in virtual time.

#include <QTest>

#include "net/auth_service.h"
#include "ui/game/selection_popup.h"
#include "ui/online/matchmaking_screen.h"
#include "ui/online/online_fixture.h"
#include "ui/online/online_game_join.h"

namespace quorvane::testing {
namespace {

class MatchmakingScreenTest : public OnlineTest {
protected:
    // Ann's window on the queue screen, searching, pushed over her hub by Find Match.
    MatchmakingScreen* openQueue(const std::function<void()>& beforeFindMatch = {}) {
        decks = {savedDeck(1, "Thorns", 20)};
        window = &openWindow();
        logIn(*window, "ann");
        if (beforeFindMatch)
            beforeFindMatch();
        OnlineModeScreen* hub = openHub(*window);
        EXPECT_TRUE(hub);
        if (!hub)
            return nullptr;
        hub->selectDeck(0);
        // What the screen shows when it opens, read as it is pushed: the server's answer may come in the
        // same turn of the loop.
        const QMetaObject::Connection opened = QObject::connect(&window->router, &Router::currentChanged, [this] {
            if (auto* pushed = window->page<MatchmakingScreen>(); pushed && !firstMessage) {
                firstMessage = pushed->message();
                firstElapsedShown = pushed->elapsedLabel()->isVisibleTo(pushed);
            }
        });
        QTest::mouseClick(hub->findMatchButton(), Qt::LeftButton);
        settle([&] { return window->page<MatchmakingScreen>() != nullptr; });
        QObject::disconnect(opened);
        auto* screen = window->page<MatchmakingScreen>();
        EXPECT_TRUE(screen);
        return screen;
    }
    // Bob, logged in on his own account service, queued with a deck of his.
    void queueBob() {
        bob = std::make_shared<AuthService>(server.accountUrl(), &bobSecure, &bobPreferences);
        server.addAccount("bob", "password1");
        ASSERT_TRUE(runTask(bob->login("bob", "password1")).success);
        const std::string deckId = runTask(bob->syncDeckToServer(deckUploadRecord(savedDeck(1, "Bob's", 20))));
        ASSERT_EQ(runTask(bob->authenticatedPost("/api/matchmaking/queue", Json{{"deckId", deckId}})).status, 200);
    }
    bool searching(MatchmakingScreen* screen) {
        return settle([&] { return screen->status() == MatchmakingStatus::searching; });
    }

    OnlineWindow* window = nullptr;
    std::optional<QString> firstMessage;
    bool firstElapsedShown = false;
    std::shared_ptr<AuthService> bob;
    MemorySecureStore bobSecure;
    MemoryPreferenceStore bobPreferences;
};

TEST_F(MatchmakingScreenTest, SearchesCountingSecondsShowsTheRangeOnceReportedAndLeavesOnCancel) {
    MatchmakingScreen* screen = openQueue();
    ASSERT_TRUE(screen);
    EXPECT_EQ(firstMessage, QStringLiteral("Joining queue..."));
    EXPECT_FALSE(firstElapsedShown);
    ASSERT_TRUE(searching(screen));
    EXPECT_TRUE(server.matchmaking().isQueued("ann"));
    EXPECT_EQ(screen->message(), "Searching for opponent...");
    EXPECT_EQ(screen->elapsedLabel()->text(), "0s");
    EXPECT_FALSE(screen->eloRangeLabel()->isVisible());
    pass(1000);
    EXPECT_EQ(screen->elapsedLabel()->text(), "1s");
    EXPECT_FALSE(screen->eloRangeLabel()->isVisible());
    pass(1000);  // the first poll
    EXPECT_EQ(screen->elapsedLabel()->text(), "2s");
    ASSERT_TRUE(settle([&] { return screen->eloRangeLabel()->isVisible(); }));
    EXPECT_EQ(screen->eloRangeLabel()->text(), "ELO Range: ±100");
    shoot(window->router, QStringLiteral("matchmaking_searching"));

    QTest::mouseClick(screen->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(settle([&] { return window->page<OnlineModeScreen>() && !server.matchmaking().isQueued("ann"); }));
}

TEST_F(MatchmakingScreenTest, AnAnswerOfAlreadyQueuedSearchesAndAWithdrawnTokenEndsTheSession) {
    // Ann is queued already, and her screen's leave before the join goes astray.
    MatchmakingScreen* screen = openQueue([&] {
        const std::string deckId = runTask(window->account->syncDeckToServer(deckUploadRecord(decks[0])));
        ASSERT_EQ(
            runTask(window->account->authenticatedPost("/api/matchmaking/queue", Json{{"deckId", deckId}})).status,
            200);
        server.intercept = [](const std::string& method, const std::string& path) -> std::optional<StandInReply> {
            if (method == "DELETE" && path == "/api/matchmaking/queue")
                return StandInReply{200, Json::object()};
            return std::nullopt;
        };
    });
    ASSERT_TRUE(screen && searching(screen));
    EXPECT_FALSE(screen->errorText());
    pass(2000);
    ASSERT_TRUE(settle([&] { return screen->eloRangeLabel()->isVisible(); }));
    EXPECT_EQ(screen->status(), MatchmakingStatus::searching);

    server.withdrawTokens("ann");
    pass(2000);
    ASSERT_TRUE(settle([&] { return screen->errorText().has_value(); }));
    EXPECT_EQ(screen->message(), "Session expired — please log in again");
    EXPECT_TRUE(screen->retryButton()->isVisible());
    EXPECT_TRUE(screen->cancelButton()->isVisible());
    EXPECT_FALSE(screen->elapsedLabel()->isVisible());
    shoot(window->router, QStringLiteral("matchmaking_error"));
}

// A found match whose seat is refused: the seat is left free, Retry leaves the queue, joins again and
// counts from 0; closing while searching leaves the queue.
TEST_F(MatchmakingScreenTest, RetryAfterAFailedJoinSearchesAfreshAndClosingLeavesTheQueue) {
    MatchmakingScreen* screen = openQueue();
    ASSERT_TRUE(screen && searching(screen));
    pass(3000);
    server.game().joinAnswer = StandInGameServer::JoinAnswer::refuse;
    queueBob();
    const std::string room = *server.matchmaking().matchedRoom("ann");
    pass(2000);
    ASSERT_TRUE(settle([&] { return screen->errorText().has_value(); }));
    EXPECT_EQ(screen->message(), "Failed to connect: Exception: Server rejected the connection");
    EXPECT_FALSE(screen->cancelButton()->isVisible());
    EXPECT_TRUE(screen->retryButton()->isVisible());
    EXPECT_FALSE(server.game().room(room)->sockets[0]);

    server.game().joinAnswer = StandInGameServer::JoinAnswer::answer;
    QTest::mouseClick(screen->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(searching(screen));
    EXPECT_EQ(screen->elapsedSeconds(), 0);
    EXPECT_FALSE(server.matchmaking().matchedRoom("ann"));  // the left queue forgot the match
    EXPECT_TRUE(server.matchmaking().isQueued("ann"));

    window->router.pop();
    ASSERT_TRUE(settle([&] { return !server.matchmaking().isQueued("ann"); }));
}

// The seat of a match found just before the screen closes is not kept: the joined connection is closed
// and nothing opens.
TEST_F(MatchmakingScreenTest, AMatchReportedWhileTheScreenClosesOpensNothingAndFreesTheSeat) {
    MatchmakingScreen* screen = openQueue();
    ASSERT_TRUE(screen && searching(screen));
    server.game().joinAnswer = StandInGameServer::JoinAnswer::ignore;
    queueBob();
    const std::string room = *server.matchmaking().matchedRoom("ann");
    pass(2000);
    ASSERT_TRUE(settle([&] { return screen->isConnecting() && server.game().ignoredJoins() == 1; }));
    EXPECT_EQ(screen->message(), "Connecting to game server...");
    EXPECT_FALSE(screen->cancelButton()->isVisible());
    shoot(window->router, QStringLiteral("matchmaking_matched"));
    window->router.pop();
    processEvents();
    // The late acceptance takes the seat, and the closed screen's connection lets it go.
    server.game().answerIgnoredJoins();
    EXPECT_TRUE(settle([&] { return !server.game().room(room)->sockets[0]; }));
    EXPECT_TRUE(window->page<OnlineModeScreen>());
}

}  // namespace
}  // namespace quorvane::testing
