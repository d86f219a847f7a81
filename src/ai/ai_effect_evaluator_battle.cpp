/*
 * Rates a unit's battle ability by intent, once its cost is known to be payable. For healing,
 * damage and debuffs each candidate target is valued and the best one sets the score, though the
 * choice of target itself is not returned. Summons depend on free placements and the number of own
 * units, buffs on whether a champion is among the targets. Stealth scoring lives here as well and
 * also serves activated abilities; it follows the unit's current goal before looking for an
 * ambush.
 */
#include <algorithm>
#include <cmath>
#include <optional>

#include <nlohmann/json.hpp>

#include "ai/ai_card_evaluator.h"
#include "ai/ai_decision_logger.h"
#include "ai/ai_effect_evaluator.h"
#include "ai/ai_goal_manager.h"
#include "ai/ai_personality.h"
#include "model/card_effect.h"
#include "model/card_model.h"
#include "model/game_state.h"

// The worth of a unit's battle ability, by what the ability is for; −1 means "do not use it".
namespace quorvane {
namespace {

constexpr double kBattleAbilityUnusable = -1.0;

const AIPersonality& battlePersonalityOrDefault(const AIPersonality* personality) {
    static const AIPersonality fallback = AIPersonality::defaultPersonality();
    return personality ? *personality : fallback;
}

// The "priority" entry of the effect's AI hint when it is a number.
std::optional<double> battleHintPriority(const CardEffect& effect) {
    if (!effect.aiHint || !effect.aiHint->is_object())
        return std::nullopt;
    auto priority = effect.aiHint->find("priority");
    if (priority == effect.aiHint->end() || !priority->is_number())
        return std::nullopt;
    return priority->get<double>();
}

double healAbilityScore(const CardEffect& effect, const std::vector<std::shared_ptr<UnitOnBoard>>& targets, Player seat,
                        std::optional<double> hintPriority) {
    if (targets.empty())
        return kBattleAbilityUnusable;
    // An effect without a usable amount is weighed as a heal of 3.
    const double healAmount = effect.effectiveIntValue().value_or(3);
    std::optional<double> best;
    for (const auto& target : targets) {
        // The list may hold null entries and units of the other side; both are passed over.
        if (!target || target->owner != seat)
            continue;
        const double maximum = target->card->stats ? target->card->stats->hp : 10;
        const double ratio = static_cast<double>(target->currentHp) / maximum;
        // Units at 80% or more are not worth a heal. If that leaves nobody, the ability is
        // reported as unusable.
        if (ratio >= 0.8)
            continue;
        const double missing = maximum - static_cast<double>(target->currentHp);
        // Only HP that can really be restored counts: a heal of 5 on a unit at 7 of 10 is worth 8
        // × 3 = 24.
        double value = 8.0 * std::min(healAmount, missing);
        if (target->category == UnitCategory::champion)
            value *= 3.0;
        // Added after the champion's factor, so it is not tripled. A heal of 3 at 2 of 10 HP gives
        // 24 + 20 = 44 for a plain unit and 72 + 20 = 92 for a champion.
        if (ratio < 0.3)
            value += 20.0;
        if (!best || value > *best)
            best = value;
    }
    if (!best)
        return kBattleAbilityUnusable;
    double score = *best;
    // Priority 5 is neutral: 10 doubles the score and 2.5 halves it.
    if (hintPriority && score > 0)
        score *= *hintPriority / 5.0;
    return score;
}

double damageAbilityScore(const std::vector<std::shared_ptr<UnitOnBoard>>& targets, const AIPersonality& personality) {
    double best = kBattleAbilityUnusable;
    // Tells a real score from the starting −1, so the first usable target is taken whatever its
    // value. The −1 survives only when the list is empty or holds nothing but nulls.
    bool any = false;
    for (const auto& target : targets) {
        if (!target)
            continue;
        double value;
        // At a priority of 1 a champion is worth 120 and a castle 60, while a plain unit of threat
        // 5 gets 15 + 15 = 30. Only the first two are shaped by the personality.
        if (target->category == UnitCategory::champion)
            value = 120.0 * personality.targeting.championPriority;
        else if (target->isCastle())
            value = 60.0 * personality.targeting.castlePriority;
        else
            value = 15.0 + 3.0 * AICardEvaluator::getThreatLevel(*target->card);
        if (!any || value > best)
            best = value;
        any = true;
    }
    return best;
}

bool carriesDebuffNamed(const UnitOnBoard& unit, const std::string& name) {
    return std::any_of(unit.debuffs.begin(), unit.debuffs.end(),
                       [&name](const BuffDebuffInstance& debuff) { return debuff.name == name; });
}

double debuffAbilityScore(const CardEffect& effect, const std::vector<std::shared_ptr<UnitOnBoard>>& targets,
                          const GameState& state, Player seat) {
    if (targets.empty())
        return kBattleAbilityUnusable;
    const std::optional<std::string> name = AIEffectEvaluator::getDebuffName(effect);
    const auto& ownChampion = state.getPlayerState(seat).champion;
    std::optional<double> best;
    for (const auto& target : targets) {
        if (!target)
            continue;
        // A target already carrying a debuff of this name is skipped; if all do, the result is −1.
        // A nameless debuff skips no one.
        if (name && carriesDebuffNamed(*target, *name))
            continue;
        double value = target->category == UnitCategory::champion ? 80.0 : 40.0;
        if (target->atk > 4)
            value += 20.0;
        // Threatening units near the seat's living champion come first. A plain enemy with attack
        // 5 and threat 6, two steps away, scores 40 + 20 + 30 + 12 = 102.
        if (ownChampion && ownChampion->currentHp > 0 && target->position.distanceTo(ownChampion->position) <= 2)
            value += 30.0;
        value += 2.0 * AICardEvaluator::getThreatLevel(*target->card);
        if (!best || value > *best)
            best = value;
    }
    return best.value_or(kBattleAbilityUnusable);
}

double summonAbilityScore(const std::vector<Position>& placements, const GameState& state, Player seat) {
    if (placements.empty())
        return kBattleAbilityUnusable;
    // A small force gains more from a new body: up to 2 own units give 35, 3 or more give 25.
    return state.getPlayerUnits(seat).size() > 2 ? 25.0 : 35.0;
}

double buffAbilityScore(const std::vector<std::shared_ptr<UnitOnBoard>>& targets) {
    if (targets.empty())
        return kBattleAbilityUnusable;
    // Null entries are tolerated here, but a list made up only of them still scores 20, because
    // only emptiness is ruled out above.
    const bool championAmongTargets = std::any_of(targets.begin(), targets.end(), [](const auto& target) {
        return target && target->category == UnitCategory::champion;
    });
    return championAmongTargets ? 35.0 : 20.0;
}

// The ambush passive: a battle-phase-start effect that works only while no enemy sees the unit.
bool hasAmbushPassive(const CardModel& card) {
    return std::any_of(card.effects.begin(), card.effects.end(), [](const CardEffect& effect) {
        return effect.trigger.id() == EffectTrigger::onBattlePhaseStart && effect.effectCondition &&
               effect.effectCondition->type == "not_visible_to_enemies";
    });
}

bool ambushTargetWithinReach(const UnitOnBoard& unit, const GameState& state, Player seat) {
    // A unit whose card states no speed is given 2. The reach is three times the speed, so 6 cells
    // here.
    const int speed = unit.card->stats && unit.card->stats->speed ? *unit.card->stats->speed : 2;
    const int reach = 3 * speed;
    const Player enemy = opponentOf(seat);
    for (const auto& [cell, other] : state.unitsByPosition) {
        if (!other || other->owner != enemy || other->currentHp <= 0)
            continue;
        // Only a living enemy champion or castle justifies an ambush; ordinary units do not count.
        if (other->category != UnitCategory::champion && !other->isCastle())
            continue;
        // Chebyshev distance is the larger of the two axis differences, so with a reach of 6 a
        // target 6 columns and 6 rows away is within it, and one 7 columns away is not.
        if (unit.position.chebyshevDistanceTo(cell) <= reach)
            return true;
    }
    return false;
}

}  // namespace

double AIEffectEvaluator::scoreBattleAbility(const std::vector<std::shared_ptr<UnitOnBoard>>& targets, Player seat,
                                             const CardEffect& effect, const AIGoalManager& goals,
                                             const AIPersonality* personality, const std::vector<Position>& placements,
                                             const GameState& state, const UnitOnBoard& unit) {
    const std::string intent = inferIntent(effect);
    if (!canAffordAbilityCost(effect, state, seat))
        return kBattleAbilityUnusable;
    const std::optional<double> hintPriority = battleHintPriority(effect);

    if (intent == "heal")
        return healAbilityScore(effect, targets, seat, hintPriority);
    if (intent == "damage")
        return damageAbilityScore(targets, battlePersonalityOrDefault(personality));
    if (intent == "debuff")
        return debuffAbilityScore(effect, targets, state, seat);
    if (intent == "summon")
        return summonAbilityScore(placements, state, seat);
    if (intent == "buff")
        return buffAbilityScore(targets);
    if (intent == "stealth")
        return scoreStealthAbility(unit, state, seat, personality, goals);
    // Intents without a branch, such as control or utility, end here. The hint's priority is then
    // the score itself, not a factor as it is for healing.
    return hintPriority.value_or(10.0);
}

double AIEffectEvaluator::scoreStealthAbility(const UnitOnBoard& unit, const GameState& state, Player seat,
                                              const AIPersonality* personality, const AIGoalManager& goals) {
    // The weight scales only the planned and the ambush scores; the flat 2 and 8 ignore it. At a
    // weight of 0.2 an ambush is worth 7, less than having no plan.
    const double weight = battlePersonalityOrDefault(personality).strategy.stealthPlanningWeight;
    // Comes first so that a hidden unit is not sent to hide again by a plan that still asks for
    // it. The 2 is low but still positive.
    if (unit.hasStealth()) {
        AIDecisionLogger::logVerbose("Stealth for " + unit.instanceId + ": already stealthed");
        return 2.0;
    }
    const AIUnitGoal* goal = goals.getGoal(unit.instanceId);
    // A unit may have no goal, hence the null test. A goal in another phase falls through to the
    // ambush check.
    if (goal && goal->phase == StealthApproachPhase::activateStealth) {
        AIDecisionLogger::logVerbose("Stealth for " + unit.instanceId + ": its approach plan asks for it now");
        return 80.0 * weight;
    }
    // The card is checked first, so the board is searched only for units that have the passive.
    if (hasAmbushPassive(*unit.card) && ambushTargetWithinReach(unit, state, seat)) {
        AIDecisionLogger::logVerbose("Stealth for " + unit.instanceId + ": an ambush target is within reach");
        return 35.0 * weight;
    }
    AIDecisionLogger::logVerbose("Stealth for " + unit.instanceId + ": no plan");
    return 8.0;
}

}  // namespace quorvane
