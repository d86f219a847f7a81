#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QWidget>

#include <QCoro/QCoroTask>

#include "content/database_helper.h"
#include "net/account_records.h"
#include "ui/in_window_dialog.h"
#include "ui/net/network_play_sources.h"
#include "ui/shell/fullscreen_aware.h"

namespace quorvane {

class GameActionButton;
class MessageBar;

// One saved deck as the hub lists it, with the names of its champion, castle and relic cards when those
// exist in the pool.
struct HubDeckRow {
    StoredDeck deck;
    std::optional<std::string> championName;
    std::optional<std::string> castleName;
    std::optional<std::string> relicName;
};

// One deck of the hub's list: a radio mark, the name and a line of its parts, a missing part in red.
class HubDeckEntry : public QAbstractButton {
    Q_OBJECT

public:
    HubDeckEntry(const HubDeckRow& row, int position, QWidget* parent);
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    QString name() const;
    // "<champion> · <castle> · <relic> · <n> cards", with "No Champion", "No Castle" or "No Relic".
    QString partsLine() const;
    // The parts written in red.
    std::vector<QString> missingParts() const;
    QSize sizeHint() const override { return {400, 64}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    HubDeckRow row_;
    int position_;
    bool selected_ = false;
};

// The page behind "/online-mode". Logged out: an invitation to log in or register. Logged in: the rejoin
// banner for a game still running on the server, the profile, the saved decks to choose from, and the ways
// into online play, which first upload the chosen deck. The hub stays below the screens it opens; only a
// rejoin replaces it, by the network match screen on the rejoined connection.
class OnlineModeScreen : public QWidget {
    Q_OBJECT

public:
    static constexpr int kMessageMs = 4000;

    explicit OnlineModeScreen(QWidget* parent = nullptr);
    ~OnlineModeScreen() override;

    // The win rate of the profile line: wins / matches × 100, nearest whole number, 0 without matches.
    static int winRate(int wins, int matches);

    bool isInitialising() const { return initialising_; }
    bool isLoggedIn() const;
    bool isRejoining() const { return rejoining_; }
    bool isSyncing() const { return syncing_; }
    const std::optional<ActiveGameInfo>& activeGame() const { return activeGame_; }
    const std::vector<HubDeckRow>& decks() const { return decks_; }
    std::optional<int> selectedDeck() const { return selected_; }
    QString messageText() const;
    // The profile line "<w> W / <l> L (<rate>%)", empty without a profile.
    QString recordLine() const;

    GameActionButton* loginButton() const { return login_; }
    GameActionButton* logoutButton() const { return logout_; }
    GameActionButton* rejoinButton() const { return rejoin_; }
    GameActionButton* findMatchButton() const { return findMatch_; }
    GameActionButton* hostGameButton() const { return hostGame_; }
    GameActionButton* browseButton() const { return browse_; }
    const std::vector<HubDeckEntry*>& deckEntries() const { return entries_; }
    QWidget* rejoinBanner() const { return banner_; }
    QLabel* profileName() const { return profileName_; }
    // The lobby name asked for by Host Game, while it is open.
    InWindowDialog* lobbyNameDialog() const { return lobbyNameDialog_; }

    void selectDeck(int position);
    void findMatch();
    void hostGame();
    void browseLobbies();
    void reconnectToGame();
    void logout();
    void navigateToLogin();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QCoro::Task<void> initialize();
    QCoro::Task<void> loadDecks();
    // Syncs the chosen deck, then opens the queue, or with a lobby name the hosted lobby.
    QCoro::Task<void> syncThen(const char* purpose, std::optional<std::string> lobbyName = std::nullopt);
    QCoro::Task<void> rejoin(ActiveGameInfo game);
    QCoro::Task<void> signOut();
    bool validateSelectedDeck();
    void showMessage(const QString& text);
    void rebuild();
    void buildLoggedIn();

    NetworkPlaySources sources_;
    FullscreenAwareMixin fullscreen_{this};
    bool initialising_ = true;
    std::vector<HubDeckRow> decks_;
    std::optional<int> selected_;
    bool decksLoading_ = true;
    std::optional<ActiveGameInfo> activeGame_;
    bool rejoining_ = false;
    bool syncing_ = false;

    GameActionButton* back_;
    GameActionButton* logout_;
    QWidget* loggedOut_;
    GameActionButton* login_;
    QScrollArea* scroll_;
    QWidget* page_ = nullptr;
    QWidget* banner_ = nullptr;
    GameActionButton* rejoin_ = nullptr;
    QLabel* profileName_ = nullptr;
    std::vector<HubDeckEntry*> entries_;
    GameActionButton* findMatch_ = nullptr;
    GameActionButton* hostGame_ = nullptr;
    GameActionButton* browse_ = nullptr;
    MessageBar* message_;
    QPointer<InWindowDialog> lobbyNameDialog_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quorvane
