#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>  // the record holds its parameters by value

#include "foundation/json.h"
#include "model/card_aim.h"
#include "model/card_effect_key.h"

namespace quorvane {

struct CardEffect;

// A unit's battle ability, read from the first "battle_ability" effect of its card. Immutable; built
// only by `fromEffect`. The getters read `params` afresh on every call.
class BattleAbility {
public:
    static BattleAbility fromEffect(const CardEffect& effect);

    const std::string& effectType() const { return effectType_; }
    const std::string& costType() const { return costType_; }  // "none", "discard_card", "pay_flow", ...
    std::int64_t costAmount() const { return costAmount_; }    // the minimum of a variable cost
    const Json& params() const { return params_; }             // always an object
    std::optional<std::int64_t> value() const { return value_; }
    std::optional<std::int64_t> range() const { return range_; }
    // The effect's target word, as read with the card.
    const std::optional<CardEffectKey<TargetWord>>& targetMode() const { return targetMode_; }
    bool isVariableCost() const { return isVariableCost_; }
    std::optional<std::int64_t> minCost() const { return minCost_; }
    std::optional<std::int64_t> maxCost() const { return maxCost_; }
    std::optional<std::int64_t> scaleEffect() const { return scaleEffect_; }

    bool hitsFriendly() const;
    std::string lineDamageType() const;
    std::int64_t lineDamage() const;
    std::int64_t healAmount() const;
    std::int64_t abilityRange() const;
    std::optional<std::string> tokenId() const;
    std::string placementType() const;
    // Whose units a use aimed at one unit may take, by its target word: an ally word takes the caster's
    // seat's, an enemy word the other seat's; any other word (or none) takes either.
    bool aimsAtAllies() const;
    bool aimsAtEnemies() const;
    // Which input a use needs: a direction cell, a unit (its effect or its target word aims at one), or a
    // placement cell.
    bool requiresDirectionSelection() const;
    bool requiresTargeting() const;
    bool requiresPlacement() const;

private:
    BattleAbility() = default;

    std::string effectType_;
    std::string costType_ = "none";
    std::int64_t costAmount_ = 0;
    Json params_ = Json::object();
    std::optional<std::int64_t> value_;
    std::optional<std::int64_t> range_;
    std::optional<CardEffectKey<TargetWord>> targetMode_;
    bool isVariableCost_ = false;
    std::optional<std::int64_t> minCost_;
    std::optional<std::int64_t> maxCost_;
    std::optional<std::int64_t> scaleEffect_;
};

}  // namespace quorvane
