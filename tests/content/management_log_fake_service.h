/*
 * Gives tests a log service on a real loopback WebSocket, and control over time and console
 * output. The service works from the Qt event loop: a new connection becomes the peer that the
 * send and close calls address, and its text frames are appended to a list that tests wait on and
 * then parse. Time and log capture swap process-wide instances for the lifetime of one object, so
 * nested objects must be destroyed in reverse order.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QHostAddress>
#include <QWebSocket>
#include <QWebSocketServer>
#include <nlohmann/json.hpp>

#include "foundation/clock.h"
#include "foundation/json.h"
#include "foundation/log.h"
#include "foundation/virtual_clock.h"
#include "support/fake_servers.h"

namespace quorvane::testing {

// A development log service on 127.0.0.1 that records every text frame it receives.
class FakeManagementService {
public:
    // Port 0 lets the system pick a free port, which port() then reports.
    explicit FakeManagementService(quint16 port = 0)
        : server_(std::make_unique<QWebSocketServer>(QStringLiteral("log service"), QWebSocketServer::NonSecureMode)) {
        server_->listen(QHostAddress::LocalHost, port);
        QObject::connect(server_.get(), &QWebSocketServer::newConnection, server_.get(), [this] {
            while (QWebSocket* socket = server_->nextPendingConnection()) {
                // QWebSocketServer does not own the sockets it hands out; as children of the
                // server they are deleted with it.
                socket->setParent(server_.get());
                peer_ = socket;
                ++connections;
                QObject::connect(socket, &QWebSocket::textMessageReceived, socket,
                                 [this](const QString& text) { frames.push_back(text.toStdString()); });
            }
        });
    }

    bool isListening() const { return server_->isListening(); }
    int port() const { return server_->serverPort(); }

    // Needs a connected client: peer_ is null until the first connection has been handled, and a
    // later connection replaces it.
    void send(const std::string& text) { peer_->sendTextMessage(QString::fromStdString(text)); }
    void sendBinary(const QByteArray& bytes) { peer_->sendBinaryMessage(bytes); }
    void closeClient() { peer_->close(); }

    // The frames received, parsed.
    std::vector<Json> parsed() const {
        std::vector<Json> result;
        for (const std::string& frame : frames)
            result.push_back(Json::parse(frame));
        return result;
    }
    bool waitForFrames(std::size_t count) {
        return waitUntil([&] { return frames.size() >= count; });
    }

    std::vector<std::string> frames;
    int connections = 0;

private:
    std::unique_ptr<QWebSocketServer> server_;
    QWebSocket* peer_ = nullptr;
};

// A port on which nothing listens (a server took it and let it go).
inline int freeLoopbackPort() {
    // The number is read before the probe's destructor closes the server and gives the port back.
    FakeManagementService probe;
    return probe.port();
}

// Virtual time that only moves on advance(), so that real socket traffic runs first; and captured
// console lines.
class ManualTimeAndLines {
public:
    // clock_ is declared before previousClock_, so it is already built when setInstance() receives
    // it.
    ManualTimeAndLines()
        : clock_(std::make_shared<VirtualClock>(1767225600000000LL, /*autoAdvance=*/false)),
          previousClock_(Clock::setInstance(clock_)),
          previousHook_(Log::setCaptureHook([this](const std::string& line) { lines.push_back(line); })) {}
    ~ManualTimeAndLines() {
        // The hook writes to lines through this, so it must be detached before the members are
        // destroyed.
        Log::setCaptureHook(previousHook_);
        Clock::setInstance(previousClock_);
    }

    VirtualClock& clock() { return *clock_; }
    bool hasLine(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
    std::size_t countLinesStartingWith(const std::string& prefix) const {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
    }

    std::vector<std::string> lines;

private:
    std::shared_ptr<VirtualClock> clock_;
    std::shared_ptr<Clock> previousClock_;
    std::function<void(const std::string&)> previousHook_;
};

}  // namespace quorvane::testing
