#include "net/low_delay.h"

#include <QAbstractSocket>
#include <QWebSocket>
#include <QWebSocketServer>

#include <gtest/gtest.h>

#include "support/fake_servers.h"

namespace quorvane {
namespace {

using testing::RecordingWebSocketClient;
using testing::waitUntil;

bool lowDelayOn(const QObject& owner, const QWebSocket& socket) {
    for (QAbstractSocket* connection : owner.findChildren<QAbstractSocket*>()) {
        if (connection->localPort() == socket.localPort() && connection->peerPort() == socket.peerPort())
            return connection->socketOption(QAbstractSocket::LowDelayOption).toInt() == 1;
    }
    return false;
}

// Both ends of a loopback WebSocket: the joining side's own connection and, of two connections a server
// accepted, only the one asked for (a server's connections coalesce small writes unless told not to).
TEST(LowDelayTest, TurnsOffWriteCoalescingOnTheConnectionAskedFor) {
    QWebSocketServer server(QStringLiteral("low delay"), QWebSocketServer::NonSecureMode);
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    std::vector<QWebSocket*> accepted;
    QObject::connect(&server, &QWebSocketServer::newConnection, [&] {
        while (server.hasPendingConnections())
            accepted.push_back(server.nextPendingConnection());
    });
    const QUrl url(QStringLiteral("ws://127.0.0.1:%1").arg(server.serverPort()));
    RecordingWebSocketClient first, second;
    ASSERT_TRUE(first.open(url));
    ASSERT_TRUE(second.open(url));
    ASSERT_TRUE(waitUntil([&] { return accepted.size() == 2; }));

    EXPECT_TRUE(sendWithoutDelay(*accepted[1], server));
    EXPECT_TRUE(lowDelayOn(server, *accepted[1]));
    EXPECT_FALSE(lowDelayOn(server, *accepted[0]));

    EXPECT_TRUE(sendWithoutDelay(first.socket(), first.socket()));
    EXPECT_TRUE(lowDelayOn(first.socket(), first.socket()));
    // A socket that is not among the owner's is not touched.
    EXPECT_FALSE(sendWithoutDelay(second.socket(), first.socket()));
    for (QWebSocket* socket : accepted)
        delete socket;
}

}  // namespace
}  // namespace quorvane
