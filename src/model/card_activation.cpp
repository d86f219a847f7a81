/*
 * Decides what the opposing seat may see of a card play and whether it may answer, consulting
 * SeatSight for summons only.
 */
#include "model/card_activation.h"

#include "model/game_state.h"
#include "model/seat_sight.h"

namespace quorvane {

bool CardActivation::canOpponentSeeTarget(const GameState& gameState) const {
    if (type != CardActivationType::summon)
        return true;
    // A summon without a target cell counts as unseen.
    return targetPosition && SeatSight(gameState, opponentOf(player)).sees(*targetPosition);
}

bool CardActivation::canOpponentRespond(const GameState& gameState) const {
    return type != CardActivationType::summon || canOpponentSeeTarget(gameState);
}

}  // namespace quorvane
