#pragma once

// A whole match of two computer seats, driven through the controller as the spectated-match screen
// drives it, in whatever time the process-wide clock gives (virtual in tests and benchmarks), with the
// match's invariants checked on request. Shared by the controller tests, the soak and the self-play
// benchmark.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QCoro/QCoroTask>

#include "controller/unified_game_controller.h"
#include "foundation/random.h"
#include "match/match_invariants.h"
#include "model/match_context.h"
#include "model/unit_on_board.h"

namespace quorvane::selfplay {

struct SelfPlayOptions {
    std::uint64_t seed = 1;
    int maxCycles = 200;  // a match still running after this many cycles counts as stalled
    bool checkInvariants = false;
    LogCallback diagnostics{};  // the match's console lines; none keeps it silent
};

struct SelfPlayResult {
    bool finished = false;  // reached game over within the cycle bound
    int cycles = 0;
    std::string winner;
    std::string reason;
    std::vector<std::string> actionLog;   // the match's text log, in order
    std::vector<std::string> violations;  // invariant failures, "<when>: <what>"
    std::size_t checks = 0;
};

// Records the rules of MatchInvariants that the state breaks, after "<when>: ".
inline void checkMatchInvariants(const MatchInvariants& invariants, const GameState& state, bool mainPhaseEnded,
                                 const std::string& when, SelfPlayResult& result) {
    ++result.checks;
    for (const std::string& what : invariants.violations(state, mainPhaseEnded))
        if (result.violations.size() < 20)
            result.violations.push_back(when + ": " + what);
}

inline QCoro::Task<void> selfPlayWait(Clock& clock, std::int64_t ms) {
    co_await clock.delay(ms);
}

// Plays one seeded match to its end (or the cycle bound) and returns what happened.
inline QCoro::Task<SelfPlayResult> playSelfMatch(std::vector<std::shared_ptr<const CardModel>> pool,
                                                 SelfPlayOptions options) {
    Clock& clock = Clock::instance();
    auto context = std::make_shared<MatchContext>(clock, std::make_shared<Random>(options.seed));
    context->diagnostics = options.diagnostics;
    UnifiedGameController controller(GameModeConfig::aiVsAi(false, nullptr, nullptr), context);
    controller.audio = {};
    SelfPlayResult result;

    co_await controller.initialize(std::move(pool));
    if (controller.initError) {
        result.reason = *controller.initError;
        co_return result;
    }
    const GameState* state = controller.gameManager->hasMatch() ? &controller.gameManager->state() : nullptr;
    if (!state) {
        result.reason = "No match was set up";
        co_return result;
    }
    const MatchInvariants invariants(*state);
    if (options.checkInvariants) {
        // Every change, and each new phase (the controller reports a phase change through `changed()`).
        auto lastPhase = std::make_shared<std::optional<GamePhase>>();
        QObject::connect(&controller, &UnifiedGameController::changed, [&, lastPhase] {
            if (!controller.gameManager->hasMatch())
                return;
            const GameState& now = controller.gameManager->state();
            checkMatchInvariants(invariants, now, false, "change", result);
            if (*lastPhase == now.phase)
                return;
            *lastPhase = now.phase;
            checkMatchInvariants(invariants, now, now.phase == GamePhase::endPhase,
                                 std::string(enumName(now.phase)) + " of cycle " + std::to_string(now.turnNumber),
                                 result);
        });
    }

    // What the spectated-match screen does once the match is ready.
    controller.endMulliganPhase();
    co_await controller.startTurnProcessing();
    while (!controller.gameOverHandled && state->phase != GamePhase::gameOver && state->turnNumber <= options.maxCycles)
        co_await selfPlayWait(clock, 1000);

    result.finished = controller.gameOverHandled || state->phase == GamePhase::gameOver;
    result.cycles = state->turnNumber;
    result.winner = controller.winnerName.value_or("");
    result.reason = controller.gameOverReason.value_or("");
    result.actionLog = state->log;
    controller.dispose();
    co_return result;
}

}  // namespace quorvane::selfplay
