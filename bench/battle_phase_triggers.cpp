#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/clock.h"
#include "foundation/log.h"
#include "foundation/random.h"
#include "model/card_model.h"
#include "model/game_state.h"
#include "rules/battle_turn_trigger_system.h"

namespace {

using namespace quorvane;

// The four kinds of battle-phase trigger the packaged cards carry: an ambush buff while unseen, a
// regrowth heal, and the stealth and invisibility build-ups.
std::shared_ptr<const CardModel> triggerCard(int kind) {
    static const char* const effects[] = {
        R"({"trigger":"on_battle_phase_start","effect":"buff_stats","description":"Ambush: +2 ATK while unseen",
            "stat_mods":{"stat_changes":{"atk":2,"fireAtk":1}},"effect_condition":{"type":"not_visible_to_enemies"}})",
        R"({"trigger":"on_battle_phase_start","effect":"heal_self","value":2})",
        R"({"trigger":"on_battle_phase_end","effect":"stealth_buildup","value":2})",
        R"({"trigger":"on_battle_phase_end","effect":"invisibility_buildup","int_value":3,"value_map":{"duration":2}})",
    };
    auto card = std::make_shared<CardModel>();
    card->id = "trigger_" + std::to_string(kind);
    card->name = "Trigger " + std::to_string(kind);
    card->type = "unit";
    CardStats stats;
    stats.hp = 12;
    card->stats = std::move(stats);
    card->effects.push_back(CardEffect::fromJson(json::parse(effects[kind % 4], "effect")));
    return card;
}

struct Board {
    std::unique_ptr<GameState> state;
    std::vector<UnitRef> units;
};

// 20 units, five of each trigger kind, split between the two seats.
Board triggerBoard() {
    auto previous = Log::setCaptureHook([](const std::string&) {});
    Board board;
    board.state =
        std::make_unique<GameState>(std::make_shared<MatchContext>(Clock::instance(), std::make_shared<Random>(1)),
                                    PlayerState(Player::player1, "A", nullptr, nullptr, {}),
                                    PlayerState(Player::player2, "B", nullptr, nullptr, {}));
    for (int i = 0; i < 20; ++i) {
        const Player owner = i % 2 == 0 ? Player::player1 : Player::player2;
        auto unit = std::make_shared<UnitOnBoard>(triggerCard(i), board.state->generateInstanceId("u"), owner,
                                                  Position{5 + i / 10 * 3, 2 + i % 10});
        board.state->placeUnit(unit, unit->position);
        board.units.push_back(unit);
    }
    Log::setCaptureHook(previous);
    return board;
}

// One battle phase: every unit's battle-turn start, then the battle-phase end over all units. Half the
// units are seen in alternate phases, wounded units regrow, and a unit that turned stealthy or invisible
// is revealed again, so that every phase builds up, resets or gains.
void runPhases(benchmark::State& bench, const LogCallback& log) {
    Board board = triggerBoard();
    const BattleTurnTriggerSystem system(log);
    bool seenPhase = false;
    const BattleTurnTriggerSystem::VisibilityTest visible = [&](Position cell, Player) {
        return seenPhase && cell.col % 2 == 0;
    };
    std::int64_t phase = 1;
    for (auto _ : bench) {
        for (const UnitRef& unit : board.units) {
            unit->currentHp = 9;
            unit->statusEffects.removeAll("Stealthed");
            unit->statusEffects.removeAll("Invisible");
            benchmark::DoNotOptimize(system.processBattleTurnStart(phase, visible, phase, *unit));
        }
        benchmark::DoNotOptimize(system.processBattlePhaseEnd(board.units, visible));
        seenPhase = !seenPhase;
        ++phase;
    }
}

void BM_BattlePhaseTriggersSilent(benchmark::State& bench) {
    runPhases(bench, {});
}
BENCHMARK(BM_BattlePhaseTriggersSilent);

// With a log callback, as the match gives one; the lines go nowhere.
void BM_BattlePhaseTriggersLogged(benchmark::State& bench) {
    std::size_t bytes = 0;
    runPhases(bench, [&bytes](const std::string& line) { bytes += line.size(); });
    benchmark::DoNotOptimize(bytes);
}
BENCHMARK(BM_BattlePhaseTriggersLogged);

}  // namespace
