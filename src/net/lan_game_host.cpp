/*
 * Runs a WebSocket server that lets one remote player into a game. An accepted socket is either
 * refused at once or put in waiting_ with a deadline; a join_request moves it to client_ together
 * with its signal connections, and its later messages go to the owner's callbacks. Handlers decide
 * what a socket may do by comparing it with client_. When the host lets go of a subscribed socket,
 * it disconnects the signals before closing or deleting it, so a closing socket cannot call back
 * in.
 */
#include "net/lan_game_host.h"

#include <algorithm>

#include <QRandomGenerator>
#include <QWebSocket>
#include <QWebSocketServer>
#include <nlohmann/json.hpp>

#include "foundation/clock.h"
#include "foundation/log.h"
#include "foundation/outside_text.h"
#include "net/low_delay.h"
#include "net/message_limits.h"
#include "net/network_error.h"
#include "net/web_socket_close.h"

namespace quorvane {
namespace {
constexpr std::string_view kLanGameHost = "LanGameHost";
}  // namespace

// The room id is drawn once here, so stopping and hosting again keeps it. The clock is held by
// reference and must outlive the host.
LanGameHost::LanGameHost(LanHostConfig config, Clock* clock, QObject* parent)
    : QObject(parent),
      config_(std::move(config)),
      clock_(clock ? *clock : Clock::instance()),
      roomId_(generateRoomId()),
      port_(config_.port) {}

// Signals are cut before abort(), since an aborted socket can report its disconnection, and that
// would run handlers and owner callbacks on an object being destroyed.
LanGameHost::~LanGameHost() {
    for (auto& connection : clientSubscription_)
        QObject::disconnect(connection);
    if (client_)
        client_->abort();
    for (WaitingConnection& waiting : waiting_) {
        for (auto& connection : waiting.subscription)
            QObject::disconnect(connection);
        if (waiting.socket)
            waiting.socket->abort();
    }
}

std::string LanGameHost::generateRoomId() {
    static constexpr std::string_view alphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string id;
    // The alphabet has 36 characters, so bounded() yields an index from 0 to 35. Six draws give
    // 36^6, about 2.18 billion ids; uniqueness rests on chance, as no id is checked against
    // another host's.
    for (int i = 0; i < 6; ++i)
        id += alphabet[QRandomGenerator::global()->bounded(static_cast<int>(alphabet.size()))];
    return id;
}

void LanGameHost::startHosting() {
    if (hosting_) {
        Log::line(kLanGameHost, "Already hosting");
        return;
    }
    // Held in a local until it listens, so a failed start leaves server_ empty and a later call
    // can try again.
    auto server =
        std::make_unique<QWebSocketServer>(QStringLiteral("Quorvane LAN host"), QWebSocketServer::NonSecureMode);
    if (!server->listen(config_.bindAddress, config_.port)) {
        std::string error = server->errorString().toStdString();
        Log::line(kLanGameHost, "Failed to start hosting: " + error);
        hosting_ = false;
        throw NetworkError(error);
    }
    server_ = std::move(server);
    // Read back from the server, because a configured port of 0 becomes a real one only by
    // listening.
    port_ = server_->serverPort();
    hosting_ = true;
    connect(server_.get(), &QWebSocketServer::newConnection, this, &LanGameHost::handleNewConnection);
    // A request that is not a proper upgrade is answered by the server itself; the host only logs it.
    connect(server_.get(), &QWebSocketServer::serverError, this, [this](QWebSocketProtocol::CloseCode) {
        Log::line(kLanGameHost, "Server error: " + server_->errorString().toStdString());
    });
    connect(server_.get(), &QWebSocketServer::acceptError, this, [this](QAbstractSocket::SocketError) {
        Log::line(kLanGameHost, "Server error: " + server_->errorString().toStdString());
    });
    Log::line(kLanGameHost, "Hosting on port " + std::to_string(port_) + " (room: " + roomId_ + ")");
}

void LanGameHost::handleNewConnection() {
    while (server_ && server_->hasPendingConnections()) {
        QWebSocket* socket = server_->nextPendingConnection();
        limitIncomingSize(*socket);
        sendWithoutDelay(*socket, *server_);
        // Only a present client leads to a refusal here. When the seat is kept but its client has
        // gone, a newcomer still waits and is refused once it sends its join_request.
        if (client_) {
            Log::line(kLanGameHost, "Rejecting connection: already have a client");
            // This socket was not subscribed, so the refusal is sent directly and nothing the
            // socket does afterwards reaches the handlers.
            socket->sendTextMessage(QString::fromStdString(GameMessage(JoinRejected{"Game is full"}).encode()));
            closeAndDiscard(socket, clock_);
            continue;
        }
        // New entries go to the back, so the front has waited longest. With 8 waiting, a ninth
        // closes the first and takes the last place, and the count stays at 8.
        if (waiting_.size() >= kMaxWaitingConnections) {
            Log::line(kLanGameHost, "Closing the longest waiting connection: too many have not joined");
            dropWaiting(waiting_.front().socket, true);
        }
        Log::line(kLanGameHost, "New WebSocket connection");
        WaitingConnection waiting{socket, subscribe(socket), std::make_unique<ScopedTimer>(clock_)};
        // Pings and unreadable messages do not restart this timer; only taking the seat or being
        // dropped ends the wait.
        waiting.deadline->startSingleShot(kJoinTimeoutMs, [this, socket] {
            Log::line(kLanGameHost, "Closing a connection that sent no join_request within " +
                                        std::to_string(kJoinTimeoutMs / 1000) + " s");
            dropWaiting(socket, true);
        });
        waiting_.push_back(std::move(waiting));
    }
}

// The handlers capture the socket, not its role, and look at client_ on each call, so the same
// connections serve it while waiting and once seated. They are returned so that exactly these can
// be disconnected later.
std::vector<QMetaObject::Connection> LanGameHost::subscribe(QWebSocket* socket) {
    return {
        connect(socket, &QWebSocket::textMessageReceived, this,
                [this, socket](const QString& text) { handleClientMessage(socket, text); }),
        connect(socket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this,
                [this, socket](QAbstractSocket::SocketError) {
                    // One loss can be reported both as an error and as a disconnection. The first
                    // report disconnects the socket's signals, so the loss is handled once.
                    handleSocketGone(socket, "Client error: " + socket->errorString().toStdString());
                }),
        connect(socket, &QWebSocket::disconnected, this,
                [this, socket] { handleSocketGone(socket, "Client disconnected"); }),
    };
}

std::vector<LanGameHost::WaitingConnection>::iterator LanGameHost::findWaiting(QWebSocket* socket) {
    return std::find_if(waiting_.begin(), waiting_.end(),
                        [socket](const WaitingConnection& waiting) { return waiting.socket == socket; });
}

// Does nothing for a socket that is not in the list. The flag is true when the host ends the
// connection and false when the socket has already gone.
void LanGameHost::dropWaiting(QWebSocket* socket, bool close) {
    auto found = findWaiting(socket);
    if (found == waiting_.end())
        return;
    // The entry is taken out and its signals cut before the socket is touched, so closing it
    // cannot lead back into handleSocketGone.
    WaitingConnection waiting = std::move(*found);
    waiting_.erase(found);
    for (auto& connection : waiting.subscription)
        QObject::disconnect(connection);
    // The QPointer reads null when the socket has been deleted meanwhile. Its entry is still
    // removed above, since a null argument matches it in findWaiting.
    if (!waiting.socket)
        return;
    if (close)
        closeAndDiscard(waiting.socket, clock_);
    else
        waiting.socket->deleteLater();
}

// A connection that ends before it has joined held nothing: it goes without a report.
void LanGameHost::handleSocketGone(QWebSocket* socket, const std::string& line) {
    if (socket == client_) {
        Log::line(kLanGameHost, line);
        handleClientDisconnect();
    } else {
        dropWaiting(socket, false);
    }
}

void LanGameHost::handleClientMessage(QWebSocket* socket, const QString& text) {
    // Declared outside the try block so that only decoding is guarded: an exception from a
    // callback below is not mistaken for a bad message.
    std::optional<GameMessage> message;
    try {
        message.emplace(GameMessage::decode(text.toStdString()));
    } catch (const std::exception& error) {
        Log::line(kLanGameHost, "Error parsing client message: " + outsideText(error.what()));
        // The connection stays open after an unreadable message, and a waiting one keeps its
        // deadline.
        return;
    }
    if (auto* request = message->getIf<JoinRequest>()) {
        handleJoinRequest(socket, *request);
    } else if (auto* action = message->getIf<GameActionMessage>()) {
        // Only a player who has taken the seat acts in the match.
        if (socket != client_ || !clientName_) {
            Log::line(kLanGameHost, "Ignoring game_action from a client that has not joined");
            return;
        }
        // The callbacks are optional, and calling an empty std::function would throw.
        if (onGameAction)
            onGameAction(*action);
    } else if (auto* ready = message->getIf<PlayerReady>()) {
        // The seated client's deck choice; the host checks it before its match uses it.
        if (socket != client_ || !clientName_) {
            Log::line(kLanGameHost, "Ignoring player_ready from a client that has not joined");
            return;
        }
        if (onPlayerReady)
            onPlayerReady(*ready);
    } else if (auto* over = message->getIf<GameOverMessage>()) {
        if (socket != client_ || !clientName_) {
            Log::line(kLanGameHost, "Ignoring game_over from a client that has not joined");
            return;
        }
        if (onGameOver)
            onGameOver(*over);
    } else if (message->is<PingMessage>()) {
        // Waiting connections get their pong too, hence sendTo and not sendRaw, which reaches only
        // the seated client.
        sendTo(socket, PongMessage{});
    } else if (auto* unitTurn = message->getIf<UnitTurnMessage>()) {
        Log::line(kLanGameHost, "Client sent UnitTurnMessage for " + outsideText(unitTurn->unitId) +
                                    " (CLIENT waiting for HOST to act with this unit)");
    } else {
        Log::line(kLanGameHost, "Unhandled client message: " + std::string(message->className()));
    }
}

void LanGameHost::handleJoinRequest(QWebSocket* socket, const JoinRequest& request) {
    // A repeated join_request from the seated client skips the seating: it may change the name, is
    // answered with join_accepted again and runs onPlayerJoined again.
    if (socket != client_) {
        if (client_ || seatKept_) {
            // Another connection joined first, or the match it began has lost its player.
            Log::line(kLanGameHost, client_ ? "Rejecting join: already have a client"
                                            : "Rejecting join: the match has lost its player");
            sendTo(socket, JoinRejected{"Game is full"});
            dropWaiting(socket, true);
            return;
        }
        // False means the socket is no longer in waiting_, so there is nobody to seat.
        if (!seatClient(socket))
            return;
    }
    // The callback receives this local copy, which stays valid even if the callback stops hosting
    // and so clears clientName_.
    const std::string name = playerName(request.playerName);
    clientName_ = name;
    Log::line(kLanGameHost, "Player joined: " + name + " (version: " + outsideText(request.version) + ")");
    sendRaw(JoinAccepted{2, roomId_});
    if (onPlayerJoined)
        onPlayerJoined(name);
}

std::string LanGameHost::playerName(std::string_view typed) {
    // A name that shows nothing (blank, or only invisible characters) may not stand for a player.
    std::string name = cleanName(typed, kMaxPlayerNameCharacters);
    return name.empty() ? std::string("Player") : name;
}

// The waiting connection takes the seat: its deadline ends and its frames are the client's from now on.
bool LanGameHost::seatClient(QWebSocket* socket) {
    auto found = findWaiting(socket);
    if (found == waiting_.end())
        return false;
    // Moving the handles keeps the signals connected. They must leave the entry before it is
    // erased, or releaseClient would have nothing to disconnect later.
    clientSubscription_ = std::move(found->subscription);
    waiting_.erase(found);
    client_ = socket;
    return true;
}

// The seated socket goes through sendRaw, where a dead connection counts as a disconnection; a
// dead waiting one is skipped quietly and stays listed until its signals or deadline remove it.
void LanGameHost::sendTo(QWebSocket* socket, const GameMessage& message) {
    if (socket == client_)
        sendRaw(message);
    else if (socket && socket->isValid())
        socket->sendTextMessage(QString::fromStdString(message.encode()));
}

void LanGameHost::sendToClient(const GameMessage& message) {
    if (!client_) {
        Log::line(kLanGameHost, "Cannot send: no client connected");
        return;
    }
    sendRaw(message);
}

void LanGameHost::sendRaw(const GameMessage& message) {
    if (!client_)
        return;
    // A client found dead while sending is released on the spot, so a send can run
    // onClientDisconnected before it returns.
    if (!client_->isValid()) {
        Log::line(kLanGameHost, "Send error: " + client_->errorString().toStdString());
        handleClientDisconnect();
        return;
    }
    client_->sendTextMessage(QString::fromStdString(message.encode()));
}

void LanGameHost::releaseClient(bool close) {
    for (auto& connection : clientSubscription_)
        QObject::disconnect(connection);
    clientSubscription_.clear();
    QWebSocket* socket = client_;
    // The seat is emptied before the socket is closed or deleted, so hasClient() is already false
    // for whatever runs next.
    client_ = nullptr;
    if (!socket)
        return;
    if (close) {
        closeAndDiscard(socket, clock_);
    } else {
        // Deletion waits for the event loop because this can run inside one of the socket's own
        // signals.
        socket->deleteLater();
    }
}

// Seat and name are cleared before the callback, so the owner sees a host without a client and may
// stop hosting from there. seatKept_ is left as it is, which is what turns later joiners away.
void LanGameHost::handleClientDisconnect() {
    releaseClient(false);
    auto name = std::exchange(clientName_, std::nullopt);
    if (name)
        Log::line(kLanGameHost, "Client \"" + *name + "\" disconnected");
    if (onClientDisconnected)
        onClientDisconnected();
}

void LanGameHost::stopHosting() {
    hosting_ = false;
    seatKept_ = false;
    releaseClient(true);
    clientName_.reset();
    // Each pass removes the front entry, even one whose socket is already gone, so the loop ends.
    while (!waiting_.empty())
        dropWaiting(waiting_.front().socket, true);
    if (server_) {
        server_->close();
        // The sockets a QWebSocketServer hands out are its children. Deleting it at once could
        // destroy the very socket whose signal led here, for example through a callback that stops
        // hosting.
        server_.release()->deleteLater();
    }
    // Back to the configured value. If that is 0, hosting again may land on another port, while
    // the room id stays the same.
    port_ = config_.port;
    Log::line(kLanGameHost, "Stopped hosting");
}

}  // namespace quorvane
