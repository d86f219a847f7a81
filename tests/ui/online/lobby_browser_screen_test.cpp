// The lobby browser against the stand-in server, in virtual time.

#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "ui/game/selection_popup.h"
#include "ui/online/lobby_browser_screen.h"
#include "ui/online/online_fixture.h"
#include "ui/shown_name.h"

namespace quorvane::testing {
namespace {

TEST(LobbyBrowserAgeTest, AgesAreCutToWholeSecondsMinutesOrHours) {
    struct Case {
        std::int64_t ageMs;
        const char* text;
    };
    constexpr std::int64_t kSecond = 1000, kMinute = 60 * kSecond, kHour = 60 * kMinute;
    // Each pair sits at a limit: 59,999 ms is still 59s because the rest is cut off, not rounded,
    // and 60,000 ms is the first 1m. Hours are the largest unit, so 25 hours do not become a day,
    // and a lobby stamped 5 s ahead of now gives a negative age.
    const std::vector<Case> cases{{59 * kSecond + 999, "59s ago"}, {60 * kSecond, "1m ago"},
                                  {kHour - kSecond, "59m ago"},    {kHour, "1h ago"},
                                  {25 * kHour, "25h ago"},         {-5 * kSecond, "-5s ago"}};
    const std::int64_t now = 1'700'000'000'000;
    for (const Case& c : cases)
        EXPECT_EQ(LobbyBrowserScreen::timeAgo(now - c.ageMs, now).toStdString(), c.text) << c.ageMs;
}

class LobbyBrowserScreenTest : public OnlineTest {
protected:
    LobbyBrowserScreenTest() {
        // The server stamps lobbies by the same virtual clock that the tests advance, so ages and
        // refreshes stay in step.
        server.lobbies().nowMs = [this] { return time.clock().nowMs(); };
    }
    // Ann's window on the browser, pushed by her hub with the deck at `deck` chosen.
    LobbyBrowserScreen* openBrowser(int deck = 0) {
        // Tests fill `decks` before calling this, as the hub picks a deck by its index. A hub that
        // fails to open gives null, which callers assert on before using the screen.
        window = &openWindow();
        logIn(*window, "ann");
        OnlineModeScreen* hub = openHub(*window);
        if (!hub)
            return nullptr;
        hub->selectDeck(deck);
        QTest::mouseClick(hub->browseButton(), Qt::LeftButton);
        auto* screen = window->page<LobbyBrowserScreen>();
        EXPECT_TRUE(screen);
        return screen;
    }
    // Adds the host's account on first use only, then backdates the lobby by `ageMs`. The
    // reference is to the server's own lobby, so a test can still alter it before the next refresh
    // fetches it.
    StandInLobby& hostedBy(const std::string& host, const std::string& name, std::int64_t ageMs) {
        if (!server.account(host))
            server.addAccount(host, "password1");
        return server.lobbies().addLobby(*server.account(host), name, time.clock().nowMs() - ageMs);
    }
    // Waits for loading to end as well as for the count; otherwise an expected count of 0 would
    // already hold before the first answer came.
    bool listed(LobbyBrowserScreen* screen, std::size_t count) {
        return settle([&] { return !screen->isLoading() && screen->cards().size() == count; });
    }

