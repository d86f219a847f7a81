#pragma once

#include <string>

#include "model/game_enums.h"

namespace quorvane {

// Where the player-visible actions of one match go (the game screen's action log). The rules report
// through it without knowing who shows the entries; a match without a sink drops them.
class MatchEventSink {
public:
    virtual ~MatchEventSink() = default;

    // One entry for the players: what happened, worded for them, and the seat it belongs to.
    virtual void logAction(const std::string& message, Player seat) = 0;
};

}  // namespace quorvane
