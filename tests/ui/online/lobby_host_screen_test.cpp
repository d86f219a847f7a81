// The hosted lobby screen against the stand-in server, in virtual time: its lobby and its seat are
// released on every way out.

#include <algorithm>
#include <string>
#include <vector>

#include <QTest>

#include <QLineEdit>
#include <QPushButton>

#include "net/auth_service.h"
#include "net/lobby_service.h"
#include "ui/game/selection_popup.h"
#include "ui/in_window_dialog.h"
#include "ui/online/lobby_host_screen.h"
#include "ui/online/online_fixture.h"
#include "ui/online/online_game_join.h"
#include "ui/shown_name.h"

namespace quorvane::testing {
namespace {

class LobbyHostScreenTest : public OnlineTest {
protected:
    // Ann's window with her hub, a deck chosen.
    OnlineModeScreen* openAnnsHub() {
        decks = {savedDeck(1, "Thorns", 20)};
        window = &openWindow();
        logIn(*window, "ann");
        OnlineModeScreen* hub = openHub(*window);
        if (hub)
            hub->selectDeck(0);
        return hub;
    }
    // Host Game with the lobby name typed in its dialog.
    LobbyHostScreen* host(OnlineModeScreen* hub, const QString& name) {
        QTest::mouseClick(hub->hostGameButton(), Qt::LeftButton);
        InWindowDialog* dialog = hub->lobbyNameDialog();
        EXPECT_TRUE(dialog);
        if (!dialog)
            return nullptr;
        dialog->findChild<QLineEdit*>()->setText(name);
        QTest::mouseClick(dialog->button(QStringLiteral("Create")), Qt::LeftButton);
        settle([&] { return window->page<LobbyHostScreen>() != nullptr; });
        return window->page<LobbyHostScreen>();
    }
    bool waiting(LobbyHostScreen* screen) {
        return settle([&] { return screen->isWaiting() || screen->errorText(); }) && screen->isWaiting();
    }
    // The lobby's seat of the host is taken on the stand-in.
    bool hostSeated(const std::string& roomId) {
        const StandInRoom* room = server.game().room(roomId);
        return room && room->sockets[0];
    }
    // Bob joins the lobby through the account interface (his seat is not taken).
    LobbyJoinedInfo bobJoins(const std::string& lobbyId) {
        bob = std::make_shared<AuthService>(server.accountUrl(), &bobSecure, &bobPreferences);
        server.addAccount("bob", "password1");
        EXPECT_TRUE(runTask(bob->login("bob", "password1")).success);
        const std::string deckId = runTask(bob->syncDeckToServer(deckUploadRecord(savedDeck(1, "Bob's", 20))));
        LobbyService lobbies(*bob);
        return runTask(lobbies.joinLobby(lobbyId, deckId));
    }

