#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "model/game_enums.h"
#include "model/position.h"

namespace quorvane {

class UnitOnBoard;

// Every cell a seat knows is covered, with the unit it knows there (read-only).
using KnownOccupancy = std::unordered_map<Position, const UnitOnBoard*, PositionHash>;

// One seat's known occupancy as SeatSight last built it (model/seat_sight.h), kept on the game state.
//
// It stands while the state's change count is the one it was built at and every unit it judged still
// has the owner it had and, where its concealment was asked, the same concealment: a unit's owner and
// its statuses change in place, so those are judged again at each use rather than counted.
struct SeatOccupancyMemo {
    // A unit the map was judged by: an occupant of the index, or a building remembered in the fog.
    struct Judged {
        std::shared_ptr<const UnitOnBoard> unit;  // kept alive while the memo is read
        Player owner = Player::player1;
        bool concealmentAsked = false;
        bool concealed = false;
    };

    bool built = false;
    std::uint64_t changeCount = 0;
    std::vector<Judged> judged;
    KnownOccupancy occupancy;
};

}  // namespace quorvane
