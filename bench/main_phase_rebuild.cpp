// The person's main phase at 1920x1080 with cell spells in play: what a rebuild of the whole game screen
// costs when the pointer moves onto another cell (the board, hand strip, panels and prompts all rebuild), with
// nothing socketed and an empty hand, and with five cell spells socketed and a hand of the same five (each
// socket tile's castable border and each hand card's glow ask whether its CAST would be taken). Then what one
// cell spell's plan costs (Meteor Call, which aims at any cell its seat sees), cast from its slot and from the
// hand.
//
//   quorvane_bench_main_phase_rebuild [--benchmark_filter=...]

#include <benchmark/benchmark.h>

#include "controller/cast_plan.h"
#include "controller/unified_game_controller.h"
#include "foundation/virtual_clock.h"
#include "model/game_state.h"
#include "model/socketed_card.h"
#include "rules/vision_pass.h"
#include "screen_bench.h"
#include "ui/game/unified_game_screen_body.h"

namespace {

using namespace quorvane;
using CardRef = std::shared_ptr<const CardModel>;

// The packaged spells that aim at a cell: a visible cell, a grass or river cell beside a unit, a seen empty
// cell, a cell of the deployment zone.
constexpr const char* kCellSpells[] = {"spell_neutral_meteor_call", "spell_neutral_overgrowth",
                                       "spell_neutral_raise_bridge", "spell_neutral_fire_totem",
                                       "spell_neutral_stone_barricade"};

// Player 1's main phase of a new match with Flow to spare, six units of its own on its half (two by the
// river) and four of the other seat, two of them in sight.
struct RebuildMatch {
    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
    std::unique_ptr<UnifiedGameController> controller;

    RebuildMatch() {
        controller = bench::newScreenMatch(clock);
        GameState& game = controller->match().arrangeState();
        game.phase = GamePhase::mainPhase;
        game.currentPlayer = Player::player1;
        game.turnNumber = 3;
        game.player1.flowCap = 10;
        game.player1.flow = 10;
        const auto place = [&game](const CardRef& card, Player owner, Position at, UnitCategory category) {
            auto unit = std::make_shared<UnitOnBoard>(card, game.generateInstanceId("bench"), owner, at,
                                                      UnitPlacement{.category = category});
            game.placeUnit(unit, at);
        };
        place(game.player1.championCard, Player::player1, {12, 7}, UnitCategory::champion);
        place(game.player2.championCard, Player::player2, {2, 7}, UnitCategory::champion);
        const CardRef soldier = bench::packagedCard("unit_black_008");
        for (Position at : {Position{8, 3}, Position{8, 11}, Position{10, 5}, Position{10, 9}, Position{13, 2}})
            place(soldier, Player::player1, at, UnitCategory::unit);
        for (Position at : {Position{5, 4}, Position{6, 10}, Position{1, 2}})
            place(soldier, Player::player2, at, UnitCategory::unit);
        calculateVision(game, Player::player1);
        calculateVision(game, Player::player2);
    }

    GameState& state() { return controller->match().arrangeState(); }

    // Five cell spells in the seat's socket slots and the same five in its hand, or neither.
    void holdCellSpells(bool hold) {
        PlayerState& player = state().player1;
        player.hand.clear();
        for (std::size_t slot = 0; slot < PlayerState::kSocketSlotCount; ++slot)
            player.sockets[slot].reset();
        if (!hold)
            return;
        int slot = 0;
        for (const char* id : kCellSpells) {
            const CardRef card = bench::packagedCard(id);
            player.hand.push_back(card);
            player.sockets[static_cast<std::size_t>(slot)].emplace("bench_socket_" + std::to_string(slot), card,
                                                                   Player::player1, slot, 1, true);
            ++slot;
        }
    }
};

RebuildMatch& rebuildMatch() {
    static RebuildMatch match;
    return match;
}

// What the event loop does between two rebuilds: the posted events are delivered and what was let go is
// deleted.
void deliverPostedEvents() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The pointer moves onto the next cell of the seat's half, and the screen rebuilds: with no cell spells, or
// five socketed and five in hand, with Flow to spare (each cast is lit) or short of every cast (each is refused
// for every cell it could aim at).
void BM_MainPhaseHoverRebuild(benchmark::State& bench) {
    RebuildMatch& match = rebuildMatch();
    match.holdCellSpells(bench.range(0) != 0);
    match.state().player1.flow = static_cast<int>(bench.range(1));
    UnifiedGameScreenBody body(match.controller->screen(), {}, {});
    body.resize(1920, 1080);
    body.refreshNow();
    deliverPostedEvents();
    int step = 0;
    for (auto _ : bench) {
        match.controller->interaction()->setHoveredPosition(Position{9 + step / 15 % 4, step % 15});
        ++step;
        body.refreshNow();
        deliverPostedEvents();
    }
    match.controller->interaction()->setHoveredPosition(std::nullopt);
    deliverPostedEvents();
    // How many of the slots and hand cards would be lit.
    const GameManager& manager = match.controller->match();
    const PlayerState& player = match.state().player1;
    int litSlots = 0;
    int litHand = 0;
    for (int slot = 0; slot < static_cast<int>(PlayerState::kSocketSlotCount); ++slot)
        litSlots +=
            player.sockets[static_cast<std::size_t>(slot)] && !planSocketCast(manager, Player::player1, slot).refused();
    for (int index = 0; index < static_cast<int>(player.hand.size()); ++index)
        litHand += !planCast(manager, Player::player1, player.hand[static_cast<std::size_t>(index)], index).refused();
    bench.counters["litSlots"] = litSlots;
    bench.counters["litHand"] = litHand;
}
BENCHMARK(BM_MainPhaseHoverRebuild)
    ->ArgNames({"cellSpells", "flow"})
    ->Args({0, 10})
    ->Args({5, 10})
    ->Args({5, 0})
    ->Unit(benchmark::kMicrosecond);

// Meteor Call's plan, from its socket slot (what the slot's CAST and border ask) and from the hand (the
// hand's glow and CAST).
void BM_MeteorCallPlan(benchmark::State& bench) {
    RebuildMatch& match = rebuildMatch();
    match.holdCellSpells(true);
    match.state().player1.flow = 10;
    const bool fromSocket = bench.range(0) != 0;
    const GameManager& manager = match.controller->match();
    const CardRef meteor = match.state().player1.hand.front();
    std::size_t candidates = 0;
    for (auto _ : bench) {
        CastPlan plan =
            fromSocket ? planSocketCast(manager, Player::player1, 0) : planCast(manager, Player::player1, meteor, 0);
        if (const auto* cells = std::get_if<input_mode::CellTargeting>(&plan.mode))
            candidates = cells->candidates.size();
        benchmark::DoNotOptimize(plan);
    }
    bench.counters["cells"] = static_cast<double>(candidates);
}
BENCHMARK(BM_MeteorCallPlan)->ArgName("fromSocket")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return quorvane::bench::runScreenBenchmarks(argc, argv);
}
