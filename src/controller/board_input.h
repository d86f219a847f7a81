#pragma once

#include <memory>
#include <optional>

#include <QCoro/QCoroTask>
#include <QRectF>

#include "model/position.h"

namespace quorvane {

class UnitOnBoard;

// What the board widget does with the person's input: the primary and secondary click on a cell, the
// hovered cell and where it drew the selected element. Implemented by `PersonInput`; every act goes
// through the match's one path.
class BoardInput {
public:
    using UnitRef = std::shared_ptr<UnitOnBoard>;

    // A primary click on a cell showing `unit` (or none); returns once handled.
    virtual QCoro::Task<void> onCellTap(Position cell, UnitRef unit) = 0;
    // A secondary click: inspects the cell.
    virtual void onCellSecondaryTap(Position cell) = 0;
    // The cell under the pointer, none when it left the board.
    virtual void hoverCell(std::optional<Position> cell) = 0;
    // Where the board drew the selected element (the selection popup's anchor).
    virtual void onSelectedElementPositionChanged(QRectF rect) = 0;

protected:
    ~BoardInput() = default;
};

}  // namespace quorvane
