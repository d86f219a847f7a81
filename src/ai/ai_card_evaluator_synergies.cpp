// How well a card fits the cards its side already has in play, in hand and as its relic.
#include <algorithm>
#include <string>

#include "ai/ai_card_evaluator.h"
#include "ai/ai_decision_logger.h"
#include "model/card_model.h"
#include "model/game_state.h"

namespace quorvane {
namespace {

// Looks for the exact id; a card without tags or without a synergy list names nothing.
bool synergyListNames(const CardModel& card, const std::string& id) {
    if (!card.aiTags || !card.aiTags->synergies)
        return false;
    const std::vector<std::string>& synergies = *card.aiTags->synergies;
    return std::find(synergies.begin(), synergies.end(), id) != synergies.end();
}

bool comboNames(const CardModel& card, const std::string& id) {
    return card.aiTags && card.aiTags->comboWith && *card.aiTags->comboWith == id;
}

}  // namespace

std::vector<std::string> AICardEvaluator::getSynergies(const CardModel& card) {
    if (card.aiTags && card.aiTags->synergies)
        return *card.aiTags->synergies;
    return {};
}

// Symmetric: it is enough that one card names the other, in its synergy list or as its combo
// partner, so an author need tag only one of the pair.
bool AICardEvaluator::cardsSynergize(const CardModel& a, const CardModel& b) {
    return synergyListNames(a, b.id) || synergyListNames(b, a.id) || comboNames(a, b.id) || comboNames(b, a.id);
}

double AICardEvaluator::relicSynergyBonus(const CardModel& card, const CardModel& relic) {
    double bonus = 0.0;
    // Each matching effect adds its own share. A relic with two "increase_max_flow" effects gives
    // a card of cost 5 a bonus of 1.0, a card of cost 3 gets 0.5, and a card of cost 2 nothing.
    for (const CardEffect& effect : relic.effects) {
        if (effect.trigger != "on_game_start")
            continue;
        if (effect.effect == "increase_max_flow") {
            if (card.cost >= 4)
                bonus += 0.5;
            else if (card.cost == 3)
                bonus += 0.25;
        } else if (effect.effect == "draw_cards" && card.aiTags && card.aiTags->comboWith) {
            bonus += 0.5;
        }
    }
    return bonus;
}

// Sums the matches on the board, in hand and with the relic. A combo partner on the board counts
// twice over: 1.5 as a synergizing unit and 2.0 as the partner, so 3.5.
double AICardEvaluator::evaluateSynergiesForCard(const CardModel& card, const GameState& state, Player seat) {
    const PlayerState& own = state.getPlayerState(seat);
    const std::vector<UnitRef> units = state.getPlayerUnits(seat);
    double bonus = 0.0;
    for (const UnitRef& unit : units)
        if (cardsSynergize(card, *unit->card))
            bonus += 1.5;
    // Hand entries can be null. Cards with the same id are skipped, so the card does not count
    // itself or its copies.
    for (const auto& held : own.hand)
        if (held && held->id != card.id && cardsSynergize(card, *held))
            bonus += 0.75;
    if (card.aiTags && card.aiTags->comboWith) {
        const std::string& partner = *card.aiTags->comboWith;
        const bool onBoard = std::any_of(units.begin(), units.end(),
                                         [&partner](const UnitRef& unit) { return unit->card->id == partner; });
        const bool inHand = std::any_of(own.hand.begin(), own.hand.end(),
                                        [&partner](const auto& held) { return held && held->id == partner; });
        // Paid once, even when the partner is both on the board and in hand.
        if (onBoard || inHand)
            bonus += 2.0;
    }
    if (own.relicCard) {
        const double relic = relicSynergyBonus(card, *own.relicCard);
        if (relic > 0)
            bonus += relic;
    }
    if constexpr (AIDecisionLogger::verboseEnabled())
        logTrace(card.name + ": synergy bonus " + std::to_string(bonus));
    return bonus;
}

}  // namespace quorvane
