#pragma once

#include <cstdint>
#include <string_view>

namespace quorvane {

class UnitOnBoard;

// Passive keyword abilities ("flying", "first_strike", ...). A card grants one through an effect whose
// trigger is "passive" and whose effect id is the keyword; a unit can also hold it in its statuses or in
// an ability list granted by sockets, items, shields or buffs.
class PassiveAbilitySystem {
public:
    // A buff or debuff that removes the keyword wins; otherwise the card's own passive effects, the
    // statuses and the granted ability lists count.
    static bool hasPassive(const UnitOnBoard& unit, std::string_view keyword);

    static bool hasFlying(const UnitOnBoard& unit) { return hasPassive(unit, "flying"); }
    static bool hasHover(const UnitOnBoard& unit) { return hasPassive(unit, "hover"); }
    static bool hasImmunity(const UnitOnBoard& unit) { return hasPassive(unit, "immunity"); }
    static bool hasLifesteal(const UnitOnBoard& unit) { return hasPassive(unit, "lifesteal"); }
    static bool hasDoubleStrike(const UnitOnBoard& unit) { return hasPassive(unit, "double_strike"); }
    static bool hasFirstStrike(const UnitOnBoard& unit) { return hasPassive(unit, "first_strike"); }

    // Hits of one basic attack: 2 with double strike, else 1.
    static int getAttackCount(const UnitOnBoard& unit) { return hasDoubleStrike(unit) ? 2 : 1; }

    // Heals a lifestealing unit by the damage it dealt, up to its maximum HP; the HP actually gained
    // (never negative: a unit above its maximum keeps its HP).
    static std::int64_t applyLifesteal(UnitOnBoard& unit, std::int64_t damageDealt);
};

}  // namespace quorvane
