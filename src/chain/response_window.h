#pragma once

#include <optional>
#include <variant>
#include <vector>

#include "chain/activatable_effect.h"
#include "chain/chain.h"
#include "chain/chain_enums.h"
#include "chain/context_data.h"
#include "model/game_enums.h"

namespace quorvane {

// The trigger data of a summon's window: a marker that stands for the summon being processed.
struct PendingSummon {
    bool operator==(const PendingSummon&) const = default;
};

// What opened a window: the event's facts ("attacker", "phase", ...) or the summon marker.
using WindowTriggerData = std::variant<ContextData, PendingSummon>;

// One open opportunity to respond to an event or a phase point.
struct ResponseWindow {
    ResponseTrigger trigger = ResponseTrigger::phaseStart;
    WindowTriggerData triggerData;
    Player turnPlayer = Player::player1;
    Player priorityPlayer = Player::player1;  // who may act now; starts as the turn player
    std::optional<Chain> chain;               // none until the first activation, and after each resolution
    std::vector<ActivatableEffect> turnPlayerEffects;
    std::vector<ActivatableEffect> opponentEffects;
    bool turnPlayerPassed = false;
    bool opponentPassed = false;
    // Every offered mandatory trigger of both seats, in the order offered.
    std::vector<ActivatableEffect> mandatoryTriggers;

    // The priority holder passes and priority goes to the other seat.
    void passPriority() {
        if (priorityPlayer == turnPlayer) {
            turnPlayerPassed = true;
            priorityPlayer = opponentOf(turnPlayer);
        } else {
            opponentPassed = true;
            priorityPlayer = turnPlayer;
        }
    }
    void resetPasses() {
        turnPlayerPassed = false;
        opponentPassed = false;
    }
};

}  // namespace quorvane
