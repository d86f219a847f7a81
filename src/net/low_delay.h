#pragma once

class QObject;
class QWebSocket;

namespace quorvane {

// Turns off the coalescing of small writes (Nagle's algorithm) on the TCP connection under an open
// WebSocket, so that each game message leaves at once instead of waiting for the peer to acknowledge the
// one before (a peer that delays its acknowledgements would add tens of milliseconds to every burst).
// The connection is looked up among the sockets `owner` holds (the WebSocket itself on the joining side,
// the WebSocket server on the hosting side); answers whether it was found.
bool sendWithoutDelay(QWebSocket& socket, const QObject& owner);

}  // namespace quorvane
