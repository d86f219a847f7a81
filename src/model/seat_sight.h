#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "model/fog_memory.h"
#include "model/game_enums.h"
#include "model/game_state.h"
#include "model/position.h"
#include "model/seat_occupancy_memo.h"
#include "model/unit_on_board.h"
#include "model/vision_position_set.h"

namespace quorvane {

// The refusal of an act that puts something on a cell where a unit its seat cannot see stands: it says
// that the act met something, never what.
inline constexpr std::string_view kUnseenOccupantRefusal = "Something unseen blocks this tile";

// What one seat may know of the units on the board, as of the last vision pass: the one place that
// decides what a seat's screen, its candidates and its rules that hang on sight are computed from.
//
// A seat knows its own units wherever they stand, another seat's unit on a cell it sees unless the unit
// is concealed from it (stealth, invisibility, a bush), and on a cell out of its sight where another
// seat's unit stands the building it remembers there. Every other unit is absent for the seat. Without
// a seat (a spectator's show-all) every unit is known.
//
// The units it gives out are read-only; a caller that changes a unit takes it from the match, and asks
// SeatSight only whether the seat knows it.
class SeatSight {
public:
    // The unit a seat knows on a cell, and whether it is a building the seat only remembers there.
    struct Occupant {
        const UnitOnBoard* unit = nullptr;
        bool remembered = false;
    };

    SeatSight(const GameState& game, std::optional<Player> seat);

    std::optional<Player> seat() const { return seat_; }
    // The seat sees the cell (every cell without a seat).
    bool sees(Position cell) const;
    // The cells the seat sees, in the order its last vision pass found them (every board cell, row by
    // row, without a seat).
    const PositionSet& seenCells() const;
    // Another seat's unit hidden from the seat by stealth, invisibility or a bush (never without a seat).
    bool conceals(const UnitOnBoard& unit) const;
    // What the seat knows stands on the cell: the unit itself, the remembered building, or nothing.
    Occupant occupantAt(Position cell) const;
    // The seat knows the unit is there, judged at one of its cells.
    bool knowsUnitAt(const UnitOnBoard& unit, Position cell) const;
    // The seat knows the unit is there, judged at its anchor (as targeting judges it).
    bool knowsUnit(const UnitOnBoard& unit) const { return knowsUnitAt(unit, unit.position); }
    // The seat knows the unit is there at some cell of its footprint (as the board shows it).
    bool knowsAnyCellOf(const UnitOnBoard& unit) const;
    // "visible" for a unit the seat knows (as knowsUnit), "fogged" for one it has a fog copy of, else
    // "unknown".
    UnitVisibilityState visibilityOf(const UnitOnBoard& unit) const;
    // Every cell the seat knows is covered, with the unit it knows there. Built once per change of the
    // match and kept on the game state: the reference holds until the seat's next call after a change.
    const KnownOccupancy& occupancy() const;
    // The other seat's units, in allUnits() order, that the seat knows at their anchor (none without a
    // seat).
    std::vector<const UnitOnBoard*> knownEnemies() const;
    // Of the caller's units, those the seat knows at their anchor, in their order: how a rule that
    // changes units picks the ones a seat knows from the match's own.
    std::vector<UnitRef> keepKnown(std::vector<UnitRef> units) const;
    // The other seat's living champion when the seat sees its anchor and it is not concealed; else null
    // (and without a seat).
    std::shared_ptr<const UnitOnBoard> knownEnemyChampion() const;
    // The other seat's standing castle when the seat sees its anchor (castles do not hide); else null
    // (and without a seat).
    std::shared_ptr<const UnitOnBoard> knownEnemyCastle() const;
    // Another seat's building is remembered on the cell and the seat does not see the cell now.
    bool remembersBuildingAt(Position cell) const;
    // A unit the seat does not know stands on the cell: an act of the seat meets something it could not see.
    bool hidesOccupantAt(Position cell) const;

private:
    SeatOccupancyMemo& memo() const;
    // The memo still tells what the seat knows: built at this change count, and every unit it judged
    // judged the same now.
    bool memoStands(const SeatOccupancyMemo& memo) const;
    void rebuild(SeatOccupancyMemo& memo) const;

    const GameState& game_;
    std::optional<Player> seat_;
};

}  // namespace quorvane
