#pragma once

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <vector>

#include "model/board_layout.h"
#include "model/position.h"
#include "model/unit_on_board.h"
#include "model/vision_position_set.h"

namespace quorvane {

// A unit's sight: its own vision range plus what sockets, items, shields and buffs add (auras and
// permanent gains never change sight).
std::int64_t totalVisionRange(const UnitOnBoard& unit);
// How far the unit spots stealthed enemies: the card's value plus items, shields and buffs.
std::int64_t stealthVisionRange(const UnitOnBoard& unit);
// How far the unit spots invisible enemies: the card's value plus items, shields and buffs.
std::int64_t invisibilityVisionRange(const UnitOnBoard& unit);
// The card's "highVision": how tall the things are that the unit sees over (0 without stats).
int highVisionOf(const UnitOnBoard& unit);
// At night a unit without night vision sees one cell less, but a range of 1 or less stays as it is.
std::int64_t nightAdjustedVisionRange(const UnitOnBoard& unit, bool isMoonCycle);
// Some effect of the unit's card has the trigger or the effect id "trap_detection".
bool hasTrapDetection(const UnitOnBoard& unit);

// What stops sight on the current board, indexed once so that the line-of-sight walks of a vision
// refresh do no map look-ups. A cell blocks a viewer with high vision h when it has no tile, when it is
// a bush (terrain or upgrade) and h ≤ 0, or when a unit that blocks vision stands there whose card's
// high vision is at least h (the viewer's own walls included). Blocked terrain does not stop sight.
class VisionBlockers {
public:
    VisionBlockers() { cells_.fill(Cell{}); }

    void setTile(Position cell, const Tile& tile) {
        if (!isBoardCell(cell))
            return;
        Cell& slot = cells_[index(cell)];
        slot.hasTile = true;
        slot.bush = tile.blocksVision();
    }
    void setOccupant(Position cell, const UnitOnBoard& unit) {
        if (isBoardCell(cell) && unit.blocksVision) {
            Cell& slot = cells_[index(cell)];
            slot.blockerHeight = std::max(slot.blockerHeight, highVisionOf(unit));
        }
    }

    bool blocks(Position cell, int highVision) const {
        if (!isBoardCell(cell))
            return true;  // no tile there
        const Cell& slot = cells_[index(cell)];
        return !slot.hasTile || (slot.bush && highVision <= 0) || slot.blockerHeight >= highVision;
    }
    bool isBush(Position cell) const { return isBoardCell(cell) && cells_[index(cell)].bush; }
    // Whether every board cell within Chebyshev distance `range` of `anchor` stops sight as it does on
    // `other`: the lines of sight of a viewer there with that range then come out the same on both.
    bool sameAround(const VisionBlockers& other, Position anchor, int range) const {
        if (range < 0)
            return true;
        const int firstRow = std::max(0, anchor.row - range);
        const int lastRow = std::min(kSize - 1, anchor.row + range);
        const int firstCol = std::max(0, anchor.col - range);
        const int lastCol = std::min(kSize - 1, anchor.col + range);
        for (int row = firstRow; row <= lastRow; ++row)
            for (int col = firstCol; col <= lastCol; ++col)
                if (!(cells_[index({row, col})] == other.cells_[index({row, col})]))
                    return false;
        return true;
    }
    bool hasTile(Position cell) const { return isBoardCell(cell) && cells_[index(cell)].hasTile; }

    bool operator==(const VisionBlockers&) const = default;

private:
    static constexpr int kSize = board_layout::kBoardSize;
    struct Cell {
        bool hasTile = false;
        bool bush = false;
        int blockerHeight = INT_MIN;  // highest high vision of a vision-blocking unit here

        bool operator==(const Cell&) const = default;
    };
    static bool isBoardCell(Position cell) {
        return cell.row >= 0 && cell.row < kSize && cell.col >= 0 && cell.col < kSize;
    }
    static std::size_t index(Position cell) { return static_cast<std::size_t>(cell.row * kSize + cell.col); }

    std::array<Cell, kSize * kSize> cells_;
};

// Everything a seat's visible cells and bush vision are computed from, with what they came to: a vision
// pass whose inputs equal the last one's keeps its cells instead of walking every line of sight again, and
// otherwise walks them only for the viewers whose own sight may have changed.
struct VisionPassMemo {
    // One unit of the seat, in the order of the board's units.
    struct Viewer {
        Position anchor;
        bool addsSight = false;  // neither hostile to all nor feral
        int range = 0;           // after the night and the board's bounds; 0 when it adds no sight
        int highVision = 0;      // 0 when it adds no sight

        bool operator==(const Viewer&) const = default;
    };

    bool valid = false;
    bool setupCells = false;  // the seat's base counts as seen (mulligan and set-up)
    // What the tiles alone stop (no units), built from the board with the stamp `boardStamp`
    // (model/board_tiles.h) and kept by later passes while the board keeps that stamp.
    std::uint64_t boardStamp = 0;
    VisionBlockers tileBlockers;
    // The tiles' blockers with the units that block sight on them.
    VisionBlockers blockers;
    std::vector<Viewer> viewers;
    // The results of those inputs: per viewer, the cells its lines of sight reach in the order they were
    // walked (none for a viewer that adds no sight), then their union with the bush vision.
    std::vector<std::vector<Position>> sights;
    PositionSet visible;
    PositionSet bushPatch;

    bool sameInputs(const VisionPassMemo& other) const {
        return valid && other.valid && setupCells == other.setupCells && viewers == other.viewers &&
               blockers == other.blockers;
    }
};

}  // namespace quorvane
