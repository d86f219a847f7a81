#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controller_fixture.h"
#include "foundation/enum_names.h"
#include "foundation/task_guard.h"
#include "support/game_manager_probe.h"
#include "support/unit_fixtures.h"

namespace quorvane::testing {
namespace {

// The acting unit the battle banner shows belongs to the battle phase now running: at the start of a
// battle phase (its order not yet made) there is none, never the last unit of the previous battle.
TEST(BattleUnitLifetimeTest, TheActingUnitNeverOutlivesItsBattlePhase) {
    VirtualTime time;
    GameModeConfig config = GameModeConfig::debugGameplay(nullptr, true);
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
        const auto& acting = controller.focus().currentBattleUnit();
        if (!acting)
            return;
        const auto order = controller.match().battleOrder();
        if (phase != GamePhase::battlePhase || std::find(order.begin(), order.end(), acting) == order.end())
            stale.push_back(acting->card->name + " in " + std::string(enumName(phase)) + " with " +
                            std::to_string(order.size()) + " in the order");
    });
    // The person (seat 1) keeps the hand, places the champion and the castle on the first cells offered,
    // ends each main phase and lets each of its units wait.
    controller.actions().endMulliganPhase();
    for (int waited = 0; waited < 600'000 && battlePhases < 3; waited += 100) {
        GameState& game = controller.match().arrangeState();
        if (game.phase == GamePhase::gameOver)
            break;
        const bool persons = game.currentPlayer == Player::player1 && !controller.overlays().announcingPhase();
        if (controller.personInput().discardRequestSeat()) {
            PlayerState& person = game.player1;
            for (int extra = person.cardsToDiscard(); extra > 0 && !person.hand.empty(); --extra)
                person.discardCard(person.hand.back());
            controller.actions().answerDiscard(true);
        } else if (game.phase == GamePhase::setup && persons) {
            const auto cells = controller.match().setupSubPhase() == SetupSubPhase::placeChampion
                                   ? controller.match().validChampionPositions()
                                   : controller.match().validCastlePositions();
            if (!cells.empty())
                spawnDetached(controller.personInput().onCellTap(cells.front(), nullptr), "test");
        } else if (game.phase == GamePhase::mainPhase && persons && controller.match().turns().hasActionCompleter()) {
            controller.actions().endTurn();
        } else if (game.phase == GamePhase::battlePhase && controller.focus().currentBattleUnit() &&
                   controller.focus().currentBattleUnit()->owner == Player::player1) {
            controller.personInput().onWaitBattleAction();
        }
        harness.advance(100);
    }
    EXPECT_GE(battlePhases, 2) << enumName(controller.match().state().phase) << " cycle "
                               << controller.match().state().turnNumber << " discard "
                               << (controller.personInput().discardRequestSeat().has_value()) << " seat "
                               << enumName(controller.match().state().currentPlayer) << " announcing "
                               << controller.overlays().announcingPhase().has_value() << " completer "
                               << controller.match().turns().hasActionCompleter();
    EXPECT_TRUE(stale.empty()) << stale.front();
}

// The computer's last unit of a battle phase is not the acting unit of the phases after it: the next
// battle phase starts with nobody acting (its banner waits for its first unit).
TEST(BattleUnitLifetimeTest, APhaseChangeEndsTheLastUnitsTurn) {
    VirtualTime time;
    PersonMainPhase match(time.clock());
    UnifiedGameController& controller = *match.harness;
    const auto enemy = match.harness.place(makeUnitCard(), Player::player2, {3, 3});
    match.state().phase = GamePhase::battlePhase;
    controller.personInput().handleBattlePhaseUnitTurn(enemy);
    ASSERT_EQ(controller.focus().currentBattleUnit(), enemy);
    TurnHooks& hooks = GameManagerProbe::turnHooks(GameManagerProbe::turns(controller.match()));
    for (const GamePhase next : {GamePhase::endPhase, GamePhase::battlePhase}) {
        controller.personInput().handleBattlePhaseUnitTurn(enemy);
        match.state().phase = next;
        hooks.phaseChanged(next);
        EXPECT_EQ(controller.focus().currentBattleUnit(), nullptr) << enumName(next);
    }
}

}  // namespace
}  // namespace quorvane::testing
