#include "rules/passive_ability_system.h"

#include "model/card_model.h"
#include "model/unit_on_board.h"

namespace quorvane {

bool PassiveAbilitySystem::hasPassive(const UnitOnBoard& unit, std::string_view keyword) {
    for (const CardEffect& effect : unit.card->effects)
        if (effect.trigger == "passive" && effect.effect == keyword)
            return true;
    return unit.hasAnyAbility(keyword);
}

std::int64_t PassiveAbilitySystem::applyLifesteal(UnitOnBoard& unit, std::int64_t damageDealt) {
    if (damageDealt < 1 || !hasLifesteal(unit))
        return 0;
    const std::int64_t before = unit.currentHp;
    unit.heal(damageDealt);
    return unit.currentHp - before;
}

}  // namespace quorvane
