/*
 * Times aura recalculation, combat prediction and cell lookups on a board filled with units. Each
 * benchmark builds its own board before its loop, so the setup is not measured. The units are laid
 * out alike each time, because position, owner and card follow from the unit's index alone.
 */
#include <benchmark/benchmark.h>

#include <memory>

#include "foundation/clock.h"
#include "foundation/log.h"
#include "foundation/random.h"
#include "model/card_model.h"
#include "model/game_state.h"
#include "rules/aura_system.h"
#include "rules/combat_system.h"

namespace {

using namespace quorvane;

std::shared_ptr<const CardModel> soldierCard(bool withAura) {
    auto card = std::make_shared<CardModel>();
    card->id = withAura ? "banner" : "soldier";
    card->name = card->id;
    card->type = "unit";
    CardStats stats;
    stats.hp = 20;
    stats.kindAtk[0] = 4;  // slash
    stats.kindDef[1] = 2;  // stab
    stats.basicAttackManifests = {"slash"};
    card->stats = std::move(stats);
    if (withAura) {
        CardEffect aura;
        aura.trigger = "passive";
        aura.effect = "aura_def_boost";
        aura.value = 1;
        card->effects.push_back(std::move(aura));
    }
    return card;
}

// A board with the 24 walls and 40 units, one in four carrying an aura.
std::unique_ptr<GameState> crowdedBoard() {
    // The empty hook is in place only during the setup; the previous one is put back before the
    // board is returned.
    auto previous = Log::setCaptureHook([](const std::string&) {});
    auto state =
        std::make_unique<GameState>(std::make_shared<MatchContext>(Clock::instance(), std::make_shared<Random>(1)),
                                    PlayerState(Player::player1, "A", nullptr, nullptr, {}),
                                    PlayerState(Player::player2, "B", nullptr, nullptr, {}));
    state->placeStartingWalls();
    for (int i = 0; i < 40; ++i) {
        // Every fourth index is even, so all ten aura carriers belong to player1.
        const Player owner = i % 2 == 0 ? Player::player1 : Player::player2;
        // The division comes first, so rows step by two: i = 20 gives row 4 + 1 * 2 = 6, column 5.
        // Row 8 takes the last ten units.
        auto unit = std::make_shared<UnitOnBoard>(soldierCard(i % 4 == 0), state->generateInstanceId("u"), owner,
                                                  Position{4 + i / 15 * 2, i % 15});
        state->placeUnit(unit, unit->position);
    }
    Log::setCaptureHook(previous);
    return state;
}

void BM_RecalculateAurasOnACrowdedBoard(benchmark::State& bench) {
    auto state = crowdedBoard();
    AuraSystem auras;
    AuraSystem::Units units;
    for (const UnitRef& unit : state->allUnits())
        units.push_back(unit);
    for (auto _ : bench)
        auras.recalculateAuras(units, 1, 1);
}
BENCHMARK(BM_RecalculateAurasOnACrowdedBoard);

void BM_PredictCombatBetweenNeighbours(benchmark::State& bench) {
    auto state = crowdedBoard();
    // Column 3 is index 3, a plain player2 soldier, and column 4 is index 4, a player1 aura
    // carrier, so the two are opponents.
    const UnitRef& attacker = state->getUnitAt({4, 3});
    const UnitRef& defender = state->getUnitAt({4, 4});
    for (auto _ : bench)
        benchmark::DoNotOptimize(predictCombat(*attacker, *defender));
}
BENCHMARK(BM_PredictCombatBetweenNeighbours);

void BM_UnitLookupsAcrossTheBoard(benchmark::State& bench) {
    auto state = crowdedBoard();
    // One iteration covers 15 x 15 cells, so the reported time is for 225 lookups.
    for (auto _ : bench)
        for (int row = 0; row < 15; ++row)
            for (int col = 0; col < 15; ++col)
                benchmark::DoNotOptimize(state->getUnitAt({row, col}).get());
}
BENCHMARK(BM_UnitLookupsAcrossTheBoard);

}  // namespace
