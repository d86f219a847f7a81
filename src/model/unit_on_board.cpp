/*
 * Builds a unit's mutable state from its card and placement, then answers questions about the
 * cells it covers, its abilities and its attack reach. After construction, combat numbers are read
 * from the unit's own fields, while structure flags, terrain and per-kind ranges are still read
 * from the card. Range tests all go through one distance measure that takes the unit's whole
 * footprint into account.
 */
#include "model/unit_on_board.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "model/card_model.h"
#include "model/footprint.h"

namespace quorvane {
namespace {

// Zeros are left out because an absent kind already reads as 0, and because an empty attack map is
// what marks a unit as fighting with its flat attack.
StatMap toStatMap(const tsl::ordered_map<std::string, int>& source) {
    StatMap result;
    for (const auto& [kind, value] : source)
        if (value != 0)
            result.emplace(kind, value);
    return result;
}

// Effectiveness may be fractional on a card; the unit holds it truncated toward zero.
StatMap toStatMap(const tsl::ordered_map<std::string, double>& source) {
    StatMap result;
    for (const auto& [kind, value] : source) {
        // Converting NaN or an infinity to an integer is undefined behaviour, so such a value is
        // dropped before the cast.
        if (!std::isfinite(value))
            continue;
        const auto whole = static_cast<std::int64_t>(std::trunc(value));
        // The zero test follows the truncation: 0.9 becomes 0 and is left out, while -1.5 is kept
        // as -1.
        if (whole != 0)
            result.emplace(kind, whole);
    }
    return result;
}

// Erasing on 0 keeps the rule that base maps never hold a 0. A new kind goes to the end of the
// map; an existing one keeps its place.
void setOrRemove(StatMap& map, std::string_view kind, std::int64_t value) {
    if (value == 0) {
        map.erase(std::string(kind));
        return;
    }
    map[std::string(kind)] = value;
}

}  // namespace

UnitOnBoard::UnitOnBoard(std::shared_ptr<const CardModel> unitCard, std::string id, Player ownerSeat, Position anchor,
                         UnitPlacement placement)
    : instanceId(std::move(id)),
      card(std::move(unitCard)),
      owner(ownerSeat),
      position(anchor),
      category(placement.category),
      zIndex(placement.zIndex),
      blocksMovement(placement.blocksMovement),
      blocksVision(placement.blocksVision) {
    // Tests the member, since the parameter has been moved from by now. Every later read of the
    // card relies on this check.
    if (!card)
        throw std::invalid_argument("UnitOnBoard '" + instanceId + "' needs a card");
    const auto& stats = card->stats;
    currentHp = stats ? stats->hp : 1;
    speed = stats ? stats->speed.value_or(0) : 0;
    move = stats ? stats->move.value_or(2) : 2;
    attackRange = stats ? stats->attackRange.value_or(1) : 1;
    // The placement's value wins. Otherwise a card with stats but no vision range sees 5 cells,
    // and a card without stats sees 3.
    visionRange = placement.visionRange ? *placement.visionRange : (stats ? stats->visionRange.value_or(5) : 3);
    atk = stats ? stats->atk.value_or(0) : 0;
    def = stats ? stats->def.value_or(0) : 0;
    if (stats) {
        manifestAtk = toStatMap(stats->manifestAtk());
        manifestDef = toStatMap(stats->manifestDef());
        effectiveness = toStatMap(stats->effectiveness());
        zodiacSign = stats->zodiacSign;
        level = stats->level.value_or(1);
        width = stats->width;
        height = stats->height;
    }
    // Asked of the card itself, so these are also filled in for a card without stats.
    basicAttackManifests = card->effectiveBasicAttackManifests();
    suit = card->effectiveSuit();
}

// ---- Identity and placement ----

std::vector<Position> UnitOnBoard::getOccupiedPositions() const {
    if (width == 1 && height == 1)
        return {position};
    return computeFootprint(position, static_cast<int>(width), static_cast<int>(height));
}

bool UnitOnBoard::occupiesPosition(Position cell) const {
    if (width == 1 && height == 1)
        return cell == position;
    return isInFootprint(cell, position, static_cast<int>(width), static_cast<int>(height));
}

// A card without stats counts as a non-structure.
bool UnitOnBoard::isNonStructure() const {
    return !(card->stats && card->stats->isStructure);
}

bool UnitOnBoard::isCastle() const {
    return card->stats && card->stats->isCastle;
}

std::optional<std::vector<std::string>> UnitOnBoard::movementTerrain() const {
    if (!card->stats)
        return std::nullopt;
    return card->stats->movementTerrain;
}

bool UnitOnBoard::hasWaterMovement() const {
    return card->stats && card->stats->hasWaterMovement();
}

// ---- Statuses and abilities ----

void UnitOnBoard::addStatusEffect(std::string_view status) {
    statusEffects.add(status);
}

bool UnitOnBoard::hasStatus(std::string_view status) const {
    return statusEffects.has(status);
}

bool UnitOnBoard::hasStealth() const {
    return (card->stats && card->stats->stealth) || hasStatus(StatusId::stealthed);
}

bool UnitOnBoard::hasAnyAbility(std::string_view name) const {
    // A buff or debuff that takes an ability away wins over every source that grants it.
    if (contains(buffBonus.removedAbilities, name))
        return false;
    return hasStatus(name) || contains(socketBonus.grantedAbilities, name) ||
           contains(itemBonus.grantedAbilities, name) || contains(shieldBonus.grantedAbilities, name) ||
           contains(buffBonus.grantedAbilities, name);
}

// ---- Base per-kind values ----

void UnitOnBoard::setManifestAtk(std::string_view kind, std::int64_t value) {
    setOrRemove(manifestAtk, kind, value);
}

void UnitOnBoard::setManifestDef(std::string_view kind, std::int64_t value) {
    setOrRemove(manifestDef, kind, value);
}

// ---- Turn and attack tests ----

bool UnitOnBoard::canMove() const {
    if (hasMoved || isTapped || category == UnitCategory::building)
        return false;
    return effectiveMoveWithItems() >= 1;
}

bool UnitOnBoard::canDeclareAttacks() const {
    if (attackRange <= 0)
        return false;
    // A unit that fights with damage kinds is never judged by its flat attack.
    if (!manifestAtk.empty()) {
        // One listed kind with positive effective attack is enough. With an empty list the answer
        // is false, even if the flat attack is positive.
        return std::any_of(basicAttackManifests.begin(), basicAttackManifests.end(),
                           [this](const std::string& kind) { return getEffectiveManifestAtk(kind) > 0; });
    }
    return effectiveAtkWithItems() > 0;
}

std::int64_t UnitOnBoard::getAttackRangeForManifest(std::string_view kind) const {
    // Without stats or a config for the kind the range is 1; the unit's own attackRange is not
    // consulted.
    if (!card->stats)
        return 1;
    auto config = card->stats->getAttackConfig(kind);
    return config ? config->range : 1;
}

std::int64_t UnitOnBoard::attackDistanceTo(Position cell) const {
    if (width <= 1 && height <= 1)
        return position.attackDistanceTo(cell);
    // Also the upper limit of the answer: a multi-cell unit never reports more than 999.
    std::int64_t nearest = 999;
    for (Position covered : getOccupiedPositions())
        nearest = std::min<std::int64_t>(nearest, covered.attackDistanceTo(cell));
    return nearest;
}

Position UnitOnBoard::nearestCellOf(const UnitOnBoard& other) const {
    if (other.width <= 1 && other.height <= 1)
        return other.position;
    // The anchor is the first candidate and only a strictly nearer cell replaces it. With the
    // anchor at distance 4 and two other cells at 3, the earlier of those two is returned.
    Position nearest = other.position;
    std::int64_t distance = attackDistanceTo(nearest);
    for (Position covered : other.getOccupiedPositions()) {
        const std::int64_t reach = attackDistanceTo(covered);
        if (reach < distance) {
            distance = reach;
            nearest = covered;
        }
    }
    return nearest;
}

std::vector<std::string> UnitOnBoard::getManifestsInRange(Position cell) const {
    std::vector<std::string> inRange;
    if (basicAttackManifests.empty())
        return inRange;
    // The distance does not depend on the kind, so it is measured once. At distance 3 a kind with
    // range 3 is kept and one with range 2 is left out.
    const std::int64_t distance = attackDistanceTo(cell);
    for (const auto& kind : basicAttackManifests)
        if (getAttackRangeForManifest(kind) >= distance)
            inRange.push_back(kind);
    return inRange;
}

}  // namespace quorvane
