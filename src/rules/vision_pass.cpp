// The vision pass of one seat: what it sees, its bush vision, its fog memory of the other side and the
// enemy traps its units detect.
#include "rules/vision_pass.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "model/board_layout.h"
#include "model/seat_sight.h"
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

// The inputs of the seat's visible cells on the board as it stands. What the tiles stop is taken over
// from the last pass while the board kept its stamp, and read from every tile otherwise.
VisionPassMemo visionInputs(const GameState& state, Player seat, const VisionPassMemo& last) {
    VisionPassMemo inputs;
    inputs.valid = true;
    inputs.setupCells = state.phase == GamePhase::mulligan || state.phase == GamePhase::setup;
    inputs.boardStamp = state.tiles.stamp();
    if (last.valid && last.boardStamp == inputs.boardStamp) {
        inputs.tileBlockers = last.tileBlockers;
    } else {
        for (const auto& [cell, tile] : state.tiles)
            inputs.tileBlockers.setTile(cell, tile);
    }
    inputs.blockers = inputs.tileBlockers;
    for (const auto& [cell, unit] : state.unitsByPosition)
        inputs.blockers.setOccupant(cell, *unit);
    const bool moon = !state.isSunCycle();
    for (const UnitRef& unit : state.allUnits()) {
        if (unit->owner != seat)
            continue;
        VisionPassMemo::Viewer viewer{.anchor = unit->position};
        viewer.addsSight = !unit->hasStatus(StatusId::hostileToAll) && !unit->hasStatus(StatusId::feral);
        if (viewer.addsSight) {
            viewer.range = static_cast<int>(
                std::clamp<std::int64_t>(nightAdjustedVisionRange(*unit, moon), -1, board_layout::kBoardSize));
            viewer.highVision = highVisionOf(*unit);
        }
        inputs.viewers.push_back(viewer);
    }
    return inputs;
}

// The cells a viewer's lines of sight reach, taken over from the last pass when the viewer stood there with
// the same range and high vision and nothing that stops sight changed within that range; walked otherwise.
std::vector<Position> sightOf(const VisionPassMemo::Viewer& viewer, const VisionBlockers& blockers,
                              VisionPassMemo& previous) {
    if (previous.valid) {
        for (std::size_t i = 0; i < previous.viewers.size(); ++i) {
            std::vector<Position>& kept = previous.sights[i];
            if (!kept.empty() && previous.viewers[i] == viewer &&
                previous.blockers.sameAround(blockers, viewer.anchor, viewer.range))
                return std::exchange(kept, {});
        }
    }
    std::vector<Position> sight;
    const int highVision = viewer.highVision;
    const auto blocks = [&blockers, highVision](Position cell) { return blockers.blocks(cell, highVision); };
    visitCellsInSight(viewer.anchor, viewer.range, blocks, [&sight](Position cell) { sight.push_back(cell); });
    return sight;
}

// The seat's visible cells and bush patch from its inputs; the sights of the last pass's viewers are taken
// from `previous` where they still hold.
void computeSight(VisionPassMemo& memo, Player seat, VisionPassMemo& previous) {
    PositionSet visible;
    if (memo.setupCells)
        visible = getSetupPhaseVisibility(seat);
    const VisionBlockers& blockers = memo.blockers;
    memo.sights.resize(memo.viewers.size());
    for (std::size_t i = 0; i < memo.viewers.size(); ++i) {
        const VisionPassMemo::Viewer& viewer = memo.viewers[i];
        if (!viewer.addsSight)
            continue;
        memo.sights[i] = sightOf(viewer, blockers, previous);
        for (Position cell : memo.sights[i])
            visible.insert(cell);
    }

    // A unit inside a bush sees its whole bush patch (8-neighbourhood), also while it adds no vision
    // otherwise (a feral unit).
    PositionSet patch;
    std::vector<Position> queue;
    for (const VisionPassMemo::Viewer& viewer : memo.viewers) {
        const Position start = viewer.anchor;
        if (!blockers.isBush(start) || patch.contains(start))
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
    memo.visible = std::move(visible);
    memo.bushPatch = std::move(patch);
}

// Whether it was stored.
template <typename Value>
bool storeSightIfChanged(Value& stored, const Value& value) {
    if (stored == value)
        return false;
    stored = value;
    return true;
}

}  // namespace

