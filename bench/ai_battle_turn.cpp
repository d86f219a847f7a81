/*
 * Times how long a computer player takes to decide and carry out one unit's battle turn. The
 * match, the board and the controller are built once per call of the benchmark function; the timed
 * loop then resets the acting unit, hit points, phase and vision with the timer paused, and waits
 * for the controller's coroutine. The library calls the function once per repetition, so 200
 * repetitions give 200 single timings, from which percentile95 takes the slow tail.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QCoro/QCoroTask>

#include "bench_support.h"
#include "computer/ai_controller.h"
#include "foundation/log.h"
#include "foundation/random.h"
#include "foundation/virtual_clock.h"
#include "match/game_manager.h"
#include "rules/vision_pass.h"

namespace {

using namespace quorvane;

std::shared_ptr<const CardModel> battleBenchCard(const std::string& id, int move, int range) {
    auto card = std::make_shared<CardModel>();
    card->id = id;
    card->name = id;
    card->type = "unit";
    CardStats stats;
    stats.hp = 30;
    stats.atk = 4;
    stats.def = 1;
    stats.speed = 2;
    stats.move = move;
    stats.attackRange = range;
    card->stats = std::move(stats);
    return card;
}

double percentile95(const std::vector<double>& values) {
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    // Integer arithmetic picks the rank: 200 values give 200 * 95 / 100 = 190, the 191st smallest.
    // Empty input returns 0 before size() - 1 could wrap.
    return sorted.empty() ? 0 : sorted[std::min(sorted.size() - 1, sorted.size() * 95 / 100)];
}

// One computer unit's whole battle turn (reading the board, choosing, moving and attacking through the
// facade) among 20 units, in virtual time with no pauses. Each repetition is one decision; p95 is over
// the repetitions.
void BM_BattleTurnDecision(benchmark::State& bench) {
    bench::ensureCoreApplication();
    // Log lines are dropped during the run; the hook found here is put back at the end.
    auto previous = Log::setCaptureHook([](const std::string&) {});
    VirtualClock clock;
    GameManager game(std::make_shared<MatchContext>(clock, std::make_shared<Random>(1)));
    game.setRandomSeed(1);
    game.initializeGame(battleBenchCard("champion_a", 1, 1), bench::spellDeck("a"), "A",
                        battleBenchCard("champion_b", 1, 1), bench::spellDeck("b"), "B",
                        {.debugMode = true, .player1IsAI = true, .player2IsAI = true});
    game.apply(game_action::EndMulligan{});
    GameState& state = game.arrangeState();
    std::vector<UnitRef> units;
    for (int i = 0; i < 16; ++i) {
        // Seats alternate along two rows: i = 0 to 7 fill row 4, columns 3 to 10, and 8 to 15 fill
        // row 9. As i % 2 also sets the range, player1's units get range 1 and player2's range 2.
        const Player owner = i % 2 == 0 ? Player::player1 : Player::player2;
        auto unit =
            std::make_shared<UnitOnBoard>(battleBenchCard("unit_" + std::to_string(i), 2, 1 + i % 2),
                                          state.generateInstanceId("u"), owner, Position{4 + (i / 8) * 5, 3 + i % 8});
        if (state.placeUnit(unit, unit->position))
            units.push_back(unit);
    }
    const Position start{8, 7};
    auto actor = std::make_shared<UnitOnBoard>(battleBenchCard("actor", 3, 1), state.generateInstanceId("u"),
                                               Player::player1, start);
    state.placeUnit(actor, start);
    AIConfig config;
    config.actionDelayMs = 0;
    AIController controller(Player::player1, game, config);

    for (auto _ : bench) {
        bench.PauseTiming();
        if (actor->position != start) {
            // The unit is taken off while its position still names the cell it moved to.
            state.removeUnit(actor);
            actor->position = start;
            state.placeUnit(actor, start);
        }
        actor->hasMoved = false;
        actor->hasAttacked = false;
        // The 30 repeats the hp set in battleBenchCard; change both together.
        for (const UnitRef& unit : units)
            unit->currentHp = 30;
        state.phase = GamePhase::battlePhase;
        state.currentPlayer = Player::player1;
        game.arrangeBattleUnit(actor);
        calculateVision(state, Player::player1);
        calculateVision(state, Player::player2);
        bench.ResumeTiming();
        QCoro::waitFor(controller.processBattleUnit(actor));
    }
    Log::setCaptureHook(previous);
}
BENCHMARK(BM_BattleTurnDecision)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(200)
    ->ComputeStatistics("p95", percentile95)
    ->ReportAggregatesOnly(true);

}  // namespace
