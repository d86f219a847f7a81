/*
 * Answers which units and tile upgrades a unit may strike, finds the way it can walk, and carries
 * out a strike on a tile upgrade. The target lists and the path search judge the board through
 * SeatSight, as the unit's own seat knows it, so what a player is offered does not give away a
 * hidden unit. A strike on an upgrade keeps a fixed order: checkTileUpgradeStrike refuses first,
 * then the damage is applied, the attack is spent, and the result is reported and logged. The
 * ability lookups at the end hand over to the ability systems and the battle action executor.
 */
#include "match/game_manager.h"
#include "model/match_requests.h"

#include "match/battle_action_executor.h"
#include "model/seat_sight.h"
#include "rules/berserk_system.h"
#include "rules/combat_system.h"
#include "rules/vision_pass.h"

namespace quorvane {

// The attacker must be untapped, must not have attacked yet, and must be the unit whose battle
// turn it is. The turn's unit is tested for null first, and compared by instanceId because only a
// reference is at hand here, not the shared handle.
bool GameManager::mayAttackNow(const UnitOnBoard& attacker) const {
    return !attacker.hasAttacked && !attacker.isTapped && attacker.canDeclareAttacks() &&
           gameState->phase == GamePhase::battlePhase && turnManager.currentBattleUnit() &&
           turnManager.currentBattleUnit()->instanceId == attacker.instanceId;
}

std::optional<PathResult> GameManager::getPathTo(const UnitRef& unit, Position target) const {
    if (!unit || !unit->canMove())
        return std::nullopt;
    const KnownOccupancy& known = SeatSight(*gameState, unit->owner).occupancy();
    // Only units known to the owner's seat block this search, so a found path may run through a
    // unit hidden from that seat.
    PathResult path = Pathfinder(gameState->tiles, known).findPath(*unit, target);
    if (!path.found)
        return std::nullopt;
    return path;
}

// Plans the way on what the seat knows, then cuts that plan against the real board. moveUnit takes
// the last cell of the result as the place where the unit comes to rest.
std::optional<PathResult> GameManager::walkedPath(const UnitOnBoard& unit, Position target) const {
    const KnownOccupancy& known = SeatSight(*gameState, unit.owner).occupancy();
    const PathResult planned = Pathfinder(gameState->tiles, known).findPath(unit, target);
    // A plan of fewer than two cells holds no step, so there is nothing to cut. moveUnit reads the
    // empty answer as "go straight for the target".
    if (!planned.found || planned.path.size() < 2)
        return std::nullopt;
    return Pathfinder(*gameState).walkablePart(unit, planned);
}

std::vector<UnitRef> GameManager::getValidAttackTargets(const UnitRef& attacker) const {
    if (!attacker || !mayAttackNow(*attacker))
        return {};
    const bool hostileToAll = BerserkSystem::isHostileToAll(*attacker);
    const SeatSight sight(*gameState, attacker->owner);
    std::vector<UnitRef> targets;
    for (const UnitRef& unit : gameState->allUnits()) {
        // For an attacker hostile to all, a candidate must also have at least 1 HP left; for any
        // other attacker treatsAsFoe decides alone.
        const bool candidate = treatsAsFoe(*attacker, *unit) && (!hostileToAll || unit->currentHp >= 1);
        // A larger unit is attacked at its cell nearest to the attacker, which must be in reach and seen; a
        // unit its owner cannot see for stealth, invisibility or a bush is no target either. A unit without
        // damage kinds strikes with its plain attack, in its attack range.
        const Position cell = attacker->nearestCellOf(*unit);
        const bool reaches = attacker->basicAttackManifests.empty()
                                 ? canAttack(*attacker, *unit)
                                 : attacker->selectBestManifestForTarget(cell).has_value();
        if (candidate && reaches && sight.sees(cell) && !sight.conceals(*unit))
            targets.push_back(unit);
    }
    return targets;
}

// Compares handles, so it is true only for the very unit object the executor is acting with. A
// null unit or an absent executor gives false.
bool GameManager::isUnderBerserkAction(const UnitRef& unit) const {
    return unit && battleActionExecutor && battleActionExecutor->unitUnderBerserkAction() == unit;
}

namespace {

// What the attacker deals to a tile upgrade on the cell: the ATK of its best damage kind in reach, or, for a
// unit without damage kinds, its plain ATK within its attack range; none when nothing reaches the cell.
std::optional<std::int64_t> upgradeStrikeOf(const UnitOnBoard& attacker, Position cell) {
    if (attacker.basicAttackManifests.empty()) {
        const std::int64_t distance = attacker.attackDistanceTo(cell);
        // With an attackRange of 2, distances 1 and 2 are in reach, while 0 and 3 are not. A unit
        // that has manifest stats but an empty manifest list gets no plain strike either.
        if (attacker.hasManifestStats() || distance == 0 || distance > attacker.attackRange)
            return std::nullopt;
        return attacker.effectiveAtkWithItems();
    }
    const std::optional<std::string> kind = attacker.selectBestManifestForTarget(cell);
    if (!kind)
        return std::nullopt;
    return attacker.getEffectiveManifestAtk(*kind);
}

}  // namespace

std::vector<Position> GameManager::getAttackableTileUpgradePositions(const UnitRef& attacker) const {
    if (!attacker || !mayAttackNow(*attacker))
        return {};
    // A cell where a unit stands that the attacker's seat cannot see is struck like an empty one: the
    // blow falls on the upgrade, whoever hides in it.
    const SeatSight sight(*gameState, attacker->owner);
    std::vector<Position> cells;
    for (int row = 0; row < 15; ++row)
        for (int col = 0; col < 15; ++col) {
            const Position cell(row, col);
            const Tile* tile = gameState->getTile(cell);
            if (tile && tile->upgrade && !sight.occupantAt(cell).unit && upgradeStrikeOf(*attacker, cell) &&
                sight.sees(cell))
                cells.push_back(cell);
        }
    return cells;
}

// Gives the reason for a refusal, or nothing when the strike may go ahead. The upgrade is looked
// for before the attacker, so a cell without one is reported first even when the attacker is null.
std::optional<std::string> GameManager::checkTileUpgradeStrike(const UnitRef& attacker, Position cell) const {
    const Tile* tile = gameState->getTile(cell);
    if (!tile || !tile->upgrade)
        return "No tile upgrade at target";
    if (!attacker || attacker->hasAttacked || attacker->isTapped || !attacker->canDeclareAttacks())
        return "Unit cannot attack";
    const std::optional<std::int64_t> strike = upgradeStrikeOf(*attacker, cell);
    if (!strike)
        return "Target out of range";
    // In reach but without power is a case of its own: upgradeStrikeOf can return 0, which is a
    // value and so passes the range test above.
    if (*strike < 1)
        return "Unit has no attack power";
    return std::nullopt;
}

QCoro::Task<std::optional<std::string>> GameManager::attackTileUpgrade(UnitRef attacker, Position cell) {
    GameState& state = *gameState;
    if (auto refusal = checkTileUpgradeStrike(attacker, cell))
        co_return refusal;
    Tile* tile = state.getTile(cell);
    // The check just made found a strike and nothing has changed since, so the optional holds a
    // value of at least 1.
    const std::int64_t damage = *upgradeStrikeOf(*attacker, cell);
    TileUpgrade& upgrade = *tile->upgrade;
    const bool destroyed = upgrade.takeDamage(static_cast<int>(damage));
    attacker->hasAttacked = true;
    // The unit id is built from the cell: row 3, column 7 gives "tile_upgrade_3_7".
    context->report(
        match_events::Damaged{.unitId = "tile_upgrade_" + std::to_string(cell.row) + "_" + std::to_string(cell.col),
                              .cell = cell,
                              .amount = static_cast<int>(damage)});
    const std::string name = upgrade.displayName();
    if (destroyed) {
        requestEffect(*context, "unit_death", cell);
        state.log.push_back(attacker->card->name + " destroyed the " + name + " at " + cell.toString() + "!");
        // This ends the life of the object behind the upgrade reference, so nothing may read it
        // from here on.
        tile->upgrade.reset();
        recomputeVision();
    } else {
        state.log.push_back(attacker->card->name + " attacked " + name + " at " + cell.toString() + " (" +
                            std::to_string(upgrade.hp) + "/" + std::to_string(upgrade.maxHp) + " HP remaining)");
    }
    co_return std::nullopt;
}

// This lookup and the four after it answer a null unit with an empty result, so callers need not
// test for one.
std::vector<ActivatedAbility> GameManager::getUnitActivatedAbilities(const UnitRef& unit) const {
    return unit ? ActivatedAbilitySystem::getActivatedAbilities(*unit) : std::vector<ActivatedAbility>{};
}

std::optional<BattleAbility> GameManager::getUnitBattleAbility(const UnitRef& unit) const {
    return unit ? BattleAbilitySystem::getBattleAbility(*unit) : std::nullopt;
}

std::vector<UnitRef> GameManager::getBattleAbilityTargets(const UnitRef& unit) const {
    return unit ? battleActionExecutor->getBattleAbilityTargets(*unit) : std::vector<UnitRef>{};
}

std::vector<Position> GameManager::getBattleAbilityPlacements(const UnitRef& unit) const {
    return unit ? battleActionExecutor->getBattleAbilityPlacements(*unit) : std::vector<Position>{};
}

std::vector<Position> GameManager::getBattleAbilityLinePositions(const UnitRef& unit) const {
    return unit ? battleActionExecutor->getBattleAbilityLinePositions(*unit) : std::vector<Position>{};
}

// The unit is dereferenced at once, so the caller must pass one that is not null.
BattleAbilityCheckResult GameManager::canUseBattleAbility(const UnitRef& unit) const {
    return battleActionExecutor->canUseBattleAbility(*unit);
}

std::optional<CardActivationDisplayInfo> GameManager::getActivationDisplayInfo(Player viewer) const {
    return activationManager.getDisplayInfo(*gameState, viewer);
}

}  // namespace quorvane
