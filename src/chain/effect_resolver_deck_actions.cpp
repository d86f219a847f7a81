#include "chain/effect_resolver.h"

#include "model/game_state.h"

namespace quorvane {

EffectResolutionResult EffectResolver::resolveAddToTopOfDeck(const ChainLink&, GameState&) {
    return EffectResolutionResult::fizzled("Action not available yet");
}

EffectResolutionResult EffectResolver::resolveAddToBottomOfDeck(const ChainLink&, GameState&) {
    return EffectResolutionResult::fizzled("Action not available yet");
}

EffectResolutionResult EffectResolver::resolveSearchDeck(const ChainLink&, GameState&) {
    return EffectResolutionResult::fizzled("Action not available yet");
}

EffectResolutionResult EffectResolver::resolveShuffleDeck(const ChainLink&, GameState&) {
    return EffectResolutionResult::fizzled("Action not available yet");
}

EffectResolutionResult EffectResolver::resolveForceDiscardOneCard(const ChainLink&, GameState&) {
    return EffectResolutionResult::fizzled("Action not available yet");
}

EffectResolutionResult EffectResolver::resolveDiscardCards(const ChainLink&, GameState&) {
    return EffectResolutionResult::fizzled("Action not available yet");
}

EffectResolutionResult EffectResolver::resolveSacrificeHpDraw(const ChainLink&, GameState&) {
    return EffectResolutionResult::fizzled("Action not available yet");
}

EffectResolutionResult EffectResolver::resolveDrawCards(const ChainLink&, GameState&) {
    return EffectResolutionResult::fizzled("Action not available yet");
}

}  // namespace quorvane
