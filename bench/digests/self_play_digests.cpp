// Plays seeded matches of two computer seats in virtual time (driven in-process, as headless matches are;
// QUORVANE_EVENT_LOOP=1 plays them on the event loop instead) and writes one line per seed: the seed,
// whether it reached game over, the winner, the cycles and the digest of its action log, separated by
// tabs. Two builds of the engine that play the same matches write the same lines.
//   quorvane_self_play_digests [seeds] [first seed]   (200 seeds from 1 by default)
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <memory>

#include <QCoreApplication>
#include <QCoro/QCoroTask>

#include "bench_support.h"
#include "controller/self_play_match.h"
#include "foundation/in_process_run.h"
#include "foundation/log.h"
#include "foundation/virtual_clock.h"

int main(int argc, char** argv) {
    using namespace quorvane;
    const std::uint64_t seeds = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 200;
    const std::uint64_t first = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    bench::ensureCoreApplication();
    Log::setEnabled(false);
    auto clock = std::make_shared<VirtualClock>();
    auto previous = Clock::setInstance(clock);
    const bool onEventLoop = std::getenv("QUORVANE_EVENT_LOOP") != nullptr;
    int unfinished = 0;
    for (std::uint64_t seed = first; seed < first + seeds; ++seed) {
        const selfplay::SelfPlayResult result =
            onEventLoop ? QCoro::waitFor(selfplay::playSelfMatch(bench::packagedCardPool(), {.seed = seed}))
                        : runInProcess(*clock, selfplay::playSelfMatch(bench::packagedCardPool(), {.seed = seed}));
        unfinished += result.finished ? 0 : 1;
        std::cout << seed << '\t' << (result.finished ? "over" : "stalled") << '\t' << result.winner << '\t'
                  << result.cycles << '\t' << selfplay::actionLogDigest(result.actionLog) << '\n';
    }
    std::cout.flush();
    Clock::setInstance(previous);
    return unfinished == 0 ? 0 : 1;
}
