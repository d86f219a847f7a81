#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QCoro/QCoroTask>

#include "controller/owned_match.h"

namespace quorvane {

struct AIPersonality;
class Clock;

// Where the development screens take the card pool, the personalities on offer, each new match's
// context and their random choices.
struct DevMatchSources {
    using Personalities = std::vector<std::shared_ptr<const AIPersonality>>;

    // Imports the packaged cards that are not stored yet (all of them again when `clearExisting`), then
    // reads the pool from the store.
    std::function<QCoro::Task<OwnedMatch::CardPool>(bool clearExisting)> loadCards;
    // The enabled personalities of the process-wide registry, once it has loaded them.
    std::function<QCoro::Task<Personalities>()> loadPersonalities;
    // The context of a new match; none: the controller's own.
    std::function<std::shared_ptr<MatchContext>()> makeContext;
    // An index below `count`, for a side whose personality is drawn at random.
    std::function<std::size_t(std::size_t count)> pick;
    // The clock of the screens' own waits (polls, time limits); null: the process-wide clock.
    Clock* clock = nullptr;

    // The local store, the packaged personalities and an unseeded generator.
    static DevMatchSources fromStores();
    // The sources of every screen made from now on: the test's, or the stores.
    static DevMatchSources current();
    static void setForTesting(std::optional<DevMatchSources> sources);
};

}  // namespace quorvane
