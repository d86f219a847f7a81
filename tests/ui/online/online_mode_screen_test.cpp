#include <QTest>

#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include "ui/game/selection_popup.h"
#include "ui/in_window_dialog.h"
#include "ui/online/matchmaking_screen.h"
#include "ui/online/online_fixture.h"
#include "ui/shown_name.h"

namespace quorvane::testing {
namespace {

using OnlineHubScreenTest = OnlineTest;

TEST_F(OnlineHubScreenTest, AChangeKeepsTheListsScrollPositionAndTheKeyboardFocus) {
    // The decks numbered 1 to 12 land at indexes 0 to 11, so index 8, used throughout this test,
    // is "Deck 9".
    for (int i = 1; i <= 12; ++i)
        decks.push_back(savedDeck(i, "Deck " + std::to_string(i), 20));
    decks[8].cardCounts.begin().value() = 2;  // too small: its sync is refused
    OnlineWindow& window = openWindow();
    logIn(window, "ann");
    OnlineModeScreen* hub = openHub(window);
    ASSERT_TRUE(hub && hub->deckEntries().size() == 12u);
    // QApplication::focusWidget reports the focused widget of the active window; without
    // activation the focus checks below would compare against null.
    window.router.activateWindow();
    processEvents();
    QScrollBar* scroll = hub->scrollArea()->verticalScrollBar();
    ASSERT_TRUE(settle([&] { return scroll->maximum() > 200; }));  // the list laid out, taller than the page
    // The maximum is above 200 here, so stopping 120 short of it gives a value above 80 that is
    // neither the top nor the end. A page that jumped to either would fail the last check.
    scroll->setValue(scroll->maximum() - 120);
    const int scrolled = scroll->value();
    HubDeckEntry* entry = hub->deckEntries()[8];
    entry->setFocus(Qt::TabFocusReason);
    processEvents();
    ASSERT_EQ(QApplication::focusWidget(), entry);

    // The deck chosen with the keyboard, then a sync the server refuses: the page changes three times.
    QTest::keyClick(entry, Qt::Key_Space);
    processEvents();
    EXPECT_EQ(hub->selectedDeck(), 8);
    // The direct call leaves the focus on the entry; a mouse click on the button could have moved
    // it and blurred what the test measures.
    hub->findMatch();
    ASSERT_TRUE(settle([&] { return !hub->isSyncing(); }));
    EXPECT_TRUE(hub->messageText().startsWith("Failed to sync deck"));
    processEvents();
    EXPECT_EQ(QApplication::focusWidget(), entry);
    // The same address means the entry was kept through all the changes. A rebuilt list would have
    // replaced the focused widget and lost the focus with it.
    EXPECT_EQ(hub->deckEntries()[8], entry);
    EXPECT_TRUE(entry->isSelected());
    EXPECT_EQ(scroll->value(), scrolled);
}

TEST_F(OnlineHubScreenTest, ShowsTheProfileAndTheDecksWithTheirMissingPartsAndLogsOut) {
    // Two gaps in one deck: the empty name, for which the hub shows "Deck 2", and the castle
    // removed on the next line, which becomes its one missing part.
    StoredDeck noCastle = savedDeck(2, "", 20);
    noCastle.castleCardId.reset();
    decks = {savedDeck(1, "Thorns", 20), noCastle};
    OnlineWindow& window = openWindow();
    logIn(window, "ann");
    StandInAccount& ann = *server.account("ann");
    ann.wins = 1;
    ann.losses = 7;
    ann.matchesPlayed = 8;
    ann.elo = 1040;
    // The figures above were changed on the server after the login, so the profile must be fetched
    // before the hub opens for the account to have them.
    runTask(window.account->getProfile());

    OnlineModeScreen* hub = openHub(window);
    ASSERT_TRUE(hub && hub->isLoggedIn());
    // One win in 1 + 7 decided matches is 12.5%, which is shown rounded up to 13%.
    EXPECT_EQ(hub->recordLine(), "1 W / 7 L (13%)");
    ASSERT_EQ(hub->deckEntries().size(), 2u);
    EXPECT_EQ(hub->deckEntries()[0]->name(), isolated("Thorns"));
    EXPECT_TRUE(hub->deckEntries()[0]->missingParts().empty());
    EXPECT_EQ(hub->deckEntries()[1]->name(), isolated("Deck 2"));
    EXPECT_EQ(hub->deckEntries()[1]->missingParts(), std::vector<QString>{"No Castle"});
    EXPECT_TRUE(hub->deckEntries()[1]->partsLine().contains("No Castle"));
    EXPECT_FALSE(hub->findMatchButton()->isEnabled());  // no deck chosen yet
    QTest::mouseClick(hub->deckEntries()[0], Qt::LeftButton);
    processEvents();
    EXPECT_EQ(hub->selectedDeck(), 0);
    EXPECT_TRUE(hub->deckEntries()[0]->isSelected());
    EXPECT_TRUE(hub->findMatchButton()->isEnabled());

    QTest::mouseClick(hub->logoutButton(), Qt::LeftButton);
    // The logout does not complete within the click, so the buttons are compared only once the hub
    // reports that nobody is logged in.
    ASSERT_TRUE(settle([&] { return !hub->isLoggedIn(); }));
    EXPECT_TRUE(hub->loginButton()->isVisible());
    EXPECT_FALSE(hub->logoutButton()->isVisible());
}

TEST_F(OnlineHubScreenTest, ADeckIsSyncedOnceAndUpdatedWithItsRelicAndATooSmallOneIsRefused) {
    decks = {savedDeck(1, "Short", 20), savedDeck(2, "Thorns", 20), savedDeck(3, "Bare", 20, false)};
    // A deck made with 20 holds 60 cards. Lowering its first count from 3 to 2 leaves 59, one
    // below the minimum of 60.
    decks[0].cardCounts.begin().value() = 2;  // 59 cards
    OnlineWindow& window = openWindow();
    logIn(window, "ann");
    OnlineModeScreen* hub = openHub(window);
    ASSERT_TRUE(hub);

    hub->selectDeck(0);
    QTest::mouseClick(hub->findMatchButton(), Qt::LeftButton);
    ASSERT_TRUE(settle([&] { return !hub->isSyncing(); }));
    EXPECT_EQ(hub->messageText().toStdString(), "Failed to sync deck: Exception: Deck must have 60-100 cards (has 59)");
    // The refusal has to leave nothing behind, or the count of stored decks at the end would
    // include this one.
    EXPECT_TRUE(server.account("ann")->decks.empty());

    hub->selectDeck(2);
    QTest::mouseClick(hub->hostGameButton(), Qt::LeftButton);
    // Read without waiting: the missing relic is noticed during the click itself, before a sync
    // begins.
    EXPECT_EQ(hub->messageText().toStdString(), "Selected deck has no Relic — add one in the Deck Builder");
    EXPECT_FALSE(hub->isSyncing());

    // Host Game asks for the lobby's name first; cancelled or blank, nothing is synced.
    hub->selectDeck(1);
    for (const QString& answer : {QStringLiteral("Cancel"), QStringLiteral("Create")}) {
        QTest::mouseClick(hub->hostGameButton(), Qt::LeftButton);
        InWindowDialog* dialog = hub->lobbyNameDialog();
        ASSERT_TRUE(dialog);
        auto* name = dialog->findChild<QLineEdit*>();
        EXPECT_EQ(name->text(), "ann's Game");
        // Three spaces replace the suggested name, so Create submits a name that is not empty but
        // still counts as blank.
        name->setText(QStringLiteral("   "));
        QTest::mouseClick(dialog->button(answer), Qt::LeftButton);
        processEvents();
        EXPECT_FALSE(hub->isSyncing());
    }
    EXPECT_TRUE(server.account("ann")->decks.empty());

    // Deck 1 is still selected from before the dialogs, so both rounds sync the same deck.
    for (int sync = 0; sync < 2; ++sync) {
        QTest::mouseClick(hub->findMatchButton(), Qt::LeftButton);
        // The checks up to the wait run before the test processes further events, while the sync
        // is under way. The disabled button keeps a second click from starting another one.
        EXPECT_TRUE(hub->isSyncing());
        EXPECT_EQ(hub->findMatchButton()->text(), "Syncing deck...");
        EXPECT_FALSE(hub->findMatchButton()->isEnabled());
        ASSERT_TRUE(settle([&] { return !hub->isSyncing(); }));
        // The synced deck opens the queue above the hub.
        ASSERT_TRUE(window.page<MatchmakingScreen>());
        // Leaves the queue so that the hub is on top again for the next round's click.
        window.router.pop();
        processEvents();
    }
    const std::vector<Json>& stored = server.account("ann")->decks;
    // Two syncs and one stored deck: the second updated the first one's entry instead of adding
    // another.
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]["deckName"], "Thorns");
    EXPECT_EQ(stored[0]["cardIds"].size(), 60u);
    EXPECT_EQ(stored[0]["relicCardIds"], Json::array({*decks[1].relicCardIds}));
}

