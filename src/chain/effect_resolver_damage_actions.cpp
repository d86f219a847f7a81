#include "chain/effect_resolver.h"

#include "model/game_state.h"

namespace quorvane {

EffectResolutionResult EffectResolver::resolveDamageKiller(const ChainLink&, GameState&) {
    return EffectResolutionResult::fizzled("Action not available yet");
}

EffectResolutionResult EffectResolver::resolveDealDamageArea(const ChainLink&, GameState&) {
    return EffectResolutionResult::fizzled("Action not available yet");
}

EffectResolutionResult EffectResolver::resolveDamageAllVisibleEnemies(const ChainLink&, GameState&) {
    return EffectResolutionResult::fizzled("Action not available yet");
}

EffectResolutionResult EffectResolver::resolveDealDamageAllEnemies(const ChainLink&, GameState&) {
    return EffectResolutionResult::fizzled("Action not available yet");
}

EffectResolutionResult EffectResolver::resolveDealDamage(const ChainLink&, GameState&) {
    return EffectResolutionResult::fizzled("Action not available yet");
}

}  // namespace quorvane
