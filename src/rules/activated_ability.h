#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>  // the record holds its parameters by value
#include "foundation/enum_names.h"

#include "foundation/json.h"

namespace quorvane {

struct CardEffect;

enum class AbilityCostType { discardCard, payFlow, payGold, sacrificeHp, tap, none };

enum class AbilityFrequency { oncePerTurn, oncePerMainPhase, unlimited };

// One "activated_ability" effect of a unit's card: what it does, what it costs and how often it may be
// used in one player turn. Immutable; built only by `fromEffect`.
class ActivatedAbility {
public:
    static ActivatedAbility fromEffect(const CardEffect& effect);

    const std::string& effectType() const { return effectType_; }
    AbilityCostType costType() const { return costType_; }
    std::int64_t costAmount() const { return costAmount_; }
    AbilityFrequency frequency() const { return frequency_; }
    std::int64_t maxUsesPerTurn() const { return maxUsesPerTurn_; }
    const Json& params() const { return params_; }  // always an object
    const std::string& description() const { return description_; }

    std::optional<std::string> tokenId() const;
    // Placement cells are the caster's free orthogonal neighbours whatever this says.
    std::string placementType() const;

private:
    ActivatedAbility() = default;

    std::string effectType_;
    AbilityCostType costType_ = AbilityCostType::none;
    std::int64_t costAmount_ = 0;
    AbilityFrequency frequency_ = AbilityFrequency::oncePerMainPhase;
    std::int64_t maxUsesPerTurn_ = 1;
    Json params_ = Json::object();
    std::string description_;
};

template <>
struct EnumTraits<AbilityCostType> {
    static constexpr std::string_view typeName = "AbilityCostType";
    static constexpr std::array values{std::pair{AbilityCostType::discardCard, std::string_view("discardCard")},
                                       std::pair{AbilityCostType::payFlow, std::string_view("payFlow")},
                                       std::pair{AbilityCostType::payGold, std::string_view("payGold")},
                                       std::pair{AbilityCostType::sacrificeHp, std::string_view("sacrificeHp")},
                                       std::pair{AbilityCostType::tap, std::string_view("tap")},
                                       std::pair{AbilityCostType::none, std::string_view("none")}};
};

template <>
struct EnumTraits<AbilityFrequency> {
    static constexpr std::string_view typeName = "AbilityFrequency";
    static constexpr std::array values{
        std::pair{AbilityFrequency::oncePerTurn, std::string_view("oncePerTurn")},
        std::pair{AbilityFrequency::oncePerMainPhase, std::string_view("oncePerMainPhase")},
        std::pair{AbilityFrequency::unlimited, std::string_view("unlimited")}};
};

}  // namespace quorvane
