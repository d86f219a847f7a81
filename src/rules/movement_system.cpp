/*
 * Answers the two questions around a move: whether a unit may be put on a tile, and whether
 * standing there adds or clears "waterlogged". Both functions only return their answer and leave
 * the unit as it is.
 */
#include "rules/movement_system.h"

#include "model/board_layout.h"
#include "model/footprint.h"
#include "model/unit_on_board.h"
#include "rules/passive_ability_system.h"

namespace quorvane {
namespace {

constexpr const char* kWaterlogged = "waterlogged";

bool isOnBoard(Position cell) {
    return board_layout::isOnBoard(cell);
}

bool endsOnWater(const UnitOnBoard& unit, const Tile& anchorTile, const BoardTiles& tiles) {
    if (anchorTile.causesWaterlogged())
        return true;
    // For a 1×1 unit the anchor tile already is the whole footprint, so the loop below is needed
    // only for larger ones.
    if (unit.width == 1 && unit.height == 1)
        return false;
    // Measured from unit.position, so the unit must already stand at its new place when this runs.
    for (Position cell : computeFootprint(unit.position, static_cast<int>(unit.width), static_cast<int>(unit.height))) {
        auto tile = tiles.find(cell);
        if (tile != tiles.end() && tile->second.causesWaterlogged())
            return true;
    }
    return false;
}

}  // namespace

MoveValidation validateMoveToTile(const Tile& target, const UnitOnBoard* occupant, const UnitOnBoard& /*mover*/) {
    if (!isOnBoard(target.position) || !target.canBeEntered() || occupant != nullptr)
        return MoveValidation::invalid();
    return MoveValidation::valid();
}

StatusUpdate getStatusUpdateAfterMove(const UnitOnBoard& unit, const Tile& anchorTile, const BoardTiles& tiles) {
    StatusUpdate update;
    const bool staysDry =
        PassiveAbilitySystem::hasFlying(unit) || PassiveAbilitySystem::hasHover(unit) || unit.hasWaterMovement();
    if (endsOnWater(unit, anchorTile, tiles) && !staysDry)
        update.statusesToAdd.emplace_back(kWaterlogged);
    else
        update.statusesToRemove.emplace_back(kWaterlogged);
    return update;
}

}  // namespace quorvane
