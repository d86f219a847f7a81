/*
 * Plays the battle turn of one unit for the computer player. processBattleUnit is the outer guard
 * that logs errors, and runBattleUnit makes the decisions: ally-focused supports try their
 * ability, then a blow that defeats a champion, then a defensive move; other units weigh ability
 * against attack, attack if they can, and otherwise move and look for targets again. Each step
 * goes out as an action and is awaited before the next choice, because a step can change flags,
 * positions or the game's result. Targets pass through the seat's sight first, so concealed units
 * do not steer the choice.
 */
#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>

#include "ai/ai_card_evaluator.h"
#include "ai/ai_decision_logger.h"
#include "ai/ai_effect_evaluator.h"
#include "ai/ai_personality.h"
#include "computer/ai_controller.h"
#include "match/game_manager.h"
#include "model/card_model.h"
#include "model/seat_sight.h"
#include "presentation/animation_queue.h"
#include "presentation/real_text.h"
#include "rules/battle_ability_system.h"
#include "rules/combat_system.h"
#include "rules/win_condition.h"

namespace quorvane {

namespace {

constexpr std::string_view kBattleTurnRule = "========================================";

std::string withManifest(const std::optional<std::string>& manifest) {
    return manifest ? " with " + *manifest : std::string();
}

// Returns a pointer into the card's own effect list, valid as long as the card is, or null when no
// effect has this trigger. With several matches the first one counts.
const CardEffect* firstBattleAbilityEffect(const CardModel& card) {
    for (const CardEffect& effect : card.effects)
        if (effect.trigger == "battle_ability")
            return &effect;
    return nullptr;
}

// A card without stats counts as having 10 HP, which keeps the ratios in
// shouldDisengageAfterAttack defined for it.
int battleMaxHp(const CardModel& card) {
    return card.stats ? card.stats->hp : 10;
}

}  // namespace

// Gives a rough worth of the best attack on offer, used only to weigh a battle ability against
// attacking. Champions and castles have flat values; another unit scores 45 if the estimated hit
// would defeat it, else 20, plus three times its threat level. A beatable unit of threat 4 gives
// 45 + 12 = 57, well below a castle's 100. An empty list gives 0.
double AIController::bestAttackEstimate(const UnitOnBoard& attacker,
                                        const std::vector<std::shared_ptr<UnitOnBoard>>& targets) {
    double best = 0;
    bool any = false;
    for (const auto& target : targets) {
        double value = 0;
        if (target->category == UnitCategory::champion) {
            value = 180;
        } else if (target->isCastle()) {
            value = 100;
        } else {
            // The hit is attack minus defence, held between 1 and the attack value: 5 against 3
            // gives 2, and 2 against 6 gives 1 instead of -4. An attacker below 1 attack skips the
            // clamp, whose upper bound would otherwise fall under its lower one, which std::clamp
            // does not allow.
            std::int64_t estimate = 1;
            if (attacker.atk >= 1)
                estimate = std::clamp<std::int64_t>(attacker.atk - target->def, 1, attacker.atk);
            value = (estimate >= target->currentHp ? 45 : 20) + 3.0 * AICardEvaluator::getThreatLevel(*target->card);
        }
        // The first value replaces the initial 0 whatever it is, so the result is the true maximum
        // even if a value were negative.
        best = any ? std::max(best, value) : value;
        any = true;
    }
    return best;
}

// Finds the first living champion that one attack would bring to 0 HP, or null. Damage is worked
// out with the manifest the tactics would pick for that pair, or as a basic attack when they pick
// none.
std::shared_ptr<UnitOnBoard> AIController::defeatableChampion(
    const UnitOnBoard& attacker, const std::vector<std::shared_ptr<UnitOnBoard>>& targets) {
    for (const auto& target : targets) {
        if (target->category != UnitCategory::champion || target->currentHp <= 0)
            continue;
        const std::optional<std::string> manifest = AITactics::chooseBestAttackManifest(attacker, *target);
        const std::int64_t damage = manifest ? calculateSingleManifestDamage(attacker, *target, *manifest)
                                             : calculateBasicAttackDamage(attacker, *target);
        if (damage >= target->currentHp)
            return target;
    }
    return nullptr;
}

// Keeps a failing unit turn from breaking the code that awaits it: errors are logged and the
// coroutine ends normally. Cancellation is the exception and is passed on, so a stopped match does
// not carry on with further units.
QCoro::Task<> AIController::processBattleUnit(std::shared_ptr<UnitOnBoard> unit) {
    log(kBattleTurnRule);
    log("BATTLE PHASE - " + (unit ? unit->card->name : std::string("?")) + "'s turn");
    log(kBattleTurnRule);
    try {
        // Thrown inside the try block so that a null unit ends up in the same log path as other
        // failures, before runBattleUnit dereferences it.
        if (!unit)
            throw std::invalid_argument("no unit");
        co_await runBattleUnit(std::move(unit));
    } catch (const TaskCancelled&) {
        throw;
    } catch (const std::exception& error) {
        logError("Exception during battle unit processing", error.what());
    } catch (...) {
        logError("Exception during battle unit processing", "unknown error");
    }
}

// Drops the units that the computer's seat does not know about. The list is taken by value and
// moved on, so the caller's own list is left alone.
std::vector<std::shared_ptr<UnitOnBoard>> AIController::visibleOnly(
    std::vector<std::shared_ptr<UnitOnBoard>> units) const {
    return SeatSight(state(), aiPlayer).keepKnown(std::move(units));
}

// The computer aims only at the other side: a unit of its own that is hostile to all is offered its
// allies too, which the target scoring would value as foes (its own champion first of all).
std::vector<std::shared_ptr<UnitOnBoard>> AIController::visibleAttackTargets(
    const std::shared_ptr<UnitOnBoard>& unit) const {
    std::vector<std::shared_ptr<UnitOnBoard>> targets = visibleOnly(gameManager.getValidAttackTargets(unit));
    std::erase_if(targets, [this](const std::shared_ptr<UnitOnBoard>& target) { return target->owner == aiPlayer; });
    return targets;
}

// Takes the shared pointer by value because the coroutine suspends many times: its own copy keeps
// the unit object alive even if the board lets go of it meanwhile. The unit must not be null.
QCoro::Task<> AIController::runBattleUnit(std::shared_ptr<UnitOnBoard> unit) {
    const std::string name = unit->card->name;
    if (runSettings.mode == AIMode::skip) {
        log("Skip mode - passing");
        co_await delay(runSettings.actionDelayMs / 2);
        co_return;
    }
    if (runSettings.mode == AIMode::passive) {
        log("Passive mode - waiting");
        co_await delay(runSettings.actionDelayMs);
        co_return;
    }

    const CardModel& card = *unit->card;
    const AIPersonality* weights = personalityForScoring();
    const int halfDelay = runSettings.actionDelayMs / 2;
    // Reads the flags at each call, not once at the start, so it gives the current answer when
    // asked again after a move.
    const auto mayAct = [&unit] { return !unit->hasAttacked && !unit->isTapped; };

    log("Unit role: " + std::string(enumName(AICardEvaluator::getRole(card))) +
        ", movement: " + std::string(enumName(AICardEvaluator::getMovementStyle(card))));
    std::string preferences;
    for (AITargetPreference preference : AICardEvaluator::getTargetPreferences(card))
        preferences += (preferences.empty() ? "" : ", ") + std::string(enumName(preference));
    log("Preferences: [" + preferences + "]");
    log("Position: " + unit->position.toString() + ", canMove: " + (unit->canMove() ? "true" : "false") +
        ", canAttack: " + (mayAct() ? "true" : "false"));

    const CardEffect* abilityEffect = firstBattleAbilityEffect(card);
    // The tests short-circuit from cheap to costly. abilityEffect has to be non-null here because
    // abilityScore dereferences it, so that lambda may be called only when abilityAvailable is
    // true.
    const bool abilityAvailable = BattleAbilitySystem::hasBattleAbility(*unit) && mayAct() && abilityEffect &&
                                  gameManager.canUseBattleAbility(unit).canUse;
    const auto abilityScore = [&] {
        return AIEffectEvaluator::scoreBattleAbility(visibleOnly(gameManager.getBattleAbilityTargets(unit)), aiPlayer,
                                                     *abilityEffect, goalManager, weights,
                                                     gameManager.getBattleAbilityPlacements(unit), state(), *unit);
    };
    // Points into the controller's own optional, or is null when no heatmap is held; nothing is
    // copied.
    const ThreatHeatmap* heatmap = threatHeatmap ? &*threatHeatmap : nullptr;

    if (AITactics::isAllyFocusedSupport(card)) {
        log("Ally-focused support unit - checking for battle ability first");
        if (abilityAvailable) {
            const double score = abilityScore();
            log("Support unit ability score: " + realText(score));
            // An ability that turns out unusable returns false, and the turn then falls through to
            // the champion check and the defensive move instead of ending.
            if (score > 0 && co_await useBattleAbilityAI(unit)) {
                log(name + " used battle ability - turn complete");
                co_return;
            }
        }
        // A support unit keeps out of fights, but not out of the blow that defeats the enemy champion.
        if (const std::shared_ptr<UnitOnBoard> champion =
                mayAct() ? defeatableChampion(*unit, visibleAttackTargets(unit)) : nullptr) {
            // defeatableChampion hands back only the target, so the same choice is made again
            // here. With nothing awaited in between, it gives the manifest whose damage was just
            // compared with the champion's HP.
            const std::optional<std::string> manifest = AITactics::chooseBestAttackManifest(*unit, *champion);
            co_await delay(runSettings.actionDelayMs);
            log("ATTACKING " + champion->card->name + withManifest(manifest) + " to defeat the champion");
            ActionResult started = act(game_action::Attack{aiPlayer, unit->instanceId, champion->instanceId, manifest});
            // The action may need time to finish, so its error is known only once this has been
            // awaited.
            const std::optional<std::string> error = co_await lifetime(ActionResult::finish(std::move(started)));
            if (error) {
                log("Attack failed: " + *error);
            } else if (co_await afterAttack(unit)) {
                log("Attack ended the game!");
                co_return;
            }
        }
        // Reached after no attack, a failed attack or one that did not end the game. The HP test
        // keeps a unit that is down from being sent on a move.
        if (unit->canMove() && unit->currentHp > 0) {
            const std::vector<Position> cells = gameManager.getValidMovePositions(unit);
            if (!cells.empty()) {
                const std::optional<Position> cell = AITactics::chooseBestMovePosition(
                    aiPlayer, goalManager, heatmap, weights, cells, StrategicStance::defensive, state(), *unit);
                if (cell) {
                    const Position from = unit->position;
                    co_await delay(halfDelay);
                    log("MOVING defensively from " + from.toString() + " to " + cell->toString());
                    co_await performMove(unit, *cell);
                }
            }
        }
        log(name + "'s turn complete (ally-focused support)");
        co_return;
    }

    if (abilityAvailable) {
        const double score = abilityScore();
        const double best = bestAttackEstimate(*unit, visibleAttackTargets(unit));
        log("Battle ability score: " + realText(score) + " vs best attack: " + realText(best));
        // The right-hand side runs only if the score wins. If the ability then fails, the unit
        // still gets its attack or move below.
        if (battleAbilityBeatsAttack(score, best) && co_await useBattleAbilityAI(unit)) {
            // A unit following a stealth plan was waiting in this phase for its ability to be
            // used, so a successful use moves the plan on. Units without a goal, or in another
            // phase, are left as they are.
            if (AIUnitGoal* goal = goalManager.getGoal(unit->instanceId);
                goal && goal->phase == StealthApproachPhase::activateStealth) {
                goal->advanceStealthPhase();
                log(name + " stealth goal → advancing phase");
            }
            log(name + " used battle ability - turn complete");
            co_return;
        }
    }

    {
        // Attacks from the current cell come before movement. A successful attack ends the turn,
        // apart from a possible retreat; having no target, no chosen target or a failed attack
        // falls through to the movement step.
        const auto targets = visibleAttackTargets(unit);
        log("Attack targets in range: " + std::to_string(targets.size()));
        if (!targets.empty() && mayAct()) {
            const AttackChoice choice = AITactics::chooseBestAttackWithManifest(*unit, weights, targets);
            if (choice.target) {
                co_await delay(runSettings.actionDelayMs);
                log("ATTACKING " + choice.target->card->name + withManifest(choice.manifest));
                ActionResult started =
                    act(game_action::Attack{aiPlayer, unit->instanceId, choice.target->instanceId, choice.manifest});
                const std::optional<std::string> error = co_await lifetime(ActionResult::finish(std::move(started)));
                if (error) {
                    log("Attack failed: " + *error);
                } else {
                    if (co_await afterAttack(unit)) {
                        log("Attack ended the game!");
                        co_return;
                    }
                    // The shared pointer outlives the unit's place on the board, so the object
                    // alone cannot show whether it is still in play. Looking it up by id and
                    // comparing pointers does, and stops a departed unit from being moved.
                    if (state().getUnitById(unit->instanceId) != unit) {
                        log(name + " left the board - turn complete");
                        co_return;
                    }
                    if (unit->canMove() && unit->currentHp > 0 && shouldDisengageAfterAttack(*unit)) {
                        log(name + " attempting hit-and-run disengage...");
                        co_await tryDisengageMove(unit);
                    }
                    log(name + "'s turn complete (attacked)");
                    co_return;
                }
            }
        }
    }

    if (unit->canMove() && unit->currentHp > 0) {
        const std::vector<Position> cells = gameManager.getValidMovePositions(unit);
        log("Valid move positions: " + std::to_string(cells.size()));
        if (!cells.empty()) {
            const StrategicStance stance = AITactics::evaluateStrategicStance(aiPlayer, weights, state());
            std::optional<Position> cell;
            if (runSettings.mode == AIMode::random) {
                // In random mode the unit moves about 6 times in 10 and otherwise leaves cell
                // empty, which counts as a decision to stay.
                if (random.nextDouble() < 0.6) {
                    cell = cells[static_cast<std::size_t>(random.nextInt(static_cast<int>(cells.size())))];
                    log("Random move: " + cell->toString());
                }
            } else {
                cell = AITactics::chooseBestMovePosition(aiPlayer, goalManager, heatmap, weights, cells, stance,
                                                         state(), *unit);
            }
            if (!cell) {
                log("Decided not to move");
            } else {
                const Position from = unit->position;
                co_await delay(halfDelay);
                log("MOVING from " + from.toString() + " to " + cell->toString());
                if (const std::optional<std::string> error = co_await performMove(unit, *cell)) {
                    log("Move failed: " + *error);
                } else {
                    log("Move successful!");
                    // Lets the move finish on screen before the next attack is chosen and sent.
                    co_await waitForAnimations();
                    if (mayAct()) {
                        co_await delay(halfDelay);
                        // Targets are gathered again because range depends on the cell the unit
                        // now stands on; the earlier list belonged to the old one.
                        const auto targets = visibleAttackTargets(unit);
                        log("Attack targets after move: " + std::to_string(targets.size()));
                        if (targets.empty()) {
                            log("No attack targets after move - turn ends");
                        } else {
                            const AttackChoice choice =
                                AITactics::chooseBestAttackWithManifest(*unit, weights, targets);
                            if (choice.target) {
                                log("ATTACKING " + choice.target->card->name + " after move" +
                                    withManifest(choice.manifest));
                                ActionResult started = act(game_action::Attack{
                                    aiPlayer, unit->instanceId, choice.target->instanceId, choice.manifest});
                                const std::optional<std::string> error =
                                    co_await lifetime(ActionResult::finish(std::move(started)));
                                if (error) {
                                    log("Attack failed: " + *error);
                                } else if (co_await afterAttack(unit)) {
                                    log("Attack ended the game!");
                                    co_return;
                                }
                            }
                        }
                    }
                }
            }
        }
    }
    log(name + "'s turn complete");
}

// Moves the unit through the animated mover when one has been set, otherwise straight through a
// Move action. Either way an empty result means success and a string holds the reason for failure.
QCoro::Task<std::optional<std::string>> AIController::performMove(std::shared_ptr<UnitOnBoard> unit, Position cell) {
    if (moveUnitAnimated)
        co_return co_await lifetime(moveUnitAnimated(std::move(unit), cell));
    const ActionResult moved = act(game_action::Move{aiPlayer, unit->instanceId, cell});
    co_return moved.error();
}

QCoro::Task<> AIController::waitForAnimations() {
    if (waitsForAnimations)
        co_await lifetime(gameManager.waitForAnimations());
}

// Does the follow-up that every successful attack shares and returns true when the game is over,
// in which case callers must stop at once. Attacking drops the unit's goal, whatever phase it had
// reached, so later moves are not scored by a plan already carried out.
QCoro::Task<bool> AIController::afterAttack(std::shared_ptr<UnitOnBoard> unit) {
    log("Attack successful!");
    if (goalManager.getGoal(unit->instanceId)) {
        goalManager.removeGoal(unit->instanceId);
        log(unit->card->name + " stealth approach goal completed → cleared");
    }
    co_await waitForAnimations();
    co_return isGameOver(state());
}

// Decides whether a hit-and-run unit should step away after its attack. Only flanking units that
// are not champions and have an effective move of at least 3 qualify, and only with a visible
// living enemy within distance 1. They then retreat if the adjacent threat exceeds a quarter of
// maximum HP, or if their own HP is below half.
bool AIController::shouldDisengageAfterAttack(const UnitOnBoard& unit) const {
    if (AICardEvaluator::getMovementStyle(*unit.card) != AIMovementStyle::flanking ||
        unit.category == UnitCategory::champion || unit.effectiveMoveWithItems() < 3)
        return false;
    const GameState& game = state();
    const SeatSight sight(game, aiPlayer);
    int adjacent = 0;
    std::int64_t threat = 0;
    for (const auto& enemy : game.getPlayerUnits(opponentOf(unit.owner))) {
        if (enemy->currentHp <= 0 || enemy->position.distanceTo(unit.position) > 1 || !sight.knowsUnit(*enemy))
            continue;
        ++adjacent;
        // Enemies unable to declare an attack add no threat but still count as adjacent, so they
        // can trigger the low-HP retreat below.
        if (enemy->canDeclareAttacks())
            threat += calculateBasicAttackDamage(*enemy, unit);
    }
    if (adjacent == 0)
        return false;
    const int maxHp = battleMaxHp(*unit.card);
    // With 12 maximum HP, a threat of 4 gives 0.33 and a retreat. A threat of 3 gives exactly
    // 0.25, which is not enough, so HP decides: 5 of 12 is 0.42 and retreats, 6 of 12 is 0.5 and
    // stays.
    const double threatRatio = static_cast<double>(threat) / maxHp;
    if (threatRatio > 0.25) {
        log("Disengage check: adjacent threat " + std::to_string(threat) + " / " + std::to_string(maxHp) +
            " HP = " + std::to_string(static_cast<int>(threatRatio * 100)) + "% — retreating");
        return true;
    }
    const double hpRatio = static_cast<double>(unit.currentHp) / maxHp;
    if (hpRatio < 0.5) {
        log("Disengage check: low HP (" + std::to_string(static_cast<int>(hpRatio * 100)) + "%) with " +
            std::to_string(adjacent) + " adjacent enemies — retreating");
        return true;
    }
    return false;
}

// Tries a defensive move after an attack. Each way of failing is only logged, since the attack has
// already been made and the turn ends afterwards in any case.
QCoro::Task<> AIController::tryDisengageMove(std::shared_ptr<UnitOnBoard> unit) {
    const std::vector<Position> cells = gameManager.getValidMovePositions(unit);
    if (cells.empty()) {
        log("No disengage positions available");
        co_return;
    }
    const ThreatHeatmap* heatmap = threatHeatmap ? &*threatHeatmap : nullptr;
    const std::optional<Position> cell = AITactics::chooseBestMovePosition(
        aiPlayer, goalManager, heatmap, personalityForScoring(), cells, StrategicStance::defensive, state(), *unit);
    // Choosing the cell the unit already stands on means staying is best, so no move action is
    // sent.
    if (!cell || *cell == unit->position) {
        log("No good disengage position found");
        co_return;
    }
    // Saved before the move because the log line needs the starting cell.
    const Position from = unit->position;
    co_await delay(runSettings.actionDelayMs / 2);
    log("DISENGAGING from " + from.toString() + " to " + cell->toString());
    if (const std::optional<std::string> error = co_await performMove(unit, *cell)) {
        log("Disengage move failed: " + *error);
        co_return;
    }
    log("Disengage successful!");
    co_await waitForAnimations();
}

}  // namespace quorvane
