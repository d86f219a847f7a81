#pragma once

#include <memory>
#include <string>

#include "model/game_enums.h"

namespace quorvane {

struct CardModel;

// Where the player-visible actions of one match go (the game screen's action log). The rules report
// through it without knowing who shows the entries; a match without a sink drops them.
class MatchEventSink {
public:
    virtual ~MatchEventSink() = default;

    // One entry for the players: what happened, worded for them, and the seat it belongs to.
    virtual void logAction(const std::string& message, Player seat) = 0;
    // What a card's effect did, with the card; an ordinary action entry unless the sink tells them apart.
    virtual void logEffect(const std::string& message, Player seat, const std::shared_ptr<const CardModel>& /*card*/) {
        logAction(message, seat);
    }
};

}  // namespace quorvane
