/*
 * Takes the spells from the hand, sorts them in basic mode, and runs each through a chain of cheap
 * checks and a random roll until one resolves. A spell that passes is sorted into a cast kind,
 * which decides which selector fills its targets; the cast then goes through doorTakes, act and
 * resolveShownActivation in that order. A refusal at any stage moves on to the next spell, while a
 * resolved cast ends the step. Since the coroutine waits along the way, targets are chosen after
 * the wait, just before the cast is sent.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <string>
#include <unordered_map>
#include <vector>

#include "ai/ai_card_evaluator.h"
#include "ai/ai_decision_logger.h"
#include "ai/ai_personality.h"
#include "computer/ai_controller.h"
#include "match/game_manager.h"
#include "rules/cost_rules.h"
#include "rules/win_condition.h"

namespace quorvane {
namespace {

using CardRef = std::shared_ptr<const CardModel>;

// A real as the spell step prints it: up to three decimals, without trailing zeros ("0.35", "1").
std::string spellRealText(double value) {
    // Zeros are stripped before the point, so "0.350" becomes "0.35" and "1.000" becomes "1." and
    // then "1"; the point also stops the loop, which keeps the zeros of "100". A tiny negative
    // such as -0.0004 prints as "-0.000", shrinks to "-0" and is returned as "0".
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f", value);
    std::string text(buffer);
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text == "-0" ? "0" : text;
}

bool spellHasEffect(const CardModel& card, std::string_view effectId) {
    return std::any_of(card.effects.begin(), card.effects.end(),
                       [effectId](const CardEffect& effect) { return effect.effect == effectId; });
}

std::string socketOwnerShort(Player owner) {
    return owner == Player::player1 ? "P1" : "P2";
}

// How a spell is cast: the first kind the card matches, in this order.
enum class SpellCastKind { discardCost, swap, faceUpSocket, socket, dualSocket, visibleTile, tilePlacement, plain };

SpellCastKind spellCastKindOf(const CardModel& card) {
    // Tested before the aim, so a card with a discard cost is cast by the discard path whatever it
    // aims at.
    if (card.requiresDiscard())
        return SpellCastKind::discardCost;
    switch (card.playAim()) {
        case AimKind::swap:
            return SpellCastKind::swap;
        case AimKind::faceUpSocket:
            return SpellCastKind::faceUpSocket;
        case AimKind::socket:
            return SpellCastKind::socket;
        case AimKind::twoSockets:
            return SpellCastKind::dualSocket;
        case AimKind::visibleCell:
            return SpellCastKind::visibleTile;
        case AimKind::placementCell:
            return SpellCastKind::tilePlacement;
        // Covers spells aimed at a single unit as well as those without a target; the cast step
        // tells them apart with spellNeedsTarget.
        default:
            return SpellCastKind::plain;
    }
}

// The targets of one cast and the line it logs.
struct PreparedSpellCast {
    // Filled by the branch for the cast kind. Fields that branch does not set stay as they are by
    // default.
    CardActivationTargets targets;
    // Prepared together with the targets but logged only after the activation has resolved, so a
    // refused cast does not report success.
    std::string successLine;
};

}  // namespace

QCoro::Task<> AIController::tryCastSpells(const PlayerState& playerState) {
    try {
        if (isGameOver(state())) {
            log("Game is over - skipping spell phase");
            co_return;
        }

        // Shared pointers are copied out, so the loop keeps its cards and its order even if the
        // hand changes during a wait.
        std::vector<CardRef> spells;
        for (const CardRef& card : playerState.hand)
            if (card && card->type == "spell")
                spells.push_back(card);
        log("Spell cards in hand: " + std::to_string(spells.size()));
        if (spells.empty()) {
            log("No spells to cast");
            co_return;
        }

        const AIPersonality weights = personality();  // a copy: the seat may change it while a cast waits
        const double spellPriority = weights.cardPreferences.spellPriority;
        if (runSettings.mode == AIMode::basic) {
            // Synergies are worked out once for each card id, before sorting. The comparator then
            // only looks them up, which keeps its answers consistent and spares copies of a card
            // the same work.
            std::unordered_map<std::string, double> synergies;
            for (const CardRef& card : spells)
                if (!synergies.contains(card->id))
                    synergies[card->id] = AICardEvaluator::evaluateSynergiesForCard(*card, state(), aiPlayer);
            std::stable_sort(spells.begin(), spells.end(), [&](const CardRef& a, const CardRef& b) {
                // Priority 6 with synergy 1.5 goes before priority 7 with none. spellPriority is
                // the same factor for each spell, so a positive value does not change the order.
                const double keyA = (AICardEvaluator::getPriority(*a) + synergies[a->id]) * spellPriority;
                const double keyB = (AICardEvaluator::getPriority(*b) + synergies[b->id]) * spellPriority;
                return keyA > keyB;
            });
            log("Sorted spells by (AI priority + synergy) * personality.spellPriority");
        }

        for (const CardRef& card : spells) {
            const CardModel& spell = *card;
            // Read afresh for each candidate: the waits of a cast may outlast the state they began on.
            const GameState& state = this->state();
            const int effectiveCost = getEffectiveCost(state, spell, aiPlayer);
            const AIRole role = AICardEvaluator::getRole(spell);
            const int priority = AICardEvaluator::getPriority(spell);
            const AICastTiming timing = AICardEvaluator::getCastTiming(spell);
            log("Considering " + spell.name + " (cost: " + std::to_string(spell.cost) +
                ", effective: " + std::to_string(effectiveCost) + ", role: " + std::string(enumName(role)) +
                ", priority: " + std::to_string(priority) + ", timing: " + std::string(enumName(timing)) + ")...");

            // Affordability goes by the effective cost, so a discounted spell can pass even when
            // its printed cost is above the seat's flow.
            if (playerState.flow < effectiveCost) {
                log("  -> Cannot afford");
                continue;
            }
            if (!AICardEvaluator::checkConditions(spell, state, aiPlayer)) {
                log("  -> Conditions not met");
                continue;
            }
            // One non-empty pile is enough to go on; whether the karma sum is worth a cast is
            // settled later by selectKarmicBalanceTarget.
            if (spellHasEffect(spell, "karmic_balance") && state.player1.scrapPile.empty() &&
                state.player2.scrapPile.empty()) {
                log("  -> Both scrap piles empty, skip Karmic Balance");
                continue;
            }
            // Either deck falling below five cards rules the spell out, not just the seat's own.
            if (spellHasEffect(spell, "poker_gambit") &&
                (state.player1.deck.size() < 5 || state.player2.deck.size() < 5)) {
                log("  -> Not enough cards in deck(s), skip Poker Gambit");
                continue;
            }
            if (timing == AICastTiming::reactive && runSettings.holdReactiveSpells) {
                log("  -> Reactive spell, saving for response window");
                continue;
            }
            if (runSettings.mode == AIMode::basic) {
                // The personality checks in this block apply in basic mode alone. Below aggression
                // 0.4 a control, finisher or attacker spell is dropped before it gets a roll.
                const bool offensive = role == AIRole::control || role == AIRole::finisher || role == AIRole::attacker;
                if (offensive && weights.strategy.aggressionLevel < 0.4) {
                    log("  -> Offensive spell but aggression too low (" +
                        spellRealText(weights.strategy.aggressionLevel) + ")");
                    continue;
                }
                // Support is taken to mean healing here, so it waits for a wounded ally. Spells
                // that summon a structure or upgrade a tile share the role but have a use without
                // one, hence the two exceptions.
                if (role == AIRole::support && !spellHasEffect(spell, "summon_structure") &&
                    !spellHasEffect(spell, "place_tile_upgrade")) {
                    const std::vector<UnitRef> own = state.getPlayerUnits(aiPlayer);
                    const bool someoneInjured = std::any_of(own.begin(), own.end(), [](const UnitRef& unit) {
                        // Wounded means below 70 percent of card HP, with 10 assumed for a card
                        // without stats: 6 of 10 counts, 8 of 10 does not. This is stricter than
                        // selectSpellTarget, which accepts any unit below its card HP.
                        const double cardHp = unit->card->stats ? static_cast<double>(unit->card->stats->hp) : 10.0;
                        return static_cast<double>(unit->currentHp) < 0.7 * cardHp;
                    });
                    if (!someoneInjured) {
                        log("  -> Support spell but no injured allies");
                        continue;
                    }
                }
            }
            // Priority 5, turn aggression 0.6 and spellPriority 1 give 0.5 * 0.6 * 1 + 0.3 = 0.6.
            // The added 0.3 leaves even a spell of priority 0 some chance, and dividing by 10.0
            // keeps the integer priority from being cut to a whole number.
            const double threshold =
                priority / 10.0 * weights.timing.getAggressionForTurn(state.turnNumber) * spellPriority + 0.3;
            const double roll = random.nextDouble();
            if (roll > threshold) {
                log("  -> Roll failed (" + spellRealText(roll) + " > " + spellRealText(threshold) + ")");
                continue;
            }

            log("  -> CASTING " + spell.name);
            co_await delay(runSettings.actionDelayMs);

            // A nested try, so that an exception from one spell is logged with its name and the
            // loop carries on with the next.
            try {
                const SpellCastKind kind = spellCastKindOf(spell);
                PreparedSpellCast cast;
                // A break inside the switch leaves only the switch, so this flag carries "nothing
                // to aim at" out to the loop, which then skips the spell.
                bool chosen = true;
                switch (kind) {
                    case SpellCastKind::discardCost: {
                        // Counts on requiresDiscard() being true only for cards whose castCost is
                        // set.
                        const int count = spell.castCost->count;
                        std::vector<std::pair<int, CardRef>> candidates;
                        // The stored index is the position in the full hand, with the spell still
                        // in it, and is kept through the sort. The spell is left out by pointer,
                        // so it can't be discarded to pay for itself.
                        for (std::size_t i = 0; i < playerState.hand.size(); ++i)
                            if (playerState.hand[i] != card)
                                candidates.emplace_back(static_cast<int>(i), playerState.hand[i]);
                        if (static_cast<int>(candidates.size()) < count) {
                            log("  -> Not enough cards to discard for " + spell.name);
                            chosen = false;
                            break;
                        }
                        // The cheapest cards by printed cost are given up first. With the spell at
                        // index 0, costs 5, 2 and 3 behind it and a count of 2, the discards are
                        // indices 2 and 3.
                        std::stable_sort(candidates.begin(), candidates.end(),
                                         [](const auto& a, const auto& b) { return a.second->cost < b.second->cost; });
                        std::vector<int> discards;
                        for (int i = 0; i < count; ++i)
                            discards.push_back(candidates[static_cast<std::size_t>(i)].first);
                        cast.targets.discardedCardIndices = discards;
                        cast.successLine = "  -> SUCCESS! Cast " + spell.name + " (discarding " +
                                           std::to_string(discards.size()) + " card(s))";
                        break;
                    }
                    case SpellCastKind::swap: {
                        const auto pair = selectSwapTargets();
                        if (!pair) {
                            log("  -> No valid swap pair found");
                            chosen = false;
                            break;
                        }
                        log("  -> Swap targets: " + pair->first->card->name + " <-> " + pair->second->card->name);
                        // The own unit goes in targetUnit and the enemy unit in swapTargetUnit,
                        // following the order of the pair from selectSwapTargets.
                        cast.targets.targetUnit = pair->first;
                        cast.targets.swapTargetUnit = pair->second;
                        cast.successLine = "  -> SUCCESS! Swap spell cast";
                        break;
                    }
                    case SpellCastKind::faceUpSocket:
                    case SpellCastKind::socket: {
                        // Both socket kinds share this branch; the flag limits the search to
                        // face-up cards and picks the wording of the log.
                        const bool faceUp = kind == SpellCastKind::faceUpSocket;
                        const auto slot = selectLumenarSocketTarget(faceUp);
                        if (!slot) {
                            log(faceUp ? "  -> No valid face-up lumenar socket target found"
                                       : "  -> No valid lumenar socket target found");
                            chosen = false;
                            break;
                        }
                        log(std::string(faceUp ? "  -> Selected face-up socket target: "
                                               : "  -> Selected socket target: ") +
                            socketOwnerShort(slot->owner) + " slot " + std::to_string(slot->slotIndex));
                        cast.targets.targetSocketOwner = slot->owner;
                        cast.targets.targetSocketSlot = slot->slotIndex;
                        cast.successLine = faceUp ? "  -> SUCCESS! Face-up socket-targeting spell cast"
                                                  : "  -> SUCCESS! Socket-targeting spell cast";
                        break;
                    }
                    case SpellCastKind::dualSocket: {
                        const auto slots = selectDualLumenarSocketTargets();
                        if (!slots) {
                            log("  -> No valid dual socket targets found");
                            chosen = false;
                            break;
                        }
                        const auto& [first, second] = *slots;
                        log("  -> Selected dual socket targets: " + socketOwnerShort(first.owner) + " slot " +
                            std::to_string(first.slotIndex) + ", " + socketOwnerShort(second.owner) + " slot " +
                            std::to_string(second.slotIndex));
                        // The higher-scored socket fills the first pair of fields and the
                        // runner-up the second. Owner and slot have to be set together, since the
                        // two sockets may belong to different seats.
                        cast.targets.targetSocketOwner = first.owner;
                        cast.targets.targetSocketSlot = first.slotIndex;
                        cast.targets.targetSocketOwner2 = second.owner;
                        cast.targets.targetSocketSlot2 = second.slotIndex;
                        cast.successLine = "  -> SUCCESS! Dual socket-targeting spell cast";
                        break;
                    }
                    case SpellCastKind::visibleTile:
                    case SpellCastKind::tilePlacement: {
                        // Area spells and placements both need one cell and differ in the selector
                        // that finds it. An empty cell means the spell is held back, not that the
                        // step has failed.
                        const bool area = kind == SpellCastKind::visibleTile;
                        const auto cell = area ? selectMeteorTarget(spell) : selectStructurePlacement(spell);
                        if (!cell) {
                            log(area ? "  -> No good meteor target (holding for better opportunity)"
                                     : "  -> No valid placement position found");
                            chosen = false;
                            break;
                        }
                        log((area ? "  -> Meteor target: " : "  -> Placement position: ") + cell->toString());
                        cast.targets.targetPosition = *cell;
                        cast.successLine = area ? "  -> SUCCESS! Meteor Call cast" : "  -> SUCCESS! Structure placed";
                        break;
                    }
                    case SpellCastKind::plain: {
                        // A spell that aims at no unit goes on with empty targets. One that needs
                        // a unit is dropped if selectSpellTarget returns null.
                        if (spellNeedsTarget(spell)) {
                            const UnitRef target = selectSpellTarget(spell);
                            if (!target) {
                                log("  -> No valid target found for targeted spell");
                                chosen = false;
                                break;
                            }
                            log("  -> Selected target: " + target->card->name + " at " + target->position.toString());
                            cast.targets.targetUnit = target;
                        }
                        cast.successLine = "  -> SUCCESS! Spell cast";
                        break;
                    }
                }
                if (!chosen)
                    continue;

                const bool discarding = kind == SpellCastKind::discardCost;
                // The index list is set by the discard branch alone; for other kinds the empty
                // fallback gives 0 and keeps the optional from being read while unset.
                const std::size_t discardCount = cast.targets.discardedCardIndices.value_or(std::vector<int>{}).size();
                const game_action::CastSpell castSpell{aiPlayer, card, cast.targets};
                if (!doorTakes(castSpell))
                    continue;
                // An error text means that the activation was refused; the loop then tries the
                // next spell, as it does when doorTakes says no.
                if (auto refusal = act(castSpell).error()) {
                    log((discarding ? "  -> Activation failed (discard cost): " : "  -> Activation failed: ") +
                        *refusal);
                    continue;
                }
                log(discarding ? "  -> Activation started (discarding " + std::to_string(discardCount) +
                                     " card(s)), waiting..."
                               : std::string("  -> Activation started, waiting..."));
                // An accepted cast has only started at this point. If the await yields false, no
                // success is logged and the next spell gets its turn.
                if (!co_await resolveShownActivation())
                    continue;
                log(cast.successLine);
                log("Only one spell per turn for basic AI - stopping");
                // Outside the switch, so this ends the loop over the spells, whatever the mode.
                // Only a cast that resolved gets here; failed attempts don't use up the one spell.
                break;
            } catch (const TaskCancelled&) {
                // Passed on ahead of the general handler, so cancelling stops the whole step
                // instead of being logged as one spell's failure.
                throw;
            } catch (const std::exception& error) {
                logError("Exception during spell cast of " + spell.name, error.what());
            }
        }
        log("Spell phase complete");
    } catch (const TaskCancelled&) {
        throw;
    } catch (const std::exception& error) {
        // Reached by errors outside a single cast, such as in sorting or the checks. They end the
        // spell step with a log entry and do not reach the caller.
        logError("Exception during spell phase", error.what());
    }
}

}  // namespace quorvane
