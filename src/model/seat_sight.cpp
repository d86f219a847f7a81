/*
 * Decides what one seat may know of the units on the board by combining ownership, the cells it
 * sees, concealment and remembered buildings. Single-cell questions are answered afresh from the
 * game state, while occupancy() serves a whole-board map from a memo stored there and rebuilds it
 * when memoStands rejects it. occupantAt and rebuild apply the same judgement and must be changed
 * together. Without a seat the checks short-circuit to full knowledge, which also keeps the empty
 * optional from being read.
 */
#include "model/seat_sight.h"

#include <algorithm>

#include "model/board_layout.h"

namespace quorvane {
namespace {

// Every board cell, row by row: what a viewer without a seat sees.
const PositionSet& everyCell() {
    // Built on the first call and shared by reference afterwards.
    static const PositionSet cells = [] {
        PositionSet all;
        for (int row = 0; row < board_layout::kBoardSize; ++row)
            for (int col = 0; col < board_layout::kBoardSize; ++col)
                all.insert({row, col});
        return all;
    }();
    return cells;
}

}  // namespace

// Only a reference to the game is kept, so the game must outlive this object.
SeatSight::SeatSight(const GameState& game, std::optional<Player> seat) : game_(game), seat_(seat) {}

bool SeatSight::sees(Position cell) const {
    return !seat_ || game_.isVisibleTo(cell, *seat_);
}

const PositionSet& SeatSight::seenCells() const {
    return seat_ ? game_.getVisiblePositions(*seat_) : everyCell();
}

bool SeatSight::conceals(const UnitOnBoard& unit) const {
    return seat_ && unit.owner != *seat_ && game_.isUnitConcealed(unit, *seat_);
}

bool SeatSight::knowsUnitAt(const UnitOnBoard& unit, Position cell) const {
    if (!seat_ || unit.owner == *seat_)
        return true;
    return sees(cell) && !conceals(unit);
}

bool SeatSight::knowsAnyCellOf(const UnitOnBoard& unit) const {
    if (!seat_ || unit.owner == *seat_)
        return true;
    if (conceals(unit))
        return false;
    // Any seen cell is enough here: a two-cell unit whose anchor is in the fog but whose other
    // cell is seen counts as known, while knowsUnit denies it.
    const std::vector<Position> footprint = unit.getOccupiedPositions();
    return std::any_of(footprint.begin(), footprint.end(), [this](Position cell) { return sees(cell); });
}

UnitVisibilityState SeatSight::visibilityOf(const UnitOnBoard& unit) const {
    if (knowsUnit(unit))
        return UnitVisibilityState::visible;
    return game_.hasLastKnownState(unit.instanceId) ? UnitVisibilityState::fogged : UnitVisibilityState::unknown;
}

bool SeatSight::remembersBuildingAt(Position cell) const {
    return seat_ && game_.isBuildingFogged(cell, *seat_);
}

SeatSight::Occupant SeatSight::occupantAt(Position cell) const {
    const UnitRef& unit = game_.getUnitAt(cell);
    if (!unit)
        return {};
    if (!seat_ || unit->owner == *seat_)
        return {unit.get(), false};
    // A seen cell is settled here, before memory is asked, so a concealed unit on it reads as
    // empty.
    if (sees(cell))
        return {conceals(*unit) ? nullptr : unit.get(), false};
    if (remembersBuildingAt(cell))
        return {game_.getLastKnownBuilding(cell).get(), true};
    return {};
}

SeatOccupancyMemo& SeatSight::memo() const {
    // Slot 0 belongs to the viewer without a seat and the seats follow it, so viewers never
    // overwrite each other's map.
    return game_.seatOccupancy_[seat_ ? 1 + static_cast<std::size_t>(*seat_) : 0];
}

bool SeatSight::memoStands(const SeatOccupancyMemo& memo) const {
    if (!memo.built || memo.changeCount != game_.changeCount())
        return false;
    // Concealment is compared only where the map depended on it. A memo built without a seat
    // judged no unit, so it stands on the change count alone.
    return std::all_of(memo.judged.begin(), memo.judged.end(), [this](const SeatOccupancyMemo::Judged& judged) {
        return judged.unit->owner == judged.owner &&
               (!judged.concealmentAsked || conceals(*judged.unit) == judged.concealed);
    });
}

// The same judgement as occupantAt, cell by cell, noting every unit it hung on.
void SeatSight::rebuild(SeatOccupancyMemo& memo) const {
    memo.occupancy.clear();
    memo.judged.clear();
    // A larger unit covers several cells and is judged once.
    auto judge = [&memo](const UnitRef& unit) -> SeatOccupancyMemo::Judged& {
        // A single-cell unit is not expected at a second cell, so it is noted without searching
        // the list.
        if (unit->width == 1 && unit->height == 1)
            return memo.judged.emplace_back(SeatOccupancyMemo::Judged{unit, unit->owner});
        const auto found =
            std::find_if(memo.judged.begin(), memo.judged.end(),
                         [&unit](const SeatOccupancyMemo::Judged& judged) { return judged.unit == unit; });
        if (found != memo.judged.end())
            return *found;
        return memo.judged.emplace_back(SeatOccupancyMemo::Judged{unit, unit->owner});
    };
    for (const auto& [cell, unit] : game_.unitsByPosition) {
        if (!unit)
            continue;
        if (!seat_) {
            memo.occupancy.emplace(cell, unit.get());
            continue;
        }
        // This reference points into a vector that the next judge call may grow, so it must not be
        // used after one; the remembered-building branch below keeps to that.
        SeatOccupancyMemo::Judged& judged = judge(unit);
        if (unit->owner == *seat_) {
            memo.occupancy.emplace(cell, unit.get());
        } else if (sees(cell)) {
            // Asked at the unit's first seen cell and reused for its others. The flag also tells
            // memoStands to ask again later.
            if (!judged.concealmentAsked) {
                judged.concealmentAsked = true;
                judged.concealed = conceals(*unit);
            }
            if (!judged.concealed)
                memo.occupancy.emplace(cell, unit.get());
        } else if (remembersBuildingAt(cell)) {
            const UnitRef building = game_.getLastKnownBuilding(cell);
            // Noting the building stores a shared reference to it, which keeps the raw pointer in
            // the map valid.
            judge(building);
            memo.occupancy.emplace(cell, building.get());
        }
    }
    memo.changeCount = game_.changeCount();
    memo.built = true;
}

const KnownOccupancy& SeatSight::occupancy() const {
    SeatOccupancyMemo& kept = memo();
    if (!memoStands(kept))
        rebuild(kept);
    return kept.occupancy;
}

std::vector<const UnitOnBoard*> SeatSight::knownEnemies() const {
    std::vector<const UnitOnBoard*> known;
    if (!seat_)
        return known;
    for (const UnitRef& unit : game_.allUnits())
        if (unit && unit->owner != *seat_ && knowsUnit(*unit))
            known.push_back(unit.get());
    return known;
}

std::vector<UnitRef> SeatSight::keepKnown(std::vector<UnitRef> units) const {
    // Null entries are dropped too. The list is the method's own copy, so the caller's vector is
    // changed only if it was moved in.
    std::erase_if(units, [this](const UnitRef& unit) { return !unit || !knowsUnit(*unit); });
    return units;
}

std::shared_ptr<const UnitOnBoard> SeatSight::knownEnemyChampion() const {
    if (!seat_)
        return nullptr;
    const UnitRef& champion = game_.getPlayerState(opponentOf(*seat_)).champion;
    // The seat's state still holds a champion that has fallen and left the board, so its HP must
    // be checked as well as its cell.
    if (champion && champion->currentHp > 0 && sees(champion->position) && !conceals(*champion))
        return champion;
    return nullptr;
}

std::shared_ptr<const UnitOnBoard> SeatSight::knownEnemyCastle() const {
    if (!seat_)
        return nullptr;
    const UnitRef& castle = game_.getPlayerState(opponentOf(*seat_)).castle;
    if (castle && castle->currentHp > 0 && sees(castle->position))
        return castle;
    return nullptr;
}

bool SeatSight::hidesOccupantAt(Position cell) const {
    const UnitRef& unit = game_.getUnitAt(cell);
    // Pointers are compared, so a remembered building counts as known only when it is the very
    // object standing there. An empty cell hides nothing.
    return unit && occupantAt(cell).unit != unit.get();
}

}  // namespace quorvane
