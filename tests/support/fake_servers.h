#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QAbstractHttpServer>
#include <QHttpServerRequest>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QWebSocket>
#include <QWebSocketServer>

// Small servers on 127.0.0.1 for tests of network clients, and a scripted WebSocket client for tests of
// servers. Nothing here talks to any other address.
namespace quorvane::testing {

// How long a wait on real sockets goes on before it gives up: a hang limit, far above what a message over
// 127.0.0.1 takes on a loaded machine, so that only a message that never comes reaches it.
constexpr int kRealHangLimitMs = 60'000;

// Runs the event loop until `condition` holds or `timeoutMs` of real time pass (waiting on real sockets,
// never a sleep). Returns whether the condition held.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = kRealHangLimitMs);

// A port on 127.0.0.1 on which nothing listens (connections to it are refused).
quint16 closedLoopbackPort();

// An HTTP server that answers each "METHOD /path" with a scripted reply (404 with an empty body when
// none was scripted) and records every request.
class FakeHttpServer : public QAbstractHttpServer {
public:
    struct Request {
        std::string method;  // "GET", "POST", "PUT", "DELETE"
        std::string path;
        std::map<std::string, std::string> headers;  // names in lower case
        std::string body;
    };
    struct Reply {
        int status = 200;
        std::string body;
        std::vector<std::pair<std::string, std::string>> headers = {};  // sent besides Content-Type
    };

    FakeHttpServer();

    // "http://127.0.0.1:<port>"
    std::string baseUrl() const;
    // Every later request to the route gets this reply (until replaced).
    void on(const std::string& method, const std::string& path, Reply reply);
    // Replies given once each, in order, before falling back to on().
    void onceThen(const std::string& method, const std::string& path, std::vector<Reply> replies);

    const std::vector<Request>& requests() const { return requests_; }
    std::vector<Request> requestsTo(const std::string& method, const std::string& path) const;

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    quint16 port_ = 0;
    std::map<std::string, Reply> routes_;
    std::map<std::string, std::vector<Reply>> queued_;
    std::vector<Request> requests_;
};

// A WebSocket server that records every text frame it receives and lets the test answer, drop or
// refuse connections.
class FakeWebSocketServer : public QObject {
public:
    FakeWebSocketServer();
    ~FakeWebSocketServer() override;

    // "ws://127.0.0.1:<port>"
    QUrl url() const;
    quint16 port() const { return port_; }
    // Texts received on every connection, in arrival order.
    const std::vector<std::string>& received() const { return received_; }
    int connectionCount() const { return connections_; }
    int openClients() const;

    // Sends a text frame to every open client.
    void sendToAll(const std::string& text);
    // Cuts every client's connection (without a closing handshake).
    void dropClients();
    // Answers every text frame with the reply the function gives (none for an empty text).
    std::function<std::string(const std::string&)> autoReply;

private:
    std::unique_ptr<QWebSocketServer> server_;
    std::vector<QPointer<QWebSocket>> clients_;
    std::vector<std::string> received_;
    quint16 port_ = 0;
    int connections_ = 0;
};

// A WebSocket client that records the text frames it receives.
class RecordingWebSocketClient : public QObject {
public:
    RecordingWebSocketClient();

    // Opens the connection and waits until it is open; returns whether it opened.
    bool open(const QUrl& url);
    void send(const std::string& text);
    bool isOpen() const;
    const std::vector<std::string>& received() const { return received_; }
    bool waitForMessages(std::size_t count, int timeoutMs = kRealHangLimitMs);
    bool waitForClose(int timeoutMs = kRealHangLimitMs);
    QWebSocket& socket() { return socket_; }

private:
    QWebSocket socket_;
    std::vector<std::string> received_;
    bool closed_ = false;
};

}  // namespace quorvane::testing
