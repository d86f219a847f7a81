#pragma once

#include <optional>

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include "model/position.h"

namespace quorvane {

// Where the 15 by 15 cells of the game board lie in a board of a given size: an 8 px margin on every side
// and 1 px between neighbouring cells; cells need not be square. Pure: no widget, no match.
class BoardGeometry {
public:
    static constexpr int kCells = 15;
    static constexpr double kMargin = 8;
    static constexpr double kGap = 1;

    BoardGeometry() = default;
    explicit BoardGeometry(QSizeF boardSize);

    QSizeF size() const { return size_; }
    double cellWidth() const { return cellWidth_; }
    double cellHeight() const { return cellHeight_; }

    // The top-left corner of a cell in board coordinates (margin included).
    QPointF cellOrigin(int row, int col) const;
    QRectF cellRect(Position cell) const;
    // The box of a `width` by `height` unit whose footprint starts at (topRow, leftCol), gaps included.
    QRectF boxRect(int topRow, int leftCol, int width, int height) const;
    // The box of a unit's footprint around its anchor (the rectangle of computeFootprint).
    QRectF footprintRect(Position anchor, int width, int height) const;
    // The box of a moving unit drawn at a real row and column.
    QRectF movingRect(double row, double col, int width, int height) const;
    // Where a floating number of the cell rises from, inside the margin: the middle of the cell across,
    // three tenths of the way down.
    QPointF numberAnchor(Position cell) const;
    // The cell under a point, or none in the margin, a gap or outside.
    std::optional<Position> cellAt(QPointF point) const;
    // The cells a rectangle touches, as an inclusive row and column range; none when it misses the grid.
    struct CellRange {
        int firstRow = 0, lastRow = -1, firstCol = 0, lastCol = -1;
    };
    CellRange cellsIn(const QRectF& rect) const;

private:
    QSizeF size_;
    double cellWidth_ = 0;
    double cellHeight_ = 0;
};

}  // namespace quorvane
