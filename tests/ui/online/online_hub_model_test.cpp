// The online hub's model on its own: no widget is made.

#include "ui/online/online_hub_model.h"
#include "ui/online/online_fixture.h"

namespace quorvane::testing {
namespace {

TEST(OnlineHubModelRate, TheWinRateIsTheNearestWholePercent) {
    struct Case {
        int wins, matches, rate;
    };
    // No matches gives 0 instead of a division by zero, and a half rounds up: 1 of 8 is 12.5 and
    // becomes 13.
    for (const Case& c : std::vector<Case>{{0, 0, 0}, {1, 3, 33}, {1, 8, 13}, {1, 2, 50}, {2, 3, 67}, {5, 5, 100}})
        EXPECT_EQ(OnlineHubModel::winRate(c.wins, c.matches), c.rate) << c.wins << "/" << c.matches;
}

class OnlineHubModelTest : public OnlineTest {
protected:
    // A model of a logged-in account, once it has finished starting.
    std::unique_ptr<OnlineHubModel> startedModel(const std::string& name) {
        account = std::make_shared<AuthService>(server.accountUrl(), &secure, &preferences);
        server.addAccount(name, "password1");
        EXPECT_TRUE(runTask(account->login(name, "password1")).success);
        // The model is made from `sources`, so the account goes in first; the message handler is
        // connected before `start` so that messages sent while starting are kept too.
        sources.account = account;
        auto model = std::make_unique<OnlineHubModel>(sources);
        QObject::connect(model.get(), &OnlineHubModel::message, [this](const QString& text) { messages << text; });
        model->start();
        EXPECT_TRUE(settle([&] { return !model->isInitialising(); }));
        return model;
    }

    MemorySecureStore secure;
    MemoryPreferenceStore preferences;
    std::shared_ptr<AuthService> account;
    QStringList messages;
};

TEST_F(OnlineHubModelTest, ChecksTheChosenDeckBeforeEachWayIntoPlay) {
    // Filled before the model starts, as `loadDecks` hands out this list. The second deck has no
    // relic and the third has id 0, which the hub takes as never saved.
    decks = {savedDeck(1, "Thorns", 20), savedDeck(2, "Bare", 20, false), savedDeck(0, "Unsaved", 20)};
    std::unique_ptr<OnlineHubModel> hub = startedModel("ann");
    ASSERT_TRUE(hub->isLoggedIn());
    ASSERT_EQ(hub->decks().size(), 3u);
    EXPECT_TRUE(hub->decks()[0].championName && hub->decks()[0].castleName && hub->decks()[0].relicName);
    EXPECT_FALSE(hub->decks()[1].relicName);
    EXPECT_EQ(hub->userName(), "ann");
    QStringList lobbyNames;
    hub->onLobbyNameWanted = [&](const QString& name) { lobbyNames << name; };
    // -1 is no position in the list, so it shows that `onBrowse` has not run yet.
    int browsed = -1;
    hub->onBrowse = [&](std::vector<StoredDeck> offered, int selected) {
        EXPECT_EQ(offered.size(), 3u);
        browsed = selected;
    };

    // Nothing chosen, no relic, never saved: each way in is refused with its message.
    EXPECT_FALSE(hub->canPlay());
    hub->findMatch();
    // `selectDeck` takes a position in the list, not a deck id: 1 picks "Bare", whose id is 2, and
    // 2 picks "Unsaved", whose id is 0.
    hub->selectDeck(1);
    hub->hostGame();
    hub->selectDeck(2);
    hub->hostGame();
    hub->selectDeck(7);  // no such deck: the choice stays
    EXPECT_EQ(hub->selectedDeck(), 2);
    EXPECT_EQ(messages,
              QStringList({"Please select a deck first", "Selected deck has no Relic — add one in the Deck Builder",
                           "Invalid deck — please re-save it in the Deck Builder"}));
    EXPECT_TRUE(lobbyNames.isEmpty());
    EXPECT_EQ(browsed, -1);
    EXPECT_FALSE(hub->isSyncing());

    hub->selectDeck(0);
    EXPECT_TRUE(hub->canPlay());
    hub->browseLobbies();
    EXPECT_EQ(browsed, 0);
    hub->hostGame();
    EXPECT_EQ(lobbyNames, QStringList{"ann's Game"});
    // Hosting has only asked for a lobby name and browsing has only handed over the decks, so
    // nothing is synced to the account yet.
    EXPECT_TRUE(server.account("ann")->decks.empty());
}

TEST_F(OnlineHubModelTest, ALobbyIsOpenedOnceItsDeckIsSyncedAndABlankNameSyncsNothing) {
    decks = {savedDeck(1, "Thorns", 20)};
    std::unique_ptr<OnlineHubModel> hub = startedModel("ann");
    std::vector<std::optional<std::string>> opened;
    // The lobby name tells the two ways into play apart: `createLobby` passes on its trimmed name,
    // `findMatch` passes none.
    hub->onDeckSynced = [&](const DeckSyncResult& synced, const std::optional<std::string>& lobbyName) {
        EXPECT_FALSE(synced.serverDeckId.empty());
        EXPECT_EQ(synced.localDeckId, 1);
        opened.push_back(lobbyName);
    };
    hub->selectDeck(0);
    // Trimmed to nothing, the name stops the call before a sync starts.
    hub->createLobby(QStringLiteral("   "));
    EXPECT_FALSE(hub->isSyncing());
    hub->createLobby(QStringLiteral("  Room  "));
    EXPECT_TRUE(hub->isSyncing());
    EXPECT_FALSE(hub->canPlay());
    hub->findMatch();  // a second press while syncing does nothing
    ASSERT_TRUE(settle([&] { return !hub->isSyncing(); }));
    // The first sync has ended, so this press counts and gives the second entry in `opened`.
    hub->findMatch();
    ASSERT_TRUE(settle([&] { return opened.size() == 2 && !hub->isSyncing(); }));
    EXPECT_EQ(opened[0], std::optional<std::string>("Room"));
    EXPECT_EQ(opened[1], std::nullopt);
    // Both syncs sent the same deck, and the account holds it once.
    EXPECT_EQ(server.account("ann")->decks.size(), 1u);

    EXPECT_TRUE(messages.isEmpty());

    hub->logout();
    ASSERT_TRUE(settle([&] { return !hub->isLoggedIn(); }));
}

}  // namespace
}  // namespace quorvane::testing
