/*
 * Scores an activated ability in two stages. An unpayable cost or a "never" hint ends the matter
 * with a negative score; after that the intent selects a single branch. Most branches return fixed
 * numbers chosen by a simple look at the hand, the flow, wounded units or known enemies. Stealth
 * is handed to the scorer shared with battle abilities.
 */
#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "ai/ai_effect_evaluator.h"
#include "ai/ai_personality.h"
#include "model/card_effect.h"
#include "model/card_model.h"
#include "model/game_state.h"
#include "model/seat_sight.h"
#include "rules/activated_ability.h"

// The worth of using a unit's activated ability in the main phase; an ability worth 0 or less is left
// unused.
namespace quorvane {
namespace {

constexpr double kActivatedAbilityUnusable = -1.0;

const AIPersonality& activatedPersonalityOrDefault(const AIPersonality* personality) {
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid. A given personality is passed through without a copy.
    static const AIPersonality fallback = AIPersonality::defaultPersonality();
    return personality ? *personality : fallback;
}

// The "prefer_when" text of the effect's AI hint, or empty.
std::string activatedPreferWhen(const CardEffect& effect) {
    if (!effect.aiHint || !effect.aiHint->is_object())
        return {};
    auto preferWhen = effect.aiHint->find("prefer_when");
    return preferWhen != effect.aiHint->end() && preferWhen->is_string() ? preferWhen->get<std::string>() : "";
}

bool sideHasWoundedUnit(const GameState& state, Player seat) {
    for (const UnitRef& unit : state.getPlayerUnits(seat)) {
        // A card without stats is measured against 10 HP. The limit is strict: of 10 HP, 6 left
        // counts as wounded and 7 does not.
        const double baseHp = unit->card->stats ? unit->card->stats->hp : 10;
        if (static_cast<double>(unit->currentHp) < 0.7 * baseHp)
            return true;
    }
    return false;
}

double resourceAbilityScore(const ActivatedAbility& ability, const std::string& preferWhen, const PlayerState& side) {
    const auto handSize = side.hand.size();
    // Drawing is worth less as the hand grows: 18 with up to 3 cards, 10 with 4 or 5, and 0 from 6
    // on.
    if (ability.effectType() == "draw_cards") {
        if (handSize < 4)
            return 18.0;
        if (handSize > 5)
            return 0.0;
        return 10.0;
    }
    // Flow at half the cap or below makes gaining more worthwhile, but only with at least 3 cards
    // in hand. With a cap of 6, flow 3 and 3 cards give 15; the same flow with 2 cards gives 0.
    if (side.flow <= side.flowCap / 2.0 && handSize >= 3)
        return 15.0;
    if (preferWhen == "low_flow" && side.flow <= 2 && handSize >= 3)
        return 20.0;
    return 0.0;
}

}  // namespace

double AIEffectEvaluator::scoreActivatedAbility(const ActivatedAbility& ability, Player seat, const CardEffect& effect,
                                                const AIGoalManager& goals, const AIPersonality* personality,
                                                const GameState& state, const UnitOnBoard& unit) {
    const std::string intent = inferIntent(effect);
    if (!canAffordAbilityCost(effect, state, seat))
        return kActivatedAbilityUnusable;
    const std::string preferWhen = activatedPreferWhen(effect);
    if (preferWhen == "never")
        return kActivatedAbilityUnusable;

    if (intent == "resource")
        return resourceAbilityScore(ability, preferWhen, state.getPlayerState(seat));
    if (intent == "heal")
        return sideHasWoundedUnit(state, seat) ? 20.0 : 0.0;
    if (intent == "buff")
        return 15.0;
    // The seat's own sight is asked, not the full board state. With no known enemy the result is
    // 0, which leaves the ability unused.
    if (intent == "damage")
        return SeatSight(state, seat).knownEnemies().empty() ? 0.0 : 15.0;
    if (intent == "debuff")
        return SeatSight(state, seat).knownEnemies().empty() ? 0.0 : 18.0;
    if (intent == "summon") {
        if (ability.effectType() == "summon_token")
            return SeatSight(state, seat).knownEnemies().empty() ? 10.0 : 18.0;
        return 12.0;
    }
    if (intent == "stealth")
        return scoreStealthAbility(unit, state, seat, personality, goals);
    if (intent == "detection") {
        const TerritoryConfig& territory = activatedPersonalityOrDefault(personality).territory;
        const double awareness = (territory.stealthAwareness + territory.invisibilityAwareness) / 2.0;
        // The clamp keeps the score between 4.5 and 22.5, so even an indifferent personality gives
        // detection some worth. Awareness values of 1.0 and 0.6 average 0.8 and give 12.
        return 15.0 * std::clamp(awareness, 0.3, 1.5);
    }
    return 5.0;
}

}  // namespace quorvane