    OnlineWindow* window = nullptr;
};

TEST_F(LobbyBrowserScreenTest, ListsOtherHostsLobbiesAsPlainTextAndRefreshesEveryFiveSeconds) {
    decks = {savedDeck(1, "Thorns", 20)};
    LobbyBrowserScreen* screen = openBrowser();
    ASSERT_TRUE(screen && listed(screen, 0));
    EXPECT_EQ(screen->stateLabel()->text(), "No open lobbies");
    shoot(window->router, QStringLiteral("lobby_list_empty"));

    hostedBy("bob", "<b>Bold</b> & bright", 59'000);
    StandInLobby& nameless = hostedBy("cy", "", 2 * 3600'000);
    // The account needs a name to host, so the name is blanked on the lobby afterwards. With no
    // lobby name either, the card must fall back to "Game Lobby" and "?".
    nameless.hostUsername.clear();
    for (int i = 0; i < 6; ++i)
        hostedBy("host" + std::to_string(i),
                 "A rather long lobby name that keeps going and going for a while " + std::to_string(i), i * 61'000);
    // These lobbies were added after the first load, so only the timed refresh can bring in all
    // eight: bob's, the nameless one and the six of the loop.
    pass(LobbyBrowserScreen::kRefreshMs);
    ASSERT_TRUE(listed(screen, 8));
    const LobbyCard* bold = screen->cards()[0];
    EXPECT_EQ(bold->title(), isolated("<b>Bold</b> & bright"));
    // The initial comes from the host's name, bob; the title itself starts with "<".
    EXPECT_EQ(bold->initial(), "B");
    EXPECT_EQ(bold->ageText(), "1m ago");  // 59 s and the 5 s of the refresh
    // A QLabel left on its default format would detect the tags and render them, and the title
    // string alone would not reveal that.
    for (const QLabel* label : bold->findChildren<QLabel*>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(screen->cards()[1]->title(), isolated("Game Lobby"));
    EXPECT_EQ(screen->cards()[1]->initial(), "?");
    EXPECT_EQ(screen->cards()[1]->ageText(), "2h ago");
    shoot(window->router, QStringLiteral("lobby_list_full"));
}

TEST_F(LobbyBrowserScreenTest, ARefreshKeepsTheScrollPositionAndTheCardsOfUnchangedLobbies) {
    decks = {savedDeck(1, "Thorns", 20)};
    std::vector<std::string> ids;
    for (int i = 0; i < 12; ++i)
        ids.push_back(hostedBy("host" + std::to_string(i), "Lobby " + std::to_string(i), i * 1000).lobbyId);
    LobbyBrowserScreen* screen = openBrowser();
    ASSERT_TRUE(screen && listed(screen, 12));
    QScrollBar* bar = screen->findChild<QScrollArea*>()->verticalScrollBar();
    // Without a list taller than its view there would be no scroll position to lose.
    ASSERT_GT(bar->maximum(), 0);
    // Stopping short of the end means that a refresh which jumps to the top or to the bottom would
    // both be noticed.
    bar->setValue(bar->maximum() - 10);
    const int scrolledTo = bar->value();
    // A QPointer turns null when its widget is deleted, so it tells a card that was kept from one
    // that was rebuilt with the same contents.
    QPointer<LobbyCard> held = screen->cards()[8];
    QPointer<LobbyCard> closing = screen->cards()[2];
    QTest::mousePress(held->joinButton(), Qt::LeftButton);
    ASSERT_TRUE(held->joinButton()->isDown());

    // One lobby closes and one opens; the others stay as they were.
    server.lobbies().close(ids[2]);
    hostedBy("newcomer", "Fresh", 0);
    pass(LobbyBrowserScreen::kRefreshMs);
    // One lobby left and one came, so the count is 12 before and after; the closed lobby's card
    // being deleted is what proves the refresh has landed.
    ASSERT_TRUE(settle([&] { return screen->cards().size() == 12 && !closing; }));
    EXPECT_EQ(bar->value(), scrolledTo);
    ASSERT_TRUE(held);
    EXPECT_TRUE(held->joinButton()->isDown()) << "the press held across the refresh";
    EXPECT_NE(std::find(screen->cards().begin(), screen->cards().end(), held.data()), screen->cards().end());
    // Let go beside the button: no join.
    QTest::mouseRelease(held->joinButton(), Qt::LeftButton, {}, QPoint(-4, -4));
    processEvents();
    EXPECT_FALSE(screen->isJoining());

    shoot(window->router, QStringLiteral("lobby_list_refreshed_while_scrolled"), [&] {
        bar->setValue(bar->maximum() / 2);
        pass(LobbyBrowserScreen::kRefreshMs);
        // The condition never holds, so this simply lets the refresh run for the whole limit.
        settle([] { return false; }, 50);
    });
}

TEST_F(LobbyBrowserScreenTest, AFailedFirstLoadOffersRetryAndALaterFailedRefreshKeepsTheList) {
    decks = {savedDeck(1, "Thorns", 20)};
    bool down = true;
    // Only the lobby listing fails, and only while `down` is set. Login and all other requests get
    // no reply from here and go on to the server's normal handling, so the browser can still be
    // reached.
    server.intercept = [&](const std::string& method, const std::string& path) -> std::optional<StandInReply> {
        if (down && method == "GET" && path == "/api/lobbies")
            return StandInReply{500, standInError("Down")};
        return std::nullopt;
    };
    hostedBy("bob", "Open", 0);
    LobbyBrowserScreen* screen = openBrowser();
    ASSERT_TRUE(screen && settle([&] { return !screen->isLoading(); }));
    EXPECT_EQ(screen->stateLabel()->text(), "Failed to load lobbies: Exception: Failed to list lobbies (500)");
    EXPECT_TRUE(screen->retryButton()->isVisible());

    down = false;
    QTest::mouseClick(screen->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(listed(screen, 1));
    down = true;
    pass(LobbyBrowserScreen::kRefreshMs);
    // A failed refresh should change nothing on screen, so there is no event to wait for; time is
    // given for the answer to arrive before the list is checked.
    settle([] { return false; }, 300);
    EXPECT_EQ(screen->cards().size(), 1u);
    EXPECT_FALSE(screen->errorText());
}

TEST_F(LobbyBrowserScreenTest, ATooSmallDeckIsRefusedAtJoinAndASecondJoinWhileJoiningDoesNothing) {
    decks = {savedDeck(1, "Short", 20), savedDeck(2, "Thorns", 20)};
    // The deck's 20 entries hold three copies each, 60 cards; taking one copy from the first
    // leaves 59, one below the minimum. It stands at index 0, the deck openBrowser chooses by
    // default.
    decks[0].cardCounts.begin().value() = 2;  // 59 cards
    hostedBy("bob", "First", 0);
    hostedBy("cy", "Second", 0);
    LobbyBrowserScreen* screen = openBrowser();
    ASSERT_TRUE(screen && listed(screen, 2));
    // A copy, because the lobbies are joined further down from a second browser, after this screen
    // has been popped.
    const std::vector<LobbyInfo> shown = screen->lobbies();
    QTest::mouseClick(screen->cards()[0]->joinButton(), Qt::LeftButton);
    ASSERT_TRUE(settle([&] { return !screen->isJoining(); }));
    EXPECT_EQ(screen->messageText().toStdString(), "Failed to join: Exception: Deck must have 60-100 cards (has 59)");
    // The failed join sets the error text, and the fetch that follows clears it with both lobbies
    // still listed.
    ASSERT_TRUE(settle([&] { return !screen->errorText(); }));  // fetched again
    EXPECT_EQ(screen->cards().size(), 2u);

    // With a good deck: the first join goes on, the second is ignored.
    window->router.pop();
    processEvents();
    window->page<OnlineModeScreen>()->selectDeck(1);
    QTest::mouseClick(window->page<OnlineModeScreen>()->browseButton(), Qt::LeftButton);
    screen = window->page<LobbyBrowserScreen>();
    ASSERT_TRUE(screen && listed(screen, 2));
    // Calling joinLobby directly reaches the method's own check for a join in progress, whatever
    // state the buttons are in.
    screen->joinLobby(shown[0]);
    EXPECT_TRUE(screen->isJoining());
    EXPECT_FALSE(screen->refreshButton()->isEnabled());
    screen->joinLobby(shown[1]);
    ASSERT_TRUE(settle([&] { return window->page<MultiplayerGameScreen>() != nullptr; }));
    EXPECT_EQ(server.lobbies().lobby(shown[0].lobbyId)->guestUsername, "ann");
    // Still waiting means that the second call never took a seat on the server, not merely that
    // the screen ignored its answer.
    EXPECT_EQ(server.lobbies().lobby(shown[1].lobbyId)->status, "waiting");
    auto* match = window->page<MultiplayerGameScreen>();
    EXPECT_EQ(match->config().localPlayerNumber, 2);
    EXPECT_EQ(match->config().remotePlayerName, "bob");
    // The guest is player 2, so its connection is the room's second socket, at index 1.
    EXPECT_TRUE(server.game().room(server.lobbies().lobby(shown[0].lobbyId)->roomId)->sockets[1]);
}

}  // namespace
}  // namespace quorvane::testing
