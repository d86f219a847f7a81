#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QWebSocket>

#include "foundation/clock.h"
#include "net/game_message.h"

class QWebSocket;
class QWebSocketServer;

namespace quorvane {

struct LanHostConfig {
    QHostAddress bindAddress = QHostAddress(QHostAddress::AnyIPv4);
    quint16 port = 41235;  // 0: any free port (tests)
};

// The host end of a LAN game: a WebSocket server with one seat for a client. A connection takes the seat
// with its "join_request", answered with "join_accepted" (seat 2, this host's room id); until then it
// holds nothing, and one that has sent none within kJoinTimeoutMs is closed, so that a silent program on
// the network cannot keep players out. While the seat is taken, a new connection (or a "join_request" of
// another waiting one) gets "join_rejected" ("Game is full") and is closed. Pings are answered with pongs;
// the seated client's "game_action"s go to onGameAction, its "player_ready" to onPlayerReady and its "game_over" (the
// client's claim of the match's end, which the match judges before taking it) to onGameOver. The host never pings
// the client. It listens only on the configured address: every IPv4 interface by default, since the joining machine is
// another one on the network.
class LanGameHost : public QObject {
    Q_OBJECT

public:
    // How long a new connection may wait before its "join_request".
    static constexpr std::int64_t kJoinTimeoutMs = 10'000;
    // Connections waiting to join at once; a further one closes the one that has waited longest.
    static constexpr std::size_t kMaxWaitingConnections = 8;

    // `clock` times the join limit (the process-wide clock when null).
    explicit LanGameHost(LanHostConfig config = {}, Clock* clock = nullptr, QObject* parent = nullptr);
    ~LanGameHost() override;

    // Starts listening. Throws NetworkError when the port cannot be bound; a second call only logs.
    void startHosting();
    // Sends one message to the client; logged and dropped when no client is held.
    void sendToClient(const GameMessage& message);
    // Closes the client (without reporting onClientDisconnected) and the server. Can be started again.
    void stopHosting();
    // The match has begun: the seat stays the present client's, and once it leaves nobody else takes it
    // (a "join_request" is answered "join_rejected", "Game is full") until hosting stops.
    void keepSeatForClient() { seatKept_ = true; }

    const std::string& roomId() const { return roomId_; }
    // The port listened on (the configured one until the server runs).
    quint16 port() const { return port_; }
    bool isHosting() const { return hosting_; }
    // A client has joined and holds the seat.
    bool hasClient() const { return client_ != nullptr; }
    // Connections that have not sent their "join_request" yet.
    std::size_t waitingConnectionCount() const { return waiting_.size(); }
    const std::optional<std::string>& clientName() const { return clientName_; }

    // Six characters, each drawn uniformly from a-z and 0-9.
    static std::string generateRoomId();

    // The longest name a LAN player plays under, in characters as a player sees them (cleanName).
    static constexpr std::size_t kMaxPlayerNameCharacters = 32;
    // A LAN player's name as both ends show it: cleaned and cut to kMaxPlayerNameCharacters (cleanName),
    // "Player" when nothing that shows is left. The host takes a joiner's "join_request" name through it,
    // and the LAN set-up the name its player typed, so that host and joiner show one name for each player.
    static std::string playerName(std::string_view typed);

    std::function<void(const std::string& clientName)> onPlayerJoined;
    std::function<void()> onClientDisconnected;
    std::function<void(const GameActionMessage&)> onGameAction;
    // The seated client's "player_ready" (its deck choice, as sent: check it before use).
    std::function<void(const PlayerReady&)> onPlayerReady;
    // The seated client's "game_over": the result its copy of the match claims (a claim, not yet a result).
    std::function<void(const GameOverMessage&)> onGameOver;

private:
    // A connection that has not joined yet, with its deadline.
    struct WaitingConnection {
        QPointer<QWebSocket> socket;
        std::vector<QMetaObject::Connection> subscription;
        std::unique_ptr<ScopedTimer> deadline;
    };

    void handleNewConnection();
    std::vector<QMetaObject::Connection> subscribe(QWebSocket* socket);
    void handleClientMessage(QWebSocket* socket, const QString& text);
    void handleJoinRequest(QWebSocket* socket, const JoinRequest& request);
    bool seatClient(QWebSocket* socket);
    void sendTo(QWebSocket* socket, const GameMessage& message);
    void sendRaw(const GameMessage& message);
    void handleSocketGone(QWebSocket* socket, const std::string& line);
    void handleClientDisconnect();
    void releaseClient(bool close);
    std::vector<WaitingConnection>::iterator findWaiting(QWebSocket* socket);
    void dropWaiting(QWebSocket* socket, bool close);

    LanHostConfig config_;
    Clock& clock_;
    std::string roomId_;
    quint16 port_;
    bool hosting_ = false;
    bool seatKept_ = false;
    std::unique_ptr<QWebSocketServer> server_;
    QPointer<QWebSocket> client_;
    std::vector<QMetaObject::Connection> clientSubscription_;
    std::vector<WaitingConnection> waiting_;
    std::optional<std::string> clientName_;
};

}  // namespace quorvane
