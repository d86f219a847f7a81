#include "rules/passive_ability_system.h"

#include "model/card_model.h"
#include "model/unit_on_board.h"

namespace quorvane {

bool PassiveAbilitySystem::hasPassive(const UnitOnBoard& unit, std::string_view keyword) {
    // A buff or debuff that takes the ability away wins over every source, the card's own passives too.
    if (contains(unit.buffBonus.removedAbilities, keyword))
        return false;
    for (const CardEffect& effect : unit.card->effects)
        if (effect.trigger.id() == EffectTrigger::passive && effect.effect == keyword)
            return true;
    return unit.hasAnyAbility(keyword);
}

std::int64_t PassiveAbilitySystem::applyLifesteal(UnitOnBoard& unit, std::int64_t damageDealt) {
    // A unit already at or above its maximum gains nothing; healing would bring an overhealed unit down.
    if (damageDealt < 1 || !hasLifesteal(unit) || unit.currentHp >= unit.maxHp())
        return 0;
    const std::int64_t before = unit.currentHp;
    unit.heal(damageDealt);
    return unit.currentHp - before;
}

}  // namespace quorvane
