/*
 * Splits a board into equal cells once, at construction, then converts between cells and pixels by
 * one shared step, the cell size plus the gap. Cell to pixel needs no checks, while pixel to cell
 * must deal with points outside the cells.
 */
#include "ui/game/board_geometry.h"

#include <algorithm>
#include <cmath>

namespace quorvane {

// A 630 px wide board leaves 630 - 16 - 14 = 600 px, so 40 px a cell; a board too small for its
// margins and gaps gets cells of size 0, never negative.
BoardGeometry::BoardGeometry(QSizeF boardSize)
    : size_(boardSize),
      cellWidth_(std::max(0.0, (boardSize.width() - 2 * kMargin - (kCells - 1) * kGap) / kCells)),
      cellHeight_(std::max(0.0, (boardSize.height() - 2 * kMargin - (kCells - 1) * kGap) / kCells)) {}

QPointF BoardGeometry::cellOrigin(int row, int col) const {
    return {kMargin + col * (cellWidth_ + kGap), kMargin + row * (cellHeight_ + kGap)};
}

QRectF BoardGeometry::cellRect(Position cell) const {
    return {cellOrigin(cell.row, cell.col), QSizeF(cellWidth_, cellHeight_)};
}

QRectF BoardGeometry::boxRect(int topRow, int leftCol, int width, int height) const {
    return {cellOrigin(topRow, leftCol),
            QSizeF(width * cellWidth_ + (width - 1) * kGap, height * cellHeight_ + (height - 1) * kGap)};
}

// Integer division puts the extra cell of an even size right of and below the anchor: width 2
// starts at the anchor's column, widths 3 and 4 one column before it.
QRectF BoardGeometry::footprintRect(Position anchor, int width, int height) const {
    return boxRect(anchor.row - (height - 1) / 2, anchor.col - (width - 1) / 2, width, height);
}

// The half size stays an integer division, so at whole rows and columns this box equals
// footprintRect.
QRectF BoardGeometry::movingRect(double row, double col, int width, int height) const {
    const double left = kMargin + (col - (width - 1) / 2) * (cellWidth_ + kGap);
    const double top = kMargin + (row - (height - 1) / 2) * (cellHeight_ + kGap);
    return {left, top, width * cellWidth_ + (width - 1) * kGap, height * cellHeight_ + (height - 1) * kGap};
}

QPointF BoardGeometry::numberAnchor(Position cell) const {
    return {cell.col * (cellWidth_ + kGap) + cellWidth_ / 2, cell.row * (cellHeight_ + kGap) + 0.3 * cellHeight_};
}

std::optional<Position> BoardGeometry::cellAt(QPointF point) const {
    if (cellWidth_ <= 0 || cellHeight_ <= 0)
        return std::nullopt;
    const double x = point.x() - kMargin;
    const double y = point.y() - kMargin;
    // Checked before the casts, which cut toward zero and would turn a slightly negative offset
    // into cell 0.
    if (x < 0 || y < 0)
        return std::nullopt;
    const int col = static_cast<int>(x / (cellWidth_ + kGap));
    const int row = static_cast<int>(y / (cellHeight_ + kGap));
    if (row >= kCells || col >= kCells)
        return std::nullopt;
    // With 40 px cells the step is 41, so x = 40.5 gives column 0 but lies in the gap after it.
    if (x - col * (cellWidth_ + kGap) >= cellWidth_ || y - row * (cellHeight_ + kGap) >= cellHeight_)
        return std::nullopt;
    return Position{row, col};
}

BoardGeometry::CellRange BoardGeometry::cellsIn(const QRectF& rect) const {
    CellRange range;
    if (cellWidth_ <= 0 || cellHeight_ <= 0 || rect.isEmpty())
        return range;
    const auto index = [](double offset, double pitch) {
        return std::clamp(static_cast<int>(std::floor(offset / pitch)), 0, kCells - 1);
    };
    range.firstCol = index(rect.left() - kMargin, cellWidth_ + kGap);
    range.lastCol = index(rect.right() - kMargin, cellWidth_ + kGap);
    range.firstRow = index(rect.top() - kMargin, cellHeight_ + kGap);
    range.lastRow = index(rect.bottom() - kMargin, cellHeight_ + kGap);
    return range;
}

}  // namespace quorvane
