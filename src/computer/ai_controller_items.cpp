/*
 * Equips item cards from the hand one at a time, each through the same chain: affordable, accepted
 * by the game manager for some unit, narrowed to one target by score, then let through by a random
 * roll. An equip taken by act is only started; resolveShownActivation has to finish it before the
 * next card is looked at. Costs and targets are worked out anew for each card, since an earlier
 * equip can change them. A refusal or error on one card moves on to the next, while cancellation
 * leaves the whole step.
 */
#include <algorithm>
#include <cctype>
#include <exception>
#include <limits>
#include <string>
#include <vector>

#include "ai/ai_card_evaluator.h"
#include "ai/ai_personality.h"
#include "ai/scored_option.h"
#include "computer/ai_controller.h"
#include "match/game_manager.h"
#include "rules/cost_rules.h"
#include "rules/win_condition.h"

// The item step of the computer player's main phase: which item cards to equip, and on whom.
namespace quorvane {
namespace {

// Limits finished equips, not attempts: a card that is skipped, refused or fails to resolve does
// not count.
constexpr int kMaxItemsPerMainPhase = 2;

// Absent text is treated as empty. Each character goes in as unsigned char because std::tolower is
// undefined for negative values other than EOF.
std::string lowerItemText(const std::optional<std::string>& text) {
    std::string lowered = text.value_or("");
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lowered;
}

}  // namespace

QCoro::Task<> AIController::tryPlayItems(const PlayerState& playerState) {
    try {
        if (isGameOver(state())) {
            log("Game is over - skipping item phase");
            co_return;
        }
        // Collected before the first co_await, so the loop below never walks the hand itself while
        // an equip may be changing it.
        std::vector<std::shared_ptr<const CardModel>> candidates;
        for (const auto& card : playerState.hand)
            if (card->isItem())
                candidates.push_back(card);
        log("Item cards in hand: " + std::to_string(candidates.size()));
        if (candidates.empty()) {
            log("No items to play");
            co_return;
        }
        int unitsWithSlots = 0;
        for (const UnitRef& unit : state().getPlayerUnits(aiPlayer))
            if (unit->itemSlotCount() >= 1 && unit->emptySlotCount() > 0)
                ++unitsWithSlots;
        if (unitsWithSlots == 0) {
            log("No units with empty item slots");
            co_return;
        }
        log("Units with empty item slots: " + std::to_string(unitsWithSlots));

        // Highest roll that still plays the card: an aggressionLevel of 0 gives 0.5, and 1 gives
        // 0.8.
        const double willingness = personality().strategy.aggressionLevel * 0.3 + 0.5;
        int played = 0;
        for (const auto& card : candidates) {
            if (played >= kMaxItemsPerMainPhase) {
                log("  -> Max items per turn reached");
                break;
            }
            const int cost = getEffectiveCost(state(), *card, aiPlayer);
            const int equipCost = card->itemConfig ? card->itemConfig->equipCost : 0;
            const int total = cost + equipCost;
            log("Considering " + card->name + " (cost: " + std::to_string(card->cost) +
                ", effective: " + std::to_string(cost) + " + equip: " + std::to_string(equipCost) + " = " +
                std::to_string(total) + ")...");
            // Flow equal to the total is enough. The loop goes on after a miss because a later
            // card may cost less.
            if (playerState.flow < total) {
                log("  -> Cannot afford (need " + std::to_string(total) + ", have " + std::to_string(playerState.flow) +
                    ")");
                continue;
            }
            std::vector<UnitRef> targets = gameManager.validEquipTargets(*card);
            // A value from check is a refusal, so this leaves only the units on which the equip
            // would be taken right now.
            std::erase_if(targets, [&](const UnitRef& unit) {
                return gameManager.check(game_action::Equip{aiPlayer, card, {.targetUnit = unit}}).has_value();
            });
            if (targets.empty()) {
                log("  -> No valid equip targets for this item");
                continue;
            }
            const UnitRef target = selectItemTarget(*card, targets);
            if (!target) {
                log("  -> No suitable target selected");
                continue;
            }
            log("  -> Selected target: " + target->card->name);
            // Drawn only once a target is found, so cards dropped earlier use up no random number.
            // With an aggressionLevel of 0.5 the limit is 0.65: a roll of 0.70 skips the card, a
            // roll of 0.65 plays it.
            const double roll = random.nextDouble();
            if (roll > willingness) {
                log("  -> Decided not to play (" + formatScore(roll) + " > " + formatScore(willingness) + ")");
                continue;
            }
            try {
                log("  -> EQUIPPING " + card->name + " to " + target->card->name);
                co_await delay(runSettings.actionDelayMs);
                const game_action::Equip equip{aiPlayer, card, {.targetUnit = target}};
                // The match may have moved on during the delay, so the answer of act decides here,
                // not the earlier check.
                if (auto error = act(equip).error()) {
                    log("  -> Activation failed: " + *error);
                    continue;
                }
                log("  -> Activation started, waiting for display...");
                if (!co_await resolveShownActivation())
                    continue;
                log("  -> SUCCESS! Item equipped");
                ++played;
            } catch (const TaskCancelled&) {
                // Must stand ahead of the general handler, so that a cancelled task unwinds
                // through the outer handler too instead of being logged as a failed equip.
                throw;
            } catch (const std::exception& error) {
                logError("Exception during item equip of " + card->name, error.what());
            }
        }
        log("Item phase complete. Items played: " + std::to_string(played));
    } catch (const TaskCancelled&) {
        throw;
    } catch (const std::exception& error) {
        logError("Exception during item phase", error.what());
    }
}

// Adds up a score for each candidate and returns the highest, or null for an empty list. Example:
// a weapon for a hero attacker with one empty slot and an enemy 3 away scores 15 + 8 + 1 + 5 = 29.
std::shared_ptr<UnitOnBoard> AIController::selectItemTarget(
    const CardModel& card, const std::vector<std::shared_ptr<UnitOnBoard>>& candidates) const {
    if (candidates.empty())
        return nullptr;
    const std::string slotType = lowerItemText(card.itemConfig ? card.itemConfig->slotType : std::nullopt);
    const std::string subtype = lowerItemText(card.subtype);
    // The slot type has to match exactly, while the subtype need only contain the word. The kinds
    // do not exclude each other, so one card can earn several bonuses.
    const bool weapon = slotType == "weapon" || subtype.find("weapon") != std::string::npos;
    const bool armour = slotType == "armor" || subtype.find("armor") != std::string::npos;
    const bool consumable = subtype.find("consumable") != std::string::npos;

    const std::vector<UnitRef> enemies = state().getPlayerUnits(opponentOf(aiPlayer));
    std::vector<std::pair<double, UnitRef>> scored;
    for (const UnitRef& unit : candidates) {
        const bool hero = unit->card->stats && unit->card->stats->isHeroUnit;
        double score = hero ? 15.0 : 10.0;
        const AIRole role = AICardEvaluator::getRole(*unit->card);
        if (weapon && (role == AIRole::attacker || role == AIRole::finisher))
            score += 8.0;
        if (armour && role == AIRole::defender)
            score += 8.0;
        const double cardHp = unit->card->stats ? unit->card->stats->hp : 10.0;
        // The test on cardHp prevents a division by zero. A unit at 4 of 10 (0.4) gets the bonus;
        // one at 5 of 10 does not, as the limit is strict.
        if (cardHp > 0 && static_cast<double>(unit->currentHp) / cardHp < 0.5 && (armour || consumable))
            score += 5.0;
        score += static_cast<double>(unit->emptySlotCount());
        if (weapon && !enemies.empty()) {
            int nearest = std::numeric_limits<int>::max();
            for (const UnitRef& enemy : enemies)
                nearest = std::min(nearest, unit->position.distanceTo(enemy->position));
            // Distances up to 5 give the full 5 points, 7 gives 3, and 10 or more gives none.
            score += std::clamp(10 - nearest, 0, 5);
        }
        scored.emplace_back(score, unit);
    }
    // Stable, so units with equal scores keep the order in which the candidates came in.
    std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::string line = "  -> Target scores: ";
    for (std::size_t i = 0; i < scored.size(); ++i) {
        if (i > 0)
            line += ", ";
        line += scored[i].second->card->name + "=" + formatScore(scored[i].first);
    }
    log(line);
    return scored.front().second;
}

}  // namespace quorvane
