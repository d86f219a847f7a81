// When a card is worth playing: its cast timing, its author's conditions, its stealth context and the
// damage of a damage spell.
#include <algorithm>
#include <string>

#include "ai/ai_card_evaluator.h"
#include "ai/ai_decision_logger.h"
#include "ai/effect_id_words.h"
#include "model/card_model.h"
#include "model/damage_kind.h"
#include "model/game_state.h"
#include "model/vision_rules.h"

namespace quorvane {
namespace {

// Takes the detail as a callable so that its strings are built only when verbose lines are
// compiled in; logTrace puts the class prefix in front.
template <typename Detail>
void traceConditionsCard([[maybe_unused]] const CardModel& card, [[maybe_unused]] Detail&& detail) {
    if constexpr (AIDecisionLogger::verboseEnabled())
        AICardEvaluator::logTrace(card.name + ": " + detail());
}

// The first "on_play" effect whose id is "damage" or "deal_damage".
const CardEffect* firstDamageEffect(const CardModel& card) {
    // Both ids and the trigger must match exactly, letter case included, and the first match in
    // list order wins. The pointer returned points into card.effects, so it holds only while the
    // card lives and that list is unchanged.
    auto found = std::find_if(card.effects.begin(), card.effects.end(), [](const CardEffect& effect) {
        return effect.trigger == "on_play" && (effect.effect == "damage" || effect.effect == "deal_damage");
    });
    return found == card.effects.end() ? nullptr : &*found;
}

}  // namespace

// One countering, negating or ally-healing effect makes the whole card reactive, wherever it
// stands in the list; the effect's trigger plays no part. A card without effects is proactive.
AICastTiming AICardEvaluator::getCastTiming(const CardModel& card) {
    if (card.aiTags && card.aiTags->castTiming) {
        const AICastTiming timing = aiCastTimingFromString(*card.aiTags->castTiming);
        traceConditionsCard(card, [&] { return "cast timing " + std::string(enumName(timing)) + " from tag"; });
        return timing;
    }
    std::string scratch;
    for (const CardEffect& effect : card.effects) {
        const std::string_view id = lowerCaseEffectId(effect.effect, scratch);
        const bool counters =
            id.find("counter") != std::string_view::npos || id.find("negate") != std::string_view::npos;
        // A healing id alone is not enough: the target must be set and contain "ally" in lower
        // case. A heal with no target leaves the card proactive.
        const bool healsAllies = id.find("heal") != std::string_view::npos && effect.target &&
                                 effect.target->find("ally") != std::string::npos;
        if (counters || healsAllies) {
            traceConditionsCard(card, [&] { return "cast timing reactive (effect " + effect.effect + ")"; });
            return AICastTiming::reactive;
        }
    }
    traceConditionsCard(card, [] { return std::string("cast timing proactive (no reactive effect)"); });
    return AICastTiming::proactive;
}

// Only gathers the facts about both sides; the verdict comes from holdsFor on the tag's
// conditions. A card without conditions may be played at any time.
bool AICardEvaluator::checkConditions(const CardModel& card, const GameState& state, Player seat) {
    if (!card.aiTags || !card.aiTags->conditions)
        return true;
    const PlayerState& own = state.getPlayerState(seat);
    const PlayerState& opponent = state.getPlayerState(opponentOf(seat));
    AIConditionFacts facts;
    facts.ownFlow = own.flow;
    facts.ownUnitCount = static_cast<int>(state.getPlayerUnits(seat).size());
    // Counts the sockets that hold something, not the length of the socket list.
    facts.opponentOccupiedSockets = static_cast<int>(std::count_if(opponent.sockets.begin(), opponent.sockets.end(),
                                                                   [](const auto& slot) { return slot.has_value(); }));
    // Without an opposing champion both HP facts keep the values AIConditionFacts starts with.
    if (opponent.champion) {
        facts.enemyChampionHp = static_cast<int>(opponent.champion->currentHp);
        const auto& stats = opponent.champion->card->stats;
        // A champion whose card has no stats is taken to have a maximum of 10 HP.
        facts.enemyChampionMaxHp = stats ? stats->hp : 10;
    }
    const bool holds = card.aiTags->conditions->holdsFor(facts);
    traceConditionsCard(card, [&] {
        return std::string(holds ? "conditions hold" : "conditions fail") + " (Flow " + std::to_string(facts.ownFlow) +
               ", units " + std::to_string(facts.ownUnitCount) + ", enemy sockets " +
               std::to_string(facts.opponentOccupiedSockets) + ")";
    });
    return holds;
}

// The three bonuses are independent and add up to at most 4.0. A card without stats scores 0.
double AICardEvaluator::getStealthContextModifier(const CardModel& card, const GameState& state, Player seat) {
    if (!card.stats)
        return 0.0;
    const CardStats& stats = *card.stats;
    const std::vector<UnitRef> enemies = state.getPlayerUnits(opponentOf(seat));
    double modifier = 0.0;
    // none_of also holds for an empty list, so a stealthy card earns this bonus when the enemy has
    // no units. A single enemy that sees stealth removes it.
    if (stats.stealth && std::none_of(enemies.begin(), enemies.end(),
                                      [](const UnitRef& enemy) { return stealthVisionRange(*enemy) > 0; }))
        modifier += 1.5;
    if (stats.stealthVisionRange >= 1 &&
        std::any_of(enemies.begin(), enemies.end(), [](const UnitRef& enemy) { return enemy->hasStealth(); }))
        modifier += 1.0;
    if (stats.invisibilityVisionRange >= 1 &&
        std::any_of(enemies.begin(), enemies.end(), [](const UnitRef& enemy) { return enemy->isInvisible(); }))
        modifier += 1.5;
    traceConditionsCard(card, [&] { return "stealth context +" + std::to_string(modifier); });
    return modifier;
}

// A card without a damage effect and a damage effect without an integer value both give 0, so 0
// does not tell the two apart.
int AICardEvaluator::getBaseSpellDamage(const CardModel& card) {
    const CardEffect* effect = firstDamageEffect(card);
    const int damage = effect ? effect->effectiveIntValue().value_or(0) : 0;
    traceConditionsCard(card, [&] { return "base spell damage " + std::to_string(damage); });
    return damage;
}

// Subtracts the target's defence against the spell's damage kind. A typed value of 5 deals 3
// against defence 2, and 1 against defence 7.
int AICardEvaluator::getEffectiveSpellDamage(const CardModel& card, const UnitOnBoard& target) {
    const CardEffect* effect = firstDamageEffect(card);
    if (!effect)
        return 0;
    const int value = effect->effectiveIntValue().value_or(0);
    const std::optional<std::string> kind = effectDamageKind(*effect);
    // Damage without a kind ignores defence and skips the minimum of 1, so an effect with no value
    // gives 0 here.
    if (!kind) {
        traceConditionsCard(card, [&] { return "untyped spell damage " + std::to_string(value); });
        return value;
    }
    const std::int64_t defence = target.getEffectiveManifestDef(*kind);
    // The subtraction runs in 64 bits because the defence is 64 bits wide, and std::max is given
    // its type explicitly since the literal 1 is an int. Typed damage never falls below 1.
    const int damage = static_cast<int>(std::max<std::int64_t>(1, value - defence));
    traceConditionsCard(card, [&] {
        return *kind + " spell damage " + std::to_string(value) + " against defence " + std::to_string(defence) + ": " +
               std::to_string(damage);
    });
    return damage;
}

}  // namespace quorvane
