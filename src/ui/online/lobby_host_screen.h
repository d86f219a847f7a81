#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <QLabel>
#include <QWidget>

#include <QCoro/QCoroTask>

#include "foundation/clock.h"
#include "net/game_connection.h"
#include "net/lobby_service.h"
#include "ui/online/online_wait_screen.h"

namespace quorvane {

// Hosts a named lobby: creates it, joins its game server room, polls its status every 3 s and, once an
// opponent is in, replaces itself by the network match screen with the joined connection. Cancel, Retry
// and every other way out release what the attempt made: the connection is disconnected and the lobby
// cancelled on the server, also when its creation is answered only after the attempt was given up.
class LobbyHostScreen : public OnlineWaitScreen {
    Q_OBJECT

public:
    static constexpr std::int64_t kPollMs = 3000;
    static constexpr std::int64_t kStartDelayMs = 500;

    LobbyHostScreen(std::string serverDeckId, std::optional<std::int64_t> deckId,
                    std::optional<std::string> castleCardId, std::string lobbyName, QWidget* parent = nullptr);
    ~LobbyHostScreen() override;

    bool isWaiting() const { return waiting_; }
    bool isFinished() const { return finished_; }
    const std::optional<LobbyCreatedInfo>& lobby() const { return lobby_; }
    GameConnection* connection() const { return connection_.get(); }
    QLabel* connectedLabel() const { return connected_; }

    void cancelLobby();
    void retry() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QCoro::Task<void> createAndConnect(int attempt);
    QCoro::Task<void> pollStatus();
    void startMatch(std::optional<std::string> opponent);
    // Disconnects the attempt's connection and cancels its lobby on the server.
    void releaseAttempt();
    void refresh() override;
    void cancel() override { cancelLobby(); }

    std::string serverDeckId_;
    std::optional<std::int64_t> deckId_;
    std::optional<std::string> castleCardId_;
    std::string lobbyName_;
    ScopedTimer poll_;
    ScopedTimer start_;
    bool waiting_ = false;
    bool finished_ = false;
    int attempt_ = 0;
    std::optional<LobbyCreatedInfo> lobby_;
    std::unique_ptr<GameConnection> connection_;
    QLabel* title_;
    QLabel* connected_;
};

}  // namespace quorvane
