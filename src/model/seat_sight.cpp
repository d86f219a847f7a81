#include "model/seat_sight.h"

#include <algorithm>

namespace quorvane {

SeatSight::SeatSight(const GameState& game, std::optional<Player> seat) : game_(game), seat_(seat) {}

bool SeatSight::sees(Position cell) const {
    return !seat_ || game_.isVisibleTo(cell, *seat_);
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
    const std::vector<Position> footprint = unit.getOccupiedPositions();
    return std::any_of(footprint.begin(), footprint.end(), [this](Position cell) { return sees(cell); });
}

SeatSight::Occupant SeatSight::occupantAt(Position cell) const {
    const UnitRef& unit = game_.getUnitAt(cell);
    if (!unit)
        return {};
    if (!seat_ || unit->owner == *seat_)
        return {unit, false};
    if (sees(cell))
        return {conceals(*unit) ? nullptr : unit, false};
    if (game_.isBuildingFogged(cell, *seat_))
        return {game_.getLastKnownBuilding(cell), true};
    return {};
}

GameState::UnitsByPosition SeatSight::occupancy() const {
    GameState::UnitsByPosition known;
    for (const auto& [cell, unit] : game_.unitsByPosition)
        if (Occupant occupant = occupantAt(cell); occupant.unit)
            known.emplace(cell, std::move(occupant.unit));
    return known;
}

std::vector<UnitRef> SeatSight::knownUnits() const {
    std::vector<UnitRef> known;
    for (const UnitRef& unit : game_.allUnits())
        if (unit && knowsUnit(*unit))
            known.push_back(unit);
    return known;
}

bool SeatSight::hidesOccupantAt(Position cell) const {
    const UnitRef& unit = game_.getUnitAt(cell);
    return unit && occupantAt(cell).unit != unit;
}

}  // namespace quorvane
