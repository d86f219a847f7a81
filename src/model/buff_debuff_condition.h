#pragma once

#include <optional>
#include <string>

#include "foundation/json.h"

namespace quorvane {

class UnitOnBoard;

// The defenders against which a buff's conditional per-kind attack counts. Every field is optional and
// an absent one tests nothing; texts compare exactly. HP bounds are fractions of 1 (0.5 is half health).
struct CombatCondition {
    std::optional<std::string> targetKarma;       // "target_karma": the defender card's karma
    std::optional<std::string> targetType;        // "target_type": "unit", "champion" or "building"
    std::optional<std::string> targetSubtype;     // "target_subtype": the defender card's subtype
    std::optional<double> targetMinHpPercent;     // "target_min_hp_percent"
    std::optional<double> targetMaxHpPercent;     // "target_max_hp_percent"
    std::optional<std::string> targetHasStatus;   // "target_has_status"
    std::optional<std::string> targetNotStatus;   // "target_not_status"

    // Absent keys and nulls leave a field absent; a text key holding a non-text, or an HP key holding a
    // non-number, throws JsonFormatError naming the key.
    static CombatCondition fromJson(const Json& object);
    // Only the fields that are set, in the order above.
    Json toJson() const;

    // Runs karma, kind, subtype, HP fraction and status tests in that order.
    bool isMet(const UnitOnBoard& defender) const;

    // "vs white karma, target HP <= 50%"; "always" when nothing is set.
    std::string toString() const;

    bool operator==(const CombatCondition&) const = default;
};

}  // namespace quorvane
