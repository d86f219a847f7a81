#pragma once

#include <optional>
#include <string>

#include "controller/unified_game_controller.h"

namespace quorvane {
class Random;
}

namespace quorvane::testing {

// The set-up of a network match's local seat played by the computer, which the controller leaves to the
// seat's player: the opening hand is kept, then the champion and the castle go on cells drawn from
// `cells`, each step told to the peer as a person's clicks would tell it. Called again and again while the
// match runs, it acts once in the mulligan and once in the set-up; gives the engine's refusal, if any.
class NetworkSeatSetup {
public:
    std::optional<std::string> step(UnifiedGameController& controller, Random& cells);
    bool isDone() const { return placed_; }

private:
    bool kept_ = false;
    bool placed_ = false;
};

}  // namespace quorvane::testing
