/*
 * Keeps the units of a match findable by covered cell and by instance id, and answers board
 * questions from those two indexes. Placing a unit or the starting walls ends in indexUnit,
 * removing one goes through unindexUnit, and both count a change so that data derived from the
 * board can be recognised as stale. A footprint is worked out from the unit's current anchor, so a
 * unit must leave the indexes before its anchor changes and enter them again afterwards.
 */
#include "model/game_state.h"
#include "model/board_layout.h"

#include <algorithm>
#include <sstream>

#include "model/builtin_cards.h"

namespace quorvane {
namespace {

bool isOnBoard(Position cell) {
    return board_layout::isOnBoard(cell);
}

std::string listText(const std::vector<std::string>& items) {
    std::string text = "[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            text += ", ";
        text += items[i];
    }
    return text + "]";
}

std::string mapText(const StatMap& map) {
    std::string text = "{";
    bool first = true;
    for (const auto& [kind, value] : map) {
        if (!first)
            text += ", ";
        first = false;
        text += kind + ": " + std::to_string(value);
    }
    return text + "}";
}

// Runs after the unit is indexed and only reads it. The early return keeps the message strings
// from being built when diagnostics are off.
void printPlacementDiagnostics(const UnitOnBoard& unit, const MatchContext& context) {
    if (!context.diagnostics)
        return;
    auto line = [&context](const std::string& message) { context.diagnose("GameState", message); };
    line("=== ATTACK CAPABILITY DEBUG ===");
    line("Placed unit: " + unit.card->name);
    line("  attackRange: " + std::to_string(unit.attackRange));
    line("  basicAttackManifests: " + listText(unit.basicAttackManifests));
    line(std::string("  hasManifestStats: ") + (unit.hasManifestStats() ? "true" : "false"));
    line("  currentManifestAtk: " + mapText(unit.manifestAtk));
    if (!unit.basicAttackManifests.empty()) {
        line("  Manifest ATK values:");
        for (const std::string& kind : unit.basicAttackManifests)
            line("    - " + kind + ": " + std::to_string(unit.getEffectiveManifestAtk(kind)));
    }
    line(std::string("  ✓ canDeclareAttacks: ") + (unit.canDeclareAttacks() ? "true" : "false"));
    line("=== END DEBUG ===");
}

// The unit lookups return references, so a miss needs a null entry that outlives the call.
const UnitRef kNoUnit{};

}  // namespace

// Members are initialised in the order the class declares them, and `tiles` comes before
// `context`. The board map is therefore read before the pointer is moved from; declaring `context`
// first would leave a null pointer to read through here.
GameState::GameState(std::shared_ptr<MatchContext> matchContext, PlayerState player1State, PlayerState player2State)
    : player1(std::move(player1State)),
      player2(std::move(player2State)),
      tiles(createMatchBoard(matchContext->boardMap)),
      context(std::move(matchContext)) {}

// ---- Queries ----

const Tile* GameState::getTile(Position position) const {
    // A map file may hold cells beyond the board; they are not part of it.
    if (!isOnBoard(position))
        return nullptr;
    auto found = tiles.find(position);
    return found == tiles.end() ? nullptr : &found->second;
}

Tile* GameState::getTile(Position position) {
    if (!isOnBoard(position))
        return nullptr;
    auto found = tiles.find(position);
    return found == tiles.end() ? nullptr : &found.value();
}

// The list holds its own references, so a caller may add or remove units while walking it, unlike
// allUnits().
std::vector<UnitRef> GameState::getPlayerUnits(Player seat) const {
    std::vector<UnitRef> units;
    for (const UnitRef& unit : allUnits())
        if (unit->owner == seat)
            units.push_back(unit);
    return units;
}

// The reference can point into the index itself. Copy it before a change to the board that could
// drop the entry.
const UnitRef& GameState::getUnitAt(Position position) const {
    auto found = unitsByPosition.find(position);
    return found == unitsByPosition.end() ? kNoUnit : found->second;
}

const UnitRef& GameState::getUnitById(const std::string& instanceId) const {
    auto found = unitsById.find(instanceId);
    return found == unitsById.end() ? kNoUnit : found->second;
}

bool GameState::isValidSetupPosition(Position position, Player seat) const {
    // The qualifier is needed: inside the class the plain name finds this member, which hides the
    // free function.
    return quorvane::isValidSetupPosition(unitsByPosition, seat, position, tiles);
}

bool GameState::isInStartingBase(int row, int col, Player seat) const {
    return isInDeploymentZone(Position(row, col), seat);
}

bool GameState::isSunCycle() const {
    // Three turns of Sun alternate with three of Moon: turn 3 gives 2 and is Sun, turn 4 gives 3
    // and is Moon, turn 7 gives 0 and is Sun again.
    return (turnNumber - 1) % 6 < 3;
}

bool GameState::isVisibleTo(Position position, Player seat) const {
    auto found = visiblePositions.find(seat);
    return found != visiblePositions.end() && found->second.contains(position);
}

