#include "ai/ai_goal_manager.h"

namespace quorvane {

void AIUnitGoal::advanceStealthPhase() {
    if (phase == StealthApproachPhase::activateStealth) {
        phase = StealthApproachPhase::advancing;
    } else if (phase == StealthApproachPhase::advancing) {
        phase = StealthApproachPhase::readyToStrike;
    }
}

// Placeholder until goal assignment lands.
void AIGoalManager::updateGoals(Player, const AIPersonality&, const GameState&) {}

AIUnitGoal* AIGoalManager::getGoal(const std::string& unitId) {
    auto found = goalsByUnit.find(unitId);
    return found == goalsByUnit.end() ? nullptr : &found->second;
}

const AIUnitGoal* AIGoalManager::getGoal(const std::string& unitId) const {
    auto found = goalsByUnit.find(unitId);
    return found == goalsByUnit.end() ? nullptr : &found->second;
}

void AIGoalManager::removeGoal(const std::string& unitId) {
    goalsByUnit.erase(unitId);
}

void AIGoalManager::setGoal(const std::string& unitId, AIUnitGoal goal) {
    goalsByUnit[unitId] = std::move(goal);
}

}  // namespace quorvane
