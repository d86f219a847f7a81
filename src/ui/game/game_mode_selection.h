#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace quorvane {

// The side the person takes in a match against the computer: Sun plays player 1, Moon player 2, random
// draws one by a fair coin when the match starts.
enum class PlayerSide { sun, moon, random };

// The choice made in the game setup dialog, and the argument of the route "/debug-gameplay".
struct GameModeSelection {
    std::optional<std::int64_t> deckId;
    std::optional<std::string> deckName;
    std::optional<std::string> castleCardId;
    std::optional<std::string> aiPersonalityId;
    std::optional<std::string> aiName;
    PlayerSide side = PlayerSide::random;

    bool useSavedDeck() const { return deckId.has_value(); }
    // "GameModeSelection(deck: <name or random>, ai: <name or random>, side: <sun|moon|random>)"
    std::string toString() const;

    friend bool operator==(const GameModeSelection&, const GameModeSelection&) = default;
};

std::string_view playerSideName(PlayerSide side);

}  // namespace quorvane
