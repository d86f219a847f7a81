// Vision, fog memory and concealment of the game state.
#include "model/game_state.h"

#include <algorithm>
#include <cstdint>

#include "model/vision_rules.h"
#include "rules/line_of_sight.h"

namespace quorvane {
namespace {

const PositionSet kNothingSeen{};

std::int64_t chebyshev(Position a, Position b) {
    return a.chebyshevDistanceTo(b);
}

bool isBoardCell(Position cell) {
    return cell.row >= 0 && cell.row < board_layout::kBoardSize && cell.col >= 0 &&
           cell.col < board_layout::kBoardSize;
}

// Some unit of `seat` spots `unit`'s stealth: it stands next to it, or its stealth vision reaches it.
template <typename Units>
bool seatRevealsStealth(const Units& units, Player seat, const UnitOnBoard& unit) {
    for (const UnitRef& viewer : units) {
        if (viewer->owner != seat)
            continue;
        const auto distance = chebyshev(viewer->position, unit.position);
        if (distance < 2 || stealthVisionRange(*viewer) >= distance)
            return true;
    }
    return false;
}

// Some unit of `seat` has invisibility vision reaching `unit`; standing next to it is not enough.
template <typename Units>
bool seatRevealsInvisibility(const Units& units, Player seat, const UnitOnBoard& unit) {
    for (const UnitRef& viewer : units)
        if (viewer->owner == seat && invisibilityVisionRange(*viewer) >= chebyshev(viewer->position, unit.position))
            return true;
    return false;
}

}  // namespace

void GameState::calculateVision(Player seat) {
    VisionBlockers blockers;
    for (const auto& [cell, tile] : tiles)
        blockers.setTile(cell, tile);
    for (const auto& [cell, unit] : unitsByPosition)
        blockers.setOccupant(cell, *unit);

    PositionSet visible;
    if (phase == GamePhase::mulligan || phase == GamePhase::setup)
        visible = getSetupPhaseVisibility(seat);

    const bool moon = !isSunCycle();
    for (const UnitRef& unit : allUnits()) {
        if (unit->owner != seat || unit->hasStatus("hostile_to_all") || unit->hasStatus("feral"))
            continue;
        const auto range = nightAdjustedVisionRange(*unit, moon);
        const int highVision = highVisionOf(*unit);
        const auto blocks = [&blockers, highVision](Position cell) { return blockers.blocks(cell, highVision); };
        visitCellsInSight(unit->position, static_cast<int>(std::clamp<std::int64_t>(range, -1, board_layout::kBoardSize)),
                          blocks, [&visible](Position cell) { visible.insert(cell); });
    }

    // A unit inside a bush sees its whole bush patch (8-neighbourhood), also while it adds no vision
    // otherwise (a feral unit).
    PositionSet patch;
    std::vector<Position> queue;
    for (const UnitRef& unit : allUnits()) {
        const Position start = unit->position;
        if (unit->owner != seat || !blockers.isBush(start) || patch.contains(start))
            continue;
        queue.assign(1, start);
        for (std::size_t head = 0; head < queue.size(); ++head) {
            const Position cell = queue[head];
            if (!patch.insert(cell) || !blockers.hasTile(cell) || !blockers.isBush(cell))
                continue;
            visible.insert(cell);
            for (Position next : cell.allNeighbors())
                if (isBoardCell(next) && !patch.contains(next) && blockers.isBush(next))
                    queue.push_back(next);
        }
    }
    bushVision[seat] = std::move(patch);
    PositionSet& stored = visiblePositions[seat] = std::move(visible);

    // Fog memory: what the seat sees of the other side now. A unit the seat sees but that is concealed
    // from it still leaves a fog copy, but does not count as seen for the computer player's memory.
    std::vector<const UnitOnBoard*> recorded;
    for (Position cell : stored) {
        auto found = unitsByPosition.find(cell);
        if (found == unitsByPosition.end() || found->second->owner == seat)
            continue;
        const UnitRef& unit = found->second;
        if (unit->category == UnitCategory::building)
            lastKnownBuildings[cell] = unit;
        if (std::find(recorded.begin(), recorded.end(), unit.get()) != recorded.end())
            continue;  // a larger unit seen on several cells is copied once
        recorded.push_back(unit.get());
        lastKnownUnitStates[unit->instanceId] = std::make_shared<const UnitOnBoard>(unit->copyForFog());
        if (!isUnitConcealed(*unit, seat)) {
            lastSeenTurns[seat][unit->instanceId] = turnNumber;
            lastKnownPositions[unit->instanceId] = unit->position;
        }
    }

    calculateTrapVisibility(seat);
}

void GameState::calculateTrapVisibility(Player seat) {
    const PositionSet& visible = getVisiblePositions(seat);
    for (const UnitRef& unit : allUnits()) {
        if (unit->owner != seat || !hasTrapDetection(*unit))
            continue;
        const auto reach = totalVisionRange(*unit);
        for (Position cell : visible) {
            if (chebyshev(cell, unit->position) > reach)
                continue;
            if (Tile* tile = getTile(cell))
                for (TileTrap& trap : tile->traps)
                    if (trap.owner != seat)
                        trap.isRevealed = true;
        }
    }
}

const PositionSet& GameState::getVisiblePositions(Player seat) const {
    auto found = visiblePositions.find(seat);
    return found == visiblePositions.end() ? kNothingSeen : found->second;
}

bool GameState::isUnitConcealed(const UnitOnBoard& unit, Player seat) const {
    if (unit.owner == seat)
        return false;
    const auto units = allUnits();
    if (unit.hasStealth() && !seatRevealsStealth(units, seat, unit))
        return true;
    if (unit.isInvisible() && !seatRevealsInvisibility(units, seat, unit))
        return true;
    const Tile* tile = getTile(unit.position);
    if (tile == nullptr || !tile->providesConcealment())
        return false;
    if (auto bush = bushVision.find(seat); bush != bushVision.end() && bush->second.contains(unit.position))
        return false;
    return std::none_of(units.begin(), units.end(), [&](const UnitRef& viewer) {
        return viewer->owner == seat && chebyshev(viewer->position, unit.position) <= 1;
    });
}

bool GameState::isStealthOrInvisibilityRevealed(const UnitOnBoard& unit) const {
    const Player opponent = opponentOf(unit.owner);
    const auto units = allUnits();
    return (unit.hasStealth() && seatRevealsStealth(units, opponent, unit)) ||
           (unit.isInvisible() && seatRevealsInvisibility(units, opponent, unit));
}

std::vector<UnitRef> GameState::getVisibleEnemyUnits(Player seat) const {
    std::vector<UnitRef> seen;
    const PositionSet& visible = getVisiblePositions(seat);
    for (const UnitRef& unit : allUnits())
        if (unit->owner != seat && visible.contains(unit->position) && !isUnitConcealed(*unit, seat))
            seen.push_back(unit);
    return seen;
}

UnitVisibilityState GameState::getUnitVisibilityState(const UnitOnBoard& unit, Player seat) const {
    if (unit.owner == seat || (isVisibleTo(unit.position, seat) && !isUnitConcealed(unit, seat)))
        return UnitVisibilityState::visible;
    return hasLastKnownState(unit.instanceId) ? UnitVisibilityState::fogged : UnitVisibilityState::unknown;
}

bool GameState::hasLastKnownState(const std::string& instanceId) const {
    return lastKnownUnitStates.contains(instanceId);
}

std::shared_ptr<const UnitOnBoard> GameState::getLastKnownUnitState(const std::string& instanceId) const {
    auto found = lastKnownUnitStates.find(instanceId);
    return found == lastKnownUnitStates.end() ? nullptr : found->second;
}

UnitRef GameState::getLastKnownBuilding(Position position) const {
    auto found = lastKnownBuildings.find(position);
    return found == lastKnownBuildings.end() ? nullptr : found->second;
}

bool GameState::isBuildingFogged(Position position, Player seat) const {
    const UnitRef building = getLastKnownBuilding(position);
    return building && building->owner != seat && !isVisibleTo(position, seat);
}

UnitRef GameState::getVisibleEnemyChampion(Player seat) const {
    const UnitRef& champion = getPlayerState(opponentOf(seat)).champion;
    if (champion && champion->currentHp > 0 && isVisibleTo(champion->position, seat) &&
        !isUnitConcealed(*champion, seat))
        return champion;
    return nullptr;
}

UnitRef GameState::getVisibleEnemyCastle(Player seat) const {
    const UnitRef& castle = getPlayerState(opponentOf(seat)).castle;
    if (castle && castle->currentHp > 0 && isVisibleTo(castle->position, seat))
        return castle;
    return nullptr;
}

std::shared_ptr<const UnitOnBoard> GameState::getLastKnownEnemyChampion(Player seat) const {
    const UnitRef& champion = getPlayerState(opponentOf(seat)).champion;
    if (!champion || getVisibleEnemyChampion(seat))
        return nullptr;
    return getLastKnownUnitState(champion->instanceId);
}

std::shared_ptr<const UnitOnBoard> GameState::getLastKnownEnemyCastle(Player seat) const {
    const UnitRef& castle = getPlayerState(opponentOf(seat)).castle;
    if (!castle || getVisibleEnemyCastle(seat))
        return nullptr;
    return getLastKnownUnitState(castle->instanceId);
}

std::optional<int> GameState::getUnitLastSeenTurn(const std::string& instanceId, Player seat) const {
    auto turns = lastSeenTurns.find(seat);
    if (turns == lastSeenTurns.end())
        return std::nullopt;
    auto found = turns->second.find(instanceId);
    return found == turns->second.end() ? std::nullopt : std::optional<int>(found->second);
}

double GameState::getFoggedUnitConfidence(const std::string& instanceId, Player seat) const {
    const auto lastSeen = getUnitLastSeenTurn(instanceId, seat);
    return lastSeen ? foggedConfidenceForAge(turnNumber - *lastSeen) : 0.0;
}

std::vector<AIUnitMemory> GameState::getKnownEnemyUnitsForAI(Player seat) const {
    std::vector<AIUnitMemory> known;
    const std::vector<UnitRef> visible = getVisibleEnemyUnits(seat);
    for (const UnitRef& unit : visible)
        known.push_back({unit, true, unit->position, 1.0});
    for (const UnitRef& unit : allUnits()) {
        if (unit->owner == seat || unit->currentHp <= 0 ||
            std::find(visible.begin(), visible.end(), unit) != visible.end())
            continue;
        const auto lastSeen = getUnitLastSeenTurn(unit->instanceId, seat);
        auto copy = getLastKnownUnitState(unit->instanceId);
        auto where = lastKnownPositions.find(unit->instanceId);
        if (lastSeen && copy && where != lastKnownPositions.end())
            known.push_back({std::move(copy), false, where->second, foggedConfidenceForAge(turnNumber - *lastSeen)});
    }
    return known;
}

}  // namespace quorvane
