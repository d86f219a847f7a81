#pragma once

#include "model/game_enums.h"

namespace quorvane {

// What a match view reads of the one running the match beside its parts: whether it was disposed, the
// seat this client plays and whether a summoned unit holds the turn. Implemented by the game controller.
class MatchRunning {
public:
    virtual bool isDisposed() const = 0;
    // The network seat, else the seat of the match's one person (seat 1 when both or neither are people).
    virtual Player localSeat() const = 0;
    // A summoned unit waits for its cell (or the person's played unit is on show and will ask for one) and a
    // cell is free for it: the turn cannot end yet.
    virtual bool placementHoldsTheTurn() const = 0;

protected:
    ~MatchRunning() = default;
};

}  // namespace quorvane
