/*
 * Tests the covered cells in two passes: the first settles terrain and the units the seat knows
 * of, and only when every cell gets through does the second look at the units really standing
 * there. An empty cell list passes both and reads as free.
 */
#include "rules/placement_room.h"

#include <algorithm>

#include "model/board_layout.h"
#include "model/seat_sight.h"

namespace quorvane {

PlacementRoom placementRoom(const GameState& state, Player seat, const std::vector<Position>& cells,
                            const std::vector<const UnitOnBoard*>& leaving) {
    const auto leaves = [&leaving](const UnitOnBoard* unit) {
        return std::find(leaving.begin(), leaving.end(), unit) != leaving.end();
    };
    const SeatSight sight(state, seat);
    for (const Position cell : cells) {
        const Tile* tile = board_layout::isOnBoard(cell) ? state.getTile(cell) : nullptr;
        if (!tile || !tile->canBeEntered())
            return PlacementRoom::blocked;
        const UnitOnBoard* known = sight.occupantAt(cell).unit;
        if (known && !leaves(known))
            return PlacementRoom::blocked;
    }
    // Kept apart from the first loop so that a blocked last cell outranks an unseen unit on the
    // first one; in a single loop the answer would depend on the order of the cells.
    for (const Position cell : cells) {
        const UnitOnBoard* standing = state.getUnitAt(cell).get();
        if (standing && !leaves(standing) && sight.hidesOccupantAt(cell))
            return PlacementRoom::unseen;
    }
    return PlacementRoom::free;
}

}  // namespace quorvane
