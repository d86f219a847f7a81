#pragma once

#include <memory>
#include <optional>
#include <string>

#include "chain/activatable_effect.h"
#include "chain/context_data.h"
#include "model/game_enums.h"

namespace quorvane {

class UnitOnBoard;

// One effect placed on a chain.
struct ChainLink {
    int linkNumber = 1;  // 1 for the first link of a chain, then one more per link
    ActivatableEffect effect;
    Player activatingPlayer = Player::player1;
    std::shared_ptr<UnitOnBoard> targetUnit;  // the unit aimed at, when one was chosen
    // A copy of the effect's context made at activation; none when the effect had none or an empty one.
    std::optional<ContextData> contextData;
    bool negated = false;

    // The link's own context when it has one, otherwise the effect's; never the two merged. Null when
    // neither has one.
    const ContextData* context() const;

    // "Chain Link <n>: <effect name>"
    std::string toString() const;
};

}  // namespace quorvane
