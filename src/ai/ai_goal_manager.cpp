/*
 * Plans stealth attacks for the units of one computer seat. Each updateGoals call drops goals
 * whose unit or target is gone, counts the rest down, and then looks for new goals for living
 * units that have none. A unit that can still enter stealth gets an approach to the best-scored
 * enemy within reach, and a unit already in stealth gets a short strike goal on an enemy two or
 * three cells away. The goals live in one map, and getGoal hands out pointers into it; updateGoals
 * itself leaves the phase of an existing goal alone.
 */
#include "ai/ai_goal_manager.h"

#include <optional>
#include <string>

#include "ai/ai_decision_logger.h"
#include "ai/ai_personality.h"
#include "model/card_effect.h"
#include "model/game_state.h"

namespace quorvane {

namespace {

// An update counts goals down before it assigns new ones, so a strike goal made in one update has
// 1 turn left after the next and is erased by the one after that.
constexpr int kReadyToStrikeGoalTurns = 2;

double goalStealthTargetValue(const UnitOnBoard& target) {
    if (target.category == UnitCategory::champion)
        return 200.0;
    if (target.card->id == "castle_building")
        return 120.0;
    return 30.0;
}

bool isGoalStealthAbility(const CardEffect& effect) {
    if (effect.trigger != "battle_ability")
        return false;
    // An intent of "stealth" is enough, but a hint with another intent does not rule the ability
    // out, because the effect text is still searched below.
    if (effect.aiHint && effect.aiHint->is_object()) {
        const auto intent = effect.aiHint->find("intent");
        if (intent != effect.aiHint->end() && intent->is_string() && intent->get<std::string>() == "stealth")
            return true;
    }
    return effect.effect.find("stealth") != std::string::npos || effect.effect.find("invisible") != std::string::npos;
}

// The amount of the effect's cost setting, or none when it sets no cost.
std::optional<int> goalStealthCostAmount(const CardEffect& effect) {
    if (effect.costConfig)
        return effect.costConfig->amount;
    if (!effect.cost || effect.cost->is_null())
        return std::nullopt;
    if (effect.cost->is_number_integer())
        return effect.cost->get<int>();
    if (effect.cost->is_object()) {
        const auto amount = effect.cost->find("amount");
        if (amount != effect.cost->end() && amount->is_number_integer())
            return amount->get<int>();
    }
    // A cost that is present but holds no whole amount, such as text or an object without
    // "amount", counts as 1.
    return 1;
}

bool goalCanStartStealthApproach(const UnitOnBoard& unit, int flow) {
    if (unit.hasStealth())
        return false;
    for (const CardEffect& effect : unit.card->effects) {
        if (!isGoalStealthAbility(effect))
            continue;
        // The first stealth ability in card order decides alone. One flow beyond the cost must be
        // available: a cost of 2 needs a flow of 3, while an ability without a cost passes at any
        // flow.
        const std::optional<int> amount = goalStealthCostAmount(effect);
        return !amount || *amount + 1 <= flow;
    }
    return false;
}

std::vector<UnitRef> livingGoalUnitsOf(const GameState& state, Player seat) {
    std::vector<UnitRef> living;
    for (const UnitRef& unit : state.allUnits()) {
        if (unit->owner == seat && unit->currentHp > 0)
            living.push_back(unit);
    }
    return living;
}

}  // namespace

void AIUnitGoal::advanceStealthPhase() {
    if (phase == StealthApproachPhase::activateStealth) {
        phase = StealthApproachPhase::advancing;
    } else if (phase == StealthApproachPhase::advancing) {
        phase = StealthApproachPhase::readyToStrike;
    }
}

void AIGoalManager::updateGoals(Player seat, const AIPersonality& personality, const GameState& state) {
    // Prune: the unit or its target is gone, or the goal has run out.
    for (auto it = goalsByUnit.begin(); it != goalsByUnit.end();) {
        const UnitRef& unit = state.getUnitById(it->first);
        const UnitRef& target = state.getUnitById(it->second.targetUnitId);
        const bool unitGone = !unit || unit->owner != seat || unit->currentHp <= 0;
        const bool targetGone = !target || target->currentHp <= 0;
        if (unitGone || targetGone || it->second.turnsRemaining <= 0) {
            AIDecisionLogger::logVerbose("Goal removed for " + it->first);
            it = goalsByUnit.erase(it);
        } else {
            ++it;
        }
    }

    // Tick.
    for (auto it = goalsByUnit.begin(); it != goalsByUnit.end();) {
        ++it->second.turnsElapsed;
        --it->second.turnsRemaining;
        // Erasing here, before the assignment below, lets the unit get a new goal in the same
        // call.
        if (it->second.turnsRemaining <= 0) {
            AIDecisionLogger::logVerbose("Goal expired for " + it->first);
            it = goalsByUnit.erase(it);
        } else {
            ++it;
        }
    }

    // Pruning and ticking come before this test, so goals set earlier still run out for a seat
    // that plans no stealth.
    if (personality.strategy.stealthPlanningWeight <= 0.1)
        return;

    const int maxTurns = personality.strategy.goalMaxTurns;
    const int flow = state.getPlayerState(seat).flow;
    const std::vector<UnitRef> enemies = livingGoalUnitsOf(state, opponentOf(seat));
    for (const UnitRef& unit : livingGoalUnitsOf(state, seat)) {
        if (goalsByUnit.contains(unit->instanceId))
            continue;

        if (goalCanStartStealthApproach(*unit, flow)) {
            // A card with stats but no speed counts as speed 0, which leaves no enemy at a
            // distance within its span; a card without stats counts as speed 2.
            const int speed = unit->card->stats ? unit->card->stats->speed.value_or(0) : 2;
            const int span = speed * maxTurns;
            const UnitOnBoard* best = nullptr;
            double bestScore = 0.0;
            for (const UnitRef& enemy : enemies) {
                const int distance = unit->position.chebyshevDistanceTo(enemy->position);
                if (distance > span)
                    continue;
                // Closer targets gain 2 points per cell. With speed 2 and 3 turns the span is 6: a
                // champion 6 cells away scores 200, a castle_building 1 cell away 120 + 10 = 130,
                // another unit just as near 30 + 10 = 40. On equal scores the earlier enemy stays.
                const double score = goalStealthTargetValue(*enemy) + (span - distance) * 2.0;
                if (!best || score > bestScore) {
                    best = enemy.get();
                    bestScore = score;
                }
            }
            if (best) {
                // The goal stores the target's id and its position at this moment; later updates
                // do not refresh the position.
                goalsByUnit[unit->instanceId] = AIUnitGoal{AIGoalType::stealthApproach,
                                                           StealthApproachPhase::activateStealth,
                                                           best->instanceId,
                                                           best->position,
                                                           maxTurns,
                                                           0};
                AIDecisionLogger::logVerbose("Goal assigned to " + unit->instanceId + ": stealth approach on " +
                                             best->instanceId);
                continue;
            }
        }

        if (unit->hasStealth()) {
            const UnitOnBoard* best = nullptr;
            for (const UnitRef& enemy : enemies) {
                const int distance = unit->position.chebyshevDistanceTo(enemy->position);
                // Adjacent enemies are left out too. With nobody in the band the unit gets no goal
                // and is tried again at the next update.
                if (distance < 2 || distance > 3)
                    continue;
                if (!best || goalStealthTargetValue(*enemy) > goalStealthTargetValue(*best))
                    best = enemy.get();
            }
            if (best) {
                goalsByUnit[unit->instanceId] = AIUnitGoal{AIGoalType::stealthApproach,
                                                           StealthApproachPhase::readyToStrike,
                                                           best->instanceId,
                                                           best->position,
                                                           kReadyToStrikeGoalTurns,
                                                           0};
                AIDecisionLogger::logVerbose("Goal assigned to " + unit->instanceId + ": ready to strike at " +
                                             best->instanceId);
            }
        }
    }
}

// The pointer refers to the map's own entry: changes through it are kept, and it is valid until
// updateGoals or removeGoal erases that entry.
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

// Replaces a goal the unit already has and checks nothing. The next updateGoals prunes and ticks
// it like the others, so one set with turnsRemaining 1 is gone after that call.
void AIGoalManager::setGoal(const std::string& unitId, AIUnitGoal goal) {
    goalsByUnit[unitId] = std::move(goal);
}

}  // namespace quorvane
