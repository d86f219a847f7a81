#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "content/database_helper.h"
#include "controller/game_mode_config.h"
#include "controller/owned_match.h"
#include "net/lan_discovery.h"
#include "net/lan_game_host.h"

namespace quorvane {

class AuthService;
class Clock;
class MatchContext;

// Where the LAN and network match screens take what lies outside them: the card pool, the computer
// personalities, saved decks, each match's context, the random choices of side and seed, and the LAN
// addresses (tests move these to 127.0.0.1 and free ports, and adjust each match's configuration).
struct NetworkPlaySources {
    std::function<OwnedMatch::CardPool()> loadCards;
    std::function<void()> loadPersonalities;
    std::function<std::vector<StoredDeck>()> loadDecks;
    std::function<std::optional<StoredDeck>(std::int64_t deckId)> loadDeck;
    std::function<std::shared_ptr<MatchContext>()> makeContext;
    std::function<bool()> coin;
    std::function<std::uint32_t()> seed;
    std::function<void(GameModeConfig&)> adjustConfig;
    // Sees each message a match screen hands to its transport (sent) or takes from it.
    std::function<void(NetworkMode seat, bool sent, const GameMessage& message)> observe;
    LanHostConfig host;
    LanDiscoveryConfig discovery;
    Clock* clock = nullptr;  // null: the process-wide clock
    // The account of the online screens (tests give each window its own); null: the process-wide one.
    std::shared_ptr<AuthService> account;

    AuthService& accountService() const;

    // The local store, the packaged personalities, an unseeded generator and the LAN ports.
    static NetworkPlaySources fromStores();
    // What the screens made from now on use.
    static const NetworkPlaySources& current();
    // Tests and tools: an empty value restores the stores.
    static void setForTesting(std::optional<NetworkPlaySources> sources);
};

}  // namespace quorvane
