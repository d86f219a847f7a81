#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "foundation/clock.h"
#include "foundation/random.h"
#include "model/card_model.h"
#include "model/game_state.h"
#include "model/player_state.h"
#include "rules/vision_pass.h"

namespace {
using namespace quorvane;

std::shared_ptr<const CardModel> unitCard(int vision) {
    auto card = std::make_shared<CardModel>();
    card->id = "bench_unit";
    card->name = "Bench Unit";
    card->type = "unit";
    CardStats stats;
    stats.hp = 10;
    stats.move = 3;
    stats.visionRange = vision;
    card->stats = stats;
    return card;
}

// The built-in board with both seats' starting walls and 20 units, ten a side, close enough to see
// one another, so that the fog memory is written on every refresh.
std::unique_ptr<GameState> boardWithTwentyWatchingUnits() {
    auto state =
        std::make_unique<GameState>(std::make_shared<MatchContext>(Clock::instance(), std::make_shared<Random>(1)),
                                    PlayerState(Player::player1, "A", nullptr, nullptr, {}),
                                    PlayerState(Player::player2, "B", nullptr, nullptr, {}));
    state->placeStartingWalls();
    const auto card = unitCard(3);
    const auto scout = unitCard(5);
    const Position mine[] = {{8, 1}, {8, 4}, {8, 10}, {9, 3}, {9, 9}, {9, 12}, {10, 2}, {10, 11}, {12, 6}, {13, 8}};
    const Position theirs[] = {{6, 1}, {6, 5}, {6, 9}, {5, 3}, {5, 12}, {4, 2}, {4, 11}, {2, 6}, {1, 8}, {5, 8}};
    int n = 0;
    const auto add = [&](Player seat, Position cell) {
        // Every third unit is a scout with a longer sight.
        std::string id = "u";
        id += std::to_string(n);
        auto unit = std::make_shared<UnitOnBoard>(n % 3 == 0 ? scout : card, std::move(id), seat, cell);
        ++n;
        state->placeUnit(unit, cell);
    };
    for (Position cell : mine)
        add(Player::player1, cell);
    for (Position cell : theirs)
        add(Player::player2, cell);
    state->phase = GamePhase::mainPhase;
    return state;
}

// What callers run after every change of the board: both seats' vision, fog memory and trap reveal.
void BM_VisionRefreshBothSeats(benchmark::State& benchState) {
    auto state = boardWithTwentyWatchingUnits();
    for (auto _ : benchState) {
        calculateVision(*state, Player::player1);
        calculateVision(*state, Player::player2);
        benchmark::DoNotOptimize(state->visiblePositions);
    }
    benchState.counters["seen_p1"] = static_cast<double>(state->getVisiblePositions(Player::player1).size());
    benchState.counters["fog_copies"] = static_cast<double>(state->lastKnownUnitStates.size());
}
BENCHMARK(BM_VisionRefreshBothSeats);

}  // namespace
