#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <QCoro/QCoroTask>

#include "controller/game_mode_config.h"
#include "controller/owned_match.h"
#include "foundation/completer.h"
#include "net/game_connection.h"
#include "net/game_message.h"
#include "net/lan_game_host.h"
#include "ui/game/game_mode_selection.h"
#include "ui/net/network_play_sources.h"
#include "ui/net/opponent_left_dialog.h"
#include "ui/shell/fullscreen_aware.h"

namespace quorvane {

class AuthService;
class GameActionButton;
class NetworkActionPanel;
class NetworkMatchLink;
class PageTitleBar;
class UnifiedGameController;
class UnifiedGameScreenBody;

// What the screen that opens a network match hands over: the mode's configuration, the transport (a
// running LAN host with its joined client, or an open connection, with whatever it received before this
// screen took it), the saved-deck choice and, on the LAN host, the side and the client's deck choice if
// it came already.
struct MultiplayerGameSetup {
    GameModeConfig config;
    std::unique_ptr<LanGameHost> lanHost;
    std::unique_ptr<GameConnection> connection;
    std::vector<GameMessage> received;
    std::optional<std::int64_t> deckId;
    std::optional<std::string> castleCardId;
    std::optional<std::string> relicCardId;
    std::optional<PlayerSide> hostSide;
    std::optional<PlayerReady> peerReady;
    // The account of an online seat (its rating after the match); null: the screen's sources' one.
    std::shared_ptr<AuthService> account;
};

// The one screen on which network matches are played. It loads the card pool and the saved deck, runs
// the hand-shake of its seat (the LAN host chooses the seats and the seed, takes the client's checked
// deck for the client's seat, builds its match and sends "game_start"; a client tells its deck in
// "player_ready" and builds the same match from the "game_start" it receives), joins the controller to
// the peer and shows the match with the network action panel. It owns the transport: closing it
// disposes the match, stops the host and closes the connection. A peer that leaves before the match has a
// result makes the local player the winner and opens the "Opponent Disconnected" dialog.
class MultiplayerGameScreen : public QWidget {
    Q_OBJECT

public:
    // How long after an online result the profile is read again for the rating change.
    static constexpr std::int64_t kRatingFetchDelayMs = 2000;
    // How long a LAN host waits for the client's deck choice before it plays its own for that seat.
    static constexpr std::int64_t kPeerDeckWaitMs = 5000;
    // Messages of the peer kept while the match is being built.
    static constexpr std::size_t kMaxEarlyMessages = 512;

    explicit MultiplayerGameScreen(MultiplayerGameSetup setup, QWidget* parent = nullptr);
    ~MultiplayerGameScreen() override;

    UnifiedGameController* controller() const { return controller_ ? &controller_->controller() : nullptr; }
    UnifiedGameScreenBody* body() const { return body_; }
    NetworkActionPanel* actionPanel() const { return actionPanel_; }
    bool isLoading() const { return loading_; }
    const std::string& loadingStatus() const { return status_; }
    // Every status shown, in order.
    const std::vector<std::string>& statusHistory() const { return statusHistory_; }
    const std::optional<std::string>& errorText() const { return error_; }
    QString messageText() const { return messageBar_->isVisible() ? messageBar_->text() : QString(); }
    // Online: the words about this window's standing with the game server that the player must read (it waits
    // for the server's result, none came, the match has parted from the server's), kept in the action panel
    // until the result is shown; empty: none.
    std::string refereeNotice() const;
    OpponentLeftDialog* opponentLeftDialog() const { return dialog_; }
    GameActionButton* backButton() const { return back_; }
    PageTitleBar* titleBar() const { return titleBar_; }
    const GameModeConfig& config() const { return config_; }
    LanGameHost* lanHost() const { return lanHost_.get(); }
    GameConnection* connection() const { return connection_.get(); }

    // Pops this screen (every leave control).
    void leave();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct SavedDeckChoice {
        std::shared_ptr<const CardModel> champion, castle, relic;
        std::optional<std::vector<std::shared_ptr<const CardModel>>> cards;
    };

    QCoro::Task<void> runSetup();
    QCoro::Task<void> setUpHost(const std::vector<std::shared_ptr<const CardModel>>& pool, const SavedDeckChoice& deck);
    QCoro::Task<void> setUpClient(const std::vector<std::shared_ptr<const CardModel>>& pool,
                                  const SavedDeckChoice& deck);
    SavedDeckChoice loadSavedDeck(const std::vector<std::shared_ptr<const CardModel>>& pool) const;
    void makeController(GameModeConfig config);
    void sendToPeer(const GameMessage& message);
    void handlePeerMessage(const GameMessage& message);
    void handleOpponentGone(const std::string& line);
    // The peer's leaving ended the match: the dialog that says so.
    void showOpponentLeft();
    // The link between the match and the peer, made once the match exists.
    void makeLink();
    void handleConnectionLost(const std::string& reason);
    void deliverToLink(const GameMessage& message);
    QCoro::Task<void> fetchRatingChange();
    void setStatus(const std::string& text);
    // Repaints the screen's own picture (the set-up's status) while no game screen body covers it.
    void repaintWhileLoading();
    void fail(const std::string& text);
    void showMessage(const std::string& text);
    // A word of the controller: a notice about the game server stays, any other passes in the message bar.
    void tell(const std::string& text);
    // Hands the notice to the action panel, once the result it waited for is shown: none.
    void keepRefereeNotice();
    void showMatch();
    void placeChildren();
    void log(const char* component, const std::string& line) const;

    GameModeConfig config_;
    std::unique_ptr<LanGameHost> lanHost_;
    std::unique_ptr<GameConnection> connection_;
    std::optional<std::int64_t> deckId_;
    std::optional<std::string> castleCardId_;
    std::optional<std::string> relicCardId_;
    std::optional<PlayerSide> hostSide_;
    std::optional<PlayerReady> peerReady_;
    std::shared_ptr<AuthService> account_;
    std::shared_ptr<Completer<void>> peerReadyArrived_ = std::make_shared<Completer<void>>();
    NetworkPlaySources sources_;
    FullscreenAwareMixin fullscreen_{this};

    std::unique_ptr<OwnedMatch> controller_;
    std::unique_ptr<NetworkMatchLink> link_;
    std::shared_ptr<Completer<GameStartMessage>> gameStart_ = std::make_shared<Completer<GameStartMessage>>();
    std::deque<GameMessage> early_;
    bool loading_ = true;
    // The server's result has come and the new rating is being read (once per match).
    bool ratingRequested_ = false;
    std::string status_ = "Setting up game...";
    std::vector<std::string> statusHistory_{status_};
    std::optional<std::string> error_;
    // The notices about the game server: that the match parted from the server's, and what became of the
    // result this window waits for.
    std::string partedNotice_;
    std::string resultNotice_;
    UnifiedGameScreenBody* body_ = nullptr;
    NetworkActionPanel* actionPanel_ = nullptr;
    QPointer<OpponentLeftDialog> dialog_;
    QLabel* messageBar_;
    QTimer messageTimer_;
    GameActionButton* back_;
    PageTitleBar* titleBar_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quorvane
