/*
 * Drives one WebSocket through opening, use, loss and retry. A socket starts in opening_, moves to
 * channel_ once its handshake succeeds, and every signal handler compares its socket with those
 * two pointers to tell whether it still counts. A failed opening goes through failAttempt(), a
 * lost open socket through handleDisconnection(); both can lead to scheduleReconnect(), whose
 * timer starts doConnect() again. openResult_ carries the end of an attempt back to the coroutine
 * that awaits it. Callbacks may replace themselves, call back in or destroy the connection, so
 * state is settled before they run and alive_ is tested before members are used again.
 */
#include "net/game_connection.h"

#include <tuple>

#include <QUrl>
#include <QWebSocket>
#include <nlohmann/json.hpp>

#include "foundation/log.h"
#include "foundation/outside_text.h"
#include "net/low_delay.h"
#include "net/message_limits.h"
#include "net/web_socket_close.h"

namespace quorvane {
namespace {

constexpr std::string_view kGameConnection = "GameConnection";

void connectionLog(std::string_view message) {
    Log::line(kGameConnection, message);
}

// Characters (code points) of a UTF-8 text: every byte that does not continue a sequence.
std::size_t connectionCharacterCount(std::string_view text) {
    std::size_t count = 0;
    // Counts the bytes whose top two bits are not 10. "é" is C3 A9: C3 & C0 gives C0 and counts,
    // A9 & C0 gives 80 and does not, so the result is 1.
    for (char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

bool isKeepAlive(std::string_view type) {
    return type == PingMessage::kType || type == PongMessage::kType;
}

}  // namespace

void GameConnection::SocketDeleter::operator()(QWebSocket* socket) const {
    closeAndDiscard(socket, *clock);
}

// The clock is held by reference and must outlive the connection. &clock_ is the address of that
// clock, not of the member, so the deleters point at the clock itself.
GameConnection::GameConnection(Clock* clock)
    : clock_(clock ? *clock : Clock::instance()),
      channel_(nullptr, SocketDeleter{&clock_}),
      opening_(nullptr, SocketDeleter{&clock_}),
      pingTimer_(clock_),
      reconnectTimer_(clock_) {}

// A callback may destroy the connection while one of its methods is still on the stack. Such a
// method holds its own copy of the shared flag and reads false from it when the callback returns.
GameConnection::~GameConnection() {
    *alive_ = false;
    // A connect() still waiting ends with TaskCancelled instead of touching this connection.
    guard_.dispose();
}

GameConnection::IncomingFrame GameConnection::readFrame(std::string_view text) {
    IncomingFrame frame;
    if (text.size() > kMaxIncomingMessageBytes) {
        frame.error = "a message of " + std::to_string(text.size()) + " bytes is above the limit of " +
                      std::to_string(kMaxIncomingMessageBytes) + " bytes";
        return frame;
    }
    try {
        const Json json = json::parse(text, "message");
        if (!json.is_object()) {
            frame.error = "a game message must be a JSON object, found " + jsonKindName(json);
            return frame;
        }
        const Json& type = json::valueOrNull(json, "type");
        // Stored before fromJson() can throw, so a message with a good type and a bad key still
        // has its type in the log. A type that is not a string is kept as its JSON text: 7 becomes
        // "7".
        frame.type = type.is_null() ? std::string("null") : type.is_string() ? type.get<std::string>() : type.dump();
        frame.message.emplace(GameMessage::fromJson(json));
    } catch (const JsonFormatError& error) {
        frame.error = error.what();
    }
    return frame;
}

QCoro::Task<bool> GameConnection::connect(std::string url, bool autoReconnect) {
    // The reconnecting state is let through: doConnect() does not change state_, so a retry under
    // way still counts as reconnecting and is replaced by the new call.
    if (state_ == ConnectionState::connected || state_ == ConnectionState::connecting) {
        connectionLog("Already connected or connecting");
        co_return state_ == ConnectionState::connected;
    }
    // A pending or running reconnection of an earlier address gives way to this one.
    reconnectTimer_.cancel();
    cleanup();
    serverUrl_ = url;
    autoReconnect_ = autoReconnect;
    reconnectAttempts_ = 0;
    state_ = ConnectionState::connecting;
    co_return co_await doConnect(std::move(url));
}

QCoro::Task<bool> GameConnection::doConnect(std::string url) {
    connectionLog("Connecting to " + outsideText(url) + "...");
    const QUrl address(QString::fromStdString(url), QUrl::StrictMode);
    // Refused before a socket exists, yet by the same route as a network failure: onError is
    // called, and with autoReconnect_ the same address is tried again after the pause.
    if (!address.isValid() || (address.scheme() != "ws" && address.scheme() != "wss") || address.host().isEmpty())
        co_return failAttempt("not a WebSocket address: " + outsideText(url));

    // The local copy keeps the completer alive for this coroutine when cleanup() takes openResult_
    // away. openResult_ and opening_ are both set before open(), so a signal raised from inside it
    // already finds them.
    auto result = std::make_shared<Completer<bool>>();
    openResult_ = result;
    opening_ = adopt(new QWebSocket());
    opening_->open(address);
    co_return co_await guard_(result->future());
}

GameConnection::SocketPtr GameConnection::adopt(QWebSocket* socket) {
    limitIncomingSize(*socket);
    watch(socket);
    return SocketPtr(socket, SocketDeleter{&clock_});
}

void GameConnection::watch(QWebSocket* socket) {
    QObject::connect(socket, &QWebSocket::connected, socket, [this, socket] {
        // A socket that has since been replaced no longer matches and must not change the state of
        // its successor.
        if (socket != opening_.get())
            return;
        // The move empties opening_, so from here an end of this socket is treated as a lost
        // connection and not as a failed attempt.
        channel_ = std::move(opening_);
        sendWithoutDelay(*socket, *socket);
        state_ = ConnectionState::connected;
        // A successful opening restores the full number of attempts: the next drop starts again
        // with the 500 ms pause.
        reconnectAttempts_ = 0;
        connectionLog("Connected to " + outsideText(serverUrl_.value_or("")));
        startPingTimer();
        if (auto result = std::exchange(openResult_, nullptr))
            result->complete(true);
    });
    QObject::connect(socket, &QWebSocket::textMessageReceived, socket, [this, socket](const QString& text) {
        if (socket == channel_.get())
            handleFrame(text.toStdString());
    });
    QObject::connect(socket, &QWebSocket::binaryMessageReceived, socket, [socket, this](const QByteArray& data) {
        if (socket == channel_.get())
            connectionLog("Error parsing message: a game message must be a text frame (raw: " +
                          std::to_string(data.size()) + " bytes of binary data)");
    });
    QObject::connect(socket, &QWebSocket::disconnected, socket,
                     [this, socket] { onSocketEnded(socket, std::nullopt); });
    QObject::connect(
        socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), socket,
        [this, socket](QAbstractSocket::SocketError) { onSocketEnded(socket, socket->errorString().toStdString()); });
}

void GameConnection::onSocketEnded(QWebSocket* socket, std::optional<std::string> error) {
    if (socket == opening_.get()) {
        // A refused opening may report itself as closed before it reports the error.
        if (!error && socket->error() != QAbstractSocket::UnknownSocketError)
            error = socket->errorString().toStdString();
        // reset() clears the pointer before it calls the deleter, so a signal emitted while the
        // socket closes matches neither pointer.
        opening_.reset();
        // Taken out before failAttempt(), because onError may call connect(), which stores a new
        // openResult_. The false below then goes to the attempt that failed and not to the new
        // one.
        auto result = std::exchange(openResult_, nullptr);
        auto alive = alive_;
        failAttempt(outsideText(error.value_or("the connection closed during the handshake")));
        if (*alive && result)
            result->complete(false);
        return;
    }
    // One failure can be reported both as an error and as a close. The first report empties
    // opening_ or channel_, so the second one stops here and does not start another reconnection.
    if (socket != channel_.get())
        return;
    if (error) {
        connectionLog("Stream error: " + outsideText(*error));
        handleDisconnection("Stream error: " + outsideText(*error));
    } else {
        connectionLog("Stream closed");
        handleDisconnection("Connection closed");
    }
}

bool GameConnection::failAttempt(const std::string& error) {
    connectionLog("Connection failed: " + error);
    // Set before the callback, so that onError can call connect() without being turned away as
    // already connecting.
    state_ = ConnectionState::disconnected;
    auto alive = alive_;
    if (onError) {
        auto callback = onError;  // it may replace itself
        callback("Connection failed: " + error);
        if (!*alive)
            return false;
    }
    // Tested after the callback: if onError called connect(), the state is no longer disconnected,
    // and if it called disconnect(), autoReconnect_ is false. Neither case may get a retry on top.
    if (autoReconnect_ && state_ == ConnectionState::disconnected)
        scheduleReconnect();
    return false;
}

void GameConnection::handleFrame(const std::string& text) {
    const IncomingFrame frame = readFrame(text);
    // Pings and pongs stay out of the log. A frame without a type was not a readable object and is
    // reported just below.
    if (frame.type && !isKeepAlive(*frame.type))
        connectionLog("Received message type=" + outsideText(*frame.type) + ", " +
                      std::to_string(connectionCharacterCount(text)) + " chars");
    if (!frame.message) {
        connectionLog("Error parsing message: " + outsideText(frame.error) + " (raw: " + outsideText(text) + ")");
        return;
    }
    // Refers to the local frame, so the message stays valid even if the callback destroys the
    // connection.
    const GameMessage& message = *frame.message;
    if (message.is<PingMessage>()) {
        send(PongMessage{});
    } else if (message.is<PongMessage>()) {
    } else if (onMessage) {
        auto callback = onMessage;  // it may replace itself
        callback(message);
    } else {
        connectionLog("WARNING: onMessage is null! Dropping " + std::string(message.type()));
    }
}

void GameConnection::send(const GameMessage& message) {
    // Both tests are needed: while onDisconnected runs, state_ still says connected but channel_
    // is already empty.
    if (state_ != ConnectionState::connected || !channel_) {
        connectionLog("Cannot send: not connected (state=" + displayForm(state_) +
                      ", channel=" + (channel_ ? "true" : "false") + ")");
        return;
    }
    std::string failure;
    try {
        const std::string text = message.encode();
        connectionLog("Sending " + std::string(message.type()) + ": " + std::to_string(connectionCharacterCount(text)) +
                      " chars");
        if (!channel_->isValid())
            failure = channel_->errorString().toStdString();
        else if (channel_->sendTextMessage(QString::fromStdString(text)) < 0)
            failure = channel_->errorString().toStdString();
    } catch (const std::exception& error) {
        failure = error.what();
    }
    if (failure.empty())
        return;
    connectionLog("Send error: " + outsideText(failure));
    // onDisconnected may destroy the connection in this call, so no member is used after it.
    handleDisconnection("Send failed: " + outsideText(failure));
}

void GameConnection::startPingTimer() {
    pingTimer_.startPeriodic(kPingIntervalMs, [this] {
        if (state_ == ConnectionState::connected)
            send(PingMessage{});
    });
}

void GameConnection::handleDisconnection(const std::string& reason) {
    // Remembered so that onDisconnected is called just for a connection that had been open.
    const ConnectionState previous = state_;
    cleanup();
    auto alive = alive_;
    if (previous == ConnectionState::connected && onDisconnected) {
        auto callback = onDisconnected;  // it may replace itself
        callback(reason);
        if (!*alive)
            return;
    }
    // Read after the callback, so a disconnect() made from onDisconnected prevents the retry.
    if (autoReconnect_)
        scheduleReconnect();
    else
        state_ = ConnectionState::disconnected;
}

void GameConnection::scheduleReconnect() {
    if (reconnectAttempts_ >= kMaxReconnectAttempts) {
        connectionLog("Max reconnect attempts reached");
        state_ = ConnectionState::disconnected;
        // When the last attempt fails, this is the second onError call: failAttempt() has already
        // reported the error itself.
        if (onError) {
            auto callback = onError;
            callback("Max reconnect attempts reached");
        }
        return;
    }
    state_ = ConnectionState::reconnecting;
    const int attempt = reconnectAttempts_++;
    // The counter is raised when the pause starts, not when the attempt fails. Attempts 0 to 4
    // wait 500, 1000, 2000, 4000 and 8000 ms; the sixth call in a row finds the counter at 5 and
    // gives up.
    const std::int64_t delayMs = kFirstReconnectDelayMs << attempt;
    connectionLog("Reconnecting in " + std::to_string(delayMs) + "ms (attempt " + std::to_string(attempt + 1) + "/" +
                  std::to_string(kMaxReconnectAttempts) + ")");
    reconnectTimer_.startSingleShot(delayMs, [this] {
        if (serverUrl_ && autoReconnect_)
            spawnDetached(reconnect(*serverUrl_), std::string(kGameConnection));
    });
}

// Takes the address by value, since the coroutine outlives the timer callback and serverUrl_ may
// change meanwhile. The result can be dropped: failAttempt() has by then arranged the next retry.
QCoro::Task<void> GameConnection::reconnect(std::string url) {
    co_await doConnect(std::move(url));
}

// Stops the timers, closes both sockets and answers a waiting connect() with false. state_,
// autoReconnect_ and the attempt counter are left as they are, for the caller to set.
void GameConnection::cleanup() {
    pingTimer_.cancel();
    reconnectTimer_.cancel();
    opening_.reset();
    if (auto result = std::exchange(openResult_, nullptr))
        result->complete(false);
    channel_.reset();
}

void GameConnection::disconnect() {
    autoReconnect_ = false;
    cleanup();
    state_ = ConnectionState::disconnected;
    connectionLog("Disconnected");
}

QCoro::Task<GameConnection::JoinOutcome> GameConnection::join(JoinRequest request, std::int64_t timeoutMs) {
    using Answer = JoinOutcome::Answer;
    if (state_ != ConnectionState::connected || !channel_)
        co_return JoinOutcome{Answer::failed, std::nullopt, "Not connected"};

    // Shared by this coroutine, the three callbacks and the timer. They capture it instead of the
    // connection, so running one late touches no member.
    auto outcome = std::make_shared<Completer<JoinOutcome>>();
    auto saved = std::make_tuple(onMessage, onDisconnected, onError);
    auto forward = std::get<0>(saved);
    onMessage = [outcome, forward](const GameMessage& message) {
        if (outcome->isCompleted()) {
            // Answered already: what follows belongs to whoever set the callback before the join.
            if (forward)
                forward(message);
        } else if (const auto* accepted = message.getIf<JoinAccepted>()) {
            outcome->complete(JoinOutcome{Answer::accepted, *accepted, {}});
        } else if (const auto* rejected = message.getIf<JoinRejected>()) {
            outcome->complete(JoinOutcome{Answer::rejected, std::nullopt, rejected->reason});
        }
    };
    onDisconnected = [outcome](const std::string& reason) {
        outcome->complete(JoinOutcome{Answer::failed, std::nullopt, reason});
    };
    onError = [outcome](const std::string& error) {
        outcome->complete(JoinOutcome{Answer::failed, std::nullopt, error});
    };
    ScopedTimer timeout(clock_);
    timeout.startSingleShot(timeoutMs, [outcome] { outcome->complete(JoinOutcome{Answer::timedOut, {}, {}}); });

    // Sent once the callbacks are in place: a failing write calls onDisconnected from inside
    // send(), and the join then ends as failed with "Send failed: ..." instead of waiting for the
    // timeout.
    send(request);
    JoinOutcome answer = co_await guard_(outcome->future());
    // Reached when the wait ends normally. If the connection is destroyed first, the guard ends
    // the coroutine above and these members are not touched.
    std::tie(onMessage, onDisconnected, onError) = std::move(saved);
    co_return answer;
}

}  // namespace quorvane
