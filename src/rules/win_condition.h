#pragma once

#include <optional>
#include <string>
#include <utility>

#include "model/game_enums.h"

namespace quorvane {

class GameState;
struct PlayerState;

// Whether the match has ended, who won and why.
struct GameOverResult {
    bool isOver = false;
    std::optional<Player> winner;  // none for a draw or a match that goes on
    std::optional<std::string> reason;

    static GameOverResult victory(Player winner, std::string reason) { return {true, winner, std::move(reason)}; }
    static GameOverResult draw() { return {true, std::nullopt, "Both players lost simultaneously!"}; }
    static GameOverResult ongoing() { return {}; }

    bool operator==(const GameOverResult&) const = default;
};

// A seat loses when its champion or its castle has fallen; a piece not yet placed never counts. The
// champion is tested first, so a seat that lost both reads as a fallen champion.
std::optional<std::string> checkPlayerLoss(const PlayerState& player);

// Both seats lost at once: a draw. Otherwise the seat that lost hands the win to the other.
GameOverResult checkGameOver(const PlayerState& player1, const PlayerState& player2);
std::optional<Player> getWinner(const PlayerState& player1, const PlayerState& player2);
bool isGameOver(const PlayerState& player1, const PlayerState& player2);

// The same questions asked of a whole match.
GameOverResult checkGameOver(const GameState& state);
std::optional<Player> getWinner(const GameState& state);
bool isGameOver(const GameState& state);
std::optional<std::string> getGameOverReason(const GameState& state);

}  // namespace quorvane
