#pragma once

#include <cstdint>
#include <string>

namespace quorvane {

// One LAN game heard through its announcement.
struct LanGameInfo {
    std::string hostName;
    std::string address;  // the sender's IP address as seen on the datagram
    int port = 0;         // the host's WebSocket port
    std::string roomId;
    std::int64_t lastSeenMicros = 0;  // clock time at which the announcement arrived

    // "ws://<address>:<port>", the address the game connection opens.
    std::string wsUrl() const { return "ws://" + address + ":" + std::to_string(port); }

    friend bool operator==(const LanGameInfo&, const LanGameInfo&) = default;
};

}  // namespace quorvane
