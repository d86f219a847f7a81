/*
 * Works out which board cells a unit of a given size covers, either as a list or as a test of one
 * cell. Both functions share the same corner and size helpers, which keeps their answers in
 * agreement.
 */
#include "model/footprint.h"

#include "model/board_layout.h"

namespace quorvane {
namespace {

// Integer division truncates toward zero, as the footprint rule asks.
int firstRow(Position anchor, int height) {
    // Height 4 anchored at row 5 starts at 5 - 3 / 2 = 4 and covers rows 4 to 7.
    return anchor.row - (height - 1) / 2;
}
int firstCol(Position anchor, int width) {
    return anchor.col - (width - 1) / 2;
}

bool fitsOnBoard(int width, int height) {
    return width >= 1 && height >= 1 && width <= board_layout::kBoardSize && height <= board_layout::kBoardSize;
}

}  // namespace

std::vector<Position> computeFootprint(Position anchor, int width, int height) {
    if (width == 1 && height == 1)
        return {anchor};
    std::vector<Position> cells;
    // Checked before the reserve, so a negative side never becomes a huge unsigned size.
    if (!fitsOnBoard(width, height))
        return cells;
    cells.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    const int top = firstRow(anchor, height);
    const int left = firstCol(anchor, width);
    for (int row = top; row < top + height; ++row)
        for (int col = left; col < left + width; ++col)
            cells.emplace_back(row, col);
    return cells;
}

bool isInFootprint(Position cell, Position anchor, int width, int height) {
    if (width == 1 && height == 1)
        return cell == anchor;
    if (!fitsOnBoard(width, height))
        return false;
    const int top = firstRow(anchor, height);
    const int left = firstCol(anchor, width);
    return cell.row >= top && cell.row < top + height && cell.col >= left && cell.col < left + width;
}

}  // namespace quorvane
