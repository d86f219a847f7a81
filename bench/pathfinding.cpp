/*
 * Times two pathfinder queries on a crowded board: the cells a unit can reach, and a path from one
 * base to the other. Both benchmarks build the same board, add one more unit as the mover and
 * repeat a query that leaves it where it stands, so each iteration does the same work. The size or
 * cost of the answer is reported beside the time, so a change in the result can be told from a
 * change in speed.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "foundation/clock.h"
#include "foundation/random.h"
#include "model/card_model.h"
#include "model/game_state.h"
#include "model/player_state.h"
#include "rules/pathfinder.h"

namespace {
using namespace quorvane;

std::shared_ptr<const CardModel> unitCard(int move, int vision) {
    auto card = std::make_shared<CardModel>();
    card->id = "bench_unit";
    card->name = "Bench Unit";
    card->type = "unit";
    CardStats stats;
    stats.hp = 10;
    stats.move = move;
    stats.visionRange = vision;
    card->stats = stats;
    return card;
}

// The built-in board with both seats' starting walls and 20 units, ten a side, spread over each half.
std::unique_ptr<GameState> boardWithTwentyUnits() {
    auto state =
        std::make_unique<GameState>(std::make_shared<MatchContext>(Clock::instance(), std::make_shared<Random>(1)),
                                    PlayerState(Player::player1, "A", nullptr, nullptr, {}),
                                    PlayerState(Player::player2, "B", nullptr, nullptr, {}));
    state->placeStartingWalls();
    // All twenty units share this one card; their ids tell them apart, u0 to u9 for player1 and
    // u10 to u19 for player2.
    const auto card = unitCard(3, 3);
    const Position mine[] = {{8, 1}, {8, 4}, {8, 10}, {9, 3}, {9, 9}, {9, 12}, {10, 2}, {10, 11}, {12, 6}, {13, 8}};
    const Position theirs[] = {{6, 1}, {6, 5}, {6, 9}, {5, 3}, {5, 12}, {4, 2}, {4, 11}, {2, 6}, {1, 8}, {5, 8}};
    int n = 0;
    const auto add = [&](Player seat, Position cell) {
        std::string id = "u";
        id += std::to_string(n++);
        state->placeUnit(std::make_shared<UnitOnBoard>(card, std::move(id), seat, cell), cell);
    };
    for (Position cell : mine)
        add(Player::player1, cell);
    for (Position cell : theirs)
        add(Player::player2, cell);
    return state;
}

// A move-5 unit in the open middle of its half, the search rebuilt per query as the callers do.
void BM_ReachableCellsMove5(benchmark::State& benchState) {
    // The mover's cell must stay out of both lists of the board's units; row 9, column 7 is in
    // neither.
    auto state = boardWithTwentyUnits();
    auto unit = std::make_shared<UnitOnBoard>(unitCard(5, 3), "mover", Player::player1, Position{9, 7});
    state->placeUnit(unit, unit->position);
    std::size_t cells = 0;
    for (auto _ : benchState) {
        auto reachable = Pathfinder(*state).getReachablePositions(*unit);
        cells = reachable.size();
        // Keeps the compiler from discarding a result that is otherwise barely used.
        benchmark::DoNotOptimize(reachable);
    }
    benchState.counters["cells"] = static_cast<double>(cells);
}
BENCHMARK(BM_ReachableCellsMove5);

// From inside player1's base, through its gate, over a bridge and through player2's gate to its base.
void BM_FindPathAcrossTheBoard(benchmark::State& benchState) {
    auto state = boardWithTwentyUnits();
    auto unit = std::make_shared<UnitOnBoard>(unitCard(5, 3), "mover", Player::player1, Position{13, 6});
    state->placeUnit(unit, unit->position);
    int cost = 0;
    for (auto _ : benchState) {
        // The goal lies 12 rows from the start in the same column, and none of the twenty units
        // stands on either cell.
        auto path = Pathfinder(*state).findPath(*unit, Position{1, 6});
        cost = path.cost;
        benchmark::DoNotOptimize(path);
    }
    benchState.counters["cost"] = cost;
}
BENCHMARK(BM_FindPathAcrossTheBoard);

}  // namespace
