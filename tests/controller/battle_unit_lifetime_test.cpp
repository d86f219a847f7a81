#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controller_fixture.h"
#include "foundation/enum_names.h"

namespace quorvane::testing {
namespace {

// The acting unit the battle banner shows belongs to the battle phase now running: at the start of a
// battle phase (its order not yet made) there is none, never the last unit of the previous battle.
TEST(BattleUnitLifetimeTest, TheActingUnitNeverOutlivesItsBattlePhase) {
    VirtualTime time;
    GameModeConfig config = GameModeConfig::aiVsAi(false, nullptr, nullptr, 4.0);
    config.showPreBattleIntro = false;
    ControllerHarness harness(time.clock(), std::move(config));
    harness.initialize();
    UnifiedGameController& controller = *harness;

    int battlePhases = 0;
    GamePhase last = GamePhase::setup;
    std::vector<std::string> stale;
    QObject::connect(&controller, &UnifiedGameController::changed, [&] {
        if (!controller.match().hasMatch())
            return;
        const GamePhase phase = controller.match().state().phase;
        if (phase == GamePhase::battlePhase && last != GamePhase::battlePhase)
            ++battlePhases;
        last = phase;
        const auto& acting = controller.currentBattleUnit;
        if (!acting)
            return;
        const auto order = controller.match().battleOrder();
        if (phase != GamePhase::battlePhase || std::find(order.begin(), order.end(), acting) == order.end())
            stale.push_back(acting->card->name + " in " + std::string(enumName(phase)) + " with " +
                            std::to_string(order.size()) + " in the order");
    });
    // What the spectated-match screen does once the match is ready.
    controller.endMulliganPhase();
    runTask(controller.startTurnProcessing());
    for (int waited = 0;
         waited < 600'000 && battlePhases < 3 && controller.match().state().phase != GamePhase::gameOver; waited += 100)
        harness.advance(100);
    EXPECT_GE(battlePhases, 2);
    EXPECT_TRUE(stale.empty()) << stale.front();
}

}  // namespace
}  // namespace quorvane::testing
