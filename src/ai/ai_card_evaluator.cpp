#include "ai/ai_card_evaluator.h"

// Placeholder answers until the evaluator lands.
namespace quorvane {
AIRole AICardEvaluator::getRole(const CardModel&) {
    return AIRole::attacker;
}
int AICardEvaluator::getThreatLevel(const CardModel&) {
    return 5;
}
bool AICardEvaluator::getMustRemove(const CardModel&) {
    return false;
}
int AICardEvaluator::getPriority(const CardModel&) {
    return 5;
}
std::vector<AITargetPreference> AICardEvaluator::getTargetPreferences(const CardModel&) {
    return {AITargetPreference::any};
}
AIMovementStyle AICardEvaluator::getMovementStyle(const CardModel&) {
    return AIMovementStyle::aggressive;
}
AICastTiming AICardEvaluator::getCastTiming(const CardModel&) {
    return AICastTiming::any;
}
bool AICardEvaluator::checkConditions(const CardModel&, const GameState&, Player) {
    return true;
}
double AICardEvaluator::evaluateSynergiesForCard(const CardModel&, const GameState&, Player) {
    return 0.0;
}
bool AICardEvaluator::cardsSynergize(const CardModel&, const CardModel&) {
    return false;
}
std::vector<std::string> AICardEvaluator::getSynergies(const CardModel&) {
    return {};
}
double AICardEvaluator::relicSynergyBonus(const CardModel&, const CardModel&) {
    return 0.0;
}
double AICardEvaluator::getStealthContextModifier(const CardModel&, const GameState&, Player) {
    return 0.0;
}
int AICardEvaluator::getBaseSpellDamage(const CardModel&) {
    return 0;
}
int AICardEvaluator::getEffectiveSpellDamage(const CardModel&, const UnitOnBoard&) {
    return 0;
}
void AICardEvaluator::logTrace(std::string_view) {}
}  // namespace quorvane
