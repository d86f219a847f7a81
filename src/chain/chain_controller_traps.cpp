// Traps in the event chain: the traps a cell sets off, and consuming a trap once its link resolved.
#include <nlohmann/json.hpp>

#include "chain/chain_controller.h"
#include "model/game_state.h"

namespace quorvane {
namespace {

std::string cellText(int row, int col) {
    std::string text = "(";
    text += std::to_string(row);
    text += ", ";
    text += std::to_string(col);
    text += ')';
    return text;
}

}  // namespace

// Asks the trap system which traps the unit sets off on this cell and keeps those that can be
// turned into a chain effect. The traps stay on the tile until their links resolve.
std::vector<ActivatableEffect> ChainController::collectTrapTriggersAtPosition(Position position,
                                                                              TrapTriggerType triggerType,
                                                                              Player player, const UnitRef& unit) {
    std::vector<ActivatableEffect> triggers;
    for (const PendingTrapTrigger& pending :
         trapTriggerSystem_.checkTrapsAtPosition(position, triggerType, player, unit).triggers) {
        if (auto effect = TrapTriggerSystem::createActivatableEffect(pending)) {
            triggers.push_back(std::move(*effect));
            log("Trap trigger: " + pending.trap.cardName + " at " + cellText(position.row, position.col));
        }
    }
    return triggers;
}

// Finds the trap again through the id and cell stored in the link's context. If either is missing
// or malformed, nothing is removed.
void ChainController::handleTrapTriggerResolution(const ChainLink& link) {
    const ActivatableEffect& effect = link.effect;
    if (!effect.id.starts_with("trap_") || !effect.contextData)
        return;
    const ContextData& context = *effect.contextData;
    auto trapId = contextValue<std::string>(context, "trapId");
    auto cell = contextValue<Json>(context, "trapPosition");
    if (!trapId || !cell || !cell->is_object())
        return;
    auto coordinate = [&cell](const char* key) -> std::optional<int> {
        // Accepts any JSON number and drops a fraction, so 4 and 4.0 both give 4. A missing key or
        // another type gives no coordinate.
        auto found = cell->find(key);
        if (found == cell->end() || !found->is_number())
            return std::nullopt;
        return static_cast<int>(found->get<double>());
    };
    auto row = coordinate("row");
    auto col = coordinate("col");
    if (!row || !col)
        return;

    // A missing flag counts as false, so a trap is consumed unless its context says otherwise.
    if (contextValue<bool>(context, "persistsAfterTrigger").value_or(false)) {
        log("Trap at " + cellText(*row, *col) + " persists after trigger");
        return;
    }
    if (!gameState_)
        return;
    Tile* tile = gameState_->getTile({*row, *col});
    if (!tile)
        return;
    // Removal goes by id, so other traps on the tile stay. Nothing is logged if this one is
    // already gone.
    if (auto removed = tile->removeTrapById(*trapId))
        log("Trap \"" + removed->cardName + "\" consumed at " + cellText(*row, *col));
}

}  // namespace quorvane
