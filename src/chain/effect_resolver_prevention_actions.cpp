#include "chain/effect_resolver.h"

#include "model/game_state.h"

namespace quorvane {

EffectResolutionResult EffectResolver::resolvePreventDamageToDefender(const ChainLink&, GameState&) {
    return EffectResolutionResult::fizzled("Action not available yet");
}

EffectResolutionResult EffectResolver::resolveReduceDamage(const ChainLink&, GameState&) {
    return EffectResolutionResult::fizzled("Action not available yet");
}

EffectResolutionResult EffectResolver::resolveSpiritLightBurst(const ChainLink&, GameState&) {
    return EffectResolutionResult::fizzled("Action not available yet");
}

EffectResolutionResult EffectResolver::resolveDealDamageToEnemiesNearby(const ChainLink&, GameState&) {
    return EffectResolutionResult::fizzled("Action not available yet");
}

}  // namespace quorvane
