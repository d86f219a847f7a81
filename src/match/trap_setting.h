#pragma once

#include <memory>
#include <optional>
#include <string>

#include "model/game_state.h"
#include "rules/trap_placement_system.h"

namespace quorvane {

// Setting a trap card face down on a tile: shared by every way a trap reaches the board, so that a
// trap set by a card play and one set directly pass the same checks and become the same trap.

// The card's trap configuration names only known triggers (by value name or in snake_case) and known
// terrains; the error text for the first unknown one.
std::optional<std::string> checkTrapConfiguration(const CardModel& card);

// The terrains the card's trap configuration allows (names that match no terrain are left out); none
// when it allows every terrain.
AllowedTrapTiles allowedTrapTilesOf(const CardModel& card);

// Whether the seat may set the card on the cell now: "Invalid tile position" for a cell without a tile,
// then an unknown trigger or terrain in the card's configuration, the trap placement rules' refusals and the card's
// allowed terrains, all judged on the board as the seat sees it; last, a unit the seat cannot see on the
// cell ("Something unseen blocks this tile"). Flow and hand are the caller's.
std::optional<std::string> checkTrapCell(const GameState& state, const CardModel& card, Position cell, Player seat);

// A card the seat put on a cell where a unit it could not see stands (a trap, a tile spell) is lost as a
// move that meets one is spent: its Flow `cost` is paid and the card leaves the hand for the scrap pile,
// so that trying the fog costs what the act costs; a card cast from the seat's socket slot `socketSlot` leaves
// that slot instead. Returns the refusal ("Something unseen blocks this tile"), which every copy of the match
// gives alike. The seat reads in its log what it lost (naming the card, which its scrap pile shows, never what
// stood there).
std::string loseCardToUnseenOccupant(GameState& state, const std::shared_ptr<const CardModel>& card, Player seat,
                                     int cost, std::optional<int> socketSlot = std::nullopt);
// What the seat is told of such a loss: the tile is blocked, and the card and its Flow are spent.
std::string unseenOccupantLoss(const CardModel& card, int cost);

// Builds the seat's trap from the card's trap configuration ("trap_<n>" from the match's id counter; the
// match's turn as its placing turn; `cost` as the Flow paid) and adds it to the cell's tile. The cell
// must have passed checkTrapCell; false when the tile still refuses it.
bool setTrapOnTile(GameState& state, const CardModel& card, Position cell, Player seat, int cost);

}  // namespace quorvane
