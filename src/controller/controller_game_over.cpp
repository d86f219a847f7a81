#include "controller/unified_game_controller.h"

#include "net/match_messages.h"
#include "rules/win_condition.h"

namespace quorvane {

namespace {
constexpr int kAutoRestartSeconds = 10;
}

void UnifiedGameController::handleGameOver() {
    // The result is recorded once per match: the computer, remote and phase handlers may all see the
    // match end, and only the first records it, tells the peer and starts the countdown.
    if (gameOverHandled || disposed || !gameManager->hasMatch())
        return;
    gameOverHandled = true;
    // A match concluded by force (a story script) carries its own winner.
    const GameOverResult result = gameManager->result();
    int winnerNumber = 1;
    if (result.isOver) {
        winnerSeat = result.winner;
        winnerNumber = result.winner ? seatNumber(*result.winner) : 0;
        winnerName = result.winner ? gameManager->getPlayerName(*result.winner) : std::string("Draw");
        gameOverReason = result.reason;
    } else {
        // Abandoned without a decision: seat 1 is recorded as the winner.
        winnerSeat = Player::player1;
        winnerName = gameManager->getPlayerName(Player::player1);
        gameOverReason = "Game over";
    }
    log("Game over: " + *winnerName + " - " + gameOverReason.value_or(""));
    if (config.networkMode == NetworkMode::lanHost)
        broadcastLocalAction(GameOverMessage{winnerNumber, gameOverReason.value_or("Game over")});
    if (config.autoRestart)
        startAutoRestartCountdown();
    notify();
}

void UnifiedGameController::startAutoRestartCountdown() {
    cancelAutoRestartCountdown();
    autoRestartCountdown = kAutoRestartSeconds;
    notify();
    autoRestartTimer.startPeriodic(1000, [this] {
        if (!autoRestartCountdown || *autoRestartCountdown <= 0) {
            autoRestartTimer.cancel();
            return;
        }
        --*autoRestartCountdown;
        notify();
        if (*autoRestartCountdown == 0) {
            autoRestartTimer.cancel();
            if (onAutoRestart)
                onAutoRestart();
        }
    });
}

void UnifiedGameController::cancelAutoRestartCountdown() {
    autoRestartTimer.cancel();
    autoRestartCountdown.reset();
}

}  // namespace quorvane