std::shared_ptr<const CardModel> GameState::getCastleCardForPlayer(Player seat) const {
    const PlayerState& state = getPlayerState(seat);
    return state.castleCard ? state.castleCard : builtinCastleCardFor(seat);
}

bool GameState::isPossessedItemEquipped(const std::string& cardId, Player seat) const {
    for (const UnitRef& unit : allUnits()) {
        if (unit->owner != seat)
            continue;
        // A slot may hold no card and a card may have no item settings, so both are tested before
        // `possessed` is read.
        for (const auto& [slot, item] : unit->equippedItems)
            if (item.card && item.card->id == cardId && item.card->itemConfig && item.card->itemConfig->possessed)
                return true;
    }
    return false;
}

// ---- Changes ----

bool GameState::cellsAreFree(const std::vector<Position>& cells, const std::string* ignoredId) const {
    // One bad cell refuses the whole footprint. With a null `ignoredId` any occupant blocks; with
    // an id, a unit may overlap the cells it already holds, as a one-step move of a large unit
    // does.
    for (Position cell : cells) {
        if (!isOnBoard(cell))
            return false;
        // This method is const, so the const getTile is chosen and the test does not give the
        // board a new stamp.
        const Tile* tile = getTile(cell);
        if (!tile || !tile->canBeEntered())
            return false;
        const UnitRef& occupant = getUnitAt(cell);
        if (occupant && (!ignoredId || occupant->instanceId != *ignoredId))
            return false;
    }
    return true;
}

// Overwrites whatever the cells and the id held before, so the caller must have settled that they
// are free.
void GameState::indexUnit(const UnitRef& unit) {
    for (Position cell : unit->getOccupiedPositions())
        unitsByPosition[cell] = unit;
    unitsById[unit->instanceId] = unit;
    noteChange();
}

void GameState::unindexUnit(const UnitOnBoard& unit) {
    for (Position cell : unit.getOccupiedPositions()) {
        auto found = unitsByPosition.find(cell);
        // Only entries that point to this very unit are erased. A refused placement still sets the
        // anchor, so a unit's footprint can lie over cells that belong to another.
        if (found != unitsByPosition.end() && found->second.get() == &unit)
            unitsByPosition.erase(found);
    }
    unitsById.erase(unit.instanceId);
    noteChange();
}

// The id test comes before the anchor is set, so a unit already on the board keeps the anchor that
// matches its indexed cells. `unit` must not be null.
bool GameState::placeUnit(const UnitRef& unit, Position position) {
    // A unit on the board moves through moveUnit; placing it again would leave its old cells behind.
    // Nor may a second unit take an id in use.
    if (unitsById.contains(unit->instanceId))
        return false;
    unit->position = position;
    if (!cellsAreFree(unit->getOccupiedPositions(), nullptr))
        return false;
    indexUnit(unit);
    printPlacementDiagnostics(*unit, *context);
    return true;
}

// The owner's champion and castle references are left alone, so the unit stays reachable through
// the player state after it has left the board.
void GameState::removeUnit(const UnitRef& entry) {
    // The caller may hand in the board's own entry, which unindexing drops: hold the unit meanwhile.
    const UnitRef unit = entry;
    if (!unit)
        return;
    unindexUnit(*unit);
    if (scrapsCardOnRemoval(*unit))
        getPlayerState(unit->owner).scrapPile.push_back(unit->card);
}

// The castle test compares addresses, so pass the live unit: a fog copy would not match the seat's
// castle.
bool GameState::scrapsCardOnRemoval(const UnitOnBoard& unit) const {
    if (unit.category != UnitCategory::building)
        return true;
    // A structure played from a deck is a building too, and its card is its owner's like any other.
    const bool castle = unit.isCastle() || getPlayerState(unit.owner).castle.get() == &unit;
    const bool wall = unit.card->id == kWallCardId;
    return !castle && !wall;
}

// Walls are told apart by kWallCardId when they are removed, so a card passed in needs that id to
// stay out of the scrap pile. All the walls share the one card.
void GameState::placeStartingWalls(std::shared_ptr<const CardModel> wallCard) {
    if (!wallCard)
        wallCard = wallWithPicture(builtinWallCard());
    const UnitPlacement wallPlacement{UnitCategory::building, 5, true, true, 1};
    for (const board_layout::StartingWall& wall : startingWalls()) {
        auto unit = std::make_shared<UnitOnBoard>(wallCard, wall.id, wall.seat, wall.cell, wallPlacement);
        indexUnit(unit);
    }
}

// Call this after the turn number has changed, since the cycle is read from it once for all units.
// Units without equipped items are skipped and keep their bonus layer as it is.
void GameState::recalculateAllUnitBonuses() {
    const bool sun = isSunCycle();
    for (const UnitRef& unit : allUnits())
        if (unit->hasItemSlots() && !unit->equippedItems.empty())
            unit->recalculateItemBonuses(sun);
}

std::string GameState::generateInstanceId(const std::string& prefix) {
    // The counter rises before use and is shared by all prefixes: asking for "a" and then "b" on a
    // new match gives "a_1" and "b_2".
    return prefix + "_" + std::to_string(++instanceCounter_);
}

}  // namespace quorvane
