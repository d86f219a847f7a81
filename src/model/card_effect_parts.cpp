/*
 * Converts the nested records of a card effect between JSON and typed structs. Each `fromJson`
 * insists on a JSON object, fills a fresh record key by key and lets a `JsonFormatError` escape on
 * bad input, so a caller gets a whole record or none. Free-form parts pass through
 * `optionalCardObject` and `optionalCardValue`, which bound the numbers inside them. Each `toJson`
 * writes the full set of keys under the names its reader uses, with null for an empty optional, so
 * a key added to one side must be added to the other.
 */
#include "model/card_effect_parts.h"

#include <nlohmann/json.hpp>

#include "model/card_free_json.h"

namespace quorvane {
using json::orNull;

// Only "type" is required. An object such as {"type": "discard"} reads as amount 1, `isCost` true
// and no params, and is written back with all four keys, "params" being null.
EffectCost EffectCost::fromJson(const Json& object) {
    json::requireObject(object, "");
    EffectCost cost;
    cost.type = json::requireString(object, "type");
    cost.amount = json::readTruncatedInt32(object, "amount", 1);
    cost.isCost = json::readBool(object, "is_cost", true);
    cost.params = optionalCardObject(object, "params");
    return cost;
}

Json EffectCost::toJson() const {
    Json object = Json::object();
    object["type"] = type;
    object["amount"] = amount;
    object["is_cost"] = isCost;
    object["params"] = orNull(params);
    return object;
}

EffectCondition EffectCondition::fromJson(const Json& object) {
    json::requireObject(object, "");
    EffectCondition condition;
    condition.type = json::requireString(object, "type");
    // Absent and null "params" both collapse to an empty object here, so code reading `params`
    // needs no presence test and the record is written back with {} rather than null. `EffectCost`
    // differs: it keeps the absence.
    condition.params = optionalCardObject(object, "params").value_or(Json::object());
    condition.description = json::optionalString(object, "description");
    return condition;
}

Json EffectCondition::toJson() const {
    Json object = Json::object();
    object["type"] = type;
    object["params"] = params;
    object["description"] = orNull(description);
    return object;
}

StatModTemplate StatModTemplate::fromJson(const Json& object) {
    json::requireObject(object, "");
    StatModTemplate mods;
    const Json& changes = json::requireObjectAt(object, "stat_changes");
    // Entries are stored in the order `items()` yields them, and the ordered map keeps that order
    // for the loop in `toJson`. An empty "stat_changes" object passes and gives an empty map; only
    // a missing one or a value of another kind fails.
    for (const auto& [stat, change] : changes.items()) {
        try {
            mods.statChanges.insert_or_assign(stat, json::asInt32(change, stat));
        } catch (const JsonFormatError& error) {
            // The inner error knows only the stat's name. Adding the enclosing key here tells the
            // card's author which map holds the bad entry, and one bad stat fails the whole
            // template.
            throw error.within("stat_changes");
        }
    }
    // The fallbacks repeat the member initializers in the header, so a default-built template and
    // one read from "stat_changes" alone agree. Change both places together. The texts are kept as
    // written, with no check against a list of known words.
    mods.durationType = json::readString(object, "duration_type", "turn_based");
    mods.durationValue = json::optionalTruncatedInt32(object, "duration_value");
    mods.stackable = json::readBool(object, "stackable", false);
    mods.stackType = json::readString(object, "stack_type", "replace");
    mods.maxStacks = json::optionalTruncatedInt32(object, "max_stacks");
    mods.category = json::optionalString(object, "category");
    mods.displayName = json::optionalString(object, "display_name");
    mods.iconId = json::optionalString(object, "icon_id");
    return mods;
}

Json StatModTemplate::toJson() const {
    Json changes = Json::object();
    for (const auto& [stat, change] : statChanges)
        changes[stat] = change;
    Json object = Json::object();
    object["stat_changes"] = std::move(changes);
    object["duration_type"] = durationType;
    object["duration_value"] = orNull(durationValue);
    object["stackable"] = stackable;
    object["stack_type"] = stackType;
    object["max_stacks"] = orNull(maxStacks);
    object["category"] = orNull(category);
    object["display_name"] = orNull(displayName);
    object["icon_id"] = orNull(iconId);
    return object;
}

// No key is required, so {} reads as a record with four empty optionals. Presence is what counts,
// not truth: "value": 0 or "else_value": false is held as a real value, while null reads as none.
// The condition is only carried here, not evaluated.
ConditionalValue ConditionalValue::fromJson(const Json& object) {
    json::requireObject(object, "");
    ConditionalValue conditional;
    conditional.condition = optionalCardValue(object, "condition");
    conditional.value = optionalCardValue(object, "value");
    conditional.elseValue = optionalCardValue(object, "else_value");
    conditional.description = json::optionalString(object, "description");
    return conditional;
}

Json ConditionalValue::toJson() const {
    Json object = Json::object();
    object["condition"] = orNull(condition);
    object["value"] = orNull(value);
    object["else_value"] = orNull(elseValue);
    object["description"] = orNull(description);
    return object;
}

EffectVFXConfig EffectVFXConfig::fromJson(const Json& object) {
    json::requireObject(object, "");
    EffectVFXConfig vfx;
    vfx.vfxId = json::requireString(object, "vfx_id");
    vfx.durationMs = json::requireTruncatedInt32(object, "duration_ms");
    vfx.spawnPoint = json::readString(object, "spawn_point", "target");
    vfx.scale = json::readReal(object, "scale", 1.0);
    // `has` is false for null as well as for a missing key, which lets this reader accept the null
    // that `toJson` writes for an unset position. Any other value must be an object: a list such
    // as [1, 2] fails the read.
    if (json::has(object, "custom_position")) {
        const Json& position = json::requireObjectAt(object, "custom_position");
        tsl::ordered_map<std::string, double> named;
        for (const auto& [name, number] : position.items()) {
            try {
                named.insert_or_assign(name, json::asReal(number, name));
            } catch (const JsonFormatError& error) {
                // As with the stat changes, the error gets the outer key in front, so a bad "x" is
                // reported as belonging to "custom_position".
                throw error.within("custom_position");
            }
        }
        // Assigned even when no entry was read, so {} gives a present but empty map, distinct from
        // none, and is written back as {} instead of null.
        vfx.customPosition = std::move(named);
    }
    vfx.delayMs = json::readTruncatedInt32(object, "delay_ms", 0);
    vfx.followTarget = json::readBool(object, "follow_target", false);
    // Unlike `EffectCondition`, absence is kept here. Numbers nested inside are still bounded:
    // {"count": 3000000000} fails the whole read.
    vfx.params = optionalCardObject(object, "params");
    return vfx;
}

Json EffectVFXConfig::toJson() const {
    Json object = Json::object();
    object["vfx_id"] = vfxId;
    object["duration_ms"] = durationMs;
    object["spawn_point"] = spawnPoint;
    object["scale"] = scale;
    // The map is copied out entry by entry because its values are plain doubles under free names.
    // The key is written in both branches, keeping the set of written keys the same for every
    // record.
    if (customPosition) {
        Json position = Json::object();
        for (const auto& [name, number] : *customPosition)
            position[name] = number;
        object["custom_position"] = std::move(position);
    } else {
        object["custom_position"] = nullptr;
    }
    object["delay_ms"] = delayMs;
    object["follow_target"] = followTarget;
    object["params"] = orNull(params);
    return object;
}

EffectSFXConfig EffectSFXConfig::fromJson(const Json& object) {
    json::requireObject(object, "");
    EffectSFXConfig sfx;
    sfx.sfxId = json::requireString(object, "sfx_id");
    // These fallbacks, too, must match the header's initializers; a sound given by its id alone
    // plays at volume 0.8 and is positional.
    sfx.volume = json::readReal(object, "volume", 0.8);
    sfx.delayMs = json::readTruncatedInt32(object, "delay_ms", 0);
    sfx.randomPitch = json::readBool(object, "random_pitch", false);
    sfx.pitchVariance = json::readReal(object, "pitch_variance", 0.1);
    // No fallback is given, so an unset pitch stays distinguishable from a chosen one and goes
    // back out as null.
    sfx.pitch = json::optionalReal(object, "pitch");
    sfx.positional = json::readBool(object, "positional", true);
    return sfx;
}

Json EffectSFXConfig::toJson() const {
    Json object = Json::object();
    object["sfx_id"] = sfxId;
    object["volume"] = volume;
    object["delay_ms"] = delayMs;
    object["random_pitch"] = randomPitch;
    object["pitch_variance"] = pitchVariance;
    object["pitch"] = orNull(pitch);
    object["positional"] = positional;
    return object;
}

// Only "type" is required. The fields are read independently of one another: "homing_strength" is
// 0.5 even when `homing` is false, and a "max_pierce" is kept even when `piercing` is false, so
// users of the record have to look at the flag first.
ProjectileConfig ProjectileConfig::fromJson(const Json& object) {
    json::requireObject(object, "");
    ProjectileConfig projectile;
    projectile.type = json::requireString(object, "type");
    projectile.travelSpeed = json::readTruncatedInt32(object, "travel_speed", 1000);
    projectile.trailVfxId = json::optionalString(object, "trail_vfx_id");
    projectile.homing = json::readBool(object, "homing", false);
    projectile.homingStrength = json::readReal(object, "homing_strength", 0.5);
    projectile.arcHeight = json::readTruncatedInt32(object, "arc_height", 0);
    projectile.impactVfxId = json::optionalString(object, "impact_vfx_id");
    projectile.impactSfxId = json::optionalString(object, "impact_sfx_id");
    projectile.spriteId = json::optionalString(object, "sprite_id");
    projectile.scale = json::readReal(object, "scale", 1.0);
    projectile.rotation = json::readString(object, "rotation", "face_direction");
    projectile.spinSpeed = json::optionalTruncatedInt32(object, "spin_speed");
    projectile.piercing = json::readBool(object, "piercing", false);
    projectile.maxPierce = json::optionalTruncatedInt32(object, "max_pierce");
    return projectile;
}

Json ProjectileConfig::toJson() const {
    Json object = Json::object();
    object["type"] = type;
    object["travel_speed"] = travelSpeed;
    object["trail_vfx_id"] = orNull(trailVfxId);
    object["homing"] = homing;
    object["homing_strength"] = homingStrength;
    object["arc_height"] = arcHeight;
    object["impact_vfx_id"] = orNull(impactVfxId);
    object["impact_sfx_id"] = orNull(impactSfxId);
    object["sprite_id"] = orNull(spriteId);
    object["scale"] = scale;
    object["rotation"] = rotation;
    object["spin_speed"] = orNull(spinSpeed);
    object["piercing"] = piercing;
    object["max_pierce"] = orNull(maxPierce);
    return object;
}

// Nothing is required, so {} is a valid record with `useProjectile` false and the other five
// fields empty. No fallback is filled in for delay or scale, which lets `toVfxConfigMap` tell set
// fields from unset ones.
AbilityVFXConfig AbilityVFXConfig::fromJson(const Json& object) {
    json::requireObject(object, "");
    AbilityVFXConfig vfx;
    vfx.castEffectId = json::optionalString(object, "castEffectId");
    vfx.targetEffectId = json::optionalString(object, "targetEffectId");
    vfx.useProjectile = json::readBool(object, "useProjectile", false);
    vfx.delayMs = json::optionalTruncatedInt32(object, "delayMs");
    vfx.scale = json::optionalReal(object, "scale");
    vfx.colorTint = json::optionalString(object, "colorTint");
    return vfx;
}

Json AbilityVFXConfig::toJson() const {
    Json object = Json::object();
    object["castEffectId"] = orNull(castEffectId);
    object["targetEffectId"] = orNull(targetEffectId);
    object["useProjectile"] = useProjectile;
    object["delayMs"] = orNull(delayMs);
    object["scale"] = orNull(scale);
    object["colorTint"] = orNull(colorTint);
    return object;
}

// Differs from `toJson` in leaving unset keys out instead of writing null, so a receiver can test
// for a key's presence alone. With only `scale` set to 1.5, this gives "useProjectile" and
// "scale", where `toJson` gives six keys, four of them null.
Json AbilityVFXConfig::toVfxConfigMap() const {
    Json map = Json::object();
    if (castEffectId)
        map["castEffectId"] = *castEffectId;
    if (targetEffectId)
        map["targetEffectId"] = *targetEffectId;
    map["useProjectile"] = useProjectile;
    if (delayMs)
        map["delayMs"] = *delayMs;
    if (scale)
        map["scale"] = *scale;
    if (colorTint)
        map["colorTint"] = *colorTint;
    return map;
}

}  // namespace quorvane