TEST_F(OnlineHubScreenTest, TheRejoinBannerReopensTheRunningGameOrForgetsItWhenRefused) {
    decks = {savedDeck(1, "Thorns", 20)};
    OnlineWindow& window = openWindow();
    logIn(window, "ann");
    // Both accounts and their room exist on the server before the hub opens, which is how the hub
    // has a running game to offer.
    server.addAccount("bo", "password1");
    StandInRoom& room = server.openRoom("ann", "bo");
    const std::string roomId = room.roomId;

    OnlineModeScreen* hub = openHub(window);
    ASSERT_TRUE(hub && hub->rejoinBanner());
    EXPECT_EQ(hub->activeGame()->roomId, roomId);
    shoot(window.router, QStringLiteral("hub_rejoin"));

    // Refused: the message, and the banner goes.
    server.game().joinAnswer = StandInGameServer::JoinAnswer::refuse;
    QTest::mouseClick(hub->rejoinButton(), Qt::LeftButton);
    EXPECT_TRUE(hub->isRejoining());
    ASSERT_TRUE(settle([&] { return !hub->isRejoining(); }));
    EXPECT_EQ(hub->messageText().toStdString(), "Reconnection failed: Exception: Server rejected reconnection");
    EXPECT_FALSE(hub->rejoinBanner());

    // Accepted: the match screen replaces the hub, on the rejoined seat; it starts from game_start.
    server.game().joinAnswer = StandInGameServer::JoinAnswer::answer;
    // The refusal made this hub drop the game, but the room still stands on the server, so a newly
    // opened hub shows the banner again.
    window.router.pop();
    hub = openHub(window);
    ASSERT_TRUE(hub && hub->rejoinBanner());
    // Taken with the hub on top. An equal depth after the rejoin means the match took the hub's
    // place; a page pushed above it would give one more.
    const int depth = window.router.depth();
    QTest::mouseClick(hub->rejoinButton(), Qt::LeftButton);
    ASSERT_TRUE(settle([&] { return window.page<MultiplayerGameScreen>() != nullptr; }));
    EXPECT_EQ(window.router.depth(), depth);
    auto* match = window.page<MultiplayerGameScreen>();
    EXPECT_EQ(match->config().networkMode, NetworkMode::online);
    // Ann was named first when the room was opened, so she returns to seat 1.
    EXPECT_EQ(match->config().localPlayerNumber, 1);
    EXPECT_EQ(match->config().remotePlayerName, "bo") << "the rejoined match names the opponent the server names";
    ASSERT_TRUE(settle([&] { return match->loadingStatus() == "Waiting for opponent..."; }));
    // The seat told its deck, without a saved-deck choice on this road.
    ASSERT_TRUE(settle([&] { return !server.game().received.empty(); }));
    EXPECT_TRUE(std::get<2>(server.game().received.front()).is<PlayerReady>());
}

}  // namespace
}  // namespace quorvane::testing
