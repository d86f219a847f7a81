/*
 * Decides whether a unit may use one of its activated abilities, then takes the cost and carries
 * out the effect. An ability is named by its position among the card's activated effects, and that
 * index is also the key for counting uses. The expected order is `checkUse`, then `useAbility`:
 * the first changes nothing, the second pays, records the use and applies the effect without
 * repeating most of the checks. Usage counts last until `resetTurnUsage` clears them. Ability
 * records are rebuilt from the card on each call, so the tracker holds the only state kept between
 * calls besides the log callback.
 */
#include "rules/activated_ability_system.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "model/card_effect.h"
#include "model/game_state.h"
#include "model/unit_on_board.h"
#include "rules/effect_values.h"

namespace quorvane {
namespace {

constexpr const char* kTrigger = "activated_ability";

// The first of the keys that holds a number, cut to a whole number; else the fallback.
std::int64_t firstAmount(const Json& params, std::initializer_list<const char*> keys, std::int64_t fallback) {
    for (const char* key : keys)
        if (auto amount = wholeNumberAt(params, key))
            return *amount;
    return fallback;
}

// Counts without building ability records, which is enough for `hasActivatedAbilities`.
std::int64_t abilityCount(const UnitOnBoard& unit) {
    return std::count_if(unit.card->effects.begin(), unit.card->effects.end(),
                         [](const CardEffect& effect) { return effect.trigger == kTrigger; });
}

// The index-th "activated_ability" effect of the card, or null.
const CardEffect* abilityEffect(const UnitOnBoard& unit, std::int64_t index) {
    if (index < 0)
        return nullptr;
    // The index drops only on activated effects, because the trigger is tested first. With effects
    // [other, activated, activated] and index 1, the second entry lowers it to 0 and the third is
    // returned. `getActivatedAbilities` lists them in the same order, so its positions are valid
    // indexes here.
    for (const CardEffect& effect : unit.card->effects)
        if (effect.trigger == kTrigger && index-- == 0)
            return &effect;
    return nullptr;
}

// Shared by the check and the use, so that both refuse with the same words.
std::string noActionText(const std::string& effectType) {
    return "Ability has no effect to use: " + effectType;
}

// The card a discard cost names: chosen, in the owner's hand, and a copy no play holds.
std::optional<std::string> discardRefusal(const PlayerState& owner, const std::shared_ptr<const CardModel>& card) {
    if (!card)
        return "Must select a card to discard";
    // Compares pointers, not card contents: the caller must pass the very object that the hand
    // holds.
    if (std::find(owner.hand.begin(), owner.hand.end(), card) == owner.hand.end())
        return "Card not in hand";
    if (!owner.hasFreeCopyInHand(card))
        return "Card is already being played";
    return std::nullopt;
}

}  // namespace

std::vector<ActivatedAbility> ActivatedAbilitySystem::getActivatedAbilities(const UnitOnBoard& unit) {
    std::vector<ActivatedAbility> abilities;
    for (const CardEffect& effect : unit.card->effects)
        if (effect.trigger == kTrigger)
            abilities.push_back(ActivatedAbility::fromEffect(effect));
    return abilities;
}

bool ActivatedAbilitySystem::hasActivatedAbilities(const UnitOnBoard& unit) {
    return abilityCount(unit) > 0;
}

// Each kind accepted here needs its branch in `useAbility`; without one a player would pay and get
// nothing.
bool ActivatedAbilitySystem::hasAction(const std::string& effectType) {
    // A token is placed by the match once the use has been paid.
    return effectType == "discard_for_flow" || effectType == "draw_cards" || effectType == "summon_token";
}

// Checks without changing anything and reports the first failure, so the order of the tests
// decides which message is given. For a discard cost it looks at the hand's size only; `checkUse`
// goes on to examine the chosen card.
AbilityCheckResult ActivatedAbilitySystem::canUseAbility(const UnitOnBoard& unit, std::int64_t index,
                                                         const GameState& state, GamePhase phase) const {
    const CardEffect* effect = abilityEffect(unit, index);
    if (!effect)
        return AbilityCheckResult::failure("Invalid ability index");
    const ActivatedAbility ability = ActivatedAbility::fromEffect(*effect);

    // Only this frequency is tied to a phase here; the others pass in whichever phase the caller
    // gives.
    if (ability.frequency() == AbilityFrequency::oncePerMainPhase && phase != GamePhase::mainPhase)
        return AbilityCheckResult::failure("Can only use during Main Phase");
    // Counted by instance id, so two units with the same card have separate limits. A limit of 0
    // refuses even the first use.
    if (tracker_.getUsageCount(unit.instanceId, index) >= ability.maxUsesPerTurn())
        return AbilityCheckResult::failure("Already used this ability this turn");

    // These are the funds of the unit's owner, who need not be the current player; that is tested
    // further down.
    const PlayerState& owner = state.getPlayerState(unit.owner);
    const std::int64_t cost = ability.costAmount();
    const std::string costText = std::to_string(cost);
    switch (ability.costType()) {
        case AbilityCostType::payGold:
            if (owner.gold < cost)
                return AbilityCheckResult::failure("Need " + costText + " gold (have " + std::to_string(owner.gold) +
                                                   ")");
            break;
        case AbilityCostType::payFlow:
            if (owner.flow < cost)
                return AbilityCheckResult::failure("Need " + costText + " flow (have " + std::to_string(owner.flow) +
                                                   ")");
            break;
        case AbilityCostType::discardCard:
            if (static_cast<std::int64_t>(owner.hand.size()) < cost)
                return AbilityCheckResult::failure("Need " + costText + " card(s) to discard");
            break;
        case AbilityCostType::tap:
            if (unit.isTapped)
                return AbilityCheckResult::failure("Unit is already tapped");
            break;
        case AbilityCostType::sacrificeHp:
            // The unit must keep at least 1 HP: with 3 HP a cost of 3 is refused, while a cost of
            // 2 is allowed.
            if (cost >= unit.currentHp)
                return AbilityCheckResult::failure("Not enough HP to sacrifice (would kill unit)");
            break;
        case AbilityCostType::none:
            break;
    }

    if (unit.currentHp < 1)
        return AbilityCheckResult::failure("Unit is dead");
    if (unit.owner != state.currentPlayer)
        return AbilityCheckResult::failure("Not your unit");
    if (!hasAction(ability.effectType()))
        return AbilityCheckResult::failure(noActionText(ability.effectType()));
    return AbilityCheckResult::success();
}

AbilityCheckResult ActivatedAbilitySystem::checkUse(const UnitOnBoard& unit, std::int64_t index, const GameState& state,
                                                    GamePhase phase,
                                                    const std::shared_ptr<const CardModel>& cardToDiscard) const {
    AbilityCheckResult check = canUseAbility(unit, index, state, phase);
    if (!check.canUse)
        return check;
    // The lookup cannot give null here, because `canUseAbility` has already refused an invalid
    // index.
    if (ActivatedAbility::fromEffect(*abilityEffect(unit, index)).costType() == AbilityCostType::discardCard)
        if (auto refusal = discardRefusal(state.getPlayerState(unit.owner), cardToDiscard))
            return AbilityCheckResult::failure(*refusal);
    return check;
}

// Expects a use that has just passed `checkUse` on the same state. Only the index, the kind of
// effect and the card to discard are tested again; phase, usage limit, turn, funds, tapped state
// and remaining HP are not.
AbilityUseResult ActivatedAbilitySystem::useAbility(UnitOnBoard& unit, std::int64_t index, GameState& state,
                                                    const std::shared_ptr<const CardModel>& cardToDiscard) {
    const CardEffect* effect = abilityEffect(unit, index);
    if (!effect)
        return AbilityUseResult::failure("Invalid ability index");
    const ActivatedAbility ability = ActivatedAbility::fromEffect(*effect);
    const std::string& kind = ability.effectType();
    // Nothing is paid for a use that would do nothing.
    if (!hasAction(kind))
        return AbilityUseResult::failure(noActionText(kind));
    log(unit.card->name + " using ability: " + kind);

    PlayerState& owner = state.getPlayerState(unit.owner);
    const std::int64_t cost = ability.costAmount();
    switch (ability.costType()) {
        case AbilityCostType::payGold:
            owner.spendGold(static_cast<int>(cost));
            log("  Paid " + std::to_string(cost) + " gold");
            break;
        case AbilityCostType::payFlow:
            owner.spendFlow(static_cast<int>(cost));
            log("  Paid " + std::to_string(cost) + " flow");
            break;
        case AbilityCostType::discardCard:
            // Tested before the discard and before the use is recorded, so a refusal leaves hand
            // and usage count as they were.
            if (auto refusal = discardRefusal(owner, cardToDiscard))
                return AbilityUseResult::failure(*refusal);
            owner.discardCard(cardToDiscard);
            log("  Discarded: " + cardToDiscard->name);
            break;
        case AbilityCostType::tap:
            unit.isTapped = true;
            log("  Unit tapped");
            break;
        case AbilityCostType::sacrificeHp:
            unit.currentHp -= cost;
            log("  Sacrificed " + std::to_string(cost) + " HP");
            break;
        case AbilityCostType::none:
            break;
    }

    // Recorded once the cost is paid and before the effect runs, so a use counts even if the
    // effect achieves little, such as drawing from an empty deck.
    tracker_.recordUsage(unit.instanceId, index);
    AbilityUseResult result;
    result.success = true;
    result.message = unit.card->name + ": " + ability.description();
    // Filled in for HP costs only, so that gold or flow amounts are not mistaken for lost HP.
    result.hpSacrificed = ability.costType() == AbilityCostType::sacrificeHp ? cost : 0;

    const Json& params = ability.params();
    if (kind == "discard_for_flow") {
        // "flow_gain" comes before "value", which is also where a bare number on the card ends up:
        // a plain 2 gains 2 flow, and no number at all gains 1.
        const std::int64_t gain = firstAmount(params, {"flow_gain", "value"}, 1);
        owner.gainFlowPastCap(gain);
        log("  Gained " + std::to_string(gain) + " flow");
        result.flowGained = gain;
    } else if (kind == "draw_cards") {
        const std::int64_t count = firstAmount(params, {"card_count", "value"}, 1);
        // An empty deck does not end the loop or fail the use. Asked for 3 cards with 2 left, it
        // draws 2, logs one miss and reports `cardsDrawn` as 2. A count of 0 or less draws
        // nothing.
        for (std::int64_t i = 0; i < count; ++i) {
            if (auto card = owner.drawCard()) {
                log("  Drew: " + card->name);
                ++result.cardsDrawn;
            } else {
                log("  Deck empty, cannot draw");
            }
        }
    } else if (kind == "summon_token") {
        // The board is left untouched here; a successful result tells the caller that the cost has
        // been paid.
        log("  summon_token: cost paid, spawning handled by game manager");
    }
    return result;
}

// Clears the counts of all units at once, whoever owns them. Until it is called, abilities that
// reached their limit stay refused.
void ActivatedAbilitySystem::resetTurnUsage() {
    tracker_.resetAll();
    log("Reset all ability usage for new turn");
}

// Logging is optional: without a callback the text is dropped.
void ActivatedAbilitySystem::log(const std::string& text) const {
    if (log_)
        log_("[ActivatedAbility] " + text);
}

}  // namespace quorvane
