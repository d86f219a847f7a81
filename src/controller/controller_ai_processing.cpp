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
        if (config_.isNetworked())
            ai->onAction = [this](const GameActionMessage& action) { broadcastLocalAction(action); };
        co_await awaitGuarded(ai->processTurn());
        ai->onAction = nullptr;
        if (config_.isNetworked() && seatNumber(seat) == config_.localPlayerNumber)
            broadcastAction(game_action::EndPhase{seat});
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
        match().apply(game_action::EndBattleTurn{unit->owner, true});
        notify();
        co_return;
    }
    if (AIController* ai = session_.computerPlayerOf(unit->owner)) {
        // The unit's actions go to the peer together once its turn is over: a step away after an attack
        // then reaches the peer with the attack, before the peer's next unit acts.
        auto turnActions = std::make_shared<std::vector<GameActionMessage>>();
        if (config_.isNetworked())
            ai->onAction = [turnActions](const GameActionMessage& action) { turnActions->push_back(action); };
        co_await awaitGuarded(ai->processBattleUnit(unit));
        ai->onAction = nullptr;
        bool turnEnded = false;
        for (const GameActionMessage& action : *turnActions) {
            broadcastLocalAction(action);
            turnEnded = turnEnded || action.action == "attack" || action.action == "battle_ability";
        }
        // The peer ends the unit's turn on its attack or ability; without either (a unit that only moved,
        // or one already spent before its turn) it is told so.
        if (config_.isNetworked() && !turnEnded) {
            GameActionMessage skip;
            skip.action = "skip_battle";
            skip.unitId = unit->instanceId;
            broadcastLocalAction(skip);
        }
    }
    if (isGameOver(match().state()))
        handleGameOver();
    notify();
}

}  // namespace quorvane
