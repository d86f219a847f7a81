#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/game_state.h"

namespace quorvane {

// The damage of one hit before auras and shields, and its kind: the chosen damage kind, or the basic
// attack's first kind ("physical" without one).
struct AttackHit {
    std::int64_t damage = 0;
    std::string kind;
};
AttackHit attackHit(const UnitOnBoard& attacker, const UnitOnBoard& defender,
                    const std::optional<std::string>& manifest);

// The plain resolution of one attack: damage, the defender's aura damage reduction, shields, lifesteal,
// the counter-attack, first and double strike, and the removal of the fallen. False (and no change) when the attack is
// not allowed. `manifest` picks the damage kind; none lets the basic attack choose.
bool attack(GameState& state, const UnitRef& attacker, const UnitRef& defender,
            const std::optional<std::string>& manifest = std::nullopt);

}  // namespace quorvane
