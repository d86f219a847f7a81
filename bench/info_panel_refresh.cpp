// The info panel at 1920x1080 with the person's champion selected (its buffs, shields and items shown):
// what each change notification costs when the panel shows the same thing (a hover moving over the board:
// it rebuilds nothing), the selection moving between the unit and a cell (the panel keeps recent columns),
// and a column built anew: a cell's panel and the unit panel.
//
//   quorvane_bench_info_panel_refresh [--benchmark_filter=...]

#include <benchmark/benchmark.h>

#include "content/ui_settings.h"
#include "controller/unified_game_controller.h"
#include "foundation/virtual_clock.h"
#include "model/game_state.h"
#include "rules/vision_pass.h"
#include "screen_bench.h"
#include "ui/game/game_screen_layout.h"
#include "ui/game/info/info_panel_widget.h"

namespace {

using namespace quorvane;

// The person's main phase of a new match, both pieces placed, the champion carrying a buff and a shield.
struct PanelMatch {
    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
    std::unique_ptr<UnifiedGameController> controller;
    UnitRef champion;

    PanelMatch() {
        controller = bench::newScreenMatch(clock);
        GameState& game = controller->match().arrangeState();
        game.phase = GamePhase::mainPhase;
        game.currentPlayer = Player::player1;
        const auto& card = game.player1.championCard;
        champion = std::make_shared<UnitOnBoard>(card, game.generateInstanceId("bench"), Player::player1,
                                                 Position{12, 7}, UnitPlacement{.category = UnitCategory::champion});
        game.placeUnit(champion, champion->position);
        champion->addBuff(BuffDebuffInstance{.name = "Rage",
                                             .durationMode = DurationMode::turnBased,
                                             .remainingDuration = 2,
                                             .statModifiers = {{"atk", 2}}});
        champion->shields.push_back(ShieldInstance::createTimedShield({.value = 4}, 2));
        calculateVision(game, Player::player1);
        controller->interaction()->selectUnit(champion);
    }
};

PanelMatch& panelMatch() {
    static PanelMatch match;
    return match;
}

// What the event loop does between two refreshes: the events the build posted (layout requests and the
// like) are delivered and the columns let go are deleted. Left queued, they would pile up over the
// iterations and every widget deleted would search the whole pile.
void deliverPostedEvents() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QSize panelSize() {
    const GameScreenLayout layout = GameScreenLayout::compute(QSizeF(1920, 1080), UISettings::instance());
    return GameScreenLayout::inner(layout.infoPanel).toAlignedRect().size();
}

// A change notification that leaves the panel's content alone (hover moving over the board).
void BM_InfoPanelUnchangedRefresh(benchmark::State& bench) {
    PanelMatch& match = panelMatch();
    match.controller->interaction()->selectUnit(match.champion);
    InfoPanelWidget panel(*match.controller, match.controller->actions());
    panel.resize(panelSize());
    panel.refresh();
    const int builds = panel.buildCount();
    int column = 0;
    for (auto _ : bench) {
        match.controller->interaction()->setHoveredPosition(Position{7, column++ % 15});
        panel.refresh();
    }
    bench.counters["rebuilds"] = panel.buildCount() - builds;
}
BENCHMARK(BM_InfoPanelUnchangedRefresh)->Unit(benchmark::kMicrosecond);

// The selection alternating between the champion and a cell: every refresh builds a panel anew.
void BM_InfoPanelRebuild(benchmark::State& bench) {
    PanelMatch& match = panelMatch();
    InfoPanelWidget panel(*match.controller, match.controller->actions());
    panel.resize(panelSize());
    bool unit = false;
    for (auto _ : bench) {
        unit = !unit;
        if (unit)
            match.controller->interaction()->selectUnit(match.champion);
        else
            match.controller->interaction()->selectTile(Position{10, 3});
        panel.refresh();
        deliverPostedEvents();
    }
}
BENCHMARK(BM_InfoPanelRebuild)->Unit(benchmark::kMicrosecond);

// The selection going round more cells than the panel keeps: every refresh builds a column it has not
// kept (a new cell's panel; the unit panel costs more, see the first iterations above).
void BM_InfoPanelNewBuild(benchmark::State& bench) {
    PanelMatch& match = panelMatch();
    InfoPanelWidget panel(*match.controller, match.controller->actions());
    panel.resize(panelSize());
    int next = 0;
    const int builds = panel.buildCount();
    for (auto _ : bench) {
        match.controller->interaction()->selectTile(Position{10, next++ % 12});
        panel.refresh();
        deliverPostedEvents();
    }
    bench.counters["builds"] = benchmark::Counter(panel.buildCount() - builds, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_InfoPanelNewBuild)->Unit(benchmark::kMicrosecond);

// A unit panel built anew each time: the champion's figures change between refreshes, so no kept
// column matches.
void BM_InfoPanelNewUnitBuild(benchmark::State& bench) {
    PanelMatch& match = panelMatch();
    match.controller->interaction()->selectUnit(match.champion);
    InfoPanelWidget panel(*match.controller, match.controller->actions());
    panel.resize(panelSize());
    const int hp = match.champion->currentHp;
    int step = 0;
    const int builds = panel.buildCount();
    for (auto _ : bench) {
        match.champion->currentHp = hp - 1 - step++ % 8;
        panel.refresh();
        deliverPostedEvents();
    }
    match.champion->currentHp = hp;
    bench.counters["builds"] = benchmark::Counter(panel.buildCount() - builds, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_InfoPanelNewUnitBuild)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return quorvane::bench::runScreenBenchmarks(argc, argv);
}
