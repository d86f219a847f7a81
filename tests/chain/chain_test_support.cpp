/*
 * Shared helpers that put cards and traps into a game state, capture diagnostic lines and script
 * the outcome of chain links. The setup helpers throw when the game refuses a placement, so a
 * broken setup stops the test instead of giving a misleading result.
 */
#include "chain_test_support.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "foundation/json.h"

namespace quorvane::testing {

// Places the card through the player's own socketCard and returns the live entry, so changes made
// by the caller reach the state.
SocketedCard& socketInto(GameState& state, Player seat, std::shared_ptr<const CardModel> card, int slot,
                         std::optional<bool> faceUp) {
    PlayerState& player = state.getPlayerState(seat);
    player.hand.push_back(card);
    if (!player.socketCard(card, slot, state.turnNumber, faceUp))
        throw std::logic_error("Socketing refused");
    auto& socketed = *player.sockets[static_cast<std::size_t>(slot)];
    // Clears any cooldown left by socketing, so that the card is ready at once.
    socketed.isInCooldown = false;
    return socketed;
}

// Builds the trap from the card's configuration, or from the defaults if it has none.
TileTrap& setTrap(GameState& state, Player seat, const CardModel& card, Position cell, int placedTurn,
                  const std::string& id) {
    TileTrap trap;
    trap.id = id;
    trap.cardId = card.id;
    trap.cardName = card.name;
    trap.owner = seat;
    const TrapConfig config = card.trapConfig.value_or(TrapConfig{});
    // Any type other than "magical" becomes mechanical.
    trap.trapType = config.trapType == "magical" ? TrapType::magical : TrapType::mechanical;
    TrapTriggerRead triggers = TrapTriggerSystem::readTriggerTypes(config.triggers);
    if (triggers.error)
        throw std::logic_error(*triggers.error);
    trap.triggerTypes = std::move(triggers.triggerTypes);
    trap.targetMode = enumFromName<TrapTargetMode>(config.targetMode).value_or(TrapTargetMode::opponent);
    trap.persistsAfterTrigger = config.persistsAfterTrigger;
    trap.placedTurn = placedTurn;
    for (const CardEffect& effect : card.effects)
        trap.effects.push_back(effect.toJson());
    trap.cost = card.cost;
    Tile* tile = state.getTile(cell);
    if (!tile || !tile->addTrap(trap))
        throw std::logic_error("Trap refused");
    // Refers to the trap stored on the tile, not to the local one that ends here.
    return tile->traps.back();
}

DiagnosticLines::DiagnosticLines(MatchContext& context) {
    // The callback keeps a pointer to this object, which must therefore stay in place while the
    // context reports lines.
    context.diagnostics = [this](const std::string& line) { lines.push_back(line); };
}

bool DiagnosticLines::contains(const std::string& line) const {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::vector<std::string> DiagnosticLines::starting(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& line : lines)
        if (line.starts_with(prefix))
            found.push_back(line);
    return found;
}

// Records the link before running the hook, so links resolved inside the hook are listed after
// their cause. An action without scripted data succeeds with none.
EffectResolutionResult ScriptedChainController::resolveLink(const ChainLink& link, GameState&) {
    resolved.push_back(link.effect.name);
    links.push_back(link);
    if (whileResolving)
        whileResolving(link);
    auto data = dataByAction.find(link.effect.action);
    if (data == dataByAction.end())
        return EffectResolutionResult::success("done");
    return EffectResolutionResult::success("done", data->second);
}

CardEffect effectOf(std::string trigger, std::string action, std::optional<std::string> target) {
    CardEffect effect;
    effect.trigger = std::move(trigger);
    effect.effect = std::move(action);
    effect.target = std::move(target);
    return effect;
}

}  // namespace quorvane::testing
