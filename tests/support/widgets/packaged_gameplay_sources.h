#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "ai/ai_personality.h"
#include "controller/controller_fixture.h"
#include "foundation/random.h"
#include "model/match_context.h"
#include "ui/game/debug_gameplay_screen.h"

namespace quorvane::testing {

// Where the screen of a match against the computer takes its match from in a test: the packaged cards, no
// personalities or saved decks, each match on `clock` with a generator seeded by `seed`; the random side
// falls to the person's first seat and the opponent is the first on offer.
inline DebugGameplaySources packagedGameplaySources(Clock& clock, std::uint64_t seed) {
    DebugGameplaySources sources;
    sources.loadCards = [] { return packagedControllerPool(); };
    sources.loadPersonalities = [] { return std::vector<std::shared_ptr<const AIPersonality>>{}; };
    sources.loadDeck = [](std::int64_t) { return std::optional<StoredDeck>(); };
    sources.makeContext = [&clock, seed] {
        return std::make_shared<MatchContext>(clock, std::make_shared<Random>(seed));
    };
    sources.coin = [] { return true; };
    sources.pick = [](std::size_t) { return std::size_t{0}; };
    return sources;
}

}  // namespace quorvane::testing
