#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QWebSocket>

#include "net/game_message.h"

class QWebSocket;
class QWebSocketServer;

namespace quorvane {

struct LanHostConfig {
    QHostAddress bindAddress = QHostAddress(QHostAddress::AnyIPv4);
    quint16 port = 41235;  // 0: any free port (tests)
};

// The host end of a LAN game: a WebSocket server with one client slot. The first connection takes the
// slot; any other connection while it is held gets "join_rejected" ("Game is full") and is closed. The
// client's "join_request" is answered with "join_accepted" (seat 2, this host's room id), its pings with
// pongs, and, once it has joined, its "game_action"s go to onGameAction. The host never pings the client.
// It listens only on the configured address: every IPv4 interface by default, since the joining machine
// is another one on the network.
class LanGameHost : public QObject {
    Q_OBJECT

public:
    explicit LanGameHost(LanHostConfig config = {}, QObject* parent = nullptr);
    ~LanGameHost() override;

    // Starts listening. Throws NetworkError when the port cannot be bound; a second call only logs.
    void startHosting();
    // Sends one message to the client; logged and dropped when no client is held.
    void sendToClient(const GameMessage& message);
    // Closes the client (without reporting onClientDisconnected) and the server. Can be started again.
    void stopHosting();

    const std::string& roomId() const { return roomId_; }
    // The port listened on (the configured one until the server runs).
    quint16 port() const { return port_; }
    bool isHosting() const { return hosting_; }
    bool hasClient() const { return client_ != nullptr; }
    const std::optional<std::string>& clientName() const { return clientName_; }

    // Six characters, each drawn uniformly from a-z and 0-9.
    static std::string generateRoomId();

    std::function<void(const std::string& clientName)> onPlayerJoined;
    std::function<void()> onClientDisconnected;
    std::function<void(const GameActionMessage&)> onGameAction;

private:
    void handleNewConnection();
    void handleClientMessage(const QString& text);
    void handleJoinRequest(const JoinRequest& request);
    void sendRaw(const GameMessage& message);
    void handleClientDisconnect();
    void releaseClient(bool close);

    LanHostConfig config_;
    std::string roomId_;
    quint16 port_;
    bool hosting_ = false;
    std::unique_ptr<QWebSocketServer> server_;
    QPointer<QWebSocket> client_;
    std::vector<QMetaObject::Connection> clientSubscription_;
    std::optional<std::string> clientName_;
};

}  // namespace quorvane
