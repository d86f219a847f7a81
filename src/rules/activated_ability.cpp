/*
 * Builds an ability record from a card effect whose cost, frequency and value may each be written
 * in several ways. `fromEffect` sends the cost and the frequency through their own readers and
 * stores the value as a parameter object, which the accessors and the ability system then query by
 * key. Unknown cost and frequency texts do not raise an error: they become no cost and once per
 * main phase.
 */
#include "rules/activated_ability.h"

#include <charconv>
#include <regex>
#include <variant>

#include <nlohmann/json.hpp>

#include "model/card_effect.h"
#include "rules/effect_values.h"

namespace quorvane {
namespace {

// Accepts a long and a short name for most costs. The match is exact and case-sensitive.
AbilityCostType costTypeNamed(std::string_view name) {
    if (name == "discard_card" || name == "discard")
        return AbilityCostType::discardCard;
    if (name == "pay_flow" || name == "flow")
        return AbilityCostType::payFlow;
    if (name == "pay_gold" || name == "gold")
        return AbilityCostType::payGold;
    if (name == "sacrifice_hp" || name == "hp")
        return AbilityCostType::sacrificeHp;
    if (name == "tap")
        return AbilityCostType::tap;
    return AbilityCostType::none;
}

// Takes the typed cost configuration when there is one and looks at the raw JSON cost only without
// it.
std::pair<AbilityCostType, std::int64_t> readCost(const CardEffect& effect) {
    if (effect.costConfig)
        return {costTypeNamed(effect.costConfig->type), effect.costConfig->amount};
    if (!effect.cost)
        return {AbilityCostType::none, 0};
    const Json& cost = *effect.cost;
    if (cost.is_object()) {
        auto type = cost.find("type");
        std::string name;
        if (type != cost.end())
            name = type->is_string() ? type->get<std::string>() : type->dump();
        std::int64_t amount = 1;
        // The first key holding a number wins: {"type": "gold", "count": 2, "amount": 5} costs 2
        // gold. With none of them the amount stays 1.
        for (const char* key : {"count", "amount", "value"})
            if (auto whole = wholeNumberAt(cost, key)) {
                amount = *whole;
                break;
            }
        return {costTypeNamed(name), amount};
    }
    if (cost.is_string()) {
        const std::string& name = cost.get_ref<const std::string&>();
        if (name == "discard_card" || name == "discard")
            return {AbilityCostType::discardCard, 1};
        if (name == "tap")
            return {AbilityCostType::tap, 0};
    }
    return {AbilityCostType::none, 0};
}

// Returns the frequency kind together with the number of uses per turn; a missing text counts as
// "once_per_main_phase".
std::pair<AbilityFrequency, std::int64_t> readFrequency(const std::optional<std::string>& text) {
    const std::string frequency = text.value_or("once_per_main_phase");
    if (frequency == "once_per_turn")
        return {AbilityFrequency::oncePerTurn, 1};
    if (frequency == "once_per_main_phase")
        return {AbilityFrequency::oncePerMainPhase, 1};
    // The usage check still compares against 999, so this is a high ceiling and not a skipped
    // test.
    if (frequency == "unlimited")
        return {AbilityFrequency::unlimited, 999};
    if (frequency.find("_per_turn") != std::string::npos) {
        static const std::regex digitsPerTurn("([0-9]+)_per_turn");
        std::smatch match;
        // "3_per_turn" gives `oncePerTurn` with a count of 3, so the count and not the kind sets
        // the limit. A text without digits, such as "twice_per_turn", falls through to the default
        // below.
        if (std::regex_search(frequency, match, digitsPerTurn)) {
            const std::string digits = match[1].str();
            std::int64_t count = 0;
            auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
            // The pattern admits digits only, so this catches numbers too large for 64 bits.
            if (error != std::errc() || end != digits.data() + digits.size())
                count = 1;
            return {AbilityFrequency::oncePerTurn, count};
        }
    }
    return {AbilityFrequency::oncePerMainPhase, 1};
}

}  // namespace

ActivatedAbility ActivatedAbility::fromEffect(const CardEffect& effect) {
    ActivatedAbility ability;
    ability.effectType_ = effect.effect;
    ability.description_ = effect.description;
    std::tie(ability.costType_, ability.costAmount_) = readCost(effect);
    std::tie(ability.frequency_, ability.maxUsesPerTurn_) = readFrequency(effect.frequency);

    // The first present of "int_value", "value_map", "stat_mods" and "value" decides.
    const EffectValue value = effect.effectiveValue();
    // A bare whole number is wrapped, so 2 becomes {"value": 2} and can be looked up by key like
    // any other parameter. Other kinds of value leave the empty object in place.
    if (const Json* json = std::get_if<Json>(&value)) {
        if (json->is_object())
            ability.params_ = *json;
        else if (json->is_number_integer())
            ability.params_ = Json{{"value", json->get<std::int64_t>()}};
    }
    return ability;
}

std::optional<std::string> ActivatedAbility::tokenId() const {
    auto found = params_.find("token_id");
    if (found == params_.end() || !found->is_string())
        return std::nullopt;
    return found->get<std::string>();
}

// A missing or null entry means "adjacent"; an entry that is not a text is returned as its JSON
// text.
std::string ActivatedAbility::placementType() const {
    auto found = params_.find("placement");
    if (found == params_.end() || found->is_null())
        return "adjacent";
    return found->is_string() ? found->get<std::string>() : found->dump();
}

}  // namespace quorvane
