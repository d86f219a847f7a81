/*
 * Keeps a WebSocket to a local management service, sends JSON frames over it and passes received
 * commands to a handler. A socket lives in opening_ during the handshake and moves to socket_ once
 * connected; signals from any other socket are ignored. connect() and disconnect() are coroutines
 * that wait on openResult_ and closed_, which the socket's signals complete. Failed attempts and
 * lost connections both end in scheduleReconnect(), whose timer calls connect() again.
 */
#include "content/management_log_client.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include <QCoreApplication>
#include <QDateTime>
#include <QHostAddress>
#include <QUrl>
#include <QWebSocket>
#include <nlohmann/json.hpp>

#include "foundation/log.h"
#include "foundation/outside_text.h"

namespace quorvane {
namespace {

constexpr std::string_view kComponent = "ManagementLogClient";

void print(std::string_view message) {
    Log::line(kComponent, message);
}

// No name is looked up: apart from the exact text "localhost", only a literal IP address can pass,
// because setAddress() does not resolve host names.
bool isLoopback(const std::string& host) {
    if (host == "localhost")
        return true;
    QHostAddress address;
    return address.setAddress(QString::fromStdString(host)) && address.isLoopback();
}

// Local time as ISO-8601 without a zone suffix, to the microsecond: "2026-01-01T12:00:00.000000".
std::string localTimestamp() {
    // The clock value is split in two: 1234567 µs gives 1234 ms, shown as ".234", and the
    // remaining 567 is appended, which makes ".234567".
    const std::int64_t micros = Clock::instance().nowMicros();
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(micros / 1000, Qt::LocalTime);
    char fraction[8];
    std::snprintf(fraction, sizeof fraction, "%03d", static_cast<int>(micros % 1000));
    return local.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz")).toStdString() + fraction;
}

std::int64_t processId() {
    return static_cast<std::int64_t>(QCoreApplication::applicationPid());
}

// Returns a reference so that setInstance() can replace the pointer in place.
std::shared_ptr<ManagementLogClient>& sharedLogChannel() {
    static std::shared_ptr<ManagementLogClient> client;
    return client;
}

}  // namespace

void ManagementLogClient::SocketDeleter::operator()(QWebSocket* socket) const {
    // The socket may be the one whose signal is being handled: silence it and let the loop delete it.
    QObject::disconnect(socket, nullptr, nullptr, nullptr);
    // abort() can emit disconnected(); with the connections already cut it cannot lead back into
    // onSocketEnded().
    if (socket->state() != QAbstractSocket::UnconnectedState)
        socket->abort();
    socket->deleteLater();
}

ManagementLogClient::ManagementLogClient(std::string serviceId, std::string serviceName, int servicePort,
                                         std::string host, int port, CommandHandler onCommand)
    : serviceId_(std::move(serviceId)),
      serviceName_(std::move(serviceName)),
      servicePort_(servicePort),
      host_(std::move(host)),
      port_(port),
      onCommand_(std::move(onCommand)) {
    // Tests the member, because the parameter has already been moved from.
    if (!isLoopback(host_))
        throw std::invalid_argument("The management log channel only talks to a loopback address, not \"" + host_ +
                                    "\"");
}

ManagementLogClient::~ManagementLogClient() {
    // Pending connect() or disconnect() calls end with TaskCancelled instead of touching this client.
    guard_.dispose();
    // openResult_ is set only while connect() is waiting, and closed_ only while disconnect() is.
    if (openResult_)
        openResult_->fail(std::make_exception_ptr(TaskCancelled()));
    if (closed_)
        closed_->fail(std::make_exception_ptr(TaskCancelled()));
}

// The raw pointer does not keep the client alive; setInstance() may release it.
ManagementLogClient* ManagementLogClient::instance() {
    return sharedLogChannel().get();
}

// Hands back the former client, so a caller can restore it; ignoring the result gives up this
// reference to it.
std::shared_ptr<ManagementLogClient> ManagementLogClient::setInstance(std::shared_ptr<ManagementLogClient> client) {
    auto previous = std::move(sharedLogChannel());
    sharedLogChannel() = std::move(client);
    return previous;
}

QCoro::Task<void> ManagementLogClient::connect() {
    if (isConnected_) {
        print("Already connected");
        co_return;
    }
    if (opening_) {
        print("Already connecting");
        co_return;
    }
    const std::string url = "ws://" + host_ + ":" + std::to_string(port_);

    // The local copy keeps the completer alive independently of the member.
    auto result = std::make_shared<Completer<OpenResult>>();
    openResult_ = result;
    opening_.reset(new QWebSocket());
    opening_->setMaxAllowedIncomingFrameSize(kMaxIncomingFrameBytes);
    opening_->setMaxAllowedIncomingMessageSize(kMaxIncomingFrameBytes);
    // Signals are hooked up before open(), so no outcome can be missed.
    watch(opening_.get());
    opening_->open(QUrl(QString::fromStdString(url)));
    OpenResult failure = co_await guard_(result->future());

    openResult_.reset();
    // The move empties opening_, so isConnecting() turns false here. On failure the local pointer
    // disposes of the socket when the coroutine ends.
    SocketPtr socket = std::move(opening_);
    // The socket may have closed again between opening and this continuation.
    if (!failure && socket->state() != QAbstractSocket::ConnectedState)
        failure = "the connection closed during the handshake";
    if (!failure) {
        socket_ = std::move(socket);
        isConnected_ = true;
        failureReported_ = false;
        reconnectDelayMs_ = kReconnectDelayMs;
        print("✓ Connected to Management GUI at " + url);
        try {
            // sendRegistration() uses socket_, so the socket must have been moved there first. If
            // it throws, the attempt is undone and handled like a refused connection.
            sendRegistration();
            print("Registration sent");
            startPing();
        } catch (const std::exception& error) {
            failure = error.what();
            isConnected_ = false;
            socket_.reset();
        }
    }
    if (failure) {
        // Said once for a run of failed attempts: a client without the service (every player's) would
        // otherwise fill its console with the same news.
        if (!failureReported_)
            print("Failed to connect to " + url + ": " + outsideText(*failure) +
                  ". Trying again in the background, less and less often; nothing more is printed until it "
                  "connects.");
        failureReported_ = true;
        scheduleReconnect();
    }
}

QCoro::Task<void> ManagementLogClient::disconnect() {
    // Cleared first, so that the connectionLost() set off by close() below does not schedule a new
    // attempt. Nothing sets it back to true, so a later connect() is not retried.
    shouldReconnect_ = false;
    reconnectTimer_.cancel();
    pingTimer_.cancel();
    if (opening_) {
        opening_->abort();
        if (openResult_)
            openResult_->complete(OpenResult("the connection attempt was cancelled"));
    }
    if (socket_) {
        // Must come before the close and while isConnected_ is still true, or sendStatus() would
        // drop it.
        sendStatus("stopped");
        if (socket_->state() != QAbstractSocket::UnconnectedState) {
            auto closed = std::make_shared<Completer<void>>();
            // close() finishes later: the socket's end reaches connectionLost(), which completes
            // this. It is stored before close() in case the signal arrives during that call.
            closed_ = closed;
            socket_->close();
            co_await guard_(closed->future());
            closed_.reset();
        }
        socket_.reset();
    }
    isConnected_ = false;
    print("Disconnected");
}

// The captured pointer serves as an identity: each handler compares it with the current sockets,
// so a signal from a replaced one has no effect.
void ManagementLogClient::watch(QWebSocket* socket) {
    QObject::connect(socket, &QWebSocket::connected, socket, [this, socket] {
        if (socket == opening_.get() && openResult_)
            openResult_->complete(OpenResult());
    });
    QObject::connect(socket, &QWebSocket::textMessageReceived, socket, [this, socket](const QString& text) {
        if (socket == socket_.get() || socket == opening_.get())
            handleFrame(text);
    });
    QObject::connect(socket, &QWebSocket::disconnected, socket,
                     [this, socket] { onSocketEnded(socket, std::nullopt); });
    QObject::connect(
        socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), socket,
        [this, socket](QAbstractSocket::SocketError) { onSocketEnded(socket, socket->errorString().toStdString()); });
}

