#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chain/activatable_effect.h"
#include "model/game_enums.h"
#include "model/position.h"
#include "model/tile_trap.h"

namespace quorvane {

class GameState;
class UnitOnBoard;

// One trap that fires for an event on a cell.
struct PendingTrapTrigger {
    TileTrap trap;
    Position position;
    TrapTriggerType triggerType = TrapTriggerType::onSummon;
    Player triggeringPlayer = Player::player1;
    std::shared_ptr<UnitOnBoard> triggeringUnit;
};

// The trigger types a trap card's configuration names, in its order, or why they cannot be read.
struct TrapTriggerRead {
    std::vector<TrapTriggerType> triggerTypes;
    std::optional<std::string> error;  // present: the trap cannot be set up from this configuration
};

// The traps that fire, in the order they lie on the tile.
struct TrapCheckResult {
    std::vector<PendingTrapTrigger> triggers;
};

// Finds the traps of a cell that an event sets off and turns each into the activatable effect that
// joins the event's chain.
class TrapTriggerSystem {
public:
    // Not owned; none: no trap fires.
    void setGameState(GameState* state) { gameState_ = state; }

    // A trap fires when it was placed on an earlier turn, lists the trigger type, its target mode admits
    // the triggering seat and the unit is not immune to traps.
    TrapCheckResult checkTrapsAtPosition(Position position, TrapTriggerType triggerType, Player triggeringPlayer,
                                         const std::shared_ptr<UnitOnBoard>& unit) const;
    // The attack traps on the attacker's cell (set off by the attacker's seat), then on the defender's.
    TrapCheckResult onAttackDeclared(const std::shared_ptr<UnitOnBoard>& attacker,
                                     const std::shared_ptr<UnitOnBoard>& defender) const;
    // None for a trap without effects.
    static std::optional<ActivatableEffect> createActivatableEffect(const PendingTrapTrigger& pending);
    // The trigger type a card names by the value's name ("onSummon") or in snake_case ("on_summon"); none
    // for any other text.
    static std::optional<TrapTriggerType> triggerTypeFromName(std::string_view name);
    // Every trigger text of a trap card's configuration; a text that names no trigger type is an error.
    static TrapTriggerRead readTriggerTypes(const std::vector<std::string>& names);

private:
    static bool unitHasTrapImmunity(const UnitOnBoard& unit);
    GameState* gameState_ = nullptr;
};

}  // namespace quorvane
