/*
 * Finds the TCP socket beneath a WebSocket by matching both ports and the peer address against all
 * sockets below the owner, then sets the low-delay option on the first match.
 */
#include "net/low_delay.h"

#include <QAbstractSocket>
#include <QWebSocket>

namespace quorvane {

bool sendWithoutDelay(QWebSocket& socket, const QObject& owner) {
    for (QAbstractSocket* connection : owner.findChildren<QAbstractSocket*>()) {
        if (connection->localPort() != socket.localPort() || connection->peerPort() != socket.peerPort() ||
            connection->peerAddress() != socket.peerAddress())
            continue;
        connection->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        return true;
    }
    return false;
}

}  // namespace quorvane