// Both the error and the disconnected signal arrive here, possibly for the same failure. For the
// connected socket the first one drops it, so the failure is reported once.
void ManagementLogClient::onSocketEnded(QWebSocket* socket, std::optional<std::string> error) {
    if (socket == opening_.get()) {
        // A refused connection may report itself as closed before it reports the error.
        if (!error && socket->error() != QAbstractSocket::UnknownSocketError)
            error = socket->errorString().toStdString();
        if (openResult_)
            openResult_->complete(OpenResult(error.value_or("the connection closed during the handshake")));
        // opening_ is left in place, because connect() takes it over when it resumes.
        return;
    }
    if (socket != socket_.get())
        return;
    print(error ? "WebSocket error: " + outsideText(*error) : std::string("WebSocket connection closed"));
    connectionLost();  // drops the socket, so nothing more is heard from it
}

// The wait goes back to 5 s, so a lost connection is retried sooner than one that has kept
// failing.
void ManagementLogClient::connectionLost() {
    isConnected_ = false;
    reconnectDelayMs_ = kReconnectDelayMs;
    pingTimer_.cancel();
    socket_.reset();
    if (closed_)
        closed_->complete();
    if (shouldReconnect_)
        scheduleReconnect();
}

void ManagementLogClient::scheduleReconnect() {
    // connect() may arm this timer after disconnect() has cancelled it; the check when it fires
    // makes that harmless.
    reconnectTimer_.startSingleShot(reconnectDelayMs_, [this] {
        if (!shouldReconnect_ || isConnected_)
            return;
        // Doubled before the attempt, ready for its failure: the waits run 5, 10, 20, 40, 80 and
        // 160 s, then 300 s, where 320 is capped. Success resets it.
        reconnectDelayMs_ = std::min(reconnectDelayMs_ * 2, kMaxReconnectDelayMs);
        spawnDetached(connect(), std::string(kComponent));
    });
}

