#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include "content/database_helper.h"
#include "controller/game_mode_config.h"
#include "net/account_records.h"
#include "net/game_connection.h"
#include "ui/net/network_play_sources.h"
#include "ui/online/online_game_join.h"

namespace quorvane {

// One saved deck as the hub lists it, with the names of its champion, castle and relic cards when those
// exist in the pool.
struct HubDeckRow {
    StoredDeck deck;
    std::optional<std::string> championName;
    std::optional<std::string> castleName;
    std::optional<std::string> relicName;
};

// What the online hub knows and what the player does there, without widgets. Logged out it only waits for
// a login; logged in it holds the game still running on the server, the profile, the saved decks and the
// chosen one, and the ways into online play, which first upload the chosen deck. `changed` tells the
// screen to paint again, `message` carries a refusal or an error; the screen opens the pages the hooks ask
// for.
class OnlineHubModel : public QObject {
    Q_OBJECT

public:
    explicit OnlineHubModel(NetworkPlaySources sources, QObject* parent = nullptr);
    ~OnlineHubModel() override;

    // The win rate of the profile line: wins / matches × 100, nearest whole number, 0 without matches.
    static int winRate(int wins, int matches);

    // Logs the stored account in if needed, loads the decks and asks for a game still running.
    void start();

    // Where the hub takes its account, decks and cards; the pages it opens use the same.
    const NetworkPlaySources& sources() const { return sources_; }
    bool isInitialising() const { return initialising_; }
    bool isLoggedIn() const;
    bool isRejoining() const { return rejoining_; }
    bool isSyncing() const { return syncing_; }
    bool areDecksLoading() const { return decksLoading_; }
    const std::optional<ActiveGameInfo>& activeGame() const { return activeGame_; }
    const std::vector<HubDeckRow>& decks() const { return decks_; }
    // Goes up each time the list of decks is loaded again.
    int decksVersion() const { return decksVersion_; }
    std::optional<int> selectedDeck() const { return selected_; }
    // Whether Find Match, Host Game and Browse Lobbies can be pressed: a deck chosen and no sync running.
    bool canPlay() const { return !decks_.empty() && selected_ && !syncing_; }
    QString userName() const;
    const std::optional<UserProfile>& profile() const;
    // The profile line "<w> W / <l> L (<rate>%)", empty without a profile.
    QString recordLine() const;
    // The name Host Game offers for the lobby.
    QString defaultLobbyName() const;

    void selectDeck(int position);
    void findMatch();
    // Checks the chosen deck, then asks for the lobby's name (`onLobbyNameWanted`).
    void hostGame();
    // Syncs the chosen deck and opens a lobby of that name; a blank name does nothing.
    void createLobby(const QString& name);
    void browseLobbies();
    void reconnectToGame();
    void logout();
    // The login page logged the account in: the hub shows the logged-in page and loads the decks again.
    void loggedIn();

    // The pages the hub opens.
    std::function<void(const QString& defaultName)> onLobbyNameWanted;
    std::function<void(std::vector<StoredDeck> decks, int selected)> onBrowse;
    // The chosen deck was synced: the queue opens, or with a name the hosted lobby.
    std::function<void(const DeckSyncResult& synced, const std::optional<std::string>& lobbyName)> onDeckSynced;
    // The running game was rejoined; the match screen takes the connection.
    std::function<void(std::unique_ptr<GameConnection> connection, GameModeConfig config)> onRejoined;

Q_SIGNALS:
    void changed();
    void message(const QString& text);

private:
    QCoro::Task<void> initialize();
    QCoro::Task<void> loadDecks();
    QCoro::Task<void> syncThen(const char* purpose, std::optional<std::string> lobbyName = std::nullopt);
    QCoro::Task<void> rejoin(ActiveGameInfo game);
    QCoro::Task<void> signOut();
    bool validateSelectedDeck();

    NetworkPlaySources sources_;
    bool initialising_ = true;
    std::vector<HubDeckRow> decks_;
    int decksVersion_ = 0;
    std::optional<int> selected_;
    bool decksLoading_ = true;
    std::optional<ActiveGameInfo> activeGame_;
    bool rejoining_ = false;
    bool syncing_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quorvane
