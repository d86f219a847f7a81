#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/board_layout.h"
#include "model/game_enums.h"
#include "model/seat_sight.h"
#include "model/tile.h"
#include "model/unit_on_board.h"

namespace quorvane {

// Whether a trap may be set on a cell, with the player-facing refusal.
struct TrapPlacementResult {
    bool isValid = false;
    std::optional<std::string> errorMessage;

    static TrapPlacementResult valid() { return {true, std::nullopt}; }
    static TrapPlacementResult blockedTile() { return {false, "Cannot place trap on blocked tile"}; }
    static TrapPlacementResult enemyUnit() { return {false, "Cannot place trap on tile occupied by enemy unit"}; }
    static TrapPlacementResult ownTrapPresent() { return {false, "You already have a trap on this tile"}; }
    static TrapPlacementResult wrongPhase() { return {false, "Can only place traps during main phase"}; }
    static TrapPlacementResult tileTypeNotAllowed() { return {false, "This trap cannot be placed on this tile type"}; }
    // A unit the player cannot see stands on the cell: said without telling what stands there.
    static TrapPlacementResult unseenOccupant() { return {false, std::string(kUnseenOccupantRefusal)}; }

    bool operator==(const TrapPlacementResult&) const = default;
};

// The terrains a trap card allows; none allows every terrain.
using AllowedTrapTiles = std::optional<std::vector<TileType>>;

// Tested in this order, the first failure answering: a blocked tile, an enemy unit on the cell (the
// player's own unit is fine), a trap of the player already there (the opponent's does not count), a
// phase other than the main phase.
TrapPlacementResult validateTrapPlacement(GamePhase phase, std::optional<Player> occupantOwner, Player player,
                                          const Tile& tile);

TrapPlacementResult validateTileTypeRestriction(const AllowedTrapTiles& allowedTiles, TileType tileType);

namespace trap_placement_detail {
template <typename T>
const UnitOnBoard& unitOf(const T& entry) {
    if constexpr (requires { *entry; })
        return *entry;
    else
        return entry;
}
}  // namespace trap_placement_detail

// Every cell, in the board's order, where the player may set a trap of that kind now; empty outside
// the main phase. `unitsByPosition` maps each covered cell to its unit (or a pointer to it).
template <typename UnitsByPosition>
std::vector<Position> getValidTrapPositions(const AllowedTrapTiles& allowedTiles,
                                            const UnitsByPosition& unitsByPosition, GamePhase phase, Player player,
                                            const BoardTiles& tiles) {
    std::vector<Position> cells;
    if (phase != GamePhase::mainPhase)
        return cells;
    for (const auto& [position, tile] : tiles) {
        std::optional<Player> occupantOwner;
        if (auto unit = unitsByPosition.find(position); unit != unitsByPosition.end())
            occupantOwner = trap_placement_detail::unitOf(unit->second).owner;
        if (validateTrapPlacement(phase, occupantOwner, player, tile).isValid &&
            validateTileTypeRestriction(allowedTiles, tile.type).isValid)
            cells.push_back(position);
    }
    return cells;
}

}  // namespace quorvane
