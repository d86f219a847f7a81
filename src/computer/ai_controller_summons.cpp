/*
 * Plays unit cards from the computer seat's hand, one at a time, until the candidates or the
 * turn's limit run out. trySummonUnits gathers the units, may stop early to hold flow, orders them
 * by score or at random, then takes each through cost checks, a legal cell and the summon action.
 * Each summon is awaited before the next card is considered. The count unitsSummonedThisTurn
 * belongs to the controller, so the limit holds across calls. Exceptions end in the log, while
 * cancellation is passed to the caller.
 */
#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ai/ai_card_evaluator.h"
#include "ai/ai_decision_logger.h"
#include "ai/ai_personality.h"
#include "ai/ai_tactics.h"
#include "ai/scored_option.h"
#include "computer/ai_controller.h"
#include "foundation/enum_names.h"
#include "match/game_manager.h"
#include "rules/builder_placement.h"
#include "rules/cost_rules.h"

// The summon step of the computer player's main phase: which unit cards to play, in which order, where.
namespace quorvane {
namespace {

std::string joinedTerrainNames(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        if (!text.empty())
            text += ", ";
        text += name;
    }
    return text;
}

// A setting as the personality document writes it: "0.85", "1".
std::string summonSettingText(double value) {
    // A stream drops trailing zeros, where std::to_string would write 0.85 as 0.850000.
    std::ostringstream text;
    text << value;
    return text.str();
}

}  // namespace

