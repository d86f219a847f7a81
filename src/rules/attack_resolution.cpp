/*
 * Works out the numbers of one attack, then changes the two units step by step. The constructor
 * fills an AttackOutcome from the units as they stand; the later steps read it back, so a change
 * made through outcome() between steps alters what follows. The order matters: landHit applies the
 * dealt amount that absorbHit sets, and drainLife and counterLands judge the state after the
 * impact. resolveAttack runs all steps in a row.
 */
#include "rules/attack_resolution.h"

#include <algorithm>

#include "model/card_model.h"
#include "rules/combat_system.h"
#include "rules/passive_ability_system.h"

namespace quorvane {

namespace {

constexpr const char* kHidingStatuses[] = {"Stealthed", "Invisible"};

bool hasNamed(const UnitOnBoard& unit, std::string_view name) {
    return unit.hasStatus(name) || std::any_of(unit.buffs.begin(), unit.buffs.end(),
                                               [&](const BuffDebuffInstance& b) { return b.name == name; });
}

}  // namespace

AttackResolution::AttackResolution(GameState& state, UnitOnBoard& attacker, UnitOnBoard& defender,
                                   const std::optional<std::string>& manifest)
    : state_(state), attacker_(attacker), defender_(defender) {
    AttackOutcome& o = outcome_;
    o.whenAttacked = CombatTriggerSystem::processWhenAttackedEffects(
        attacker, attacker.position.chebyshevDistanceTo(defender.position), defender);
    if (manifest) {
        o.damage = calculateSingleManifestDamage(attacker, defender, *manifest);
        o.kind = *manifest;
    } else {
        const DamageBreakdown breakdown = getBasicAttackDamageBreakdown(attacker, defender);
        o.damage = calculateBasicAttackDamage(attacker, defender);
        // The kind is the breakdown's first key, and an empty breakdown counts as physical.
        o.kind = breakdown.empty() ? std::string(kPhysicalDamage) : breakdown.begin()->first;
    }
    o.firstStrike = PassiveAbilitySystem::hasFirstStrike(attacker);
    o.lifesteal = PassiveAbilitySystem::hasLifesteal(attacker);
    o.attackCount = PassiveAbilitySystem::getAttackCount(attacker);
    // The aura cuts the summed strikes once, not each strike: 3 damage struck twice against a
    // reduction of 1 gives 6 - 1 = 5, not 4.
    o.damage = reducedByAura(o.damage * o.attackCount, defender);
    // Reckoned before the defender is hit, from the defender as it stands now, and it lands as the kind
    // whose damage it deals.
    o.counter = reducedByAura(calculateCounterDamage(defender, attacker), attacker);
    o.counterKind = counterManifestOf(defender, attacker);
    o.attackerCell = attacker.position;
    o.defenderCell = defender.position;
    o.attacker = UnitMention::of(state, attacker);
    o.defender = UnitMention::of(state, defender);
}

void AttackResolution::absorbHit() {
    AttackOutcome& o = outcome_;
    o.dealt = o.prevented ? 0 : o.damage;
    if (o.dealt > 0 && !defender_.shields.empty()) {
        // With 5 damage of which the shields let 2 through, dealt becomes 2 and absorbed 3.
        o.dealt = defender_.processShieldedDamage(o.damage, o.kind);
        o.absorbed = o.damage - o.dealt;
    }
}

void AttackResolution::landHit() {
    AttackOutcome& o = outcome_;
    if (o.dealt > 0) {
        // Noted before the damage is applied, so a status that goes during it is still reported in
        // defenderLost. A cancelled or fully absorbed hit never gets here.
        std::vector<std::string> hiding;
        for (const char* status : kHidingStatuses)
            if (defender_.hasStatus(status))
                hiding.emplace_back(status);
        defender_.applyDamage(o.dealt);
        defender_.processOnDamaged(o.kind);
        for (const std::string& status : hiding) {
            defender_.removeBuffsByName(status);
            o.defenderLost.push_back(status);
        }
    }
    // Outside the damage test: a cancelled or fully absorbed hit still uses up the attack and ends
    // the attacker's hiding.
    attacker_.hasAttacked = true;
    for (const char* status : kHidingStatuses) {
        if (hasNamed(attacker_, status)) {
            attacker_.removeBuffsByName(status);
            o.attackerLost.emplace_back(status);
        }
    }
}

void AttackResolution::drainLife() {
    if (outcome_.lifesteal && outcome_.dealt > 0)
        outcome_.healed = PassiveAbilitySystem::applyLifesteal(attacker_, outcome_.dealt);
}

bool AttackResolution::counterLands() const {
    // Without first strike even a felled defender strikes back, with the counter reckoned before
    // the hit.
    return outcome_.counter > 0 && (!outcome_.firstStrike || defender_.currentHp > 0);
}

void AttackResolution::landCounter(std::int64_t counter) {
    AttackOutcome& o = outcome_;
    // An answer that cuts the counter to 0 leaves countered false; one the shields take whole
    // still sets it, with counterDealt 0.
    if (counter <= 0)
        return;
    o.countered = true;
    o.counterDealt = attacker_.processShieldedDamage(counter, o.counterKind);
    o.counterAbsorbed = counter - o.counterDealt;
    attacker_.applyDamage(o.counterDealt);
    attacker_.processOnDamaged(o.counterKind);
}

void AttackResolution::afterHit() {
    AttackOutcome& o = outcome_;
    // Tests damage, not dealt, so a hit the shields took whole still sets off the on-hit effects.
    if (!o.prevented && o.damage > 0) {
        o.onHit = CombatTriggerSystem::processOnHitEffects(attacker_, state_.turnNumber, state_.turnNumber, o.damage,
                                                           defender_, state_.context->ids);
        for (const BuffDebuffInstance& debuff : o.onHit.debuffs)
            defender_.addDebuff(debuff);
    }
    if (o.whenAttacked.damage > 0 && defender_.currentHp > 0) {
        // Thorns go straight to HP, past the attacker's shields, and land even when the hit was
        // cancelled.
        attacker_.applyDamage(o.whenAttacked.damage);
        o.thorns = o.whenAttacked.damage;
    }
}

AttackOutcome resolveAttack(GameState& state, UnitOnBoard& attacker, UnitOnBoard& defender,
                            const std::optional<std::string>& manifest) {
    AttackResolution attack(state, attacker, defender, manifest);
    attack.absorbHit();
    attack.landHit();
    attack.drainLife();
    if (attack.counterLands())
        attack.landCounter(attack.outcome().counter);
    attack.afterHit();
    return attack.outcome();
}

}  // namespace quorvane
