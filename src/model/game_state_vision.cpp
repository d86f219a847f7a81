// Vision, fog memory and concealment of the game state.
#include "model/game_state.h"

#include <algorithm>
#include <cstdint>

#include "model/vision_rules.h"

namespace quorvane {
namespace {

// Returned by reference for a seat with no vision pass yet, so it has to outlive the call.
const PositionSet kNothingSeen{};

// The larger of the row and column gaps, so a diagonal neighbour is at distance 1.
std::int64_t chebyshev(Position a, Position b) {
    return a.chebyshevDistanceTo(b);
}

// Some unit of `seat` spots `unit`'s stealth: it stands next to it, or its stealth vision reaches it.
template <typename Units>
bool seatRevealsStealth(const Units& units, Player seat, const UnitOnBoard& unit) {
    // Distances run from anchor to anchor, so the other cells of a larger footprint do not count.
    // Hit points are not tested: a dead viewer still spots until it is taken off the board.
    for (const UnitRef& viewer : units) {
        if (viewer->owner != seat)
            continue;
        const auto distance = chebyshev(viewer->position, unit.position);
        // Distance 0 or 1 is enough by itself. Farther off the range must cover the gap: a range
        // of 3 spots a unit at distance 3 but not at 4.
        if (distance < 2 || stealthVisionRange(*viewer) >= distance)
            return true;
    }
    return false;
}

// Some unit of `seat` has invisibility vision reaching `unit`; standing next to it is not enough.
template <typename Units>
bool seatRevealsInvisibility(const Units& units, Player seat, const UnitOnBoard& unit) {
    // A neighbour at distance 1 is spotted only with a range of at least 1.
    for (const UnitRef& viewer : units)
        if (viewer->owner == seat && invisibilityVisionRange(*viewer) >= chebyshev(viewer->position, unit.position))
            return true;
    return false;
}

}  // namespace

const PositionSet& GameState::getVisiblePositions(Player seat) const {
    auto found = visiblePositions.find(seat);
    return found == visiblePositions.end() ? kNothingSeen : found->second;
}

// The hiding effects are tested one after the other and each must be beaten: a unit that is both
// stealthed and invisible stays concealed while either holds, and a spotted one can still be
// hidden by its bush. Whether the seat sees the cell at all is not asked here, so callers combine
// this with the visible cells.
bool GameState::isUnitConcealed(const UnitOnBoard& unit, Player seat) const {
    if (unit.owner == seat)
        return false;
    const auto units = allUnits();
    if (unit.hasStealth() && !seatRevealsStealth(units, seat, unit))
        return true;
    if (unit.isInvisible() && !seatRevealsInvisibility(units, seat, unit))
        return true;
    // An anchor off the board has no tile, and so no cover from terrain.
    const Tile* tile = getTile(unit.position);
    if (tile == nullptr || !tile->providesConcealment())
        return false;
    if (auto bush = bushVision.find(seat); bush != bushVision.end() && bush->second.contains(unit.position))
        return false;
    // Without sight into the bush, the cover is lost only when a unit of the seat stands on or
    // next to the anchor. Viewers are taken where they are now, while bushVision dates from the
    // last vision pass.
    return std::none_of(units.begin(), units.end(), [&](const UnitRef& viewer) {
        return viewer->owner == seat && chebyshev(viewer->position, unit.position) <= 1;
    });
}

// One spotted effect is enough here, whereas isUnitConcealed needs both beaten. A unit with both
// can thus be reported as revealed and still be concealed.
bool GameState::isStealthOrInvisibilityRevealed(const UnitOnBoard& unit) const {
    const Player opponent = opponentOf(unit.owner);
    const auto units = allUnits();
    return (unit.hasStealth() && seatRevealsStealth(units, opponent, unit)) ||
           (unit.isInvisible() && seatRevealsInvisibility(units, opponent, unit));
}

// Hit points are not tested, so a dead enemy still on the board is listed.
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
    // The fog copies are kept by unit id without a seat. That suffices because a unit has one
    // opponent, and its owner has already been answered above.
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
    // Both seats' buildings share one memory, so the owner test keeps a seat's own building from
    // counting as fogged.
    const UnitRef building = getLastKnownBuilding(position);
    return building && building->owner != seat && !isVisibleTo(position, seat);
}

// The player state keeps its champion after removal from the board, so the hit points are tested
// here and not just the reference.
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

// A champion at 0 hit points counts as not visible, so its fog copy, if there is one, is still
// returned. The same goes for the castle below.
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
    // The age is counted in turns: last seen on turn 4 and asked on turn 6, it is 2. A seat that
    // never saw the unit gets 0 without an age being worked out.
    return lastSeen ? foggedConfidenceForAge(turnNumber - *lastSeen) : 0.0;
}

// Visible units come first, as live references with full confidence. Remembered ones follow as fog
// copies at their last known anchor, so the computer player does not learn where they have moved
// since.
std::vector<AIUnitMemory> GameState::getKnownEnemyUnitsForAI(Player seat) const {
    std::vector<AIUnitMemory> known;
    const std::vector<UnitRef> visible = getVisibleEnemyUnits(seat);
    for (const UnitRef& unit : visible)
        known.push_back({unit, true, unit->position, 1.0});
    for (const UnitRef& unit : allUnits()) {
        // The hit points are those of the live unit, not of its copy, so a unit that died out of
        // sight drops out of the list. One taken off the board is not walked at all.
        if (unit->owner == seat || unit->currentHp <= 0 ||
            std::find(visible.begin(), visible.end(), unit) != visible.end())
            continue;
        const auto lastSeen = getUnitLastSeenTurn(unit->instanceId, seat);
        auto copy = getLastKnownUnitState(unit->instanceId);
        auto where = lastKnownPositions.find(unit->instanceId);
        // All three records are needed; a unit that lacks one is left out rather than reported
        // with a guess.
        if (lastSeen && copy && where != lastKnownPositions.end())
            known.push_back({std::move(copy), false, where->second, foggedConfidenceForAge(turnNumber - *lastSeen)});
    }
    return known;
}

}  // namespace quorvane
