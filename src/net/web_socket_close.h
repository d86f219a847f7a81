#pragma once

#include <cstdint>

class QWebSocket;

namespace quorvane {

class Clock;

// A socket being closed is given this long to finish the closing handshake before it is cut.
inline constexpr std::int64_t kWebSocketCloseGraceMs = 2000;

// Closes a socket that nobody holds any more and deletes it once closed (at the latest after the grace
// period). Its signals are disconnected first, so nothing more is heard from it. Safe to call from one of
// the socket's own signals, and with null.
void closeAndDiscard(QWebSocket* socket, Clock& clock);

}  // namespace quorvane
