#include "controller/match_seats.h"
#include "controller/unified_game_controller.h"

#include "net/game_action_message.h"
#include "rules/win_condition.h"

namespace quorvane {

namespace {
constexpr std::int64_t kPausePollMs = 100;
}

QCoro::Task<void> UnifiedGameController::waitWhilePaused() {
    while (status_.isPaused())
        co_await guarded(clock().delay(kPausePollMs));
}

QCoro::Task<void> UnifiedGameController::processAIMainPhase() {
    co_await waitWhilePaused();
    const Player seat = match().state().currentPlayer;
    if (AIController* ai = session_.computerPlayerOf(seat)) {
        co_await awaitGuarded(ai->processTurn());
        // The loop ends the phase here; the peer is told.
        if (config_.isNetworked() && seatNumber(seat) == config_.localPlayerNumber)
            posting_.tell(game_action::EndPhase{seat});
    }
    if (seat == Player::player2)
        status_.setAiTurnCount(status_.aiTurnCount() + 1);
    if (isGameOver(match().state()))
        handleGameOver();
    notify();
}

QCoro::Task<void> UnifiedGameController::processAIBattleUnit(UnitRef unit) {
    co_await waitWhilePaused();
    if (config_.scenario && !config_.scenario->aiEnabled) {
        co_await guarded(clock().delay(ComputerSeat::kScenarioIdleUnitMs));
        post(game_action::EndBattleTurn{unit->owner, true});
        notify();
        co_return;
    }
    if (AIController* ai = session_.computerPlayerOf(unit->owner)) {
        // The unit's acts reach the peer as they are applied. Its turn ends here when the computer has
        // done with it (a step away after its attack included): the peer is told, and ends it there at
        // the same point.
        co_await awaitGuarded(ai->processBattleUnit(unit));
        if (config_.isNetworked())
            posting_.tell(game_action::EndBattleTurn{unit->owner, true});
    }
    if (isGameOver(match().state()))
        handleGameOver();
    notify();
}

}  // namespace quorvane