    OnlineWindow* window = nullptr;
    std::shared_ptr<AuthService> bob;
    MemorySecureStore bobSecure;
    MemoryPreferenceStore bobPreferences;
};

TEST_F(LobbyHostScreenTest, WaitsForAnOpponentAndHandsTheSeatToTheMatchOnce) {
    OnlineModeScreen* hub = openAnnsHub();
    ASSERT_TRUE(hub);
    QTest::mouseClick(hub->hostGameButton(), Qt::LeftButton);
    ASSERT_TRUE(hub->lobbyNameDialog());
    shoot(window->router, QStringLiteral("lobby_name_dialog"));
    hub->lobbyNameDialog()->dismiss();
    processEvents();

    LobbyHostScreen* screen = host(hub, QStringLiteral("<b>Ann's</b> table"));
    ASSERT_TRUE(screen);
    // The screen said so as it began; its message may already have moved on, as the server's answer comes
    // in real time.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("Creating lobby") != std::string::npos; }));
    ASSERT_TRUE(waiting(screen));
    EXPECT_EQ(screen->message(), "Waiting for opponent...");
    EXPECT_TRUE(screen->connectedLabel()->isVisible());
    const LobbyCreatedInfo lobby = *screen->lobby();
    EXPECT_EQ(server.lobbies().lobby(lobby.lobbyId)->lobbyName, "<b>Ann's</b> table");
    EXPECT_TRUE(hostSeated(lobby.roomId));
    auto* title = screen->findChild<QLabel*>();
    ASSERT_TRUE(title);
    EXPECT_EQ(title->textFormat(), Qt::PlainText);
    shoot(window->router, QStringLiteral("lobby_waiting"));

    pass(LobbyHostScreen::kPollMs);  // a waiting lobby changes nothing
    settle([] { return false; }, 200);
    EXPECT_EQ(screen->message(), "Waiting for opponent...");

    bobJoins(lobby.lobbyId);
    pass(LobbyHostScreen::kPollMs);
    ASSERT_TRUE(settle([&] { return screen->isFinished(); }));
    EXPECT_EQ(screen->message(), "Opponent found: " + isolated("bob") + "!");
    const int depth = window->router.depth();
    pass(LobbyHostScreen::kStartDelayMs);
    ASSERT_TRUE(settle([&] { return window->page<MultiplayerGameScreen>() != nullptr; }));
    EXPECT_EQ(window->router.depth(), depth);
    auto* match = window->page<MultiplayerGameScreen>();
    EXPECT_EQ(match->config().remotePlayerName, "bob");
    EXPECT_EQ(match->config().localPlayerNumber, 1);
    EXPECT_TRUE(hostSeated(lobby.roomId));  // the match screen holds the seat
}

TEST_F(LobbyHostScreenTest, AnOpponentWithoutANameIsUnknownAndAFailedPollShowsNothing) {
    OnlineModeScreen* hub = openAnnsHub();
    ASSERT_TRUE(hub);
    LobbyHostScreen* screen = host(hub, QStringLiteral("Quiet"));
    ASSERT_TRUE(screen && waiting(screen));
    const std::string status = "/api/lobbies/" + screen->lobby()->lobbyId;
    std::optional<StandInReply> answer = StandInReply{500, standInError("Down")};
    server.intercept = [&](const std::string& method, const std::string& path) -> std::optional<StandInReply> {
        return method == "GET" && path == status ? answer : std::nullopt;
    };
    pass(LobbyHostScreen::kPollMs);
    settle([] { return false; }, 200);
    EXPECT_EQ(screen->message(), "Waiting for opponent...");
    EXPECT_FALSE(screen->errorText());

    answer = StandInReply{200, Json{{"lobbyId", screen->lobby()->lobbyId}, {"status", "in_game"}}};
    pass(LobbyHostScreen::kPollMs);
    ASSERT_TRUE(settle([&] { return screen->isFinished(); }));
    EXPECT_EQ(screen->message(), "Opponent found: " + isolated("Unknown") + "!");
    pass(LobbyHostScreen::kStartDelayMs);
    ASSERT_TRUE(settle([&] { return window->page<MultiplayerGameScreen>() != nullptr; }));
    EXPECT_FALSE(window->page<MultiplayerGameScreen>()->config().remotePlayerName);
}

// Retry releases the failed attempt (its seat and its lobby) before it makes new ones.
TEST_F(LobbyHostScreenTest, RetryAfterAClosedLobbyOrARefusedSeatLeavesNoLobbyOpenBehind) {
    OnlineModeScreen* hub = openAnnsHub();
    ASSERT_TRUE(hub);
    LobbyHostScreen* screen = host(hub, QStringLiteral("Again"));
    ASSERT_TRUE(screen && waiting(screen));
    const LobbyCreatedInfo first = *screen->lobby();

    server.lobbies().close(first.lobbyId);
    pass(LobbyHostScreen::kPollMs);
    ASSERT_TRUE(settle([&] { return screen->errorText().has_value(); }));
    EXPECT_EQ(screen->message(), "Lobby was closed");
    EXPECT_TRUE(screen->retryButton()->isVisible());
    shoot(window->router, QStringLiteral("lobby_closed"));

    // The seat is refused: the new lobby exists, the attempt fails.
    server.game().joinAnswer = StandInGameServer::JoinAnswer::refuse;
    QTest::mouseClick(screen->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(settle([&] { return !hostSeated(first.roomId) && screen->errorText().has_value(); }));
    EXPECT_EQ(screen->message(), "Error: Exception: Game server rejected the connection");
    ASSERT_EQ(server.lobbies().waiting().size(), 1u);
    const StandInLobby second = *server.lobbies().waiting()[0];
    EXPECT_EQ(second.lobbyName, "Again");

    server.game().joinAnswer = StandInGameServer::JoinAnswer::answer;
    QTest::mouseClick(screen->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(waiting(screen));
    ASSERT_TRUE(settle([&] { return server.lobbies().waiting().size() == 1; }));
    EXPECT_NE(server.lobbies().waiting()[0]->lobbyId, second.lobbyId);
    EXPECT_EQ(server.lobbies().lobby(second.lobbyId)->status, "closed");
}

// Cancel, the window's own close and a creation answered after the close: no lobby stays open and no
// seat stays taken.
TEST_F(LobbyHostScreenTest, EveryWayOutCancelsTheLobbyAndFreesTheSeat) {
    OnlineModeScreen* hub = openAnnsHub();
    ASSERT_TRUE(hub);
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "Cancel" : "closed");
        LobbyHostScreen* screen = host(hub, QStringLiteral("Leaving"));
        ASSERT_TRUE(screen && waiting(screen));
        const LobbyCreatedInfo lobby = *screen->lobby();
        ASSERT_TRUE(settle([&] { return hostSeated(lobby.roomId); }));
        if (cancel)
            QTest::mouseClick(screen->cancelButton(), Qt::LeftButton);
        else
            window->router.pop();
        ASSERT_TRUE(settle(
            [&] { return server.lobbies().lobby(lobby.lobbyId)->status == "closed" && !hostSeated(lobby.roomId); }));
        EXPECT_EQ(window->page<OnlineModeScreen>(), hub);
    }

    // Closed before the creation is answered: the lobby is cancelled once the answer comes.
    const std::string deckId = runTask(window->account->syncDeckToServer(deckUploadRecord(decks[0])));
    window->router.push(new LobbyHostScreen(deckId, 1, decks[0].castleCardId, "Late"), "/lobby-host");
    window->router.pop();
    ASSERT_TRUE(settle([&] {
        for (const auto& [id, lobby] : server.lobbies().lobbies())
            if (lobby.lobbyName == "Late")
                return lobby.status == "closed";
        return false;
    }));
    EXPECT_TRUE(server.lobbies().waiting().empty());
}

// A lobby name too long for its field is cut at a whole character, as every name is: its 100 characters are
// counted as the player sees them, and a family or a flag at the end stays whole or goes whole, never half of
// one. The server counts them alike.
TEST_F(LobbyHostScreenTest, ALongLobbyNameIsCutAtAWholeCharacter) {
    OnlineModeScreen* hub = openAnnsHub();
    ASSERT_TRUE(hub);
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");  // 5 code points
    const QString flag = QStringLiteral("\U0001F1EB\U0001F1EE");                          // 2 code points
    const auto letters = [](int count, char letter) { return QString(count, QLatin1Char(letter)); };
    struct Case {
        const char* name;
        QString typed, kept;
    };
    const std::vector<Case> cases = {
        {"a family as the last character", letters(99, 'a') + family, letters(99, 'a') + family},
        {"a family past the limit", letters(100, 'a') + family, letters(100, 'a')},
        {"a flag as the last character", letters(99, 'f') + flag, letters(99, 'f') + flag},
        {"a flag past the limit", letters(100, 'f') + flag, letters(100, 'f')},
        {"plain letters", letters(150, 'b'), letters(100, 'b')},
        {"within the limit", letters(3, 'c') + family, letters(3, 'c') + family},
    };
    QTest::mouseClick(hub->hostGameButton(), Qt::LeftButton);
    ASSERT_TRUE(hub->lobbyNameDialog());
    auto* field = hub->lobbyNameDialog()->findChild<QLineEdit*>();
    for (const Case& c : cases) {
        field->setText(c.typed);
        EXPECT_EQ(field->text(), c.kept) << c.name;
    }
    hub->lobbyNameDialog()->dismiss();
    processEvents();

    // What the field kept is the lobby's name on the server.
    LobbyHostScreen* screen = host(hub, cases[0].typed);
    ASSERT_TRUE(screen);
    ASSERT_TRUE(waiting(screen)) << screen->errorText().value_or("");
    EXPECT_EQ(server.lobbies().lobby(screen->lobby()->lobbyId)->lobbyName, cases[0].kept.toStdString());
}

}  // namespace
}  // namespace quorvane::testing
