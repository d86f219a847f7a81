/*
 * Derives the end of the match afresh from the two player states on each call and stores nothing.
 * The overloads taking a whole match only pass on its two players, so both forms give the same
 * answer.
 */
#include "rules/win_condition.h"

#include <utility>

#include "model/game_state.h"
#include "model/player_state.h"

namespace quorvane {

std::optional<std::string> checkPlayerLoss(const PlayerState& player) {
    if (player.isDead())
        return player.name + "'s Champion was defeated!";
    if (player.castleDestroyed())
        return player.name + "'s Castle was destroyed!";
    return std::nullopt;
}

GameOverResult checkGameOver(const PlayerState& player1, const PlayerState& player2) {
    // Both seats are tested before any answer, or a double loss would read as a win for one of
    // them.
    std::optional<std::string> loss1 = checkPlayerLoss(player1);
    std::optional<std::string> loss2 = checkPlayerLoss(player2);
    if (loss1 && loss2)
        return GameOverResult::draw();
    // The reason names the loser, while the winner is the other seat.
    if (loss1)
        return GameOverResult::victory(Player::player2, std::move(*loss1));
    if (loss2)
        return GameOverResult::victory(Player::player1, std::move(*loss2));
    return GameOverResult::ongoing();
}

std::optional<Player> getWinner(const PlayerState& player1, const PlayerState& player2) {
    // None stands for a draw as well as for a match still going on; isGameOver tells them apart.
    return checkGameOver(player1, player2).winner;
}

bool isGameOver(const PlayerState& player1, const PlayerState& player2) {
    // Asks the four conditions directly and builds no sentences. A new way to lose must be added
    // both here and in checkPlayerLoss, or the two would disagree.
    return player1.isDead() || player2.isDead() || player1.castleDestroyed() || player2.castleDestroyed();
}

GameOverResult checkGameOver(const GameState& state) {
    return checkGameOver(state.player1, state.player2);
}

std::optional<Player> getWinner(const GameState& state) {
    return getWinner(state.player1, state.player2);
}

bool isGameOver(const GameState& state) {
    return isGameOver(state.player1, state.player2);
}

std::optional<std::string> getGameOverReason(const GameState& state) {
    // A draw gives its own fixed sentence, not either player's loss; none means the match goes on.
    return checkGameOver(state).reason;
}

}  // namespace quorvane
