/*
 * Runs loopback HTTP and WebSocket servers and a recording client on the test's own event loop.
 * Traffic is handled only while that loop turns, so a test scripts its replies, starts the client
 * code and then waits through waitUntil, which processes events between looks at a condition.
 * Handlers append what arrives to plain vectors for the test to read afterwards.
 */
#include "support/fake_servers.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHttpServerResponder>
#include <QTcpServer>
#include <QThread>

namespace quorvane::testing {

// The condition is tested before the deadline, so one that already holds succeeds even with a
// timeout of 0, and one made true by the last pass still counts.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        // A plain sleep here would stall both ends of a connection that live on this thread. The
        // 10 ms limit brings the loop back to the condition and the deadline.
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    }
    return true;
}

quint16 closedLoopbackPort() {
    QTcpServer server;
    // Port 0 asks the system for a free port. The local server closes as the function returns,
    // which leaves that number without a listener.
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

namespace {
std::string methodName(QHttpServerRequest::Method method) {
    switch (method) {
        case QHttpServerRequest::Method::Get:
            return "GET";
        case QHttpServerRequest::Method::Post:
            return "POST";
        case QHttpServerRequest::Method::Put:
            return "PUT";
        case QHttpServerRequest::Method::Delete:
            return "DELETE";
        // Methods not listed above share this word, so a route for PATCH has to be scripted as
        // "OTHER /path".
        default:
            return "OTHER";
    }
}
}  // namespace

FakeHttpServer::FakeHttpServer() {
    port_ = listen(QHostAddress::LocalHost, 0);
}

std::string FakeHttpServer::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

void FakeHttpServer::on(const std::string& method, const std::string& path, Reply reply) {
    routes_[method + " " + path] = std::move(reply);
}

// Replaces what is left of an earlier queue for the route; it does not add to it.
void FakeHttpServer::onceThen(const std::string& method, const std::string& path, std::vector<Reply> replies) {
    queued_[method + " " + path] = std::move(replies);
}

std::vector<FakeHttpServer::Request> FakeHttpServer::requestsTo(const std::string& method,
                                                                const std::string& path) const {
    std::vector<Request> matching;
    for (const auto& request : requests_)
        if (request.method == method && request.path == path)
            matching.push_back(request);
    return matching;
}

bool FakeHttpServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    // The path stays percent-encoded and loses its query: a request for /a%20b?x=1 is recorded and
    // looked up as "/a%20b".
    Request recorded{methodName(request.method()),
                     request.url().path(QUrl::FullyEncoded).toStdString(),
                     {},
                     request.body().toStdString()};
    // HTTP header names ignore case, so lower case gives tests one spelling to look up. If a name
    // comes twice, the later value stays.
    for (const auto& [name, value] : request.headers())
        recorded.headers[name.toLower().toStdString()] = value.toStdString();
    requests_.push_back(recorded);

    std::string key = recorded.method + " " + recorded.path;
    Reply reply{404, ""};
    // Queued replies are used up first. With a queue of one 503 and a route of 200, the first
    // request gets 503 and later ones 200.
    if (auto queued = queued_.find(key); queued != queued_.end() && !queued->second.empty()) {
        reply = queued->second.front();
        queued->second.erase(queued->second.begin());
    } else if (auto route = routes_.find(key); route != routes_.end()) {
        reply = route->second;
    }
    auto responder = makeResponder(request, socket);
    if (reply.headers.empty()) {
        responder.write(QByteArray::fromStdString(reply.body), "application/json",
                        static_cast<QHttpServerResponder::StatusCode>(reply.status));
        return true;
    }
    // Extra headers mean writing the response in pieces, in the order HTTP needs: status line,
    // headers, body. The length is counted in bytes and tells the client where the body ends.
    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(reply.status));
    responder.writeHeader("Content-Type", "application/json");
    responder.writeHeader("Content-Length", QByteArray::number(static_cast<qsizetype>(reply.body.size())));
    for (const auto& [name, value] : reply.headers)
        responder.writeHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
    responder.writeBody(QByteArray::fromStdString(reply.body));
    return true;
}

