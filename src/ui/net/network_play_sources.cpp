/*
 * Supplies the match screens with their outside services, either the real stores or a set put in
 * their place by setForTesting(). current() picks between the two on each call, so a change
 * affects later calls.
 */
#include "ui/net/network_play_sources.h"

#include "ai/ai_personality_manager.h"
#include "content/card_loader_service.h"
#include "foundation/random.h"
#include "net/auth_service.h"

namespace quorvane {

namespace {

std::optional<NetworkPlaySources>& networkSourcesOverride() {
    static std::optional<NetworkPlaySources> sources;
    return sources;
}

}  // namespace

// makeContext, adjustConfig and observe stay empty here, and calling an empty std::function
// throws, so users must test them first. The database is reached inside the lambdas, when one is
// called.
NetworkPlaySources NetworkPlaySources::fromStores() {
    NetworkPlaySources sources;
    sources.loadCards = [] {
        CardLoaderService loader(DatabaseHelper::instance());
        loader.loadAllCards();
        return loader.getAllCards();
    };
    sources.loadPersonalities = [] { AIPersonalityManager::instance().loadAll(); };
    sources.loadDecks = [] {
        std::vector<StoredDeck> decks;
        for (const DbRow& row : DatabaseHelper::instance().getAllDecks())
            decks.push_back(StoredDeck::fromRow(row));
        return decks;
    };
    sources.loadDeck = [](std::int64_t id) { return DatabaseHelper::instance().loadDeckById(id); };
    // Shared by coin and seed, and by copies of the sources, so their draws come from one
    // sequence.
    auto random = std::make_shared<Random>();
    sources.coin = [random] { return random->nextInt(2) == 0; };
    sources.seed = [random] { return static_cast<std::uint32_t>(random->nextUint64() & 0xFFFF'FFFFu); };
    return sources;
}

// The reference lives no longer than `account`; a task that may outlast these sources must hold
// that shared pointer itself.
AuthService& NetworkPlaySources::accountService() const {
    return account ? *account : AuthService::instance();
}

const NetworkPlaySources& NetworkPlaySources::current() {
    static const NetworkPlaySources stores = fromStores();
    return networkSourcesOverride() ? *networkSourcesOverride() : stores;
}

void NetworkPlaySources::setForTesting(std::optional<NetworkPlaySources> sources) {
    networkSourcesOverride() = std::move(sources);
}

}  // namespace quorvane
