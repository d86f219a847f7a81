/*
 * Computes what one attack and its counter-attack would do, and whether the attack is allowed.
 * Damage starts as one hit, either plain or of the best kind in reach, and predictFrom then turns
 * that hit into a full outcome by applying attack count, aura reduction, shields, lifesteal and
 * the counter, in that order. The counter reuses the same hit formulas with the two units swapped.
 * Both units are read through const references, so a prediction can be asked for repeatedly;
 * carrying out the result is left to the caller.
 */
#include "rules/combat_system.h"

#include <algorithm>

#include "model/card_model.h"
#include "model/damage_kind.h"
#include "model/unit_on_board.h"
#include "rules/berserk_system.h"
#include "rules/passive_ability_system.h"

namespace quorvane {
namespace {

// Both parts matter: a unit with per-kind values but an empty basic-attack list falls back to
// plain damage in the formulas, although canAttack refuses it.
bool attacksByManifest(const UnitOnBoard& unit) {
    return unit.hasManifestStats() && !unit.basicAttackManifests.empty();
}

// 5 attack against 8 defence gives -3, which the floor lifts to 1. The floor holds at 0 attack
// too, so calculateCounterDamage and canAttack test the attack of a plain unit themselves.
std::int64_t plainDamage(const UnitOnBoard& attacker, const UnitOnBoard& defender) {
    return std::max<std::int64_t>(attacker.effectiveAtkWithItems() - defender.effectiveDefWithItems(), 1);
}

std::int64_t manifestDamage(const UnitOnBoard& attacker, const UnitOnBoard& defender, const std::string& kind) {
    // The conditional attack joins before defence is taken off and the floor applied: 4 + 3
    // against 5 gives 2, whereas adding it after the floor would give 1 + 3 = 4.
    const std::int64_t atk =
        attacker.getEffectiveManifestAtk(kind) + attacker.getCombatConditionalManifestAtk(kind, defender);
    return std::max<std::int64_t>(atk - defender.getEffectiveManifestDef(kind), 1);
}

// The basic attack's choice: the kind (none when no kind reaches) and its damage.
std::pair<std::optional<std::string>, std::int64_t> bestBasicAttack(const UnitOnBoard& attacker,
                                                                    const UnitOnBoard& defender) {
    std::optional<std::string> best;
    std::int64_t bestDamage = 0;
    for (const std::string& kind : attacker.getManifestsInRange(defender.position)) {
        const std::int64_t damage = manifestDamage(attacker, defender, kind);
        // Only a strictly higher hit replaces the choice, so for hits of 4, 6 and 6 the second
        // kind wins. The test on best makes the first kind count whatever its damage.
        if (!best || damage > bestDamage) {
            best = kind;
            bestDamage = damage;
        }
    }
    return {best, bestDamage};
}

const char* boolText(bool value) {
    return value ? "true" : "false";
}

// Steps shared by both predictions once the damage of one hit and its kind are known.
CombatResult predictFrom(const UnitOnBoard& attacker, const UnitOnBoard& defender, std::int64_t damage,
                         const std::string& kind) {
    CombatResult result;
    result.firstStrike = PassiveAbilitySystem::hasFirstStrike(attacker);
    result.doubleStrike = PassiveAbilitySystem::hasDoubleStrike(attacker);
    result.attackCount = PassiveAbilitySystem::getAttackCount(attacker);
    const bool lifesteal = PassiveAbilitySystem::hasLifesteal(attacker);

    // The hits are multiplied first and reduced once as a sum: 4 damage twice with a reduction of
    // 3 gives 8 - 3 = 5, not (4 - 3) * 2 = 2.
    damage = reducedByAura(damage * result.attackCount, defender);
    if (!defender.shields.empty()) {
        // Shields come after the aura reduction, so they absorb only what the aura let through.
        // The kind is passed along because the preview takes it into account as an argument of its
        // own.
        auto [absorbed, remaining] = defender.previewShieldedDamage(damage, kind);
        result.defenderShielded = absorbed;
        result.toDefender = remaining;
    } else {
        result.toDefender = damage;
    }
    result.defenderDied = defender.currentHp - result.toDefender <= 0;
    // Lifesteal equals the damage left after shields and is not capped by the defender's health: 8
    // damage to a unit with 3 health still counts as 8. A fully absorbed hit gives 0.
    result.lifesteal = lifesteal && result.toDefender > 0 ? result.toDefender : 0;

    // The counter is dropped only when first strike and a kill come together. A defender that dies
    // to an attacker without first strike still strikes back.
    if (!(result.firstStrike && result.defenderDied)) {
        // The counter is a single hit; the striker's attack count does not multiply it. The aura
        // reduction and the shields here are the attacker's, since the roles are swapped.
        std::int64_t counter = reducedByAura(calculateCounterDamage(defender, attacker), attacker);
        if (!attacker.shields.empty() && counter > 0) {
            auto [absorbed, remaining] = attacker.previewShieldedDamage(counter, counterManifestOf(defender, attacker));
            result.attackerShielded = absorbed;
            counter = remaining;
        }
        result.toAttacker = counter;
    }
    // With 3 health, 4 lifesteal and a counter of 6 the attacker ends at 1 and lives; without the
    // lifesteal it would die.
    result.attackerDied = attacker.currentHp + result.lifesteal - result.toAttacker <= 0;
    return result;
}

}  // namespace

std::string CombatResult::toString() const {
    return "CombatResult(toDefender: " + std::to_string(toDefender) + ", toAttacker: " + std::to_string(toAttacker) +
           ", defenderDied: " + boolText(defenderDied) + ", attackerDied: " + boolText(attackerDied) +
           ", defenderShielded: " + std::to_string(defenderShielded) +
           ", attackerShielded: " + std::to_string(attackerShielded) + ", firstStrike: " + boolText(firstStrike) +
           ", doubleStrike: " + boolText(doubleStrike) + ", lifesteal: " + std::to_string(lifesteal) + ")";
}

std::int64_t calculateBasicAttackDamage(const UnitOnBoard& attacker, const UnitOnBoard& defender) {
    if (!attacksByManifest(attacker))
        return plainDamage(attacker, defender);
    return bestBasicAttack(attacker, defender).second;
}

DamageBreakdown getBasicAttackDamageBreakdown(const UnitOnBoard& attacker, const UnitOnBoard& defender) {
    DamageBreakdown breakdown;
    if (!attacksByManifest(attacker)) {
        breakdown.emplace(kPhysicalDamage, plainDamage(attacker, defender));
        return breakdown;
    }
    auto [kind, damage] = bestBasicAttack(attacker, defender);
    // When no kind reaches, the breakdown stays empty, and predictCombat and counterManifestOf
    // then fall back to the physical kind.
    if (kind)
        breakdown.emplace(*kind, damage);
    return breakdown;
}

std::int64_t calculateSingleManifestDamage(const UnitOnBoard& attacker, const UnitOnBoard& defender,
                                           const std::string& manifest) {
    // A kind chosen by hand hits as hard as the same kind picked by the basic attack.
    return manifestDamage(attacker, defender, manifest);
}

DamageBreakdown getAttackDamageOptions(const UnitOnBoard& attacker, const UnitOnBoard& defender) {
    DamageBreakdown options;
    if (!attacksByManifest(attacker)) {
        options.emplace(kPhysicalDamage, plainDamage(attacker, defender));
        return options;
    }
    for (const std::string& kind : attacker.basicAttackManifests)
        options.emplace(kind, calculateSingleManifestDamage(attacker, defender, kind));
    return options;
}

// Counts the listed kinds without asking about range, as getAttackDamageOptions does when it
// offers them.
bool hasMultipleAttackOptions(const UnitOnBoard& unit) {
    return unit.hasManifestStats() && unit.basicAttackManifests.size() >= 2;
}

std::optional<std::string> getSelectedManifestForAttack(const UnitOnBoard& attacker, const UnitOnBoard& defender) {
    if (!attacksByManifest(attacker))
        return std::nullopt;
    return attacker.selectBestManifestForTarget(attacker.nearestCellOf(defender));
}

std::int64_t calculateCounterDamage(const UnitOnBoard& striker, const UnitOnBoard& target) {
    if (striker.category == UnitCategory::building)
        return 0;
    if (!striker.hasManifestStats()) {
        // Range and attack must be tested here because plainDamage would give at least 1 even to a
        // distant or powerless striker.
        const bool inRange = striker.attackDistanceTo(striker.nearestCellOf(target)) <= striker.attackRange;
        if (inRange && striker.effectiveAtkWithItems() > 0)
            return plainDamage(striker, target);
        return 0;
    }
    // The selected kind serves only as a yes or no: it decides whether there is a counter, while
    // the damage comes from the best basic attack.
    if (!striker.selectRetaliateManifest(striker.nearestCellOf(target)))
        return 0;
    return calculateBasicAttackDamage(striker, target);
}

bool treatsAsFoe(const UnitOnBoard& attacker, const UnitOnBoard& target) {
    // Identity is tested by address, so both references must point at the units themselves; a copy
    // of a unit hostile to all would count as its foe.
    if (&attacker == &target)
        return false;
    return BerserkSystem::isHostileToAll(attacker) || target.owner != attacker.owner;
}

bool canAttack(const UnitOnBoard& attacker, const UnitOnBoard& target) {
    if (attacker.hasAttacked) {
        return false;
    }
    const std::int64_t distance = attacker.attackDistanceTo(attacker.nearestCellOf(target));
    // Distance 0 means a shared cell and is refused. Ownership is not asked here; treatsAsFoe
    // answers that separately.
    if (distance == 0 || distance > attacker.attackRange) {
        return false;
    }
    if (!attacker.hasManifestStats()) {
        const std::int64_t atk = attacker.effectiveAtkWithItems();
        if (atk > 0)
            return true;
        return false;
    }
    if (attacker.basicAttackManifests.empty()) {
        return false;
    }
    bool hasPower = false;
    for (const std::string& kind : attacker.basicAttackManifests)
        hasPower = hasPower || attacker.getEffectiveManifestAtk(kind) > 0;
    // The unit's range may reach further than any of its kinds; such an attack could deal nothing.
    return hasPower && !attacker.getManifestsInRange(attacker.nearestCellOf(target)).empty();
}

CombatResult predictCombat(const UnitOnBoard& attacker, const UnitOnBoard& defender) {
    DamageBreakdown breakdown = getBasicAttackDamageBreakdown(attacker, defender);
    // The breakdown holds at most one entry, so its first is the chosen kind. The kind is copied
    // out before the breakdown is moved into the result below.
    const std::string kind = breakdown.empty() ? std::string(kPhysicalDamage) : breakdown.begin()->first;
    CombatResult result = predictFrom(attacker, defender, calculateBasicAttackDamage(attacker, defender), kind);
    result.damageBreakdown = std::move(breakdown);
    return result;
}

CombatResult predictCombatWithManifest(const UnitOnBoard& attacker, const UnitOnBoard& defender,
                                       const std::string& manifest) {
    const std::int64_t damage = calculateSingleManifestDamage(attacker, defender, manifest);
    CombatResult result = predictFrom(attacker, defender, damage, manifest);
    // The breakdown carries the damage after the attack count and the flat reduction.
    const int count = PassiveAbilitySystem::getAttackCount(attacker);
    // This repeats the first step of predictFrom, before shields, so a change to the order of
    // count and reduction must be made in both places. A hit of 3 struck twice with a reduction of
    // 1 is listed as 5.
    result.damageBreakdown.emplace(manifest, reducedByAura(damage * count, defender));
    return result;
}

std::int64_t reducedByAura(std::int64_t damage, const UnitOnBoard& target) {
    const std::int64_t reduction = target.auraBonus.damageReduction;
    // A hit of 5 with reduction 3 becomes 2, and a hit of 2 becomes 1. A damage of 0 is passed
    // through, otherwise the floor would turn a hit that never landed into 1.
    if (damage > 0 && reduction > 0)
        return std::max<std::int64_t>(damage - reduction, 1);
    return damage;
}

std::string counterManifestOf(const UnitOnBoard& striker, const UnitOnBoard& target) {
    // The counter deals the striker's best basic attack against the target, so it lands as that kind.
    const DamageBreakdown breakdown = getBasicAttackDamageBreakdown(striker, target);
    return breakdown.empty() ? std::string(kPhysicalDamage) : breakdown.begin()->first;
}

}  // namespace quorvane
