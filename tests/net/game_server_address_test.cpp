/*
 * Runs a table of URL and app mode pairs through gameServerAddressAllowed: the rows with a host
 * pass over wss in release and demo mode, and plain ws passes only for a loopback host in debug
 * mode.
 */
#include "net/game_server_address.h"

#include <vector>

#include <gtest/gtest.h>

namespace quorvane {
namespace {

TEST(GameServerAddressTest, TheTokenGoesOnlyToASecureOrLocalDebugAddress) {
    struct Case {
        const char* url;
        AppMode mode;
        bool allowed;
    };
    // The host must match as a whole: 127.0.0.1.example.net merely begins like loopback and is
    // refused, and so is a loopback address with a user part.
    const std::vector<Case> cases{
        {"wss://games.example.net:443/play", AppMode::release, true},
        {"WSS://games.example.net", AppMode::demo, true},
        {"ws://games.example.net", AppMode::debug, false},
        {"ws://127.0.0.1:5001", AppMode::debug, true},
        {"ws://localhost:5001", AppMode::debug, true},
        {"ws://[::1]:5001", AppMode::debug, true},
        {"ws://127.0.0.1:5001", AppMode::release, false},
        {"ws://127.0.0.1.example.net", AppMode::debug, false},
        {"ws://user@127.0.0.1", AppMode::debug, false},
        {"https://games.example.net", AppMode::release, false},
        {"wss://", AppMode::release, false},
        {"", AppMode::debug, false},
        {"not a url", AppMode::debug, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gameServerAddressAllowed(c.url, c.mode), c.allowed) << c.url << " " << displayForm(c.mode);
}

}  // namespace
}  // namespace quorvane