void ManagementLogClient::startPing() {
    pingTimer_.startPeriodic(kPingIntervalMs, [this] {
        if (!isConnected_ || !socket_)
            return;
        Json frame = Json::object();
        frame["type"] = "ping";
        send(frame, "Failed to send ping: ");
    });
}

// Unlike send(), this throws on failure, so that connect() can treat an unregistered connection as
// a failed one.
void ManagementLogClient::sendRegistration() {
    Json frame = Json::object();
    frame["type"] = "register";
    frame["service_id"] = serviceId_;
    frame["service_name"] = serviceName_;
    frame["pid"] = processId();
    frame["port"] = servicePort_;
    const std::string text = frame.dump();
    if (!socket_ || !socket_->isValid() || socket_->sendTextMessage(QString::fromStdString(text)) < 0)
        throw std::runtime_error("the registration could not be sent");
}

void ManagementLogClient::log(ManagementLogLevel level, std::string_view message) {
    // Lines logged while disconnected are lost; there is no queue to send later.
    if (!isConnected_ || !socket_)
        return;
    Json frame = Json::object();
    frame["type"] = "log";
    frame["service_id"] = serviceId_;
    frame["level"] = std::string(enumName(level));
    frame["message"] = std::string(message);
    frame["timestamp"] = localTimestamp();
    send(frame, "Failed to send log: ");
}

void ManagementLogClient::sendStatus(std::string_view status) {
    if (!isConnected_ || !socket_)
        return;
    Json frame = Json::object();
    frame["type"] = "status";
    frame["service_id"] = serviceId_;
    frame["status"] = std::string(status);
    frame["pid"] = processId();
    send(frame, "Failed to send status: ");
}

// A failure is only printed and leaves isConnected_ unchanged; a lost connection is noticed
// through the socket's signals instead.
void ManagementLogClient::send(const Json& frame, std::string_view failurePrefix) {
    try {
        // Encoding fails on text that is not UTF-8; the line is dropped, the client stays as it is.
        const std::string text = frame.dump();
        if (!socket_ || !socket_->isValid())
            throw std::runtime_error("the connection is not open");
        if (socket_->sendTextMessage(QString::fromStdString(text)) < 0)
            throw std::runtime_error(socket_->errorString().toStdString());
    } catch (const std::exception& error) {
        print(std::string(failurePrefix) + error.what());
    }
}

ManagementLogClient::Frame ManagementLogClient::readFrame(std::string_view text) {
    const Json message = json::parse(text, "message");
    json::requireObject(message, "message");
    Frame frame{json::optionalString(message, "type"), std::nullopt};
    // "command" is read only for that type, so a value that is not text in another kind of frame
    // does not throw.
    if (frame.type == "command")
        frame.command = json::optionalString(message, "command");
    return frame;
}

void ManagementLogClient::handleFrame(const QString& text) {
    try {
        const Frame frame = readFrame(text.toStdString());
        if (frame.type == "register_ack") {
            print("✓ Registration acknowledged");
            // "running" is reported only after the service has acknowledged the registration.
            sendStatus("running");
        } else if (frame.type == "command") {
            if (frame.command) {
                print("Received command: " + outsideText(*frame.command));
                if (onCommand_) {
                    CommandHandler handler = onCommand_;  // the handler may replace itself
                    handler(*frame.command);
                }
            }
        } else if (frame.type == "pong") {
        } else {
            print("Unknown message type: " + outsideText(frame.type.value_or("null")));
        }
    } catch (const std::exception& error) {
        // Also catches what the command handler throws, since exceptions must not escape into Qt's
        // signal delivery.
        print("Failed to handle message: " + outsideText(error.what()));
    }
}

}  // namespace quorvane
