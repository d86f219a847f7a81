#include "rules/unit_move.h"

#include <algorithm>

#include "model/footprint.h"
#include "rules/movement_system.h"

namespace quorvane {

bool moveUnit(GameState& state, const UnitRef& unit, Position position) {
    const GameState& board = state;  // the tiles are only read: the vision pass keeps its blockers
    // A unit that has left the board (back to its owner's hand) moves no more.
    if (unit->hasMoved || unit->move <= 0 || !board.getTile(position) || state.getUnitById(unit->instanceId) != unit)
        return false;
    if (unit->width > 1 || unit->height > 1) {
        const auto cells = computeFootprint(position, static_cast<int>(unit->width), static_cast<int>(unit->height));
        if (!state.cellsAreFree(cells, &unit->instanceId))
            return false;
    } else {
        // A 1 by 1 unit cannot "move" onto the cell it stands on: its own cell counts as occupied.
        const UnitRef& occupant = state.getUnitAt(position);
        if (!validateMoveToTile(*board.getTile(position), occupant.get(), *unit).isValid)
            return false;
    }
    for (Position cell : unit->getOccupiedPositions()) {
        auto found = state.unitsByPosition.find(cell);
        if (found != state.unitsByPosition.end() && found->second == unit)
            state.unitsByPosition.erase(found);
    }
    unit->position = position;
    for (Position cell : unit->getOccupiedPositions())
        state.unitsByPosition[cell] = unit;
    state.noteChange();
    unit->hasMoved = true;
    const StatusUpdate update = getStatusUpdateAfterMove(*unit, *board.getTile(position), board.tiles);
    for (const std::string& status : update.statusesToAdd)
        unit->statusEffects.add(status);
    for (const std::string& status : update.statusesToRemove)
        unit->statusEffects.removeAll(status);
    return true;
}

}  // namespace quorvane
