#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <QCoro/QCoroTask>

#include "foundation/clock.h"
#include "foundation/completer.h"
#include "foundation/enum_names.h"
#include "foundation/task_guard.h"
#include "net/game_message.h"

class QWebSocket;

namespace quorvane {

enum class ConnectionState { disconnected, connecting, connected, reconnecting };

template <>
struct EnumTraits<ConnectionState> {
    static constexpr std::string_view typeName = "ConnectionState";
    static constexpr std::array values{std::pair{ConnectionState::disconnected, std::string_view("disconnected")},
                                       std::pair{ConnectionState::connecting, std::string_view("connecting")},
                                       std::pair{ConnectionState::connected, std::string_view("connected")},
                                       std::pair{ConnectionState::reconnecting, std::string_view("reconnecting")}};
};

// The client end of a network match: one WebSocket to the online game server or to a LAN host, carrying
// one game message per text frame. It pings the peer every 15 s, answers the peer's pings itself, hands
// every other message to onMessage, and, when asked to, reconnects after a failed opening or a drop with
// at most five growing pauses (500 ms doubled per attempt). Nothing is queued: a message sent while the
// connection is not open is dropped, and nothing is sent again after a reconnection.
//
// Frames from the peer are bounded (kMaxIncomingMessageBytes) and read strictly; a frame that cannot be
// read is logged and dropped, and the connection goes on. Timers run on the injected clock.
class GameConnection {
public:
    static constexpr std::int64_t kPingIntervalMs = 15'000;
    static constexpr std::int64_t kFirstReconnectDelayMs = 500;
    static constexpr int kMaxReconnectAttempts = 5;
    // How long a joining client waits for the answer to its join request.
    static constexpr std::int64_t kLanJoinTimeoutMs = 5'000;
    static constexpr std::int64_t kOnlineJoinTimeoutMs = 10'000;

    // One frame from the peer as read: the "type" as text once the frame held a JSON object ("null" when
    // it had none), then the message, or the reason it could not be read.
    struct IncomingFrame {
        std::optional<std::string> type;
        std::optional<GameMessage> message;
        std::string error;
    };
    // Reads one text frame. A frame above the size limit is refused before it is parsed. Never throws.
    static IncomingFrame readFrame(std::string_view text);

    // How a join request was answered.
    struct JoinOutcome {
        enum class Answer { accepted, rejected, failed, timedOut };
        Answer answer = Answer::timedOut;
        std::optional<JoinAccepted> seat;  // the granted seat, when accepted
        // The peer's reason when rejected (as sent: escape it before logging), the connection's error when
        // failed.
        std::string reason;

        bool joined() const { return answer == Answer::accepted; }
    };

    // Null: the process-wide clock.
    explicit GameConnection(Clock* clock = nullptr);
    ~GameConnection();
    GameConnection(const GameConnection&) = delete;
    GameConnection& operator=(const GameConnection&) = delete;

    // Opens the connection: true once the socket is open, false when this first attempt failed (with
    // autoReconnect the retries then go on in the background until disconnect()). While already connected
    // or connecting it only logs, and answers whether it is connected.
    QCoro::Task<bool> connect(std::string url, bool autoReconnect = false);
    // Writes one message as one text frame; logged and dropped while the connection is not open.
    void send(const GameMessage& message);
    // Closes the connection for good, in any state; no callback is called.
    void disconnect();

    // Takes a seat: sends the request and waits at most `timeoutMs` for "join_accepted" or
    // "join_rejected". A failed or dropped connection ends the wait at once. The callbacks are borrowed
    // for the wait and given back afterwards; other messages that arrive meanwhile are ignored.
    QCoro::Task<JoinOutcome> join(JoinRequest request, std::int64_t timeoutMs);

    ConnectionState state() const { return state_; }
    int reconnectAttempts() const { return reconnectAttempts_; }
    bool autoReconnect() const { return autoReconnect_; }
    const std::optional<std::string>& serverUrl() const { return serverUrl_; }

    // Every message but "ping" and "pong", in arrival order.
    std::function<void(const GameMessage&)> onMessage;
    // The reason, when an open connection drops.
    std::function<void(const std::string&)> onDisconnected;
    // Each failed opening ("Connection failed: <error>") and running out of attempts.
    std::function<void(const std::string&)> onError;

private:
    struct SocketDeleter {
        Clock* clock;
        void operator()(QWebSocket* socket) const;
    };
    using SocketPtr = std::unique_ptr<QWebSocket, SocketDeleter>;

    QCoro::Task<bool> doConnect(std::string url);
    QCoro::Task<void> reconnect(std::string url);
    bool failAttempt(const std::string& error);
    void watch(QWebSocket* socket);
    void onSocketEnded(QWebSocket* socket, std::optional<std::string> error);
    void handleFrame(const std::string& text);
    void handleDisconnection(const std::string& reason);
    void scheduleReconnect();
    void startPingTimer();
    void cleanup();
    SocketPtr adopt(QWebSocket* socket);

    Clock& clock_;
    ConnectionState state_ = ConnectionState::disconnected;
    std::optional<std::string> serverUrl_;
    bool autoReconnect_ = false;
    int reconnectAttempts_ = 0;
    SocketPtr channel_;                            // the open socket
    SocketPtr opening_;                            // the socket of the attempt under way
    std::shared_ptr<Completer<bool>> openResult_;  // how that attempt ended
    ScopedTimer pingTimer_;
    ScopedTimer reconnectTimer_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    TaskGuard guard_;
};

}  // namespace quorvane
