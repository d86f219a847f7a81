#include "chain/effect_resolver.h"

#include "model/game_state.h"

namespace quorvane {

EffectResolutionResult EffectResolver::resolveNegateSpell(const ChainLink&, GameState&) {
    return EffectResolutionResult::fizzled("Action not available yet");
}

EffectResolutionResult EffectResolver::resolveNegateEffect(const ChainLink&, GameState&) {
    return EffectResolutionResult::fizzled("Action not available yet");
}

EffectResolutionResult EffectResolver::resolveNegateAttack(const ChainLink&, GameState&) {
    return EffectResolutionResult::fizzled("Action not available yet");
}

EffectResolutionResult EffectResolver::resolveReviveCorpse(const ChainLink&, GameState&) {
    return EffectResolutionResult::fizzled("Action not available yet");
}

EffectResolutionResult EffectResolver::resolveDestroyLumenarSocket(const ChainLink&, GameState&) {
    return EffectResolutionResult::fizzled("Action not available yet");
}

EffectResolutionResult EffectResolver::resolveDestroyAllAttackingUnits(const ChainLink&, GameState&) {
    return EffectResolutionResult::fizzled("Action not available yet");
}

EffectResolutionResult EffectResolver::resolveDestroySummonedUnit(const ChainLink&, GameState&) {
    return EffectResolutionResult::fizzled("Action not available yet");
}

EffectResolutionResult EffectResolver::resolveDestroyIfCondition(const ChainLink&, GameState&) {
    return EffectResolutionResult::fizzled("Action not available yet");
}

EffectResolutionResult EffectResolver::resolveDestroyTarget(const ChainLink&, GameState&) {
    return EffectResolutionResult::fizzled("Action not available yet");
}

}  // namespace quorvane
