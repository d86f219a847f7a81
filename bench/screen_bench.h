#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoro/QCoroTask>
#include <functional>
#include <memory>

#include "bench_support.h"
#include "controller/unified_game_controller.h"
#include "foundation/log.h"
#include "foundation/random.h"
#include "foundation/virtual_clock.h"
#include "model/match_context.h"

namespace quorvane::bench {

// A match of the person against the computer on a virtual clock, both decks drawn from the packaged cards and
// set up, before its first turn; the benchmark arranges the state it measures.
inline std::unique_ptr<UnifiedGameController> newScreenMatch(const std::shared_ptr<VirtualClock>& clock) {
    GameModeConfig config = GameModeConfig::debugGameplay(nullptr, true);
    config.showPreBattleIntro = false;
    auto controller = std::make_unique<UnifiedGameController>(
        config, std::make_shared<MatchContext>(*clock, std::make_shared<Random>(5)));
    QCoro::waitFor(controller->initialize(packagedCardPool()));
    return controller;
}

// Runs the benchmarks of screens on an offscreen widget application (unless a platform is named), with the
// log silent; `prepare` readies what the screens read once per process.
inline int runScreenBenchmarks(int argc, char** argv, const std::function<void()>& prepare = {}) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    Log::setEnabled(false);
    if (prepare)
        prepare();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace quorvane::bench
