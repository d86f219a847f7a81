#include "rules/attack_resolution.h"

#include "model/card_model.h"
#include "rules/combat_system.h"
#include "rules/passive_ability_system.h"

namespace quorvane {

AttackHit attackHit(const UnitOnBoard& attacker, const UnitOnBoard& defender,
                    const std::optional<std::string>& manifest) {
    if (manifest)
        return {calculateSingleManifestDamage(attacker, defender, *manifest), *manifest};
    const DamageBreakdown breakdown = getBasicAttackDamageBreakdown(attacker, defender);
    return {calculateBasicAttackDamage(attacker, defender),
            breakdown.empty() ? std::string(kPhysicalDamage) : breakdown.begin()->first};
}

bool attack(GameState& state, const UnitRef& attacker, const UnitRef& defender,
            const std::optional<std::string>& manifest) {
    if (!attacker || !defender || !canAttack(*attacker, *defender))
        return false;
    const bool firstStrike = PassiveAbilitySystem::hasFirstStrike(*attacker);
    const int attackCount = PassiveAbilitySystem::getAttackCount(*attacker);

    auto [damage, kind] = attackHit(*attacker, *defender, manifest);
    damage = reducedByAura(damage * attackCount, *defender);
    // The counter is reckoned before the defender is hit, from the defender as it stands now, and lands
    // as the kind whose damage it deals.
    const std::int64_t counter = reducedByAura(calculateCounterDamage(*defender, *attacker), *attacker);
    const std::string counterKind = counterManifestOf(*defender, *attacker);

    const std::int64_t dealt = defender->processShieldedDamage(damage, kind);
    defender->applyDamage(dealt);
    defender->processOnDamaged(kind);
    PassiveAbilitySystem::applyLifesteal(*attacker, dealt);

    // A first strike that fells the defender leaves it no counter-attack at all, so the attacker's
    // shields are not drawn on either.
    const bool counterLands = counter >= 1 && (!firstStrike || defender->currentHp > 0);
    if (counterLands) {
        const std::int64_t counterDealt = attacker->processShieldedDamage(counter, counterKind);
        if (counterDealt > 0) {
            attacker->applyDamage(counterDealt);
            attacker->processOnDamaged(counterKind);
        }
    }
    attacker->hasAttacked = true;

    if (defender->currentHp < 1)
        state.removeUnit(defender);
    if (attacker->currentHp < 1)
        state.removeUnit(attacker);
    return true;
}

}  // namespace quorvane
