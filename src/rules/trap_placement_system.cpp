/*
 * Judges a trap's cell from plain values without reading the game state, so the caller decides
 * which occupant counts by the owner it passes in. getValidTrapPositions asks for the tile type
 * only once the placement test has passed.
 */
#include "rules/trap_placement_system.h"

#include <algorithm>

namespace quorvane {

TrapPlacementResult validateTrapPlacement(GamePhase phase, std::optional<Player> occupantOwner, Player player,
                                          const Tile& tile) {
    if (tile.type == TileType::blocked)
        return TrapPlacementResult::blockedTile();
    if (occupantOwner && *occupantOwner != player)
        return TrapPlacementResult::enemyUnit();
    if (tile.getTrapForPlayer(player) != nullptr)
        return TrapPlacementResult::ownTrapPresent();
    if (phase != GamePhase::mainPhase)
        return TrapPlacementResult::wrongPhase();
    return TrapPlacementResult::valid();
}

TrapPlacementResult validateTileTypeRestriction(const AllowedTrapTiles& allowedTiles, TileType tileType) {
    // The missing list must be tested first, since the search dereferences it. A list that is
    // present but empty refuses every tile type.
    if (!allowedTiles || std::find(allowedTiles->begin(), allowedTiles->end(), tileType) != allowedTiles->end())
        return TrapPlacementResult::valid();
    return TrapPlacementResult::tileTypeNotAllowed();
}

}  // namespace quorvane
