#include "model/card_activation.h"

#include "model/game_state.h"

namespace quorvane {

bool CardActivation::canOpponentSeeTarget(const GameState& gameState) const {
    if (type != CardActivationType::summon)
        return true;
    return targetPosition && gameState.isVisibleTo(*targetPosition, opponentOf(player));
}

bool CardActivation::canOpponentRespond(const GameState& gameState) const {
    return type != CardActivationType::summon || canOpponentSeeTarget(gameState);
}

}  // namespace quorvane