// The caller must keep playerState alive until the task finishes, because the loop reads its flow
// again after each wait.
QCoro::Task<> AIController::trySummonUnits(const PlayerState& playerState) {
    try {
        // The units are copied out as shared pointers, so the later loop does not walk
        // playerState.hand, which may change while the coroutine is suspended.
        std::vector<std::shared_ptr<const CardModel>> candidates;
        for (const auto& card : playerState.hand)
            if (card->isUnit())
                candidates.push_back(card);
        log("Unit cards in hand: " + std::to_string(candidates.size()));
        if (candidates.empty()) {
            log("No unit cards to summon");
            co_return;
        }

        const AIPersonality& tuning = personality();
        const EconomyConfig& economy = tuning.economy;
        if (economy.saveForBigUnits && playerState.flow < economy.maxFlowToHold) {
            log("Saving flow for big units (current: " + std::to_string(playerState.flow) +
                ", threshold: " + std::to_string(economy.maxFlowToHold) + ")");
            // Expensive is judged by the printed cost, affordable by the effective cost. With 3
            // flow, a card printed at 5 but reduced to 3 counts, while one printed at 3 does not.
            const bool bigAffordable = std::any_of(candidates.begin(), candidates.end(), [&](const auto& card) {
                return card->cost > 3 && getEffectiveCost(state(), *card, aiPlayer) <= playerState.flow;
            });
            if (!bigAffordable) {
                log("No expensive units affordable, skipping summon phase");
                co_return;
            }
        }

        if (runSettings.mode == AIMode::basic) {
            // Keyed by card id, so several copies of one card share a single synergy evaluation.
            std::map<std::string, double> synergyById;
            for (const auto& card : candidates)
                if (!synergyById.contains(card->id))
                    synergyById[card->id] = AICardEvaluator::evaluateSynergiesForCard(*card, state(), aiPlayer);
            std::vector<double> scores;
            std::vector<AIRole> roles;
            std::vector<int> priorities;
            for (const auto& card : candidates) {
                const AIRole role = AICardEvaluator::getRole(*card);
                const int priority = AICardEvaluator::getPriority(*card);
                double rolePreference = 0.0;
                // A role on both lists counts as preferred, since that test comes first. Priority
                // 5 with a preferred role, synergy 0.5 and no stealth modifier scores 5 + 2 + 0.5
                // = 7.5.
                if (tuning.cardPreferences.isPreferredRole(role))
                    rolePreference = 2.0;
                else if (tuning.cardPreferences.isAvoidedRole(role))
                    rolePreference = -2.0;
                roles.push_back(role);
                priorities.push_back(priority);
                scores.push_back(priority + rolePreference + synergyById[card->id] +
                                 AICardEvaluator::getStealthContextModifier(*card, state(), aiPlayer));
            }
            // Insertion sort: a score difference of 0.1 or less is a tie, which the printed cost breaks;
            // cards that still compare equal keep their hand order.
            std::vector<std::size_t> order(candidates.size());
            for (std::size_t i = 0; i < order.size(); ++i)
                order[i] = i;
            // Ties do not carry over: 5.00 ties with 5.08 and 5.08 with 5.16, yet 5.16 beats 5.00.
            // That breaks the strict weak ordering std::sort requires, so giving it this
            // comparison would be undefined behaviour; the insertion loop below has no such
            // requirement.
            auto comesBefore = [&](std::size_t a, std::size_t b) {
                if (std::abs(scores[a] - scores[b]) > 0.1)
                    return scores[a] > scores[b];
                if (economy.preferCheapUnits)
                    return candidates[a]->cost < candidates[b]->cost;
                return candidates[a]->cost > candidates[b]->cost;
            };
            for (std::size_t i = 1; i < order.size(); ++i) {
                const std::size_t current = order[i];
                std::size_t j = i;
                while (j > 0 && comesBefore(current, order[j - 1])) {
                    order[j] = order[j - 1];
                    --j;
                }
                order[j] = current;
            }
            std::vector<std::shared_ptr<const CardModel>> sorted;
            log("Sorted units by AI priority + personality preferences + synergies");
            for (std::size_t index : order) {
                const auto& card = candidates[index];
                sorted.push_back(card);
                std::string line = "  " + card->name + ": priority=" + std::to_string(priorities[index]) +
                                   ", role=" + std::string(enumName(roles[index]));
                if (tuning.cardPreferences.isPreferredRole(roles[index]))
                    line += " (PREFERRED)";
                if (tuning.cardPreferences.isAvoidedRole(roles[index]))
                    line += " (AVOIDED)";
                if (synergyById[card->id] > 0)
                    line += ", synergy=+" + formatScore(synergyById[card->id]);
                log(line);
            }
            // The replacement waits until here because scores, roles and priorities are indexed by
            // the old order.
            candidates = std::move(sorted);
        } else if (runSettings.mode == AIMode::random) {
            random.shuffle(candidates);
            log("Shuffled units randomly");
        }

        for (const auto& card : candidates) {
            log("Considering " + card->name + " (cost: " + std::to_string(card->cost) + ")...");
            // Stops the loop instead of skipping the card, because the limit applies to the later
            // cards too.
            if (unitsSummonedThisTurn >= runSettings.maxUnitsPerTurn) {
                log("  -> Max units per turn reached (" + std::to_string(runSettings.maxUnitsPerTurn) + ")");
                break;
            }
            const int cost = getEffectiveCost(state(), *card, aiPlayer);
            if (playerState.flow < cost) {
                log("  -> Cannot afford (need " + std::to_string(cost) + ", have " + std::to_string(playerState.flow) +
                    ")");
                continue;
            }
            // The first unit of the turn is exempt, and the flowCap test prevents a division by
            // zero. With a cap of 10 and a target of 0.85, about 1.5 flow may remain: 6 flow minus
            // cost 2 leaves 0.4 of the cap and is skipped, 3 minus 2 leaves 0.1 and passes.
            if (unitsSummonedThisTurn > 0 && playerState.flowCap > 0 &&
                static_cast<double>(playerState.flow - cost) / playerState.flowCap >
                    1.0 - economy.flowEfficiencyTarget) {
                log("  -> Would leave too much flow (efficiency target: " +
                    summonSettingText(economy.flowEfficiencyTarget) + ")");
                continue;
            }

            std::vector<Position> cells;
            const int height = card->stats ? card->stats->height : 1;
            const int width = card->stats ? card->stats->width : 1;
            if (card->stats && card->stats->hasPlacementTerrain()) {
                const std::vector<std::string>& terrain = *card->stats->placementTerrain;
                cells = getBuilderPlacementPositions(aiPlayer, state(), card->material, terrain);
                log("  -> Terrain-restricted positions (" + joinedTerrainNames(terrain) +
                    "): " + std::to_string(cells.size()));
            } else {
                cells = AITactics::getValidSummonPositions(state(), aiPlayer, height, width);
            }
            // check returns a value when it refuses the action, so what stays are cells where the
            // summon is accepted at this moment.
            std::erase_if(cells, [&](Position at) {
                return gameManager.check(game_action::Summon{aiPlayer, card, {.targetPosition = at}}).has_value();
            });
            log("  -> Valid positions: " + std::to_string(cells.size()));
            if (cells.empty()) {
                log("  -> No valid positions available");
                continue;
            }

            std::optional<Position> cell;
            if (runSettings.mode == AIMode::random) {
                cell = cells[static_cast<std::size_t>(random.nextInt(static_cast<int>(cells.size())))];
                log("  -> Random position: " + cell->toString());
            } else {
                cell = AITactics::chooseBestSummonPosition(aiPlayer, *card, threatHeatmap ? &*threatHeatmap : nullptr,
                                                           storedPersonality.get(), cells, state());
                log("  -> Best position: " + (cell ? cell->toString() : std::string("none")));
            }
            if (!cell)
                continue;

            // An exception here costs one card: it is logged and the loop moves on, whereas the
            // outer handler ends the whole step.
            try {
                co_await delay(runSettings.actionDelayMs);
                log("  -> SUMMONING " + card->name + " at " + cell->toString());
                const game_action::Summon summon{aiPlayer, card, {.targetPosition = *cell}};
                // The cells were checked before the delay, so the summon can still be refused here
                // if the match has changed meanwhile.
                if (auto error = act(summon).error()) {
                    log("  -> Activation failed: " + *error);
                    continue;
                }
                log("  -> Activation started, waiting for display...");
                // The unit counts toward the limit only once its activation has resolved; a false
                // result moves on without counting.
                if (!co_await resolveShownActivation())
                    continue;
                ++unitsSummonedThisTurn;
                log("  -> SUCCESS! Summoned " + std::to_string(unitsSummonedThisTurn) + "/" +
                    std::to_string(runSettings.maxUnitsPerTurn));
            } catch (const TaskCancelled&) {
                // Cancellation has to leave the coroutine, so it is caught ahead of the general
                // handler and cannot be logged as a failed summon.
                throw;
            } catch (const std::exception& error) {
                logError("Exception during summon of " + card->name, error.what());
            }
        }
        log("Summon phase complete. Units summoned this turn: " + std::to_string(unitsSummonedThisTurn));
    } catch (const TaskCancelled&) {
        throw;
    } catch (const std::exception& error) {
        logError("Exception during summon phase", error.what());
    }
}

}  // namespace quorvane
