#include "controller/unified_game_controller.h"

#include "net/match_messages.h"
#include "rules/win_condition.h"

namespace quorvane {

void UnifiedGameController::handleGameOver() {
    // The result is recorded once per match: the computer, remote and phase handlers may all see the
    // match end, and only the first records it, tells the peer and starts the countdown.
    if (result().handled || disposed || !match().hasMatch())
        return;
    session_.markResultHandled();
    // A match concluded by force (a story script) carries its own winner.
    const GameOverResult over = match().result();
    int winnerNumber = 1;
    if (over.isOver) {
        winnerNumber = over.winner ? seatNumber(*over.winner) : 0;
        session_.recordResult(over.winner, over.winner ? match().getPlayerName(*over.winner) : std::string("Draw"),
                              over.reason);
    } else {
        // Abandoned without a decision: seat 1 is recorded as the winner.
        session_.recordResult(Player::player1, match().getPlayerName(Player::player1), "Game over");
    }
    log("Game over: " + *result().winnerName + " - " + result().reason.value_or(""));
    // The peer (or the game server) hears the result from whichever copy reaches it; a copy that already holds
    // one keeps it.
    if (config_.isNetworked())
        posting_.announce(GameOverMessage{winnerNumber, result().reason.value_or("Game over")});
    mirror_.silence().stop();
    if (config_.autoRestart)
        gameOver_.startAutoRestartCountdown();
    // Nothing is aimed, placed or chosen once the match is over.
    state_->clearSelection(true);
    state_->endUnitPlacement();
    focus_.setPendingPlacementCard(nullptr);
    focus_.setSelectedElementRect(std::nullopt);
    notify();
}

void UnifiedGameController::soundShownResult() {
    if (hooks_.audio.stopMusic)
        hooks_.audio.stopMusic();
    // By seat: a draw is a victory for nobody, and two seats of the same name stay two seats.
    const std::optional<Player>& winner = result().winnerSeat;
    const bool localWin = winner && !config_.isNonLocalTurn(seatNumber(*winner));
    playSpot(localWin ? "game_victory" : "game_defeat");
}

}  // namespace quorvane
