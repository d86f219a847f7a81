/*
 * Caps both single frames and assembled messages, because one message may span many frames.
 */
#include "net/message_limits.h"

#include <QWebSocket>

namespace quorvane {

void limitIncomingSize(QWebSocket& socket) {
    socket.setMaxAllowedIncomingFrameSize(kMaxIncomingMessageBytes);
    socket.setMaxAllowedIncomingMessageSize(kMaxIncomingMessageBytes);
}

}  // namespace quorvane
