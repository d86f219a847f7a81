#pragma once

#include <QCoro/QCoroTask>
#include <string>

#include "net/game_connection.h"
#include "net/lan_game_host.h"

namespace quorvane::bench {

// Connects the joiner to the hosting LAN host on 127.0.0.1 and takes its seat under `name`; whether it did.
inline bool joinLanHost(GameConnection& joiner, const LanGameHost& host, const std::string& name,
                        const std::string& version) {
    bool joined = false;
    // Named values only across the awaits: temporaries there are not safe with this compiler's coroutines.
    auto join = [&]() -> QCoro::Task<void> {
        std::string url = "ws://127.0.0.1:" + std::to_string(host.port());
        const bool connected = co_await joiner.connect(std::move(url));
        if (!connected)
            co_return;
        JoinRequest request{name, version};
        const GameConnection::JoinOutcome outcome =
            co_await joiner.join(std::move(request), GameConnection::kLanJoinTimeoutMs);
        joined = outcome.joined();
    };
    QCoro::waitFor(join());
    return joined;
}

}  // namespace quorvane::bench
