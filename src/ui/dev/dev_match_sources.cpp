/*
 * Supplies the development screens with cards, personalities and random picks, either from the
 * real stores or from a replacement set for tests. current returns a copy, so a later
 * setForTesting does not alter sources already taken.
 */
#include "ui/dev/dev_match_sources.h"

#include "ai/ai_personality_manager.h"
#include "content/card_loader_service.h"
#include "content/database_helper.h"
#include "foundation/random.h"

namespace quorvane {
namespace {

std::optional<DevMatchSources>& devSourcesOverride() {
    static std::optional<DevMatchSources> sources;
    return sources;
}

QCoro::Task<OwnedMatch::CardPool> storedCardPool(bool clearExisting) {
    CardLoaderService loader(DatabaseHelper::instance());
    loader.loadAllCards(clearExisting);
    co_return loader.getAllCards();
}

QCoro::Task<DevMatchSources::Personalities> registryPersonalities() {
    AIPersonalityManager::instance().loadAll();
    co_return AIPersonalityManager::instance().enabled();
}

}  // namespace

DevMatchSources DevMatchSources::fromStores() {
    // makeContext and clock stay unset, which tells the user of the sources to fall back on its
    // own.
    DevMatchSources sources;
    sources.loadCards = storedCardPool;
    sources.loadPersonalities = registryPersonalities;
    // Shared by all copies of the returned sources, so they draw from one sequence.
    auto random = std::make_shared<Random>();
    sources.pick = [random](std::size_t count) {
        return static_cast<std::size_t>(random->nextInt(static_cast<int>(count)));
    };
    return sources;
}

DevMatchSources DevMatchSources::current() {
    return devSourcesOverride() ? *devSourcesOverride() : fromStores();
}

void DevMatchSources::setForTesting(std::optional<DevMatchSources> sources) {
    devSourcesOverride() = std::move(sources);
}

}  // namespace quorvane
