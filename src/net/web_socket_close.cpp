/*
 * Detaches a socket from its listeners and owner, then lets it close by itself, with a timer as
 * backstop.
 */
#include "net/web_socket_close.h"

#include <QPointer>
#include <QWebSocket>

#include "foundation/clock.h"

namespace quorvane {

void closeAndDiscard(QWebSocket* socket, Clock& clock) {
    if (!socket)
        return;
    // Has to come before the deleteLater connection below, which it would otherwise remove too.
    socket->disconnect();
    socket->setParent(nullptr);  // it must outlive a server that accepted it while it closes
    if (socket->state() == QAbstractSocket::UnconnectedState) {
        socket->deleteLater();
        return;
    }
    QObject::connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
    // Becomes null if the socket is deleted before the timer fires.
    QPointer<QWebSocket> guard(socket);
    socket->close();
    clock.singleShot(kWebSocketCloseGraceMs, [guard] {
        if (guard) {
            guard->abort();
            guard->deleteLater();
        }
    });
}

}  // namespace quorvane
