#pragma once

#include <string_view>

#include "model/card_model.h"
#include "model/unit_on_board.h"

namespace quorvane::movement_keywords {

// A card's own "passive" effect grants the keyword; otherwise the unit's statuses and granted abilities.
inline bool hasPassive(const UnitOnBoard& unit, std::string_view keyword) {
    for (const CardEffect& effect : unit.card->effects)
        if (effect.trigger == "passive" && effect.effect == keyword)
            return true;
    return unit.hasAnyAbility(keyword);
}
inline bool hasFlying(const UnitOnBoard& unit) { return hasPassive(unit, "flying"); }
inline bool hasHover(const UnitOnBoard& unit) { return hasPassive(unit, "hover"); }

}  // namespace quorvane::movement_keywords
