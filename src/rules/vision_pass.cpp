// The vision pass of one seat: what it sees, its bush vision, its fog memory of the other side and the
// enemy traps its units detect.
#include "rules/vision_pass.h"

#include <algorithm>
#include <cstdint>

#include "model/board_layout.h"
#include "model/vision_rules.h"
#include "rules/line_of_sight.h"

namespace quorvane {
namespace {

std::int64_t chebyshev(Position a, Position b) {
    return a.chebyshevDistanceTo(b);
}

bool isBoardCell(Position cell) {
    return board_layout::isOnBoard(cell);
}

}  // namespace

void calculateVision(GameState& state, Player seat) {
    VisionBlockers blockers;
    for (const auto& [cell, tile] : state.tiles)
        blockers.setTile(cell, tile);
    for (const auto& [cell, unit] : state.unitsByPosition)
        blockers.setOccupant(cell, *unit);

    PositionSet visible;
    if (state.phase == GamePhase::mulligan || state.phase == GamePhase::setup)
        visible = getSetupPhaseVisibility(seat);

    const bool moon = !state.isSunCycle();
    for (const UnitRef& unit : state.allUnits()) {
        if (unit->owner != seat || unit->hasStatus("hostile_to_all") || unit->hasStatus("feral"))
            continue;
        const auto range = nightAdjustedVisionRange(*unit, moon);
        const int highVision = highVisionOf(*unit);
        const auto blocks = [&blockers, highVision](Position cell) { return blockers.blocks(cell, highVision); };
        visitCellsInSight(unit->position,
                          static_cast<int>(std::clamp<std::int64_t>(range, -1, board_layout::kBoardSize)), blocks,
                          [&visible](Position cell) { visible.insert(cell); });
    }

    // A unit inside a bush sees its whole bush patch (8-neighbourhood), also while it adds no vision
    // otherwise (a feral unit).
    PositionSet patch;
    std::vector<Position> queue;
    for (const UnitRef& unit : state.allUnits()) {
        const Position start = unit->position;
        if (unit->owner != seat || !blockers.isBush(start) || patch.contains(start))
            continue;
        queue.assign(1, start);
        for (std::size_t head = 0; head < queue.size(); ++head) {
            const Position cell = queue[head];
            if (!patch.insert(cell) || !blockers.hasTile(cell) || !blockers.isBush(cell))
                continue;
            visible.insert(cell);
            for (Position next : cell.allNeighbors())
                if (isBoardCell(next) && !patch.contains(next) && blockers.isBush(next))
                    queue.push_back(next);
        }
    }
    state.bushVision[seat] = std::move(patch);
    PositionSet& stored = state.visiblePositions[seat] = std::move(visible);

    // Fog memory: what the seat sees of the other side now. A unit the seat sees but that is concealed
    // from it still leaves a fog copy, but does not count as seen for the computer player's memory.
    std::vector<const UnitOnBoard*> recorded;
    for (Position cell : stored) {
        auto found = state.unitsByPosition.find(cell);
        if (found == state.unitsByPosition.end() || found->second->owner == seat)
            continue;
        const UnitRef& unit = found->second;
        if (unit->category == UnitCategory::building)
            state.lastKnownBuildings[cell] = unit;
        if (std::find(recorded.begin(), recorded.end(), unit.get()) != recorded.end())
            continue;  // a larger unit seen on several cells is copied once
        recorded.push_back(unit.get());
        state.lastKnownUnitStates[unit->instanceId] = std::make_shared<const UnitOnBoard>(unit->copyForFog());
        if (!state.isUnitConcealed(*unit, seat)) {
            state.lastSeenTurns[seat][unit->instanceId] = state.turnNumber;
            state.lastKnownPositions[unit->instanceId] = unit->position;
        }
    }

    calculateTrapVisibility(state, seat);
}

void calculateTrapVisibility(GameState& state, Player seat) {
    const PositionSet& visible = state.getVisiblePositions(seat);
    for (const UnitRef& unit : state.allUnits()) {
        if (unit->owner != seat || !hasTrapDetection(*unit))
            continue;
        const auto reach = totalVisionRange(*unit);
        for (Position cell : visible) {
            if (chebyshev(cell, unit->position) > reach)
                continue;
            if (Tile* tile = state.getTile(cell))
                for (TileTrap& trap : tile->traps)
                    if (trap.owner != seat)
                        trap.isRevealed = true;
        }
    }
}

}  // namespace quorvane
