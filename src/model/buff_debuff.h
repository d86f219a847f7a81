#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/enum_names.h"
#include "foundation/json.h"
#include "model/buff_debuff_condition.h"
#include "model/unit_bonus.h"

namespace quorvane {

enum class BuffDebuffType { buff, debuff };

// Dispel and cleanse effects pick instances by category.
enum class BuffDebuffCategory { physical, spiritual, magical, poison, disease, curse };

// How an instance runs out. `turnBased` and `stacking` count down once per turn (`tickTurn`),
// `battleBased` once per battle phase, `endOfTurn` and `untilAction` end with the unit's battle turn,
// `permanent` never runs out.
enum class DurationMode { permanent, turnBased, battleBased, endOfTurn, untilAction, stacking };

// One buff or debuff on one unit: flat and per-kind stat changes per stack, abilities granted or taken
// away, damage over time and an optional combat condition. Owned and changed by the unit that carries
// it; made by code only (a JSON writer, no reader). Its id comes from the match's id source
// (MatchIdSource::nextBuffDebuffId). Give the fields by name:
//
//   BuffDebuffInstance{.id = context.ids.nextBuffDebuffId(), .type = BuffDebuffType::buff,
//                      .category = BuffDebuffCategory::magical, .name = "Rage", .durationMode =
//                      DurationMode::turnBased, .remainingDuration = 3, .statModifiers = {{"atk", 2}}}
//
// (Members without another default carry `{}` so that designated initialisers may leave them out.)
struct BuffDebuffInstance {
    std::string id{};
    BuffDebuffType type = BuffDebuffType::buff;
    BuffDebuffCategory category = BuffDebuffCategory::physical;
    std::string name{};  // instances of equal name merge on a unit
    std::optional<std::string> description{};
    std::optional<std::string> sourceCardId{};  // "aura:<card id>" for what the aura rules give
    std::optional<std::string> sourceName{};
    std::optional<std::string> iconId{};  // "buff_aura", "buff_power", "debuff_weak", ...
    DurationMode durationMode = DurationMode::permanent;
    std::optional<std::int64_t> remainingDuration{};  // turns or battle phases left
    std::optional<std::int64_t> maxDuration{};        // the duration given at creation
    std::int64_t stacks = 1;
    std::optional<std::int64_t> maxStacks{};  // none: no limit
    bool canBeDispelled = true;
    StatMap statModifiers{};         // per stack; the unit reads the seven flat stat names
    StatMap manifestAtkModifiers{};  // per stack, by damage kind
    StatMap manifestDefModifiers{};  // per stack, by damage kind
    std::vector<std::string> grantedAbilities{};
    std::vector<std::string> removedAbilities{};
    std::optional<std::int64_t> dotDamage{};  // per turn and per stack
    std::optional<std::string> dotManifest{};
    bool visibleToEnemy = true;
    std::optional<CombatCondition> combatCondition{};
    std::int64_t appliedTurn = 0;
    std::int64_t appliedBattlePhase = 0;
    std::optional<std::string> applyVfxId{};
    std::optional<std::string> tickVfxId{};
    std::optional<std::string> expireVfxId{};
    std::optional<std::string> onExpireEffect{};  // carried and written only

    // The modifier maps with every value multiplied by `stacks`, keys in the same order.
    StatMap getEffectiveStatModifiers() const;
    StatMap getEffectiveManifestAtkModifiers() const;
    StatMap getEffectiveManifestDefModifiers() const;

    // Adds `n` stacks, clamped to 1..maxStacks when there is a maximum; true when the count changed.
    // A count below 1 changes nothing.
    bool addStacks(std::int64_t n);
    // Back to the full duration when one was given at creation.
    void refreshDuration();
    // The per-turn countdown of `turnBased` and `stacking` instances; true when it has just run out.
    bool tickTurn();

    // "∞", "3T", "2B", "?T", "EOT", "Act".
    std::string durationDisplay() const;

    // A copy for a unit's fog memory: owns its maps and lists, shares nothing mutable.
    BuffDebuffInstance copyForFog() const;

    bool operator==(const BuffDebuffInstance&) const = default;

    // Keys in the documented order; optional values only when set, collections only when not empty. The
    // stored per-stack modifiers are written, not the values multiplied by the stack count.
    Json toJson() const;

    // "BuffDebuff(Rage x2 (3T))", "BuffDebuff(Blessing)".
    std::string toString() const;
};

template <>
struct EnumTraits<BuffDebuffType> {
    static constexpr std::string_view typeName = "BuffDebuffType";
    static constexpr std::array values{std::pair{BuffDebuffType::buff, std::string_view("buff")},
                                       std::pair{BuffDebuffType::debuff, std::string_view("debuff")}};
};

template <>
struct EnumTraits<BuffDebuffCategory> {
    static constexpr std::string_view typeName = "BuffDebuffCategory";
    static constexpr std::array values{std::pair{BuffDebuffCategory::physical, std::string_view("physical")},
                                       std::pair{BuffDebuffCategory::spiritual, std::string_view("spiritual")},
                                       std::pair{BuffDebuffCategory::magical, std::string_view("magical")},
                                       std::pair{BuffDebuffCategory::poison, std::string_view("poison")},
                                       std::pair{BuffDebuffCategory::disease, std::string_view("disease")},
                                       std::pair{BuffDebuffCategory::curse, std::string_view("curse")}};
};

template <>
struct EnumTraits<DurationMode> {
    static constexpr std::string_view typeName = "DurationMode";
    static constexpr std::array values{std::pair{DurationMode::permanent, std::string_view("permanent")},
                                       std::pair{DurationMode::turnBased, std::string_view("turnBased")},
                                       std::pair{DurationMode::battleBased, std::string_view("battleBased")},
                                       std::pair{DurationMode::endOfTurn, std::string_view("endOfTurn")},
                                       std::pair{DurationMode::untilAction, std::string_view("untilAction")},
                                       std::pair{DurationMode::stacking, std::string_view("stacking")}};
};

}  // namespace quorvane
