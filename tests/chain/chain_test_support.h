#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "chain/chain_controller.h"
#include "model/card_model.h"
#include "model/game_state.h"
#include "model/tile_trap.h"

namespace quorvane::testing {

// Puts the card into the seat's slot as the player would (from the hand), out of its cooldown.
SocketedCard& socketInto(GameState& state, Player seat, std::shared_ptr<const CardModel> card, int slot,
                         std::optional<bool> faceUp = std::nullopt);

// Sets the trap card on the cell for the seat, as placed on `placedTurn`.
TileTrap& setTrap(GameState& state, Player seat, const CardModel& card, Position cell, int placedTurn,
                  const std::string& id = "trap_1");

// Collects the match's diagnostic lines.
struct DiagnosticLines {
    std::vector<std::string> lines;
    explicit DiagnosticLines(MatchContext& context);
    bool contains(const std::string& line) const;
    // The lines that begin with the prefix, in order.
    std::vector<std::string> starting(const std::string& prefix) const;
};

// A chain controller whose links resolve through a script instead of the effect table: each resolved
// link's effect name is recorded, and the result data comes from `dataByAction`.
class ScriptedChainController : public ChainController {
public:
    using ChainController::ChainController;

    std::vector<std::string> resolved;
    std::unordered_map<std::string, ContextData> dataByAction;
    std::vector<ChainLink> links;
    // Called as each link resolves, before its result is made (a link's own consequences, such as a death).
    std::function<void(const ChainLink&)> whileResolving;

protected:
    EffectResolutionResult resolveLink(const ChainLink& link, GameState& state) override;
};

// A unit card effect.
CardEffect effectOf(std::string trigger, std::string action, std::optional<std::string> target = std::nullopt);

}  // namespace quorvane::testing
