#pragma once

#include <memory>

#include "model/game_state.h"

namespace quorvane {

// What the set-up of a match tells the one object that wires it into the match, given to the set-up at
// its construction. Each default does nothing.
class SetupObserver {
public:
    SetupObserver() = default;
    SetupObserver(const SetupObserver&) = delete;
    SetupObserver& operator=(const SetupObserver&) = delete;
    virtual ~SetupObserver() = default;

    // Once, when both champions and castles stand; the match facade starts the game from it.
    virtual void setupComplete() {}
    virtual void subPhaseChanged(SetupSubPhase /*phase*/) {}
    // Each champion and castle placed, with the card it was made from.
    virtual void unitPlaced(const UnitRef& /*unit*/, const std::shared_ptr<const CardModel>& /*card*/) {}
};

}  // namespace quorvane
