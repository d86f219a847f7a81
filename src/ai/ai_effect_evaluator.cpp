#include "ai/ai_effect_evaluator.h"

// Placeholder answers until the evaluator lands.
namespace quorvane {
std::string AIEffectEvaluator::inferIntent(const CardEffect&) {
    return "utility";
}
double AIEffectEvaluator::scoreBattleAbility(const std::vector<std::shared_ptr<UnitOnBoard>>&, Player,
                                             const CardEffect&, const AIGoalManager&, const AIPersonality*,
                                             const std::vector<Position>&, const GameState&, const UnitOnBoard&) {
    return 0.0;
}
double AIEffectEvaluator::scoreActivatedAbility(const ActivatedAbility&, Player, const CardEffect&,
                                                const AIGoalManager&, const AIPersonality*, const GameState&,
                                                const UnitOnBoard&) {
    return 0.0;
}
bool AIEffectEvaluator::canAffordAbilityCost(const CardEffect&, const GameState&, Player) {
    return true;
}
double AIEffectEvaluator::scoreStealthAbility(const UnitOnBoard&, const GameState&, Player, const AIPersonality*,
                                              const AIGoalManager&) {
    return 0.0;
}
std::optional<std::string> AIEffectEvaluator::getDebuffName(const CardEffect&) {
    return std::nullopt;
}
}  // namespace quorvane
