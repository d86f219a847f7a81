/*
 * Fills a set with the fifteen cells, three rows by five columns, that a seat sees during setup.
 */
#include "rules/line_of_sight.h"

namespace quorvane {

PositionSet getSetupPhaseVisibility(Player seat) {
    const int firstRow = seat == Player::player1 ? 12 : 0;
    PositionSet base;
    for (int row = firstRow; row < firstRow + 3; ++row)
        for (int col = 5; col <= 9; ++col)
            base.insert(Position{row, col});
    return base;
}

}  // namespace quorvane