// handleRequest answers unscripted routes itself and returns true on both of its paths, so nothing
// is left to do here.
void FakeHttpServer::missingHandler(const QHttpServerRequest&, QTcpSocket*) {}

FakeWebSocketServer::FakeWebSocketServer()
    : server_(std::make_unique<QWebSocketServer>(QStringLiteral("fake"), QWebSocketServer::NonSecureMode)) {
    server_->listen(QHostAddress::LocalHost, 0);
    port_ = server_->serverPort();
    connect(server_.get(), &QWebSocketServer::newConnection, this, [this] {
        while (server_->hasPendingConnections()) {
            QWebSocket* socket = server_->nextPendingConnection();
            socket->setParent(this);  // the server hands it over: it goes when the fake server goes
            ++connections_;
            // The QPointer turns null when its socket is deleted, which is why the loops over
            // clients_ test it first.
            clients_.emplace_back(socket);
            connect(socket, &QWebSocket::textMessageReceived, this, [this, socket](const QString& text) {
                received_.push_back(text.toStdString());
                if (autoReply) {
                    std::string answer = autoReply(text.toStdString());
                    if (!answer.empty())
                        socket->sendTextMessage(QString::fromStdString(answer));
                }
            });
        }
    });
}

FakeWebSocketServer::~FakeWebSocketServer() {
    for (auto& client : clients_)
        if (client)
            client->abort();
}

QUrl FakeWebSocketServer::url() const {
    return QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(port_));
}

int FakeWebSocketServer::openClients() const {
    int open = 0;
    for (const auto& client : clients_)
        if (client && client->state() == QAbstractSocket::ConnectedState)
            ++open;
    return open;
}

void FakeWebSocketServer::sendToAll(const std::string& text) {
    for (auto& client : clients_)
        if (client && client->state() == QAbstractSocket::ConnectedState)
            client->sendTextMessage(QString::fromStdString(text));
}

void FakeWebSocketServer::dropClients() {
    for (auto& client : clients_)
        if (client)
            client->abort();
}

RecordingWebSocketClient::RecordingWebSocketClient() {
    connect(&socket_, &QWebSocket::textMessageReceived, this,
            [this](const QString& text) { received_.push_back(text.toStdString()); });
    connect(&socket_, &QWebSocket::disconnected, this, [this] { closed_ = true; });
}

bool RecordingWebSocketClient::open(const QUrl& url) {
    bool failed = false;
    bool opened = false;
    // Both signals are connected before the socket opens so that neither is missed; an error ends
    // the wait early instead of letting it run to the time limit.
    auto onError = connect(&socket_, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this,
                           [&failed] { failed = true; });
    auto onOpen = connect(&socket_, &QWebSocket::connected, this, [&opened] { opened = true; });
    socket_.open(url);
    waitUntil([&] { return failed || opened; });
    // The lambdas hold references to locals of this call, so they must be disconnected before it
    // returns.
    disconnect(onError);
    disconnect(onOpen);
    return opened;
}

void RecordingWebSocketClient::send(const std::string& text) {
    socket_.sendTextMessage(QString::fromStdString(text));
}

bool RecordingWebSocketClient::isOpen() const {
    return socket_.state() == QAbstractSocket::ConnectedState && !closed_;
}

// Counts frames since the client was made, not since this call: after two frames, waiting for 2
// returns at once and waiting for the next one takes 3.
bool RecordingWebSocketClient::waitForMessages(std::size_t count, int timeoutMs) {
    return waitUntil([&] { return received_.size() >= count; }, timeoutMs);
}

// closed_ stays set after a disconnect, so a close that came before this call is seen too.
bool RecordingWebSocketClient::waitForClose(int timeoutMs) {
    return waitUntil([&] { return closed_; }, timeoutMs);
}

}  // namespace quorvane::testing
