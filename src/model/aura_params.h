#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/json.h"
#include "model/unit_bonus.h"

namespace quorvane {

struct CardEffect;

// Whom an aura reaches, from the effect's target word ("adjacent_allies" when absent). A word naming
// none of these reaches nobody.
enum class AuraTargetKind {
    adjacentAllies,
    alliesInRange,
    nearbyAlliesRange2,
    adjacentUnits,
    adjacentEnemies,
    allAllies,
    allAlliesIncludingSelf,
    allNonStructureAllies,
    allWhiteUnits,
    allBlackUnits,
    allEnemies,
    nobody,
};

// What an aura gives each unit it reaches. `none` gives nothing: an unknown aura id, or a per-kind aura
// whose value is not an object.
enum class AuraFamily {
    none,
    heal,
    damageReduction,
    defence,
    attack,
    speed,
    manifestDef,
    manifestAtk,
    manifestAll,
    buffAll,
    enemyDefReduction,
    enemyAtkReduction,
};

// The parameters of a passive aura effect, read once from its effect id, target, radius and value.
struct AuraParams {
    AuraFamily family = AuraFamily::none;
    AuraTargetKind targetKind = AuraTargetKind::adjacentAllies;
    // An integer radius, or a text holding exactly an integer; anything else (a real, another text,
    // nothing) is 1. Only `alliesInRange` and `adjacentAllies` read it.
    std::int64_t radius = 1;
    // The value as `auraIntValue` reads it.
    std::int64_t amount = 0;
    // What each reached unit's buff or debuff carries per stack.
    StatMap statModifiers{};
    StatMap manifestAtkModifiers{};
    StatMap manifestDefModifiers{};
    // "aura_heal_", "aura_dr_" or "aura_<effect id>_": the instance id before "<source>_<target>".
    std::string idPrefix{};

    // The parameters of `effect` when it is a passive aura, none otherwise.
    static std::optional<AuraParams> read(const CardEffect& effect);

    bool operator==(const AuraParams&) const = default;
};

// The parameters of an effect as read with the card. They follow from the effect's own fields, so they
// take no part in comparing effects; an effect built or changed by code after reading leaves them empty
// (or calls `CardEffect::readAura` again), and the aura rules then read the fields where they need them.
struct ReadAuraParams {
    std::optional<AuraParams> params{};

    bool operator==(const ReadAuraParams&) const { return true; }
};

// An integer as itself, a real truncated (0 when not finite), an object's "amount" entry read the same
// way; anything else 0.
std::int64_t auraIntValue(const Json* value);

}  // namespace quorvane
