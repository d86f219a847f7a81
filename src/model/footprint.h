#pragma once

#include <vector>

#include "model/position.h"

namespace quorvane {

// The cells a unit of `width` columns by `height` rows covers when anchored at `anchor`, row by row.
// An odd size is centred on the anchor; an even size puts the anchor in the upper or left cell of the
// middle pair. Cells off the board are listed too; a side below 1 or longer than the board covers nothing.
std::vector<Position> computeFootprint(Position anchor, int width, int height);

// Whether `cell` is one of the cells of computeFootprint(anchor, width, height), without building it.
bool isInFootprint(Position cell, Position anchor, int width, int height);

}  // namespace quorvane
