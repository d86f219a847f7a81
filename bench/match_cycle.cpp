#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QCoro/QCoroTask>

#include "bench_support.h"
#include "foundation/log.h"
#include "foundation/random.h"
#include "foundation/virtual_clock.h"
#include "match/game_manager.h"

namespace {

using namespace quorvane;

std::shared_ptr<const CardModel> benchUnitCard(const std::string& id, int speed) {
    auto card = std::make_shared<CardModel>();
    card->id = id;
    card->name = id;
    card->type = "unit";
    CardStats stats;
    stats.hp = 30;
    stats.speed = speed;
    card->stats = std::move(stats);
    return card;
}

// One cycle of the turn loop (both seats' turns and the shared battle phase) with 20 units on the board,
// every seat played by the computer, in virtual time; the match is reset after its first battle phase.
void BM_MatchCycle(benchmark::State& bench) {
    bench::ensureCoreApplication();
    auto previous = Log::setCaptureHook([](const std::string&) {});
    VirtualClock clock;
    GameManager game(std::make_shared<MatchContext>(clock, std::make_shared<Random>(1)));
    game.setRandomSeed(1);
    for (auto _ : bench) {
        bench.PauseTiming();
        game.initializeGame(benchUnitCard("champion_a", 3), bench::spellDeck("a"), "A", benchUnitCard("champion_b", 3),
                            bench::spellDeck("b"), "B", {.debugMode = true, .player1IsAI = true, .player2IsAI = true});
        game.setupExecutor->endMulliganPhase();
        GameState& state = *game.gameState;
        for (int i = 0; i < 16; ++i) {
            const Player owner = i % 2 == 0 ? Player::player1 : Player::player2;
            auto unit = std::make_shared<UnitOnBoard>(benchUnitCard("unit_" + std::to_string(i), i % 5),
                                                      state.generateInstanceId("u"), owner,
                                                      Position{5 + (i / 8) * 3, 3 + i % 8});
            state.placeUnit(unit, unit->position);
        }
        game.turnManager.isNonLocalTurn = [] { return true; };
        game.turnManager.isPlayerAI = [](Player) { return true; };
        game.turnManager.onPhaseChanged = [&](GamePhase phase) {
            if (phase == GamePhase::postCombatPhase)
                clock.singleShot(0, [&] { game.turnManager.reset(); });
        };
        bench.ResumeTiming();
        QCoro::waitFor(game.startTurnProcessing());
    }
    Log::setCaptureHook(previous);
}
BENCHMARK(BM_MatchCycle)->Unit(benchmark::kMicrosecond);

}  // namespace
