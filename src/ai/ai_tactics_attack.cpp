// Whom a computer unit attacks and with which damage kind.
#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "ai/ai_card_evaluator.h"
#include "ai/ai_decision_logger.h"
#include "ai/ai_personality.h"
#include "ai/ai_tactics.h"
#include "model/card_model.h"
#include "model/unit_on_board.h"
#include "rules/combat_system.h"
#include "rules/damage_breakdown.h"

namespace quorvane {
namespace {

// The fallback is a function-local static, built once and then shared, so the returned reference
// stays valid after the call. When a personality is passed in, the reference is to the caller's
// object and lives only as long as that does.
const AIPersonality& attackPersonalityOrDefault(const AIPersonality* personality) {
    static const AIPersonality fallback = AIPersonality::defaultPersonality();
    return personality ? *personality : fallback;
}

bool containsPreference(const std::vector<AITargetPreference>& preferences, AITargetPreference wanted) {
    return std::find(preferences.begin(), preferences.end(), wanted) != preferences.end();
}

// Options sorted by score, highest first; equal scores keep their order.
std::vector<ScoredOption> sortedByScore(std::vector<ScoredOption> options) {
    std::stable_sort(options.begin(), options.end(),
                     [](const ScoredOption& a, const ScoredOption& b) { return a.score > b.score; });
    return options;
}

// The total is copied into `score` because sorting compares that field alone. The description
// doubles as a key: callers search the sorted list by it to find the entry they report as chosen.
ScoredOption optionOf(std::string description, const ScoreBreakdown& breakdown) {
    ScoredOption option;
    option.description = std::move(description);
    option.score = breakdown.total;
    option.breakdown = breakdown;
    return option;
}

// The named terms of attacking `target`.
ScoreBreakdown scoreAttackTarget(const UnitOnBoard& attacker, const UnitOnBoard& target,
                                 const AIPersonality& personality) {
    const TargetingConfig& targeting = personality.targeting;
    const RiskToleranceConfig& risk = personality.riskTolerance;

    // This one figure decides the kill test, the counter prediction and the efficiency term below.
    // Damage equal to the remaining hit points already counts as a kill.
    const std::int64_t damage = calculateBasicAttackDamage(attacker, target);
    const bool kills = damage >= target.currentHp;
    const bool targetIsChampion = target.category == UnitCategory::champion;
    const bool targetIsBuilding = target.category == UnitCategory::building;
    const bool attackerIsChampion = attacker.category == UnitCategory::champion;

    CombatPrediction prediction;
    prediction.attackerName = attacker.card->name;
    prediction.defenderName = target.card->name;
    prediction.attackerBaseAtk = attacker.atk;
    prediction.defenderBaseDef = target.def;
    prediction.defenderHp = target.currentHp;
    prediction.predictedDamage = damage;
    prediction.kills = kills;
    // A counter is predicted only when the target survives and is not a building. In the other
    // cases, or when the counter is below 1, `attackerHpAfterCounter` stays unset and the whole
    // risk block further down is skipped.
    if (!kills && !targetIsBuilding) {
        const std::int64_t counter = calculateCounterDamage(target, attacker);
        prediction.counterDamage = counter;
        if (counter >= 1)
            prediction.attackerHpAfterCounter = attacker.currentHp - counter;
    }
    AIDecisionLogger::logVerbose(prediction);

    // A card without stats is treated as having 10 hit points. The ratio compares current hit
    // points with the card's printed value, so a unit raised above that value gets a ratio over 1.
    const double maxHp = target.card->stats ? target.card->stats->hp : 10;
    const double hpRatio = static_cast<double>(target.currentHp) / maxHp;
    const AIRole attackerRole = AICardEvaluator::getRole(*attacker.card);
    const std::vector<AITargetPreference> attackerPreferences = AICardEvaluator::getTargetPreferences(*attacker.card);
    const int threat = AICardEvaluator::getThreatLevel(*target.card);
    const bool mustRemove = AICardEvaluator::getMustRemove(*target.card);
    const AIRole targetRole = AICardEvaluator::getRole(*target.card);

    ScoreBreakdown score;
    // With the present caller a champion is scored only when the attacker is a champion too and
    // the direct attack was judged fatal to it. In all other cases the champion has been returned
    // before scoring starts.
    if (targetIsChampion) {
        const bool striker = attackerRole == AIRole::finisher || attackerRole == AIRole::attacker;
        score.add(ScoreTerm::isChampion, (striker ? 200.0 : 160.0) * targeting.championPriority);
    }
    if (target.isCastle()) {
        const bool wantsCastle = containsPreference(attackerPreferences, AITargetPreference::castle);
        score.add(ScoreTerm::isCastle, (wantsCastle ? 120.0 : 80.0) * targeting.castlePriority);
    }
    // The two kill terms share one multiplier. Killing a card of cost 5 at a killSecureBonus of
    // 1.2 adds 36 for the kill and 12 for its value, 48 together.
    if (kills) {
        score.add(ScoreTerm::willKill, 30.0 * targeting.killSecureBonus);
        score.add(ScoreTerm::killValue, target.card->cost * 2.0 * targeting.killSecureBonus);
    }
    score.add(ScoreTerm::threatLevel, threat * 3.0 * targeting.highThreatBonus);
    if (mustRemove)
        score.add(ScoreTerm::mustRemove, 50.0);
    // The bonus starts below half health and grows as the target weakens. At a quarter of its hit
    // points and a lowHpBonus of 1.2 it is 0.75 * 15 * 1.2 = 13.5.
    if (hpRatio < 0.5)
        score.add(ScoreTerm::lowHpTarget, (1.0 - hpRatio) * 15.0 * targeting.lowHpBonus);
    if (prediction.attackerHpAfterCounter) {
        const double hpAfter = static_cast<double>(*prediction.attackerHpAfterCounter);
        // Surviving with under 30% of the current hit points is risky but not fatal. An attacker
        // with 10 that would be left with 2 loses 7.5 points at a tolerance of 0.5; a champion
        // with championProtection 0.5 has that multiplied by 5, giving -37.5.
        if (hpAfter > 0 && hpAfter < 0.3 * static_cast<double>(attacker.currentHp)) {
            double penalty = -15.0 * (1.0 - risk.counterAttackTolerance);
            if (attackerIsChampion)
                penalty *= personality.strategy.championProtection * 6.0 + 2.0;
            score.add(ScoreTerm::riskyCounter, penalty);
        } else if (hpAfter <= 0 && !attackerIsChampion) {
            // A higher threshold means more willingness to die, and it counts twice: past 0.5 the
            // base halves, and the remaining factor shrinks as well. At 0.35 the term is -40 *
            // 0.65 = -26, at 0.6 it is -20 * 0.4 = -8.
            const double threshold = risk.suicideAttackThreshold;
            score.add(ScoreTerm::suicideAttack, (threshold > 0.5 ? -20.0 : -40.0) * (1.0 - threshold));
        } else if (hpAfter <= 0) {
            // Losing the champion is weighed far above the other terms. At a championProtection of
            // 0.5 the penalty is -1000, and even at 0 it is -600, against a base of 200 for
            // striking an enemy champion.
            score.add(ScoreTerm::championSuicideAttack,
                      -1000.0 * (personality.strategy.championProtection * 0.8 + 0.6));
        }
    }
    if (hpRatio < 0.4 && attackerRole == AIRole::finisher)
        score.add(ScoreTerm::finisherLowHp, 10.0);
    if (threat > 6 && attackerRole == AIRole::control)
        score.add(ScoreTerm::controlHighThreat, 10.0);
    if (targetRole == AIRole::support && !targetIsChampion && !targetIsBuilding)
        score.add(ScoreTerm::targetSupport, 8.0);
    // Overkill is not capped: 10 damage against 5 remaining hit points yields 10 points. The
    // division relies on the caller having removed targets without hit points.
    score.add(ScoreTerm::damageEfficiency, static_cast<double>(damage) / static_cast<double>(target.currentHp) * 5.0);
    if (!targetIsChampion && !targetIsBuilding && !target.isCastle())
        score.add(ScoreTerm::unitPriority, targeting.unitPriority * 5.0);
    return score;
}

// Any one of the three tests is enough, and the numeric ones are strict: threat must be at least 8
// or attack at least 6. The result only decides whether declining to attack is acceptable.
bool isHighValueTarget(const UnitOnBoard& target) {
    return AICardEvaluator::getMustRemove(*target.card) || AICardEvaluator::getThreatLevel(*target.card) > 7 ||
           target.atk > 5;
}

// Works through fixed priorities before any scoring: the enemy champion, then the castle, then a
// possible refusal to attack, and only then the weighted comparison. A null result means no
// attack. Exceptions are left to chooseBestAttackTarget, which catches them.
std::shared_ptr<UnitOnBoard> chooseAttackTargetUnguarded(const UnitOnBoard& attacker, const AIPersonality& personality,
                                                         const std::vector<std::shared_ptr<UnitOnBoard>>& targets) {
    std::vector<std::shared_ptr<UnitOnBoard>> living;
    for (const auto& target : targets)
        if (target && target->currentHp > 0)
            living.push_back(target);
    if (living.empty())
        return nullptr;
    const TargetingConfig& targeting = personality.targeting;

    auto champion = std::find_if(living.begin(), living.end(),
                                 [](const auto& target) { return target->category == UnitCategory::champion; });
    if (champion != living.end()) {
        const UnitOnBoard& enemyChampion = **champion;
        if (attacker.category != UnitCategory::champion)
            return *champion;
        // A killing blow is tested first because no counter is expected from a dead champion. Only
        // if the enemy survives does its own attack damage matter, and damage equal to our
        // champion's hit points counts as fatal.
        if (calculateBasicAttackDamage(attacker, enemyChampion) >= enemyChampion.currentHp)
            return *champion;
        if (calculateBasicAttackDamage(enemyChampion, attacker) < attacker.currentHp)
            return *champion;
        // The blocked champion is not removed from `living`, so it still takes part in the scoring
        // below, where the counter penalties weigh against it.
        AIDecisionLogger::log("CHAMPION ATTACK BLOCKED: Attacking " + enemyChampion.card->name +
                              " would kill our champion!");
    }

    // From a castlePriority of 0.5 upward the castle is taken without comparison. Below that it
    // competes by score with the other targets.
    auto castle = std::find_if(living.begin(), living.end(), [](const auto& target) { return target->isCastle(); });
    if (castle != living.end() && targeting.castlePriority >= 0.5)
        return *castle;

    // An objective-minded personality may hold its attack when only minor units are within reach.
    // This needs a unitPriority under 0.8, so the default of 1.0 never refuses; a single
    // high-value target also cancels the refusal.
    const bool objectivesFirst = targeting.championPriority >= 2.0 || targeting.castlePriority >= 2.0;
    if (objectivesFirst && champion == living.end() && castle == living.end() && targeting.unitPriority < 0.8 &&
        std::none_of(living.begin(), living.end(), [](const auto& target) { return isHighValueTarget(*target); }))
        return nullptr;

    std::vector<ScoredOption> options;
    std::shared_ptr<UnitOnBoard> best;
    double bestScore = 0.0;
    for (const auto& target : living) {
        const ScoreBreakdown score = scoreAttackTarget(attacker, *target, personality);
        options.push_back(optionOf(target->card->name, score));
        // The `!best` test accepts the first target even when its total is negative, so once
        // scoring starts some target is always returned. The strict comparison lets the earlier
        // target win a tie.
        if (!best || score.total > bestScore) {
            best = target;
            bestScore = score.total;
        }
    }

    const std::vector<ScoredOption> sorted = sortedByScore(std::move(options));
    // Several targets may share a card name. Since the list runs from the highest score down and
    // ties keep their order, the first match is still the entry of `best`.
    auto reported = std::find_if(sorted.begin(), sorted.end(), [&best](const ScoredOption& option) {
        return option.description == best->card->name;
    });
    AIDecisionLogger::logPositionScores(reported == sorted.end() ? std::nullopt : std::optional(*reported),
                                        "ATTACK TARGET for " + attacker.card->name, sorted);
    return best;
}

}  // namespace

std::shared_ptr<UnitOnBoard> AITactics::chooseBestAttackTarget(
    const UnitOnBoard& attacker, const AIPersonality* personality,
    const std::vector<std::shared_ptr<UnitOnBoard>>& targets) {
    if (targets.empty())
        return nullptr;
    try {
        return chooseAttackTargetUnguarded(attacker, attackPersonalityOrDefault(personality), targets);
    } catch (const std::exception& error) {
        AIDecisionLogger::logError("Exception choosing attack target", error);
        // The fallback repeats the living-target filter, because the list may hold null or dead
        // entries. An exception therefore costs the quality of the choice, not the attack itself.
        auto first = std::find_if(targets.begin(), targets.end(),
                                  [](const auto& target) { return target && target->currentHp > 0; });
        return first == targets.end() ? nullptr : *first;
    }
}

// Returning no kind means the default attack, which covers a unit with a single option, no kind in
// reach, or an exception. The choice is by raw damage; the scores built along the way serve the
// log.
std::optional<std::string> AITactics::chooseBestAttackManifest(const UnitOnBoard& attacker, const UnitOnBoard& target) {
    try {
        if (!hasMultipleAttackOptions(attacker))
            return std::nullopt;
        // Only a kind that reaches the target may be named.
        const std::vector<std::string> reaching = attacker.getManifestsInRange(attacker.nearestCellOf(target));
        DamageBreakdown damages;
        for (const auto& [kind, damage] : getAttackDamageOptions(attacker, target))
            if (std::find(reaching.begin(), reaching.end(), kind) != reaching.end())
                damages.emplace(kind, damage);
        if (damages.empty())
            return std::nullopt;
        if (damages.size() == 1)
            return damages.begin()->first;

        std::vector<ScoredOption> options;
        std::string bestKind;
        std::int64_t bestDamage = 0;
        for (const auto& [kind, damage] : damages) {
            ScoreBreakdown score;
            // The scores agree with the choice by damage, since the kill bonus goes to every kind
            // at or above the target's hit points. Against 5 hit points, 4 damage scores 40 and 6
            // damage scores 80.
            score.add(ScoreTerm::damage, static_cast<double>(damage) * 10.0);
            if (damage >= target.currentHp)
                score.add(ScoreTerm::killBonus, 20.0);
            options.push_back(optionOf(kind + " (dmg: " + std::to_string(damage) + ")", score));
            // An empty `bestKind` marks that nothing has been picked yet, so the first kind is
            // taken even if its damage is 0.
            if (bestKind.empty() || damage > bestDamage) {
                bestKind = kind;
                bestDamage = damage;
            }
        }

        const std::vector<ScoredOption> sorted = sortedByScore(std::move(options));
        auto reported = std::find_if(sorted.begin(), sorted.end(), [&bestKind](const ScoredOption& option) {
            return option.description.starts_with(bestKind);
        });
        AIDecisionLogger::logPositionScores(
            reported == sorted.end() ? std::nullopt : std::optional(*reported),
            "MANIFEST SELECTION for " + attacker.card->name + " vs " + target.card->name, sorted);
        return bestKind;
    } catch (const std::exception& error) {
        AIDecisionLogger::logError("Exception choosing attack manifest", error);
        return std::nullopt;
    }
}

AttackChoice AITactics::chooseBestAttackWithManifest(const UnitOnBoard& attacker, const AIPersonality* personality,
                                                     const std::vector<std::shared_ptr<UnitOnBoard>>& targets) {
    std::shared_ptr<UnitOnBoard> target = chooseBestAttackTarget(attacker, personality, targets);
    if (!target)
        return {};
    // Braced initialisers are evaluated left to right, so `*target` is read before the pointer is
    // moved away. Swapping the members of AttackChoice, or turning this into an ordinary function
    // call, would lose that guarantee.
    return {chooseBestAttackManifest(attacker, *target), std::move(target)};
}

bool AITactics::isAllyFocusedSupport(const CardModel& card) {
    // Only preferences the card names count: those inferred from the support role name allies alone for
    // every unit with any healing or buff effect, and a side of such units would never attack.
    if (!card.aiTags || !card.aiTags->targetPreference || AICardEvaluator::getRole(card) != AIRole::support)
        return false;
    // One enemy preference is enough to disqualify: a card naming both allyUnit and unit gives
    // false, while allyUnit alone gives true.
    const std::vector<AITargetPreference> preferences = AICardEvaluator::getTargetPreferences(card);
    const bool helpsAllies = containsPreference(preferences, AITargetPreference::allyUnit) ||
                             containsPreference(preferences, AITargetPreference::allyChampion);
    const bool hitsEnemies = containsPreference(preferences, AITargetPreference::champion) ||
                             containsPreference(preferences, AITargetPreference::castle) ||
                             containsPreference(preferences, AITargetPreference::unit) ||
                             containsPreference(preferences, AITargetPreference::building);
    return helpsAllies && !hitsEnemies;
}

}  // namespace quorvane
