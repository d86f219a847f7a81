#pragma once

#include <optional>
#include <string>

#include "model/game_enums.h"

namespace quorvane {

struct CardModel;
class GameManager;
class GameState;

// The checks that the hand strip and the selection popup show before a card is played; they only read
// the match. The rules still decide when the play is made.

// Whether a card aimed by its first effect has something to aim at, as the person sees the board.
bool hasValidSpellTargets(const GameState& game, const CardModel& card, Player human);
// The card has no placement terrain, or some cell takes it.
bool isPlaceable(const GameManager& manager, const CardModel& card, Player seat);
// A possessed item that one of the seat's units already carries.
bool isPossessedAndEquipped(const GameState& game, const CardModel& card, Player seat);
// The tribute a card asks for is short: "Need N units to tribute (have M)"; none when it is not.
std::optional<std::string> tributeShortage(const GameState& game, const CardModel& card, Player seat);

}  // namespace quorvane
