#include "chain/effect_resolver.h"

#include "model/game_state.h"

namespace quorvane {

EffectResolutionResult EffectResolver::resolveBuffStats(const ChainLink&, GameState&) {
    return EffectResolutionResult::fizzled("Action not available yet");
}

EffectResolutionResult EffectResolver::resolveBuffTarget(const ChainLink&, GameState&) {
    return EffectResolutionResult::fizzled("Action not available yet");
}

EffectResolutionResult EffectResolver::resolveBuffAdjacent(const ChainLink&, GameState&) {
    return EffectResolutionResult::fizzled("Action not available yet");
}

EffectResolutionResult EffectResolver::resolveDebuffTarget(const ChainLink&, GameState&) {
    return EffectResolutionResult::fizzled("Action not available yet");
}

}  // namespace quorvane
