#pragma once

#include <optional>
#include <string>

#include "model/game_state.h"

namespace quorvane {

// The plain resolution of one attack: damage, the defender's aura damage reduction, shields, lifesteal,
// the counter-attack, first and double strike, and the removal of the fallen. False (and no change) when the attack is
// not allowed. `manifest` picks the damage kind; none lets the basic attack choose.
bool attack(GameState& state, const UnitRef& attacker, const UnitRef& defender,
            const std::optional<std::string>& manifest = std::nullopt);

}  // namespace quorvane
