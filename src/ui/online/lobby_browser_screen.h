#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QLabel>
#include <QScrollArea>
#include <QWidget>

#include <QCoro/QCoroTask>

#include "content/database_helper.h"
#include "foundation/clock.h"
#include "net/lobby_records.h"
#include "ui/net/network_play_sources.h"
#include "ui/shell/fullscreen_aware.h"

class QVBoxLayout;

namespace quorvane {

class GameActionButton;
class PageTitleBar;
class MessageBar;

// One open lobby of the list: the host's initial in a circle, the lobby's name, the host with an Elo chip
// and the lobby's age, and Join. Every name is shown as plain text.
class LobbyCard : public QWidget {
    Q_OBJECT

public:
    LobbyCard(const LobbyInfo& lobby, const QString& age, QWidget* parent);
    // The host's first letter in upper case, "?" for an empty name.
    QString initial() const { return initial_; }
    QString title() const { return title_->text(); }
    QString hostLine() const { return host_->text(); }
    QString ageText() const { return age_->text(); }
    void setAgeText(const QString& age);
    GameActionButton* joinButton() const { return join_; }
    // The lobby the card shows.
    const LobbyInfo& lobby() const { return lobby_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    LobbyInfo lobby_;
    QString initial_;
    QString hostName_;
    QString fullTitle_;
    QLabel* title_;
    QLabel* host_;
    QLabel* elo_;
    QLabel* age_;
    GameActionButton* join_;
};

// The open lobbies of other hosts, fetched at once and every 5 s; a refresh keeps the list's scroll position
// and the cards of lobbies that did not change (a press on one of them survives it). Join syncs the chosen saved deck,
// joins the lobby and its game server room, and replaces the screen by the network match screen with the joined
// connection. A failed first load shows the error with Retry; a failed later refresh keeps the list.
class LobbyBrowserScreen : public QWidget {
    Q_OBJECT

public:
    static constexpr std::int64_t kRefreshMs = 5000;
    static constexpr int kMessageMs = 4000;

    LobbyBrowserScreen(std::vector<StoredDeck> decks, int selectedDeckIndex, QWidget* parent = nullptr);
    ~LobbyBrowserScreen() override;

    // "<s>s ago" under a minute (also for a time ahead of now), "<m>m ago" under an hour, else "<h>h ago".
    static QString timeAgo(std::int64_t createdAtMs, std::int64_t nowMs);

    bool isLoading() const { return loading_; }
    bool isJoining() const { return joining_; }
    const std::optional<std::string>& errorText() const { return error_; }
    const std::vector<LobbyInfo>& lobbies() const { return lobbies_; }
    const std::vector<LobbyCard*>& cards() const { return cards_; }
    QString messageText() const;
    QLabel* stateLabel() const { return stateTitle_; }
    GameActionButton* refreshButton() const { return refresh_; }
    GameActionButton* retryButton() const { return retry_; }

    void fetchLobbies();
    void joinLobby(const LobbyInfo& lobby);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QCoro::Task<void> fetch();
    QCoro::Task<void> join(LobbyInfo lobby);
    void rebuild();
    // Brings the cards in line with `lobbies_`, keeping the cards of unchanged lobbies.
    void updateCards();
    bool shown() const { return *alive_; }

    std::vector<StoredDeck> decks_;
    int selected_;
    NetworkPlaySources sources_;
    std::shared_ptr<AuthService> account_;
    Clock& clock_;
    FullscreenAwareMixin fullscreen_{this};
    ScopedTimer refreshTimer_;
    std::vector<LobbyInfo> lobbies_;
    bool loading_ = true;
    bool joining_ = false;
    std::optional<std::string> error_;

    PageTitleBar* bar_;
    GameActionButton* refresh_;
    QScrollArea* scroll_;
    QWidget* list_;
    QVBoxLayout* listLayout_;
    std::vector<LobbyCard*> cards_;
    QLabel* stateIcon_;
    QLabel* stateTitle_;
    QLabel* stateText_;
    GameActionButton* retry_;
    GameActionButton* emptyRefresh_;
    MessageBar* message_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quorvane
