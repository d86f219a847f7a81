#pragma once

#include <cstdint>

class QWebSocket;

namespace quorvane {

// The largest game message, and the largest single WebSocket frame, accepted from a peer or a game server.
// The largest real message (a "game_start" with two full decks and both avatars) is a few KiB; anything
// beyond this ends the connection instead of being buffered.
inline constexpr std::uint64_t kMaxIncomingMessageBytes = 1024 * 1024;

// Applies the limit to a socket, before it delivers any frame.
void limitIncomingSize(QWebSocket& socket);

}  // namespace quorvane
