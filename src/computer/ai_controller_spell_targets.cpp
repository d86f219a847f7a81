/*
 * Picks what a spell is aimed at: one unit, a pair to swap, or one or two sockets. These methods
 * read the state, score the candidates and log their reasoning, but change nothing; an empty
 * result tells the caller not to cast. selectSpellTarget is the entry for single units and hands
 * over to the damage, debuff or Karmic Balance chooser according to the card's aim and role. Enemy
 * candidates for swaps and Karmic Balance are first cut down by SeatSight to units the seat knows
 * of. Ties go to the candidate met first, so results follow the order of units and slots.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "ai/ai_card_evaluator.h"
#include "ai/ai_decision_logger.h"
#include "ai/ai_personality.h"
#include "computer/ai_controller.h"
#include "match/game_manager.h"
#include "match/spell_aim.h"
#include "model/seat_sight.h"

namespace quorvane {
namespace {

// A card without stats counts as no structure, which leaves its unit open to swapping unless the
// category rules it out.
bool spellTargetIsStructure(const UnitOnBoard& unit) {
    return unit.card->stats && unit.card->stats->isStructure;
}

// The card's HP, 10 for a card without statistics.
double spellTargetCardHp(const UnitOnBoard& unit) {
    return unit.card->stats ? static_cast<double>(unit.card->stats->hp) : 10.0;
}

int spellTargetThreat(const UnitOnBoard& unit) {
    return AICardEvaluator::getThreatLevel(*unit.card);
}

// The first unit of the highest threat level.
UnitRef mostThreateningSpellTarget(const std::vector<UnitRef>& units) {
    // The strict comparison keeps the earlier unit on equal threat. An empty list gives null, so
    // callers that use the result directly must pass at least one unit.
    UnitRef best;
    for (const UnitRef& unit : units)
        if (!best || spellTargetThreat(*unit) > spellTargetThreat(*best))
            best = unit;
    return best;
}

UnitRef firstChampionSpellTarget(const std::vector<UnitRef>& units) {
    for (const UnitRef& unit : units)
        if (unit->category == UnitCategory::champion)
            return unit;
    return nullptr;
}

bool isSwappableBySpell(const UnitOnBoard& unit) {
    return unit.category != UnitCategory::champion && unit.category != UnitCategory::building &&
           !spellTargetIsStructure(unit);
}

// What taking out a socketed card is worth.
int spellSocketScore(const SocketedCard& socketed, int cycle) {
    // The order of the tests matters: a face-up continuous card is 100, a one-shot card able to
    // trigger this turn is 80 on either side, and what remains is 60 face-down or 40 face-up.
    // selectDualLumenarSocketTargets relies on these staying well under 200.
    if (socketed.isContinuous() && socketed.isFaceUp)
        return 100;
    if (socketed.isOneShot() && socketed.canTriggerOnTurn(cycle))
        return 80;
    return socketed.isFaceUp ? 40 : 60;
}

}  // namespace

bool AIController::spellNeedsTarget(const CardModel& card) const {
    return aimsAtOneUnit(card.playAim());
}

// The computer aims a card that may hit any unit at the other seat's; its own it only helps.
UnitRef AIController::selectSpellTarget(const CardModel& card) const {
    const AimKind aim = card.playAim();
    // Handled before the general path because the better side depends on the sign of the karma
    // sum: the same spell may go at an enemy or at an own unit.
    if (aim == AimKind::anyNonChampionUnit)
        return selectKarmicBalanceTarget();
    if (!aimsAtOneUnit(aim))
        return nullptr;
    std::vector<UnitRef> candidates = spell_aim::unitTargets(state(), card, aiPlayer);
    // The legal targets may include the seat's own units, so they are removed here unless the card
    // is meant for allies.
    if (aim != AimKind::allyUnit) {
        std::erase_if(candidates, [this](const UnitRef& unit) { return unit->owner == aiPlayer; });
        log("  -> Visible enemy targets for spell: " + std::to_string(candidates.size()));
    }
    if (candidates.empty()) {
        log("  -> No valid visible targets for spell");
        return nullptr;
    }

    // Offensive roles look for the best unit to hurt, or to weaken if an on_play effect applies a
    // debuff. Any other role falls through to the most wounded candidate below.
    const AIRole role = AICardEvaluator::getRole(card);
    if (role == AIRole::control || role == AIRole::finisher || role == AIRole::attacker) {
        const bool debuff = std::any_of(card.effects.begin(), card.effects.end(), [](const CardEffect& effect) {
            return effect.trigger == "on_play" && effect.effect == "apply_debuff";
        });
        return debuff ? selectBestDebuffTarget(candidates) : chooseSpellDamageTarget(candidates, card);
    }

    UnitRef weakest;
    double weakestRatio = 0.0;
    // Looks for the lowest share of card HP and skips units at or above it, so 6 of 10 (0.6) is
    // chosen over 9 of 12 (0.75). If nobody is hurt, the first candidate is taken instead of
    // giving up.
    for (const UnitRef& unit : candidates) {
        const double cardHp = spellTargetCardHp(*unit);
        if (static_cast<double>(unit->currentHp) >= cardHp)
            continue;
        const double ratio = static_cast<double>(unit->currentHp) / cardHp;
        if (!weakest || ratio < weakestRatio) {
            weakest = unit;
            weakestRatio = ratio;
        }
    }
    return weakest ? weakest : candidates.front();
}

// Works down a fixed ladder: a champion, then a castle if the personality cares enough, then the
// most threatening unit the spell seems to kill, then the best mix of threat and damage. A
// non-empty list therefore gives a target.
UnitRef AIController::chooseSpellDamageTarget(const std::vector<UnitRef>& candidates, const CardModel& card) const {
    if (candidates.empty())
        return nullptr;
    const AIPersonality& weights = personality();
    const double accuracy = weights.meta.statAccuracy;
    const int baseDamage = AICardEvaluator::getBaseSpellDamage(card);
    // The estimate slides from the card's base damage to the true effective damage as statAccuracy
    // rises from 0 to 1. With base 4, effective 8 and accuracy 0.5 the seat believes in 6 damage,
    // so it can misjudge whether a unit would die.
    const auto perceived = [&](const UnitOnBoard& unit) {
        const int effective = AICardEvaluator::getEffectiveSpellDamage(card, unit);
        return static_cast<std::int64_t>(std::lround(baseDamage * (1.0 - accuracy) + effective * accuracy));
    };

    if (const UnitRef champion = firstChampionSpellTarget(candidates)) {
        log("  -> Spell target: Champion (highest priority, " + std::to_string(perceived(*champion)) +
            " perceived dmg)");
        return champion;
    }
    if (weights.targeting.castlePriority >= 0.5)
        for (const UnitRef& unit : candidates)
            if (unit->isCastle()) {
                log("  -> Spell target: Castle");
                return unit;
            }

    // Killable means by perceived damage, not by the real figure; among such units the threat
    // level decides and the size of the overkill does not.
    std::vector<UnitRef> killable;
    for (const UnitRef& unit : candidates)
        if (perceived(*unit) >= unit->currentHp)
            killable.push_back(unit);
    if (!killable.empty()) {
        const UnitRef target = mostThreateningSpellTarget(killable);
        log("  -> Spell target: Killable " + target->card->name + " (" + std::to_string(perceived(*target)) +
            " dmg vs " + std::to_string(target->currentHp) + " HP)");
        return target;
    }

    UnitRef best;
    double bestEfficiency = 0.0;
    // Adds up to 5 points for the share of health removed. Threat 4 with 3 damage on 10 HP scores
    // 4 + 1.5 = 5.5 and loses to threat 3 with 3 damage on 5 HP, 3 + 3 = 6. Units here have more
    // HP than the perceived damage, so non-negative damage means the divisor is above zero.
    for (const UnitRef& unit : candidates) {
        const double efficiency = spellTargetThreat(*unit) +
                                  static_cast<double>(perceived(*unit)) / static_cast<double>(unit->currentHp) * 5.0;
        if (!best || efficiency > bestEfficiency) {
            best = unit;
            bestEfficiency = efficiency;
        }
    }
    log("  -> Spell target: Best efficiency " + best->card->name + " (" + std::to_string(perceived(*best)) +
        " perceived dmg)");
    return best;
}

// Both scrap piles are summed whichever seat is playing. A sum of -2 or lower is read as damage
// for an enemy, 2 or higher as healing for an own unit; anything between is not worth the card, so
// scores of 3 and -3 cancel out and give null.
UnitRef AIController::selectKarmicBalanceTarget() const {
    const GameState& state = this->state();
    const int k1 = calculateKarmaScore(state.player1.scrapPile);
    const int k2 = calculateKarmaScore(state.player2.scrapPile);
    const int remainder = k1 + k2;
    log("  -> Karmic Balance: p1=" + std::to_string(k1) + ", p2=" + std::to_string(k2) +
        ", remainder=" + std::to_string(remainder));
    if (remainder == 0) {
        log("  -> Karmic Balance: remainder=0, would fizzle, skip");
        return nullptr;
    }
    if (std::abs(remainder) == 1) {
        log("  -> Karmic Balance: |remainder|=1 < 2, too low value");
        return nullptr;
    }
    if (remainder <= -2) {
        std::vector<UnitRef> enemies = SeatSight(state, aiPlayer).keepKnown(state.getPlayerUnits(opponentOf(aiPlayer)));
        std::erase_if(enemies, [](const UnitRef& unit) { return unit->category == UnitCategory::champion; });
        if (enemies.empty()) {
            log("  -> Karmic Balance: damage mode but no visible non-champion enemies");
            return nullptr;
        }
        std::vector<UnitRef> killable;
        // The size of the negative sum is the damage: at -5 a unit with 5 HP counts as killable
        // and one with 6 does not. Without a kill the choice falls back to the highest threat
        // among the known enemies.
        for (const UnitRef& unit : enemies)
            if (unit->currentHp <= -remainder)
                killable.push_back(unit);
        if (!killable.empty()) {
            const UnitRef target = mostThreateningSpellTarget(killable);
            log("  -> Karmic Balance: damage target (killable) " + target->card->name);
            return target;
        }
        const UnitRef target = mostThreateningSpellTarget(enemies);
        log("  -> Karmic Balance: damage target (threat) " + target->card->name);
        return target;
    }

    UnitRef target;
    // Counts missing health in points against maxHp(), not as a share: a unit missing 5 is
    // preferred to one missing 3 however large either is. Champions are passed over here as they
    // are in damage mode.
    std::int64_t mostMissing = 0;
    for (const UnitRef& unit : state.getPlayerUnits(aiPlayer)) {
        if (unit->category == UnitCategory::champion || unit->currentHp >= unit->maxHp())
            continue;
        const std::int64_t missing = unit->maxHp() - unit->currentHp;
        if (!target || missing > mostMissing) {
            target = unit;
            mostMissing = missing;
        }
    }
    if (!target) {
        log("  -> Karmic Balance: heal mode but no injured non-champion allies");
        return nullptr;
    }
    log("  -> Karmic Balance: heal target " + target->card->name + " (missing " + std::to_string(mostMissing) + " HP)");
    return target;
}

// Tries each own unit with each known enemy unit and returns the best pair, own unit first.
// tryCastSpells depends on that order when it fills targetUnit and swapTargetUnit.
std::optional<std::pair<UnitRef, UnitRef>> AIController::selectSwapTargets() const {
    const GameState& state = this->state();
    const auto swappableCount = std::count_if(state.allUnits().begin(), state.allUnits().end(),
                                              [](const UnitRef& unit) { return isSwappableBySpell(*unit); });
    if (swappableCount < 2) {
        log("  Swap: Not enough valid units (" + std::to_string(swappableCount) + ")");
        return std::nullopt;
    }
    std::vector<UnitRef> own = state.getPlayerUnits(aiPlayer);
    std::erase_if(own, [](const UnitRef& unit) { return !isSwappableBySpell(*unit); });
    std::vector<UnitRef> enemies = SeatSight(state, aiPlayer).keepKnown(state.getPlayerUnits(opponentOf(aiPlayer)));
    std::erase_if(enemies, [](const UnitRef& unit) { return !isSwappableBySpell(*unit); });
    if (own.empty() || enemies.empty()) {
        log("  Swap: Need at least 1 visible enemy and 1 AI unit");
        return std::nullopt;
    }
    const UnitRef ownChampion = firstChampionSpellTarget(state.getPlayerUnits(aiPlayer));
    const UnitRef enemyChampion = firstChampionSpellTarget(state.getPlayerUnits(opponentOf(aiPlayer)));

    std::optional<std::pair<UnitRef, UnitRef>> best;
    int bestScore = 0;
    for (const UnitRef& mine : own) {
        for (const UnitRef& theirs : enemies) {
            int score = 0;
            // After the swap the own unit stands where the enemy stood, so 15 points are given for
            // each step it gains towards the enemy champion. From distance 6 to 2 that is 60. If
            // it would end up farther away, nothing is taken off.
            if (enemyChampion) {
                const int mineToChampion = mine->position.distanceTo(enemyChampion->position);
                const int theirsToChampion = theirs->position.distanceTo(enemyChampion->position);
                if (theirsToChampion < mineToChampion)
                    score = (mineToChampion - theirsToChampion) * 15;
            }
            // The same exchange seen from home: 12 points for each step by which the enemy is
            // pushed back from the own champion. Without a champion on a side, that part is left
            // out.
            if (ownChampion) {
                const int mineToHome = mine->position.distanceTo(ownChampion->position);
                const int theirsToHome = theirs->position.distanceTo(ownChampion->position);
                if (theirsToHome < mineToHome)
                    score += (mineToHome - theirsToHome) * 12;
            }
            score += spellTargetThreat(*theirs) * 3;
            // Trading two units of low threat costs 20, so such a pair needs a real gain in
            // position to be worth a card.
            if (spellTargetThreat(*mine) < 3 && spellTargetThreat(*theirs) < 3)
                score -= 20;
            log("  Swap candidate: " + mine->card->name + " <-> " + theirs->card->name +
                " score=" + std::to_string(score));
            // Because bestScore starts at 0, a pair scoring 0 or less is not recorded at all.
            // Without a gain in position, an enemy of threat 3 scores 9 and is refused below,
            // while threat 4 scores 12 and passes.
            if (score > bestScore) {
                bestScore = score;
                best = std::pair{mine, theirs};
            }
        }
    }
    if (best && bestScore >= 10)
        return best;
    log("  Swap: Best score " + std::to_string(bestScore) + " below threshold 10 \u2014 not worth casting");
    return std::nullopt;
}

// Scans the opponent's slots in order and keeps the highest score, the lowest slot winning a tie.
// With faceUpOnly set, face-down cards are skipped before scoring.
std::optional<AIController::SocketTarget> AIController::selectLumenarSocketTarget(bool faceUpOnly) const {
    const GameState& state = this->state();
    const Player opponent = opponentOf(aiPlayer);
    const PlayerState& owner = state.getPlayerState(opponent);
    std::optional<SocketTarget> best;
    int bestScore = 0;
    for (int slot = 0; slot < static_cast<int>(PlayerState::kSocketSlotCount); ++slot) {
        const auto& socketed = owner.sockets[static_cast<std::size_t>(slot)];
        if (!socketed || (faceUpOnly && !socketed->isFaceUp))
            continue;
        const int score = spellSocketScore(*socketed, state.turnNumber);
        log("  Socket target candidate: slot " + std::to_string(slot) + " " + socketed->card->name +
            " score=" + std::to_string(score));
        if (!best || score > bestScore) {
            best = SocketTarget{opponent, slot};
            bestScore = score;
        }
    }
    if (!best)
        log("  No opponent sockets to target");
    return best;
}

// Ranks the occupied sockets of both seats in one list and returns the top two, or nothing if
// fewer than two exist.
std::optional<std::pair<AIController::SocketTarget, AIController::SocketTarget>>
AIController::selectDualLumenarSocketTargets() const {
    const GameState& state = this->state();
    struct Candidate {
        SocketTarget slot;
        int score = 0;
    };
    std::vector<Candidate> candidates;
    const auto collect = [&](Player seat, int bonus, const std::string& label) {
        const PlayerState& owner = state.getPlayerState(seat);
        for (int slot = 0; slot < static_cast<int>(PlayerState::kSocketSlotCount); ++slot) {
            const auto& socketed = owner.sockets[static_cast<std::size_t>(slot)];
            if (!socketed)
                continue;
            const int score = spellSocketScore(*socketed, state.turnNumber) + bonus;
            log("  Dual socket candidate: " + label + " slot " + std::to_string(slot) + " " + socketed->card->name +
                " score=" + std::to_string(score));
            candidates.push_back({SocketTarget{seat, slot}, score});
        }
    };
    // The bonus puts the opponent's sockets ahead of the seat's own: the least they can score is
    // 40 + 200 = 240, the most an own socket can is 100. Own sockets are therefore chosen only
    // when the opponent has fewer than two.
    collect(opponentOf(aiPlayer), 200, "opponent");
    collect(aiPlayer, 0, "own");
    if (candidates.size() < 2) {
        log("  Not enough sockets to target (need 2, found " + std::to_string(candidates.size()) + ")");
        return std::nullopt;
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.score > b.score; });
    return std::pair{candidates[0].slot, candidates[1].slot};
}

}  // namespace quorvane
