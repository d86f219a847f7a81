#pragma once

#include <string>
#include <vector>

#include "model/board_layout.h"
#include "model/tile.h"

namespace quorvane {

class UnitOnBoard;

// Whether a unit may be put on a tile. Carries no reason: the callers have their own messages.
struct MoveValidation {
    bool isValid = false;

    static MoveValidation valid() { return {true}; }
    static MoveValidation invalid() { return {false}; }
};

// The status changes a finished move causes; a move always yields "waterlogged" in exactly one list.
struct StatusUpdate {
    std::vector<std::string> statusesToAdd;
    std::vector<std::string> statusesToRemove;
};

// Valid exactly when the tile lies on the board, is not blocked and nobody stands on it (the moving
// unit's own cell counts as taken). Water, flying and hover play no part: a unit may be put on water.
MoveValidation validateMoveToTile(const Tile& target, const UnitOnBoard* occupant, const UnitOnBoard& mover);

// A unit that ends on water it cannot cross (no bridge) becomes "waterlogged" unless it flies, hovers
// or moves on water; ending on dry land, or on water for such a unit, clears the status. A larger unit
// is wet when its anchor tile or any tile of its footprint there is such water; footprint cells without
// a tile are skipped.
StatusUpdate getStatusUpdateAfterMove(const UnitOnBoard& unit, const Tile& anchorTile, const BoardTiles& tiles);

}  // namespace quorvane
