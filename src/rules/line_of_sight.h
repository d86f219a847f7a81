#pragma once

#include <algorithm>
#include <cstdlib>

#include "model/board_layout.h"
#include "model/game_enums.h"
#include "model/position.h"
#include "model/vision_position_set.h"

namespace quorvane {

// Sight over the board. A blocker test is any callable from a Position to bool that tells whether the
// cell stops sight for the viewer in question; neither end of a line is ever given to it.

// Walks the Bresenham line from `from` to `to` (columns are x, rows are y). The line is cut by a cell
// on the way that blocks, or by a diagonal step whose two corner cells both block. The step onto `to`
// is never tested, so neighbouring cells, diagonal ones included, always see each other.
template <typename BlockerTest>
bool hasLineOfSight(Position from, Position to, const BlockerTest& blocks) {
    if (from == to)
        return true;
    const int dx = std::abs(to.col - from.col);
    const int dy = std::abs(to.row - from.row);
    const int stepCol = from.col < to.col ? 1 : -1;
    const int stepRow = from.row < to.row ? 1 : -1;
    int error = dx - dy;
    Position current = from;
    Position previous = from;
    while (true) {
        if (current != from) {
            if (current == to)
                return true;
            if (blocks(current))
                return false;
            const bool diagonal = current.row != previous.row && current.col != previous.col;
            if (diagonal && blocks(Position{previous.row, current.col}) && blocks(Position{current.row, previous.col}))
                return false;
        }
        previous = current;
        if (current == to)
            return true;
        const int doubled = 2 * error;
        if (doubled > -dy) {
            error -= dy;
            current.col += stepCol;
        }
        if (doubled < dx) {
            error += dx;
            current.row += stepRow;
        }
    }
}

// Calls `visit` with the origin, then with every board cell (row by row, column by column) within
// Chebyshev distance `range` of the origin that the origin has a line of sight to. A negative range
// visits the origin alone. Each cell is visited once.
template <typename BlockerTest, typename Visit>
void visitCellsInSight(Position origin, int range, const BlockerTest& blocks, Visit&& visit) {
    visit(origin);
    if (range < 0)
        return;
    constexpr int kLast = board_layout::kBoardSize - 1;
    const int firstRow = std::max(0, origin.row - range);
    const int lastRow = std::min(kLast, origin.row + range);
    const int firstCol = std::max(0, origin.col - range);
    const int lastCol = std::min(kLast, origin.col + range);
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int col = firstCol; col <= lastCol; ++col) {
            const Position cell{row, col};
            if (cell != origin && hasLineOfSight(origin, cell, blocks))
                visit(cell);
        }
    }
}

// What can be seen from `origin` with a vision range: the origin first, then the cells in sight in row
// order. Vision is a square of side 2 × range + 1, cut by the board's edge and by lines of sight.
template <typename BlockerTest>
PositionSet calculateVisionFromPoint(Position origin, int range, const BlockerTest& blocks) {
    PositionSet seen;
    visitCellsInSight(origin, range, blocks, [&seen](Position cell) { seen.insert(cell); });
    return seen;
}

// What a seat sees of the board by itself while the match is set up: its base, columns 5 to 9 of rows
// 12 to 14 (player1) or of rows 0 to 2 (player2), row by row.
PositionSet getSetupPhaseVisibility(Player seat);

}  // namespace quorvane
