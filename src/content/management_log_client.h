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
#include <nlohmann/json_fwd.hpp>

#include "foundation/clock.h"
#include "foundation/completer.h"
#include "foundation/enum_names.h"
#include "foundation/json.h"
#include "foundation/task_guard.h"

class QString;
class QWebSocket;

namespace quorvane {

enum class ManagementLogLevel { info, warning, error };

template <>
struct EnumTraits<ManagementLogLevel> {
    static constexpr std::string_view typeName = "ManagementLogLevel";
    static constexpr std::array values{std::pair{ManagementLogLevel::info, std::string_view("info")},
                                       std::pair{ManagementLogLevel::warning, std::string_view("warning")},
                                       std::pair{ManagementLogLevel::error, std::string_view("error")}};
};

// The optional channel to the development management service on this machine: a WebSocket to the loopback
// address (port 9000) over which the client registers, reports its status, sends log lines and pings, and
// receives commands for the installed handler. While it is not connected every call does nothing; a
// failed or lost connection is retried 5 s later, then after twice the wait each time up to 5 minutes,
// until it connects (the wait starts again at 5 s) or disconnect(). A run of failed attempts is printed
// once, at its first failure: a client without the service (a player's) would otherwise print it every
// few seconds.
//
// Any local program can pretend to be the service, so the client only ever talks to a loopback address
// and sends nothing secret; what a command may do is up to the handler. Frames from the service are
// limited in size, and what the client prints of them is escaped (outsideText).
class ManagementLogClient {
public:
    using CommandHandler = std::function<void(const std::string& command)>;

    static constexpr std::string_view kDefaultHost = "localhost";
    static constexpr int kDefaultPort = 9000;
    static constexpr std::int64_t kPingIntervalMs = 30'000;
    static constexpr std::int64_t kReconnectDelayMs = 5'000;       // the first retry's wait
    static constexpr std::int64_t kMaxReconnectDelayMs = 300'000;  // the longest wait between retries
    // The largest frame (and message) taken from the service; its frames are a few dozen bytes.
    static constexpr std::uint64_t kMaxIncomingFrameBytes = 256 * 1024;

    // One frame from the service: its "type" and, for a "command", its "command" (none when absent).
    // Throws JsonFormatError for text that is not a JSON object or a "type"/"command" that is not text.
    struct Frame {
        std::optional<std::string> type;
        std::optional<std::string> command;
    };
    static Frame readFrame(std::string_view text);

    // A disconnected client. Throws std::invalid_argument when `host` is not a loopback address.
    ManagementLogClient(std::string serviceId, std::string serviceName, int servicePort = 0,
                        std::string host = std::string(kDefaultHost), int port = kDefaultPort,
                        CommandHandler onCommand = {});
    ~ManagementLogClient();
    ManagementLogClient(const ManagementLogClient&) = delete;
    ManagementLogClient& operator=(const ManagementLogClient&) = delete;

    // The process-wide client that start-up created, or null before that.
    static ManagementLogClient* instance();
    static std::shared_ptr<ManagementLogClient> setInstance(std::shared_ptr<ManagementLogClient> client);

    // Receives each command the service sends.
    void setCommandHandler(CommandHandler handler) { onCommand_ = std::move(handler); }

    // One connection attempt; a failure is printed and retried later, never passed on.
    QCoro::Task<void> connect();
    // Reports "stopped", closes the connection and stops reconnecting.
    QCoro::Task<void> disconnect();

    // Sends a log line while connected; otherwise does nothing.
    void log(ManagementLogLevel level, std::string_view message);
    // Sends a status ("running", "stopped") while connected; otherwise does nothing.
    void sendStatus(std::string_view status);

    bool isConnected() const { return isConnected_; }
    // An attempt to connect is under way.
    bool isConnecting() const { return opening_ != nullptr; }
    bool shouldReconnect() const { return shouldReconnect_; }
    // The wait before the next retry (of a failed or lost connection).
    std::int64_t reconnectDelayMs() const { return reconnectDelayMs_; }
    const std::string& serviceId() const { return serviceId_; }
    const std::string& serviceName() const { return serviceName_; }
    int servicePort() const { return servicePort_; }
    const std::string& managementHost() const { return host_; }
    int managementPort() const { return port_; }

private:
    struct SocketDeleter {
        void operator()(QWebSocket* socket) const;
    };
    using SocketPtr = std::unique_ptr<QWebSocket, SocketDeleter>;
    // The outcome of opening a socket: no value on success, else the error text.
    using OpenResult = std::optional<std::string>;

    void watch(QWebSocket* socket);
    void onSocketEnded(QWebSocket* socket, std::optional<std::string> error);
    void handleFrame(const QString& text);
    void connectionLost();
    void scheduleReconnect();
    void startPing();
    void send(const Json& frame, std::string_view failurePrefix);
    void sendRegistration();

    std::string serviceId_;
    std::string serviceName_;
    int servicePort_;
    std::string host_;
    int port_;
    CommandHandler onCommand_;

    bool isConnected_ = false;
    bool shouldReconnect_ = true;
    std::int64_t reconnectDelayMs_ = kReconnectDelayMs;  // the next retry's wait
    bool failureReported_ = false;                       // this run of failed attempts was printed
    SocketPtr socket_;
    SocketPtr opening_;
    std::shared_ptr<Completer<OpenResult>> openResult_;
    std::shared_ptr<Completer<void>> closed_;
    ScopedTimer reconnectTimer_;
    ScopedTimer pingTimer_;
    TaskGuard guard_;
};

}  // namespace quorvane