void calculateVision(GameState& state, Player seat) {
    // The lines of sight are walked again only when something they depend on changed since the seat's
    // last pass: a unit of the seat moved, appeared, left or sees differently, a blocker or a tile changed,
    // the night began or ended, or the set-up ended.
    VisionPassMemo& memo = state.visionMemo[seat];
    VisionPassMemo inputs = visionInputs(state, seat, memo);
    if (!inputs.sameInputs(memo)) {
        computeSight(inputs, seat, memo);
        memo = std::move(inputs);
    } else if (memo.boardStamp != inputs.boardStamp) {
        memo.boardStamp = inputs.boardStamp;  // the board was reached for change but stops sight as before
        memo.tileBlockers = inputs.tileBlockers;
    }
    bool changed = storeSightIfChanged(state.bushVision[seat], memo.bushPatch);
    PositionSet& stored = state.visiblePositions[seat];
    changed = storeSightIfChanged(stored, memo.visible) || changed;

    // Fog memory: what the seat sees of the other side now. A unit the seat sees but that is concealed
    // from it still leaves a fog copy, but does not count as seen for the computer player's memory. A
    // copy that the unit still matches is kept rather than taken anew.
    // The board's occupied cells are far fewer than the seen ones, and no two cells' records depend on
    // each other, so the occupied cells are walked and tested against the seen ones.
    const SeatSight sight(state, seat);
    std::vector<const UnitOnBoard*> recorded;
    for (const auto& [cell, unit] : state.unitsByPosition) {
        if (unit->owner == seat || !stored.contains(cell))
            continue;
        if (unit->category == UnitCategory::building)
            changed = storeSightIfChanged(state.lastKnownBuildings[cell], unit) || changed;
        if (std::find(recorded.begin(), recorded.end(), unit.get()) != recorded.end())
            continue;  // a larger unit seen on several cells is copied once
        recorded.push_back(unit.get());
        std::shared_ptr<const UnitOnBoard>& copy = state.lastKnownUnitStates[unit->instanceId];
        if (!copy || !unit->matchesFogCopy(*copy))
            copy = std::make_shared<const UnitOnBoard>(unit->copyForFog());
        if (!sight.conceals(*unit)) {
            state.lastSeenTurns[seat][unit->instanceId] = state.turnNumber;
            state.lastKnownPositions[unit->instanceId] = unit->position;
        }
    }
    if (changed)
        state.noteChange();

    calculateTrapVisibility(state, seat);
}

void calculateTrapVisibility(GameState& state, Player seat) {
    const PositionSet& visible = SeatSight(state, seat).seenCells();
    for (const UnitRef& unit : state.allUnits()) {
        if (unit->owner != seat || !hasTrapDetection(*unit))
            continue;
        const auto reach = totalVisionRange(*unit);
        for (Position cell : visible) {
            if (chebyshev(cell, unit->position) > reach)
                continue;
            // The tile is reached for change only when it has a trap to reveal, which keeps the board's
            // stamp and so the blockers of the next pass.
            const Tile* seen = std::as_const(state).getTile(cell);
            if (seen == nullptr || std::none_of(seen->traps.begin(), seen->traps.end(), [seat](const TileTrap& trap) {
                    return trap.owner != seat && !trap.isRevealed;
                }))
                continue;
            for (TileTrap& trap : state.getTile(cell)->traps)
                if (trap.owner != seat)
                    trap.isRevealed = true;
        }
    }
}

}  // namespace quorvane
