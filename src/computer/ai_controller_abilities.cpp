/*
 * Runs one coroutine pass over the computer player's units: each usable ability is scored, its
 * cost and placement are chosen, and the result goes out as one ActivateAbility action. The checks
 * come before the action: legality first, then the score, then a spare card to discard, then a
 * free cell for a token, so an ability dropped on the way has spent nothing. Units and abilities
 * are handled strictly one after another. An error derived from std::exception ends the pass with
 * a log entry, while cancellation travels on to the caller.
 */
#include <exception>
#include <string>
#include <vector>

#include "ai/ai_card_evaluator.h"
#include "ai/ai_effect_evaluator.h"
#include "ai/scored_option.h"
#include "computer/ai_controller.h"
#include "match/game_manager.h"
#include "rules/activated_ability_system.h"
#include "rules/win_condition.h"

// The activated-ability step of the computer player's main phase: every usable ability of every own
// unit whose score is above 0.
namespace quorvane {

QCoro::Task<> AIController::tryActivatedAbilities(const PlayerState& playerState) {
    try {
        if (isGameOver(state())) {
            log("Game is over - skipping activated ability phase");
            co_return;
        }
        const std::vector<UnitRef> units = state().getPlayerUnits(aiPlayer);
        log("Checking " + std::to_string(units.size()) + " units for activated abilities");
        for (const UnitRef& unit : units) {
            if (!ActivatedAbilitySystem::hasActivatedAbilities(*unit))
                continue;
            const std::vector<ActivatedAbility> abilities = ActivatedAbilitySystem::getActivatedAbilities(*unit);
            log(unit->card->name + " has " + std::to_string(abilities.size()) + " activated abilities");
            // Pairs abilities with card effects by position: ability 0 goes with the first effect
            // whose trigger is "activated_ability", ability 1 with the second. Effects with other
            // triggers are left out of the count, so the order in the card's effect list matters.
            std::vector<const CardEffect*> abilityEffects;
            for (const CardEffect& effect : unit->card->effects)
                if (effect.trigger == "activated_ability")
                    abilityEffects.push_back(&effect);

            for (std::size_t index = 0; index < abilities.size(); ++index) {
                const ActivatedAbility& ability = abilities[index];
                const std::string prefix = "  Ability " + std::to_string(index);
                const auto i = static_cast<std::int64_t>(index);
                // Asked anew for each ability, so the answer reflects what earlier uses in this
                // same pass have changed.
                const AbilityCheckResult check = gameManager.canUseActivatedAbility(*unit, i);
                if (!check.canUse) {
                    log(prefix + " (" + ability.effectType() + ") cannot be used: " + check.reason.value_or(""));
                    continue;
                }
                // The two lists are built separately and may differ in length; without this test
                // the scoring call would read past the end of abilityEffects.
                if (index >= abilityEffects.size()) {
                    log(prefix + " has no matching CardEffect, skipping");
                    continue;
                }
                const double score = AIEffectEvaluator::scoreActivatedAbility(
                    ability, aiPlayer, *abilityEffects[index], goalManager, storedPersonality.get(), state(), *unit);
                log(prefix + " (" + ability.effectType() + ") score: " + formatScore(score));
                if (score <= 0) {
                    log("  -> Not worth using");
                    continue;
                }
                std::shared_ptr<const CardModel> discard;
                if (ability.costType() == AbilityCostType::discardCard) {
                    // At least two cards must remain after paying: a hand of 3 may discard, a hand
                    // of 2 may not. The test also guarantees that the search below finds a card,
                    // so discard is not null when its name is logged.
                    if (playerState.hand.size() < 3) {
                        log("  -> Would discard, but hand too small (" + std::to_string(playerState.hand.size()) + ")");
                        continue;
                    }
                    for (const auto& card : playerState.hand)
                        if (!discard || AICardEvaluator::getPriority(*card) < AICardEvaluator::getPriority(*discard))
                            discard = card;
                    log("  -> Discarding " + discard->name + " for cost");
                }
                co_await delay(runSettings.actionDelayMs / 2);
                log("  -> USING activated ability: " + ability.effectType());
                std::optional<Position> placement;
                if (ability.effectType() == "summon_token") {
                    const std::vector<Position> cells = gameManager.getValidActivatedAbilityPlacements(unit, i);
                    // Skipping here is still free, because the cost travels with the action built
                    // further down.
                    if (cells.empty()) {
                        log("  -> No valid placement positions");
                        continue;
                    }
                    placement = selectBestTokenPlacement(cells);
                    log("  -> Selected placement: " + placement->toString());
                }
                const game_action::ActivateAbility use{aiPlayer, unit->instanceId, i, placement, discard};
                if (!doorTakes(use))
                    continue;
                // A refused action ends only this ability; the loop goes on with the next one.
                if (const std::optional<std::string> error = act(use).error()) {
                    log("  -> Failed: " + *error);
                    continue;
                }
                log("  -> SUCCESS! Activated ability used");
            }
        }
        log("Activated ability phase complete");
    } catch (const TaskCancelled&) {
        // Rethrown ahead of the general handler so that a cancelled task stops instead of being
        // logged as an error.
        throw;
    } catch (const std::exception& error) {
        logError("Exception during activated ability phase", error.what());
    }
}

// Picks the cell with the smallest distance to any single enemy, not to the enemies as a group: a
// cell at distances 1 and 6 beats one at 2 and 2. Ties keep the earlier cell, and with no enemies
// the choice is random. The list must not be empty, as both paths read an element from it.
Position AIController::selectBestTokenPlacement(const std::vector<Position>& cells) {
    const std::vector<UnitRef> enemies = state().getPlayerUnits(opponentOf(aiPlayer));
    if (enemies.empty())
        return cells[static_cast<std::size_t>(random.nextInt(static_cast<int>(cells.size())))];
    Position best = cells.front();
    int bestDistance = 999;
    for (const Position& cell : cells)
        for (const UnitRef& enemy : enemies) {
            const int distance = cell.distanceTo(enemy->position);
            if (distance < bestDistance) {
                bestDistance = distance;
                best = cell;
            }
        }
    return best;
}

}  // namespace quorvane
