/*
 * Measures distances between board cells and lists their neighbours, working purely on row and
 * column offsets without changing the position.
 */
#include "model/position.h"

#include <algorithm>
#include <cstdlib>
#include <ostream>

namespace quorvane {

int Position::distanceTo(Position other) const {
    return std::abs(row - other.row) + std::abs(col - other.col);
}

int Position::chebyshevDistanceTo(Position other) const {
    return std::max(std::abs(row - other.row), std::abs(col - other.col));
}

int Position::attackDistanceTo(Position other) const {
    int dRow = std::abs(row - other.row);
    int dCol = std::abs(col - other.col);
    // The smaller offset is walked diagonally at 2 a step and the remainder straight at 1: offsets
    // 3 and 1 give 2 + 2 = 4. The result always equals distanceTo.
    return 2 * std::min(dRow, dCol) + std::abs(dRow - dCol);
}

bool Position::isAdjacentTo(Position other) const {
    // The inequality is needed because a cell also lies within one row and column of itself.
    return *this != other && std::abs(row - other.row) <= 1 && std::abs(col - other.col) <= 1;
}

std::vector<Position> Position::orthogonalNeighbors() const {
    return {{row - 1, col}, {row + 1, col}, {row, col - 1}, {row, col + 1}};
}

std::vector<Position> Position::allNeighbors() const {
    return {{row - 1, col},     {row + 1, col},     {row, col - 1},     {row, col + 1},
            {row - 1, col - 1}, {row - 1, col + 1}, {row + 1, col - 1}, {row + 1, col + 1}};
}

std::string Position::toString() const {
    return "Position(" + std::to_string(row) + ", " + std::to_string(col) + ")";
}

std::ostream& operator<<(std::ostream& out, const Position& position) {
    return out << position.toString();
}

}  // namespace quorvane
