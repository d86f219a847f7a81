/*
 * Carries out a unit's battle ability once the battle turn has decided to use it.
 * useBattleAbilityAI wraps runBattleAbility and turns errors into false, so the caller can go on
 * to attack or move. runBattleAbility picks the discard, then a target by effect type, then the
 * amount for a variable cost, and only then sends everything in a single action; giving up earlier
 * spends nothing. The selectors for healing, debuffs, line attacks and discards only rank
 * candidates and leave the match unchanged.
 */
#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include <nlohmann/json.hpp>

#include "ai/ai_card_evaluator.h"
#include "computer/ai_controller.h"
#include "match/game_manager.h"
#include "model/card_model.h"
#include "model/seat_sight.h"
#include "rules/battle_ability_system.h"

namespace quorvane {

namespace {

// Reads the damage from the ability's parameters, accepting whole and fractional numbers; a
// fraction is cut towards zero, so 2.9 becomes 2. A missing entry or one of another JSON type
// falls back to the ability's value, and then to 2.
std::int64_t lineAbilityDamage(const BattleAbility& ability) {
    const Json& params = ability.params();
    if (auto found = params.find("damage"); found != params.end()) {
        if (found->is_number_integer())
            return found->get<std::int64_t>();
        if (found->is_number_float())
            return static_cast<std::int64_t>(found->get<double>());
    }
    return ability.value().value_or(2);
}

// The kind selects which manifest defence is subtracted when a line attack is scored; "fire"
// stands in when the parameter is missing or is not text.
std::string lineAbilityKind(const BattleAbility& ability) {
    const Json& params = ability.params();
    if (auto found = params.find("damage_type"); found != params.end() && found->is_string())
        return found->get<std::string>();
    return "fire";
}

}  // namespace

QCoro::Task<bool> AIController::useBattleAbilityAI(std::shared_ptr<UnitOnBoard> unit) {
    try {
        // Awaited inside the try block so that an exception from the inner coroutine surfaces here
        // and reaches the handlers below.
        co_return co_await runBattleAbility(std::move(unit));
    } catch (const TaskCancelled&) {
        throw;
    } catch (const std::exception& error) {
        logError("Exception during battle ability", error.what());
    } catch (...) {
        logError("Exception during battle ability", "unknown error");
    }
    co_return false;
}

QCoro::Task<bool> AIController::runBattleAbility(std::shared_ptr<UnitOnBoard> unit) {
    const std::optional<BattleAbility> ability = BattleAbilitySystem::getBattleAbility(*unit);
    if (!ability)
        co_return false;
    const PlayerState& own = state().getPlayerState(aiPlayer);

    std::shared_ptr<const CardModel> discard;
    if (ability->costType() == "discard_card") {
        // One card must remain after the discard, so a hand of 2 can pay and a hand of 1 cannot.
        // This also means the selector below never gets an empty hand and cannot return null.
        if (own.hand.size() < 2) {
            log("  Cannot afford discard cost (hand too small)");
            co_return false;
        }
        discard = selectDiscardForAbility(own.hand);
        log("  Discarding " + discard->name + " for ability cost");
    }

    const std::string& type = ability->effectType();
    std::optional<Position> cell;
    std::optional<std::int64_t> amount;
    if (type == "heal_target") {
        const auto target = selectBestHealTarget(gameManager.battleAbilityHealTargets(*unit), unit->owner);
        if (target) {
            cell = target->position;
            const CardModel& card = *target->card;
            log("  Heal target: " + card.name + " (" + std::to_string(target->currentHp) + "/" +
                (card.stats ? std::to_string(card.stats->hp) : std::string("?")) + " HP)");
            if (ability->isVariableCost()) {
                const std::int64_t missing = (card.stats ? card.stats->hp : target->currentHp) - target->currentHp;
                const std::int64_t low = ability->minCost().value_or(1);
                // Raised to at least low, because both clamps below need bounds in the right
                // order.
                const std::int64_t high = std::max(low, ability->maxCost().value_or(3));
                // A scale below 1 would divide by zero or heal nothing per Flow: it counts as 1.
                const std::int64_t scale = std::max<std::int64_t>(1, ability->scaleEffect().value_or(1));
                const std::int64_t affordable = std::clamp<std::int64_t>(own.flow, low, high);
                // Rounds up so that a remainder is healed too. With 13 of 20 HP, 7 are missing; at
                // scale 2 that is 3.5, so 4 Flow, which a maximum of 3 cuts to 3. Holding 5 Flow
                // the unit spends 3 and heals 6; holding 2 it spends 2 and heals 4.
                const auto needed = std::clamp<std::int64_t>(
                    static_cast<std::int64_t>(std::ceil(static_cast<double>(missing) / static_cast<double>(scale))),
                    low, high);
                amount = std::min(affordable, needed);
                log("  Variable cost: " + std::to_string(*amount) + " Flow -> Heal " + std::to_string(scale * *amount) +
                    " HP (missing " + std::to_string(missing) + " HP)");
            }
        }
    } else if (type == "apply_debuff") {
        if (const auto target = selectBestDebuffTarget(visibleOnly(gameManager.getBattleAbilityTargets(unit)))) {
            cell = target->position;
            log("  Debuff target: " + target->card->name);
        }
    } else if (type == "summon_token") {
        const std::vector<Position> placements = gameManager.getBattleAbilityPlacements(unit);
        if (!placements.empty()) {
            cell = placements.front();
            log("  Summon position: " + cell->toString());
        }
    } else if (type == "line_aoe_damage") {
        cell = selectBestLineAoeDirection(*unit, *ability);
        if (cell)
            log("  Flame Wave direction: " + cell->toString());
    } else {
        // Effect types without a selector of their own take the first visible target in the order
        // the game manager lists them.
        const auto targets = visibleOnly(gameManager.getBattleAbilityTargets(unit));
        if (!targets.empty())
            cell = targets.front()->position;
    }

    const std::optional<std::string>& targetMode = ability->targetMode();
    // A line attack needs its direction whatever its target setting says: used without one it fails after
    // its cost is paid.
    const bool aimed = (targetMode && *targetMode != "self") || type == "line_aoe_damage";
    // Abilities without a target mode, or with mode "self", may go ahead with no cell. For the
    // rest an empty cell stops the use here, before the action and its cost are sent.
    if (!cell && type != "summon_token" && aimed) {
        log("  No valid target for battle ability");
        co_return false;
    }

    co_await delay(runSettings.actionDelayMs);
    log("  USING BATTLE ABILITY: " + type + (cell ? " at " + cell->toString() : std::string()));
    // The peer pays the same cost: the discarded card and the amount travel with the action.
    const game_action::UseBattleAbility use{aiPlayer, unit->instanceId, discard, cell, amount};
    ActionResult started = act(use);
    if (const std::optional<std::string> error = co_await lifetime(ActionResult::finish(std::move(started)))) {
        log("  Battle ability failed: " + *error);
        co_return false;
    }
    log("  Battle ability used successfully!");
    co_await waitForAnimations();
    co_return true;
}

// Tries the four neighbouring cells as directions, adds up the expected hits along each line and
// returns the first cell of the best line. Equal scores keep the earlier direction. If no line
// scores above 0, it returns nothing and the ability is not used.
std::optional<Position> AIController::selectBestLineAoeDirection(const UnitOnBoard& unit,
                                                                 const BattleAbility& ability) const {
    const GameState& game = state();
    const std::string kind = lineAbilityKind(ability);
    const std::int64_t damage = lineAbilityDamage(ability);
    const Position anchor = unit.position;
    const Position clicks[] = {{anchor.row - 1, anchor.col},
                               {anchor.row + 1, anchor.col},
                               {anchor.row, anchor.col - 1},
                               {anchor.row, anchor.col + 1}};
    std::vector<Position> bestLine;
    double bestScore = -999;
    for (const Position clicked : clicks) {
        const std::vector<Position> line =
            BattleAbilitySystem::getLineFromClickedPosition(unit, game, ability, clicked);
        if (line.empty())
            continue;
        double score = 0;
        for (const Position cell : line) {
            const auto hit = game.getUnitAt(cell);
            // Only what the seat sees counts: a concealed enemy's cell scores as empty.
            if (!hit || !SeatSight(game, aiPlayer).knowsUnit(*hit))
                continue;
            // Each hit counts for at least 1 even against a higher defence, and the kill test uses
            // this same clamped figure.
            const std::int64_t estimate = std::clamp<std::int64_t>(damage - hit->getEffectiveManifestDef(kind), 1, 999);
            const bool kills = estimate >= hit->currentHp;
            const bool champion = hit->category == UnitCategory::champion;
            // Harm to the unit's own side weighs more than the same harm to a foe. With damage 4,
            // an enemy of defence 1 and 3 HP takes 3 and falls: 30 + 30 = 60. An ally who takes 2
            // and survives costs 30, leaving the line at 30.
            if (hit->owner == unit.owner)
                score -= 15.0 * estimate + (champion ? 100 : 0) + (kills ? 60 : 0);
            else
                score += 10.0 * estimate + (champion ? 50 : 0) + (kills ? 30 : 0);
        }
        if (score > bestScore) {
            bestScore = score;
            bestLine = line;
        }
    }
    if (bestLine.empty() || bestScore <= 0)
        return std::nullopt;
    return bestLine.front();
}

// A champion is taken as soon as one is found, whatever its threat level. Otherwise the highest
// threat wins and ties keep the earlier unit; an empty list gives null.
std::shared_ptr<UnitOnBoard> AIController::selectBestDebuffTarget(
    const std::vector<std::shared_ptr<UnitOnBoard>>& targets) {
    if (targets.empty())
        return nullptr;
    for (const auto& target : targets)
        if (target->category == UnitCategory::champion)
            return target;
    std::shared_ptr<UnitOnBoard> best = targets.front();
    int bestThreat = AICardEvaluator::getThreatLevel(*best->card);
    for (const auto& target : targets) {
        const int threat = AICardEvaluator::getThreatLevel(*target->card);
        if (threat > bestThreat) {
            best = target;
            bestThreat = threat;
        }
    }
    return best;
}

// Picks the owner's unit with the lowest share of HP left, or null when none is below 80 percent.
// A card without stats is measured against 10 HP, and a maximum of 0 or less counts as full
// health.
std::shared_ptr<UnitOnBoard> AIController::selectBestHealTarget(
    const std::vector<std::shared_ptr<UnitOnBoard>>& targets, Player owner) {
    std::shared_ptr<UnitOnBoard> best;
    double bestRatio = 0;
    for (const auto& target : targets) {
        if (target->owner != owner)
            continue;
        const int maxHp = target->card->stats ? target->card->stats->hp : 10;
        double ratio = maxHp > 0 ? static_cast<double>(target->currentHp) / maxHp : 1.0;
        if (ratio >= 0.8)
            continue;
        // Lowered after the 80 percent test, so a champion at 85 percent is still passed over. One
        // at 70 percent ranks as 0.2 and goes ahead of a unit at 30 percent, but behind one at 10
        // percent.
        if (target->category == UnitCategory::champion)
            ratio -= 0.5;
        // The null test is needed because bestRatio starts at 0, which an ordinary ratio could not
        // get below.
        if (!best || ratio < bestRatio) {
            best = target;
            bestRatio = ratio;
        }
    }
    return best;
}

// Gives up the card with the lowest priority, the earliest one on a tie. Null comes back only for
// an empty hand.
std::shared_ptr<const CardModel> AIController::selectDiscardForAbility(
    const std::vector<std::shared_ptr<const CardModel>>& hand) {
    std::shared_ptr<const CardModel> lowest;
    int lowestPriority = 0;
    for (const auto& card : hand) {
        const int priority = AICardEvaluator::getPriority(*card);
        if (!lowest || priority < lowestPriority) {
            lowest = card;
            lowestPriority = priority;
        }
    }
    return lowest;
}

}  // namespace quorvane
