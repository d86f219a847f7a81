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
#include "model/match_context.h"
#include "model/unit_on_board.h"
#include "rules/win_condition.h"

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

// The rules every reachable match state keeps: no unit at 0 HP or below on the board, the cell index
// agrees with every unit's footprint, Flow within 0 and its cap, and, once a seat's main phase has ended,
// that seat's hand within the limit. (The limit binds a seat only at the end of its own main phase: a
// poker gambit won in the opponent's turn may leave it holding more until then.)
inline void checkMatchInvariants(const GameState& state, bool mainPhaseEnded, const std::string& when,
                                 SelfPlayResult& result) {
    ++result.checks;
    const auto fail = [&](const std::string& what) {
        if (result.violations.size() < 20)
            result.violations.push_back(when + ": " + what);
    };
    const bool decided = isGameOver(state);
    std::size_t indexedCells = 0;
    for (const UnitRef& unit : state.allUnits()) {
        // The blow that decides the match leaves the fallen champion or castle standing for the result.
        if (unit->currentHp <= 0 && !decided)
            fail(unit->instanceId + " stands with " + std::to_string(unit->currentHp) + " HP");
        for (const Position& cell : unit->getOccupiedPositions()) {
            ++indexedCells;
            auto found = state.unitsByPosition.find(cell);
            if (found == state.unitsByPosition.end() || found->second != unit)
                fail(unit->instanceId + " is not indexed at " + cell.toString());
        }
    }
    if (indexedCells != state.unitsByPosition.size())
        fail("the cell index holds " + std::to_string(state.unitsByPosition.size()) + " cells for " +
             std::to_string(indexedCells) + " footprint cells");
    for (const PlayerState* player : {&state.player1, &state.player2}) {
        if (player->flow < 0 || player->flow > player->flowCap)
            fail(player->name + " has Flow " + std::to_string(player->flow) + " of " + std::to_string(player->flowCap));
        if (mainPhaseEnded && player->player == state.currentPlayer && player->hand.size() > PlayerState::kHandLimit)
            fail(player->name + " holds " + std::to_string(player->hand.size()) + " cards");
    }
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
    GameState* state = controller.gameManager->gameState.get();
    if (options.checkInvariants) {
        QObject::connect(&controller, &UnifiedGameController::changed, [&] {
            if (controller.gameManager->gameState)
                checkMatchInvariants(*controller.gameManager->gameState, false, "change", result);
        });
        TurnManager& turns = controller.gameManager->turnManager;
        auto inner = turns.onPhaseChanged;
        turns.onPhaseChanged = [&, inner](GamePhase phase) {
            if (inner)
                inner(phase);
            checkMatchInvariants(*controller.gameManager->gameState, phase == GamePhase::endPhase,
                                 std::string(enumName(phase)) + " of cycle " +
                                     std::to_string(controller.gameManager->gameState->turnNumber),
                                 result);
        };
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
