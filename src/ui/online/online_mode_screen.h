#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QWidget>

#include "ui/in_window_dialog.h"
#include "ui/online/hub_deck_entry.h"
#include "ui/online/online_hub_model.h"
#include "ui/shell/fullscreen_aware.h"

class QVBoxLayout;

namespace quorvane {

class GameActionButton;
class MessageBar;
class PageTitleBar;

// The page behind "/online-mode", which paints the online hub's model. Logged out: an invitation to log in
// or register. Logged in: the rejoin banner for a game still running on the server, the profile, the saved
// decks to choose from, and the ways into online play. Its widgets are made once and updated in place when
// the model changes, so the list keeps its scroll position and the keyboard focus stays where it was. The
// hub stays below the screens it opens; only a rejoin replaces it, by the network match screen on the
// rejoined connection.
class OnlineModeScreen : public QWidget {
    Q_OBJECT

public:
    static constexpr int kMessageMs = 4000;

    explicit OnlineModeScreen(QWidget* parent = nullptr);
    ~OnlineModeScreen() override;

    OnlineHubModel& model() { return model_; }
    bool isInitialising() const { return model_.isInitialising(); }
    bool isLoggedIn() const { return model_.isLoggedIn(); }
    bool isRejoining() const { return model_.isRejoining(); }
    bool isSyncing() const { return model_.isSyncing(); }
    const std::optional<ActiveGameInfo>& activeGame() const { return model_.activeGame(); }
    const std::vector<HubDeckRow>& decks() const { return model_.decks(); }
    std::optional<int> selectedDeck() const { return model_.selectedDeck(); }
    QString messageText() const;
    QString recordLine() const { return model_.recordLine(); }

    GameActionButton* loginButton() const { return login_; }
    GameActionButton* logoutButton() const { return logout_; }
    // The rejoin banner's button and the banner, null while there is no game to rejoin.
    GameActionButton* rejoinButton() const;
    GameActionButton* findMatchButton() const { return findMatch_; }
    GameActionButton* hostGameButton() const { return hostGame_; }
    GameActionButton* browseButton() const { return browse_; }
    const std::vector<HubDeckEntry*>& deckEntries() const { return entries_; }
    QWidget* rejoinBanner() const;
    QLabel* profileName() const { return profileName_; }
    QScrollArea* scrollArea() const { return scroll_; }
    // The lobby name asked for by Host Game, while it is open; a longer name is cut at a whole character.
    InWindowDialog* lobbyNameDialog() const { return lobbyNameDialog_; }
    static constexpr std::size_t kMaxLobbyNameCharacters = 100;

    void selectDeck(int position) { model_.selectDeck(position); }
    void findMatch() { model_.findMatch(); }
    void hostGame();
    void browseLobbies() { model_.browseLobbies(); }
    void reconnectToGame() { model_.reconnectToGame(); }
    void logout() { model_.logout(); }
    void navigateToLogin();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildLoggedOut();
    void buildLoggedIn();
    void connectModel();
    void askLobbyName(const QString& defaultName);
    // Brings every widget in line with the model.
    void render();
    void renderDecks();

    OnlineHubModel model_;
    FullscreenAwareMixin fullscreen_{this};

    PageTitleBar* bar_;
    GameActionButton* logout_;
    QWidget* loggedOut_ = nullptr;
    GameActionButton* login_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* holder_ = nullptr;
    QWidget* banner_ = nullptr;
    GameActionButton* rejoin_ = nullptr;
    QLabel* initial_ = nullptr;
    QLabel* profileName_ = nullptr;
    QLabel* rating_ = nullptr;
    QLabel* rank_ = nullptr;
    QLabel* record_ = nullptr;
    QLabel* decksLoading_ = nullptr;
    QLabel* noDecks_ = nullptr;
    QVBoxLayout* deckList_ = nullptr;
    int shownDecksVersion_ = -1;
    std::vector<HubDeckEntry*> entries_;
    GameActionButton* findMatch_ = nullptr;
    GameActionButton* hostGame_ = nullptr;
    GameActionButton* browse_ = nullptr;
    MessageBar* message_;
    QPointer<InWindowDialog> lobbyNameDialog_;
};

}  // namespace quorvane
