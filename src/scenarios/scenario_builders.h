#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "scenarios/scenario_definition.h"

// Short forms for writing the scenario tables (the group sources only).
namespace quorvane::scenario_builders {

inline constexpr GamePhase kBattle = GamePhase::battlePhase;
inline constexpr GamePhase kMain = GamePhase::mainPhase;

// The corner bases, which leave the middle of the board free.
inline constexpr Position kCornerP1Champion{14, 0};
inline constexpr Position kCornerP1Castle{14, 1};
inline constexpr Position kCornerP2Champion{0, 0};
inline constexpr Position kCornerP2Castle{0, 1};

inline ScenarioUnit p1(std::string cardId, int row, int col, std::optional<int> hp = std::nullopt,
                       std::vector<std::string> items = {}) {
    return {Position(row, col), std::move(cardId), Player::player1, hp, std::move(items)};
}

inline ScenarioUnit p2(std::string cardId, int row, int col, std::optional<int> hp = std::nullopt,
                       std::vector<std::string> items = {}) {
    return {Position(row, col), std::move(cardId), Player::player2, hp, std::move(items)};
}

// A socket card of player 1 (the only owner in most tables), enabled.
inline ScenarioSocketCard p1Socket(int slot, std::string cardId, bool faceUp) {
    return {std::move(cardId), Player::player1, slot, faceUp, true};
}

inline ScenarioSocketCard p2Socket(int slot, std::string cardId, bool faceUp) {
    return {std::move(cardId), Player::player2, slot, faceUp, true};
}

inline ScenarioTileOverride water(int row, int col) {
    return {Position(row, col), TileType::water};
}

inline std::vector<std::string> copies(const std::string& cardId, int count) {
    return std::vector<std::string>(static_cast<std::size_t>(count), cardId);
}

}  // namespace quorvane::scenario_builders
