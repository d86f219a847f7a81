/*
 * Prepares a battle phase and runs it alone, both through the turn manager.
 */
#include "match/game_manager.h"

namespace quorvane {

void GameManager::prepareBattlePhase() {
    turnManager.initializeBattlePhase();
}

QCoro::Task<void> GameManager::runPreparedBattlePhase() {
    co_await turnManager.processBattlePhaseOnly();
}

}  // namespace quorvane
