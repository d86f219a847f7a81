/*
 * Answers what the current viewer may see of the match's board. The viewer and its sight are
 * worked out afresh from the view's parts on request, so nothing is cached here and answers follow
 * the live match. Units being moved are judged by where they are drawn, the others by the cells
 * they stand on. Without a viewer the filters fall away and everything is shown.
 */
#include "controller/board_in_sight.h"

#include <algorithm>
#include <cmath>

#include "controller/board_focus.h"
#include "controller/match_view.h"
#include "controller/match_view_parts.h"
#include "match/game_manager.h"
#include "model/game_state.h"
#include "model/seat_sight.h"

namespace quorvane {

// Only a reference is kept, so the parts must outlive this object.
BoardInSight::BoardInSight(const MatchViewParts& parts) : parts_(parts) {}

const GameState& BoardInSight::game() const {
    return parts_.match.state();
}

std::optional<Player> BoardInSight::viewer() const {
    return MatchView(parts_).viewer();
}

SeatSight BoardInSight::sight() const {
    return SeatSight(game(), viewer());
}

bool BoardInSight::sees(Position cell) const {
    return sight().sees(cell);
}

bool BoardInSight::isViewers(const UnitOnBoard& unit) const {
    const std::optional<Player> seer = viewer();
    // Without a viewer no unit counts as the viewer's own, so callers that need to show everything
    // test for a viewer separately.
    return seer && unit.owner == *seer;
}

bool BoardInSight::conceals(const UnitOnBoard& unit) const {
    return sight().conceals(unit);
}

bool BoardInSight::isRevealed(const UnitOnBoard& unit) const {
    return game().isStealthOrInvisibilityRevealed(unit);
}

ShownUnit BoardInSight::shownAt(Position cell) const {
    const UnitRef& unit = game().getUnitAt(cell);
    // A moving unit leaves its cell empty here, which keeps it from being drawn twice, once on the
    // cell and once on its way.
    if (!unit || movingUnits().contains(unit->instanceId))
        return {};
    // The seat's sight says what is known there; the shown unit is the match's own.
    const SeatSight::Occupant known = sight().occupantAt(cell);
    if (!known.unit)
        return {};
    // A remembered building is fetched from the match's memory of the cell instead of the unit
    // standing there now, so its present state is not given out.
    return {known.remembered ? game().getLastKnownBuilding(cell) : unit, known.remembered};
}

bool BoardInSight::showsMoving(const UnitOnBoard& unit, const VisualPosition& drawn) const {
    // Rounds the drawn position to a cell: row 2.4 and column 3.6 give cell (2, 4). Halves round
    // away from zero, so row 2.5 gives 3.
    const Position nearest{static_cast<int>(std::lround(drawn.row)), static_cast<int>(std::lround(drawn.col))};
    if (sees(nearest))
        return !conceals(unit);
    // Out of sight, the moving unit still shows if the viewer remembers a building on that cell.
    return rememberedBuildingAt(nearest) != nullptr;
}

bool BoardInSight::mayShow(const UnitOnBoard& unit) const {
    // This comes before the movement test, so the viewer's own units show wherever they are drawn.
    if (!viewer() || isViewers(unit))
        return true;
    // The drawn position decides alone for a moving unit; its cells on the board are not
    // consulted.
    if (const auto moving = movingUnits().find(unit.instanceId); moving != movingUnits().end())
        return showsMoving(unit, moving->second);
    return sight().knowsAnyCellOf(unit);
}

std::vector<BoardInSight::UnitRef> BoardInSight::unitsInSight() const {
    std::vector<UnitRef> shown;
    for (const UnitRef& unit : game().allUnits())
        if (unit && mayShow(*unit))
            shown.push_back(unit);
    return shown;
}

BoardInSight::UnitRef BoardInSight::unitInSight(const std::string& instanceId) const {
    const UnitRef& unit = game().getUnitById(instanceId);
    // A unit that exists but may not be shown gives null just like an unknown id, so the caller
    // cannot tell the two apart.
    return unit && mayShow(*unit) ? unit : nullptr;
}

std::vector<std::string> BoardInSight::concealedInSight() const {
    std::vector<std::string> hidden;
    if (!viewer())
        return hidden;
    for (const UnitRef& unit : game().allUnits()) {
        if (!unit || !conceals(*unit))
            continue;
        const std::vector<Position> footprint = unit->getOccupiedPositions();
        // One footprint cell in sight is enough to list the unit, and it is listed once however
        // many of its cells are seen.
        if (std::any_of(footprint.begin(), footprint.end(), [this](Position cell) { return sees(cell); }))
            hidden.push_back(unit->instanceId);
    }
    return hidden;
}

std::vector<Position> BoardInSight::concealedCellsInSight() const {
    std::vector<Position> cells;
    if (!viewer())
        return cells;
    // Taken once for both loops instead of being rebuilt for each unit and cell.
    const SeatSight seen = sight();
    for (const UnitRef& unit : game().allUnits())
        if (unit && seen.conceals(*unit))
            for (const Position& cell : unit->getOccupiedPositions())
                if (seen.sees(cell))
                    cells.push_back(cell);
    return cells;
}

BoardInSight::UnitRef BoardInSight::rememberedBuildingAt(Position cell) const {
    return sight().remembersBuildingAt(cell) ? game().getLastKnownBuilding(cell) : nullptr;
}

BoardInSight::KnownUnit BoardInSight::lastSeen(const UnitOnBoard& unit) const {
    // The viewer's own units have no last sight, as their present state is known.
    return isViewers(unit) ? nullptr : game().getLastKnownUnitState(unit.instanceId);
}

std::optional<Position> BoardInSight::lastSeenCell(const UnitOnBoard& unit) const {
    if (isViewers(unit))
        return std::nullopt;
    const auto seen = game().lastKnownPositions.find(unit.instanceId);
    return seen == game().lastKnownPositions.end() ? std::nullopt : std::optional<Position>(seen->second);
}

UnitVisibilityState BoardInSight::visibilityOf(const UnitOnBoard& unit) const {
    return sight().visibilityOf(unit);
}

std::vector<const TileTrap*> BoardInSight::trapsAt(Position cell) const {
    std::vector<const TileTrap*> known;
    const Tile* tile = game().getTile(cell);
    if (!tile)
        return known;
    const std::optional<Player> seer = viewer();
    // The pointers lead into the match's own tile, so they hold only while its traps are not
    // changed.
    for (const TileTrap& trap : tile->traps)
        if (!seer || trap.owner == *seer || trap.isRevealed)
            known.push_back(&trap);
    return known;
}

std::optional<Tile> BoardInSight::tileAt(Position cell) const {
    const Tile* tile = game().getTile(cell);
    if (!tile)
        return std::nullopt;
    Tile shown = *tile;
    const std::optional<Player> seer = viewer();
    // The filter works on a copy, so the match keeps its traps. Its condition is the exact
    // opposite of the one in trapsAt, and the two must change together: of an own trap, a revealed
    // one and a hidden one of the other seat, both keep the first two.
    std::erase_if(shown.traps,
                  [&seer](const TileTrap& trap) { return seer && trap.owner != *seer && !trap.isRevealed; });
    return shown;
}

const std::map<std::string, VisualPosition>& BoardInSight::movingUnits() const {
    // This is the live map rather than a copy, so later changes to the drawn positions show
    // through it.
    return parts_.focus.animatingPositions();
}

}  // namespace quorvane
