#pragma once

#include <optional>

#include "model/player_state.h"
#include "model/poker_hand.h"

namespace quorvane {

// The requests the game screen answers with a dialog: the hand-limit discard of a seat and the poker
// gambit. The controller sets them when the turn loop asks; the screen takes them (clearing the field) and
// answers through `GameScreenActions`.
class DialogRequests {
public:
    // The seat that must discard to the hand limit, or null.
    const PlayerState* pendingDiscardPlayer() const { return pendingDiscardPlayer_; }
    void setPendingDiscardPlayer(const PlayerState* value) { pendingDiscardPlayer_ = value; }
    const std::optional<PokerGambitState>& pendingPokerGambit() const { return pendingPokerGambit_; }
    void setPendingPokerGambit(std::optional<PokerGambitState> value) { pendingPokerGambit_ = std::move(value); }

private:
    const PlayerState* pendingDiscardPlayer_ = nullptr;
    std::optional<PokerGambitState> pendingPokerGambit_;
};

}  // namespace quorvane
