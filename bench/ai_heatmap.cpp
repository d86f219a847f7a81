/*
 * Times the computer player's board evaluation on a fixed mid-game position. Each benchmark builds
 * its own state with boardForTheComputer before its loop. One rebuilds the threat heatmap in every
 * iteration; the other two compute it once beforehand and time only the work on one unit's
 * candidate cells from movementCandidates, with and without the final choice, so that those two
 * can be compared.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "ai/ai_goal_manager.h"
#include "ai/ai_personality.h"
#include "ai/ai_tactics.h"
#include "ai/threat_heatmap.h"
#include "foundation/clock.h"
#include "foundation/random.h"
#include "model/card_model.h"
#include "model/game_state.h"
#include "model/player_state.h"

namespace {
using namespace quorvane;

std::shared_ptr<const CardModel> benchUnitCard(int move, int range, bool stealthy) {
    auto card = std::make_shared<CardModel>();
    card->id = "bench_unit";
    card->name = "Bench Unit";
    card->type = "unit";
    card->cost = 3;
    CardStats stats;
    stats.hp = 10;
    stats.atk = 4;
    stats.move = move;
    stats.attackRange = range;
    stats.speed = 2;
    stats.stealth = stealthy;
    card->stats = stats;
    return card;
}

// The built-in board with 20 units, ten a side, champions and castles among them, every cell seen by
// player1, and player1's fog memory of one stealthed enemy: the shape of a mid-game battle turn.
std::unique_ptr<GameState> boardForTheComputer() {
    auto state =
        std::make_unique<GameState>(std::make_shared<MatchContext>(Clock::instance(), std::make_shared<Random>(1)),
                                    PlayerState(Player::player1, "A", nullptr, nullptr, {}),
                                    PlayerState(Player::player2, "B", nullptr, nullptr, {}));
    state->turnNumber = 6;
    // The order of both lists matters: add numbers the units 0 to 9 for player1 and 10 to 19 for
    // player2, and that number decides who is an archer and who is stealthed.
    const Position mine[] = {{8, 1}, {8, 4}, {8, 10}, {9, 3}, {9, 9}, {9, 12}, {10, 2}, {10, 11}, {12, 6}, {13, 8}};
    const Position theirs[] = {{6, 1}, {6, 5}, {6, 9}, {5, 3}, {5, 12}, {4, 2}, {4, 11}, {2, 6}, {1, 8}, {5, 8}};
    int n = 0;
    const auto add = [&](Player seat, Position cell) {
        // Units 1, 5, 9, 13 and 17 trade movement for range: move 1 and range 3 instead of 2 and
        // 1.
        const bool archer = n % 4 == 1;
        // Unit 13 is the fourth of theirs, at {5, 3}, where the fog memory below looks it up;
        // reordering the list would break that match. It is an archer too, as 13 % 4 is 1.
        const bool sneak = n == 13;
        auto unit = std::make_shared<UnitOnBoard>(benchUnitCard(archer ? 1 : 2, archer ? 3 : 1, sneak),
                                                  "u" + std::to_string(n), seat, cell);
        ++n;
        state->placeUnit(unit, cell);
        return unit;
    };
    for (Position cell : mine)
        add(Player::player1, cell);
    for (Position cell : theirs)
        add(Player::player2, cell);
    // The champions are units placed above and found by cell, so {12, 6} and {2, 6} must stay in
    // the lists.
    state->player1.champion = state->getUnitAt({12, 6});
    state->player1.champion->category = UnitCategory::champion;
    state->player2.champion = state->getUnitAt({2, 6});
    state->player2.champion->category = UnitCategory::champion;
    for (int row = 0; row < 15; ++row) {
        for (int col = 0; col < 15; ++col)
            state->visiblePositions[Player::player1].insert(Position(row, col));
    }
    const UnitRef& sneak = state->getUnitAt({5, 3});
    state->lastKnownUnitStates[sneak->instanceId] = std::make_shared<const UnitOnBoard>(sneak->copyForFog());
    // The memory is one turn old (5 against turn 6) and puts the unit at {5, 2}, one column from
    // where it stands, so what player1 recalls differs from the real board.
    state->lastSeenTurns[Player::player1][sneak->instanceId] = 5;
    state->lastKnownPositions[sneak->instanceId] = {5, 2};
    state->phase = GamePhase::battlePhase;
    return state;
}

// Every free cell within distance 2 of the unit, and its own.
std::vector<Position> movementCandidates(const GameState& state, const UnitOnBoard& unit) {
    std::vector<Position> candidates;
    for (int row = unit.position.row - 2; row <= unit.position.row + 2; ++row) {
        for (int col = unit.position.col - 2; col <= unit.position.col + 2; ++col) {
            const Position cell(row, col);
            // The 5 by 5 box is only the search area: distanceTo decides, and cells without a tile
            // drop out. The unit's own cell is let through before getUnitAt, which would find the
            // unit itself there. For the unit at {9, 9}, the cell {8, 10} is left out because a
            // friendly unit stands on it.
            if (cell.distanceTo(unit.position) <= 2 && state.getTile(cell) &&
                (cell == unit.position || !state.getUnitAt(cell)))
                candidates.push_back(cell);
        }
    }
    return candidates;
}

void BM_ThreatHeatmapRebuild(benchmark::State& benchState) {
    auto state = boardForTheComputer();
    const AIPersonality personality = AIPersonality::defaultPersonality();
    for (auto _ : benchState) {
        // Declared inside the loop, so the heatmap's destruction is timed along with its
        // computation.
        ThreatHeatmap heatmap = ThreatHeatmap::compute(Player::player1, personality, *state);
        benchmark::DoNotOptimize(heatmap);
    }
}
BENCHMARK(BM_ThreatHeatmapRebuild)->Unit(benchmark::kMicrosecond);

// One unit's move choice with every cell within its reach of 2 as a candidate (the decision logs its
// choice on the console, as in a match).
void BM_ChooseBestMovePosition(benchmark::State& benchState) {
    auto state = boardForTheComputer();
    const AIPersonality personality = AIPersonality::defaultPersonality();
    const ThreatHeatmap heatmap = ThreatHeatmap::compute(Player::player1, personality, *state);
    const AIGoalManager goals;
    // This is unit 4, not an archer, so its move is the 2 that movementCandidates has built in.
    const UnitRef& unit = state->getUnitAt({9, 9});
    const std::vector<Position> candidates = movementCandidates(*state, *unit);
    for (auto _ : benchState) {
        auto chosen = AITactics::chooseBestMovePosition(Player::player1, goals, &heatmap, &personality, candidates,
                                                        StrategicStance::advancing, *state, *unit);
        benchmark::DoNotOptimize(chosen);
    }
    // Reported so that the time per choice can be turned into a time per cell.
    benchState.counters["candidates"] = static_cast<double>(candidates.size());
}
BENCHMARK(BM_ChooseBestMovePosition)->Unit(benchmark::kMicrosecond);

// The same candidates scored without the choice and its console line.
void BM_ScoreMovePositions(benchmark::State& benchState) {
    auto state = boardForTheComputer();
    const AIPersonality personality = AIPersonality::defaultPersonality();
    const ThreatHeatmap heatmap = ThreatHeatmap::compute(Player::player1, personality, *state);
    const AIGoalManager goals;
    // The same unit as in BM_ChooseBestMovePosition; change both together, or the two timings no
    // longer compare.
    const UnitRef& unit = state->getUnitAt({9, 9});
    const std::vector<Position> candidates = movementCandidates(*state, *unit);
    for (auto _ : benchState) {
        auto options = AITactics::scoreMovePositions(Player::player1, goals, &heatmap, personality, candidates,
                                                     StrategicStance::advancing, *state, *unit);
        benchmark::DoNotOptimize(options);
    }
}
BENCHMARK(BM_ScoreMovePositions)->Unit(benchmark::kMicrosecond);

}  // namespace
