#pragma once

#include <optional>
#include <string>

#include <tsl/ordered_map.h>
#include <nlohmann/json.hpp>  // the records hold free JSON maps by value

#include "foundation/json.h"

namespace quorvane {

// The structured cost of an effect ("cost_config").
struct EffectCost {
    std::string type;  // required
    int amount = 1;
    bool isCost = true;
    std::optional<Json> params;  // object

    static EffectCost fromJson(const Json& object);
    Json toJson() const;
    bool operator==(const EffectCost&) const = default;
};

// The structured condition of an effect ("effect_condition"), such as "not_visible_to_enemies".
struct EffectCondition {
    std::string type;              // required
    Json params = Json::object();  // object, empty when absent
    std::optional<std::string> description;

    static EffectCondition fromJson(const Json& object);
    Json toJson() const;
    bool operator==(const EffectCondition&) const = default;
};

// A stat modification carried by an effect ("stat_mods").
struct StatModTemplate {
    // Stat name → change. Only JSON integers are accepted here: 1.0 fails the read.
    tsl::ordered_map<std::string, int> statChanges;  // required
    std::string durationType = "turn_based";
    std::optional<int> durationValue;
    bool stackable = false;
    std::string stackType = "replace";
    std::optional<int> maxStacks;
    std::optional<std::string> category;
    std::optional<std::string> displayName;
    std::optional<std::string> iconId;

    static StatModTemplate fromJson(const Json& object);
    Json toJson() const;
    bool operator==(const StatModTemplate&) const = default;
};

// A value chosen by a condition (an element of "conditional_values").
struct ConditionalValue {
    std::optional<Json> condition;  // any
    std::optional<Json> value;      // any: applies when the condition holds
    std::optional<Json> elseValue;  // any: applies otherwise
    std::optional<std::string> description;

    static ConditionalValue fromJson(const Json& object);
    Json toJson() const;
    bool operator==(const ConditionalValue&) const = default;
};

// The visual effect of an effect ("vfx").
struct EffectVFXConfig {
    std::string vfxId;   // required
    int durationMs = 0;  // required
    std::string spawnPoint = "target";
    double scale = 1.0;
    std::optional<tsl::ordered_map<std::string, double>> customPosition;  // named numbers
    int delayMs = 0;
    bool followTarget = false;
    std::optional<Json> params;  // object

    static EffectVFXConfig fromJson(const Json& object);
    Json toJson() const;
    bool operator==(const EffectVFXConfig&) const = default;
};

// The sound of an effect ("sfx").
struct EffectSFXConfig {
    std::string sfxId;  // required
    double volume = 0.8;
    int delayMs = 0;
    bool randomPitch = false;
    double pitchVariance = 0.1;
    std::optional<double> pitch;
    bool positional = true;

    static EffectSFXConfig fromJson(const Json& object);
    Json toJson() const;
    bool operator==(const EffectSFXConfig&) const = default;
};

// The projectile of an effect ("projectile").
struct ProjectileConfig {
    std::string type;  // required
    int travelSpeed = 1000;
    std::optional<std::string> trailVfxId;
    bool homing = false;
    double homingStrength = 0.5;
    int arcHeight = 0;
    std::optional<std::string> impactVfxId;
    std::optional<std::string> impactSfxId;
    std::optional<std::string> spriteId;
    double scale = 1.0;
    std::string rotation = "face_direction";
    std::optional<int> spinSpeed;
    bool piercing = false;
    std::optional<int> maxPierce;

    static ProjectileConfig fromJson(const Json& object);
    Json toJson() const;
    bool operator==(const ProjectileConfig&) const = default;
};

// The visuals of a battle ability ("abilityVfxConfig", camelCase keys).
struct AbilityVFXConfig {
    std::optional<std::string> castEffectId;
    std::optional<std::string> targetEffectId;
    bool useProjectile = false;
    std::optional<int> delayMs;
    std::optional<double> scale;
    std::optional<std::string> colorTint;

    static AbilityVFXConfig fromJson(const Json& object);
    Json toJson() const;
    // The settings handed to the effect controller: "useProjectile" always, the others only when set.
    Json toVfxConfigMap() const;
    bool operator==(const AbilityVFXConfig&) const = default;
};

}  // namespace quorvane
