/*
 * Reads a card effect into a BattleAbility and answers what that ability costs, how strong it is
 * and what the player must pick for it. fromEffect does all the reading of costs, conditions and
 * parameters once. The other methods work from the stored fields and supply defaults for what the
 * card leaves out, so a sparse or oddly typed entry yields a fallback value.
 */
#include "rules/battle_ability.h"

#include <nlohmann/json.hpp>

#include "model/card_effect.h"
#include "rules/effect_values.h"

namespace quorvane {
namespace {

// Folds the short spellings into one name per cost. A missing or unknown type becomes "none".
std::string rawCostType(const Json& cost) {
    auto type = cost.find("type");
    const std::string name = type == cost.end() ? std::string() : textOf(*type);
    if (name == "discard_card" || name == "discard")
        return "discard_card";
    if (name == "pay_flow" || name == "flow")
        return "pay_flow";
    if (name == "sacrifice_hp" || name == "hp")
        return "sacrifice_hp";
    if (name == "tap")
        return "tap";
    return "none";
}

// "count", else "amount", else "value", else 1.
std::int64_t rawCostAmount(const Json& cost) {
    for (const char* key : {"count", "amount", "value"})
        if (auto amount = wholeNumberAt(cost, key))
            return *amount;
    return 1;
}

}  // namespace

BattleAbility BattleAbility::fromEffect(const CardEffect& effect) {
    BattleAbility ability;
    ability.effectType_ = effect.effect;
    ability.targetMode_ = effect.target;
    if (effect.intValue)
        ability.value_ = *effect.intValue;

    // The parsed map wins over the raw value. A whole number in intValue is kept apart in value_,
    // so an ability can have both.
    if (effect.valueMap && effect.valueMap->is_object())
        ability.params_ = *effect.valueMap;
    else if (effect.value && effect.value->is_object())
        ability.params_ = *effect.value;

    // A parsed cost wins, and the raw one is read only without it.
    if (effect.costConfig) {
        const EffectCost& cost = *effect.costConfig;
        if (cost.type == "pay_flow_variable") {
            const Json params = cost.params.value_or(Json::object());
            // Either bound falls back to the plain amount: amount 2 with only "max" 4 gives a
            // range of 2 to 4. The stored cost is then the minimum, 2, and the type becomes the
            // ordinary "pay_flow", with isVariableCost_ telling the two apart.
            ability.minCost_ = wholeNumberAt(params, "min").value_or(cost.amount);
            ability.maxCost_ = wholeNumberAt(params, "max").value_or(cost.amount);
            ability.scaleEffect_ = wholeNumberAt(params, "scale_effect").value_or(1);
            ability.costType_ = "pay_flow";
            ability.costAmount_ = *ability.minCost_;
            ability.isVariableCost_ = true;
        } else {
            ability.costType_ = cost.type;
            ability.costAmount_ = cost.amount;
        }
    } else if (effect.cost && effect.cost->is_object()) {
        const Json& cost = *effect.cost;
        ability.costType_ = rawCostType(cost);
        ability.costAmount_ = rawCostAmount(cost);
    }

    if (effect.effectCondition && effect.effectCondition->type == "target_in_range") {
        const Json& params = effect.effectCondition->params;
        ability.range_ = wholeNumberAt(params, "range");
        auto exclude = params.find("exclude_structures");
        // Copied into the parameters so it can be read beside the card's own. Only a boolean true
        // counts; the type is tested first because get<bool>() throws on other kinds.
        if (exclude != params.end() && exclude->is_boolean() && exclude->get<bool>())
            ability.params_["exclude_structures"] = true;
    }
    // The condition's range takes precedence, and the parameter map is asked only when it gave
    // none.
    if (!ability.range_)
        ability.range_ = wholeNumberAt(ability.params_, "range");
    return ability;
}

bool BattleAbility::hitsFriendly() const {
    auto found = params_.find("hits_friendly");
    return found != params_.end() && found->is_boolean() && found->get<bool>();
}

std::string BattleAbility::lineDamageType() const {
    auto found = params_.find("damage_type");
    return found != params_.end() && found->is_string() ? found->get<std::string>() : std::string("fire");
}

// The map's "damage" goes before the effect's plain number, and 2 is the last resort. With
// "damage" 4 and a plain value of 3 the result is 4.
std::int64_t BattleAbility::lineDamage() const {
    if (auto damage = wholeNumberAt(params_, "damage"))
        return *damage;
    return value_.value_or(2);
}

// The order is the reverse of lineDamage: the plain number wins over "heal_amount", and with
// neither the heal is 0.
std::int64_t BattleAbility::healAmount() const {
    if (value_)
        return *value_;
    return wholeNumberAt(params_, "heal_amount").value_or(0);
}

std::int64_t BattleAbility::abilityRange() const {
    if (range_)
        return *range_;
    return wholeNumberAt(params_, "range").value_or(1);
}

std::optional<std::string> BattleAbility::tokenId() const {
    auto found = params_.find("token_id");
    if (found == params_.end() || !found->is_string())
        return std::nullopt;
    return found->get<std::string>();
}

// An explicit null counts as absent and also means "adjacent".
std::string BattleAbility::placementType() const {
    auto found = params_.find("placement");
    if (found == params_.end() || found->is_null())
        return "adjacent";
    return textOf(*found);
}

bool BattleAbility::requiresDirectionSelection() const {
    return effectType_ == "line_aoe_damage";
}

bool BattleAbility::requiresTargeting() const {
    // These kinds need a chosen unit even if the card names no target mode. For the rest the mode
    // decides, and without one no target is asked for.
    if (effectType_ == "heal_target" || effectType_ == "damage_target" || effectType_ == "apply_debuff")
        return true;
    return targetMode_ && aimsAtOneUnit(aimKindOf(targetMode_->id()));
}

// False without a target mode, so an ability can require a target while neither this nor
// aimsAtEnemies holds.
bool BattleAbility::aimsAtAllies() const {
    return targetMode_ && aimKindOf(targetMode_->id()) == AimKind::allyUnit;
}

bool BattleAbility::aimsAtEnemies() const {
    return targetMode_ && aimKindOf(targetMode_->id()) == AimKind::enemyUnit;
}

bool BattleAbility::requiresPlacement() const {
    return effectType_ == "summon_token";
}

}  // namespace quorvane
