#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <tsl/ordered_map.h>

#include "foundation/json.h"

namespace quorvane {

// A per-kind map of a unit: damage kind (or "healing", "weapon") to an integer, in insertion order; an
// absent key counts as 0. Its entries live in a vector: an empty map allocates nothing, and a unit carries
// more than a dozen, mostly empty, that are built again with every change of its modifiers and copied
// into the fog memory by every vision pass. (A reference into the map does not outlive an insertion.)
using StatMap = tsl::ordered_map<std::string, std::int64_t, std::hash<std::string>, std::equal_to<std::string>,
                                 std::allocator<std::pair<std::string, std::int64_t>>,
                                 std::vector<std::pair<std::string, std::int64_t>>>;

// The entry for `key`, 0 when absent.
std::int64_t statOf(const StatMap& map, std::string_view key);
// Adds `value` to the entry for `key`, appending the key when it is not there yet.
void addStat(StatMap& map, std::string_view key, std::int64_t value);
// The map as a JSON object, keys in map order.
Json statMapToJson(const StatMap& map);
// Appends `name` unless the list already holds it.
void addUnique(std::vector<std::string>& list, std::string_view name);
bool contains(const std::vector<std::string>& list, std::string_view name);

// The seven flat statistics that items, shields and buffs change, under the names the effect values,
// shield grants and buff modifiers use: "atk", "def", "speed", "move", "visionRange",
// "stealthVisionRange", "invisibilityVisionRange".
struct FlatStatBonus {
    std::int64_t atk = 0;
    std::int64_t def = 0;
    std::int64_t speed = 0;
    std::int64_t move = 0;
    std::int64_t visionRange = 0;
    std::int64_t stealthVisionRange = 0;
    std::int64_t invisibilityVisionRange = 0;

    // Adds `value` to the field named `name`; false (and nothing changes) for any other name.
    bool addNamed(std::string_view name, std::int64_t value);

    bool operator==(const FlatStatBonus&) const = default;
};

// Modifiers of the owner's continuous socket cards. Written by the continuous-socket rules, which zero it
// for every unit of a side and add each modifier that applies.
struct SocketBonus {
    std::int64_t atk = 0;
    std::int64_t def = 0;
    std::int64_t visionRange = 0;
    std::int64_t move = 0;
    std::int64_t speed = 0;
    std::vector<std::string> grantedAbilities{};
    StatMap manifestAtk{};
    StatMap manifestDef{};

    bool operator==(const SocketBonus&) const = default;
};

// What the equipped items give; the only layer that changes effectiveness. Rebuilt by the unit.
struct ItemBonus : FlatStatBonus {
    StatMap manifestAtk{};
    StatMap manifestDef{};
    StatMap effectiveness{};
    std::vector<std::string> grantedAbilities{};

    bool operator==(const ItemBonus&) const = default;
};

// What the active shields grant while they last, at full value. Rebuilt by the unit.
struct ShieldBonus : FlatStatBonus {
    StatMap manifestAtk{};
    StatMap manifestDef{};
    std::vector<std::string> grantedAbilities{};

    bool operator==(const ShieldBonus&) const = default;
};

// The sum of the effective modifiers of every buff and debuff, and the abilities they grant or take
// away. Rebuilt by the unit.
struct BuffBonus : FlatStatBonus {
    StatMap manifestAtk{};
    StatMap manifestDef{};
    std::vector<std::string> grantedAbilities{};
    std::vector<std::string> removedAbilities{};

    bool operator==(const BuffBonus&) const = default;
};

// Written by the aura rules: HP restored each turn (up to the maximum) and damage taken off each hit.
// Attack and defence from auras arrive as buffs and debuffs instead.
struct AuraBonus {
    std::int64_t healPerTurn = 0;
    std::int64_t damageReduction = 0;

    bool operator==(const AuraBonus&) const = default;
};

// Gains from kills and level-ups that last until the unit leaves the board; only ever added to. `hp`
// raises the maximum HP, and whoever adds to it adds the same to the current HP.
struct PermanentBonus {
    std::int64_t atk = 0;
    std::int64_t def = 0;
    std::int64_t hp = 0;
    std::int64_t speed = 0;
    std::int64_t move = 0;
    StatMap manifestAtk{};
    StatMap manifestDef{};

    bool operator==(const PermanentBonus&) const = default;
};

}  // namespace quorvane
