#pragma once

#include <optional>
#include <string>

namespace quorvane {

// A LAN host typed by the player: "10.0.0.7" or "10.0.0.7:5000". Blanks around the text are dropped;
// the host is what stands before the first ":", the port what follows it up to a further ":", and a port
// that is not a number from 1 to 65535 gives the LAN port.
struct LanAddress {
    static constexpr int kDefaultPort = 41235;

    std::string host;
    int port = kDefaultPort;

    // "ws://<host>:<port>".
    std::string url() const { return "ws://" + host + ":" + std::to_string(port); }
    // None for an empty (or all-blank) entry.
    static std::optional<LanAddress> parse(const std::string& text);
};

}  // namespace quorvane
