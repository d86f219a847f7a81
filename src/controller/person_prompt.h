#pragma once

#include <vector>

#include "chain/activatable_effect.h"
#include "model/game_enums.h"

namespace quorvane {

// What a person here must answer before the match goes on: a standby phase held open by an optional
// effect (CONTINUE), or a response window in which the person holds priority (PASS or an effect of the
// pool).
struct PersonPrompt {
    enum class Kind { standby, response };
    Kind kind = Kind::standby;
    Player seat = Player::player1;
    std::vector<ActivatableEffect> effects;  // the response pool
};

}  // namespace quorvane
