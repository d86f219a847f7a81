#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>  // the record holds free JSON values by value

#include "foundation/json.h"
#include "model/aura_params.h"
#include "model/card_aim.h"
#include "model/card_effect_key.h"
#include "model/card_effect_parts.h"
#include "model/effect_id.h"
#include "model/effect_trigger.h"

namespace quorvane {

// The value an effect carries, in the shape of the first field present: "int_value" (a JSON integer),
// "value_map" (a JSON object), "stat_mods" (the template itself, not an object) or "value" (any JSON).
using EffectValue = std::variant<std::monostate, Json, StatModTemplate>;

// One effect of a card: when it applies (trigger), what it does (effect id), whom it targets, its value
// and everything that goes with it. The trigger, effect id and target word are read into their values once,
// their texts kept unchanged for writing the card back and for log lines.
struct CardEffect {
    CardEffectKey<EffectTrigger> trigger;  // required, e.g. "on_play"
    CardEffectKey<EffectId> effect;        // required, e.g. "deal_damage"
    std::string description;
    std::optional<CardEffectKey<TargetWord>> target;  // e.g. "target_enemy_unit"
    std::optional<Json> targetFilter;                 // object: "require_manifest", "exclude_structures"
    std::optional<Json> radius;                       // any
    std::optional<Json> value;                        // any
    std::optional<int> intValue;
    std::optional<Json> valueMap;  // object
    std::optional<StatModTemplate> statMods;
    std::optional<std::vector<ConditionalValue>> conditionalValues;
    std::optional<Json> condition;  // any
    std::optional<EffectCondition> effectCondition;
    std::optional<std::string> phaseCondition;  // "sun" or "moon"
    std::optional<std::string> duration;
    std::optional<std::string> frequency;
    std::optional<int> maxStacks;
    std::optional<Json> cost;  // any
    std::optional<EffectCost> costConfig;
    std::optional<EffectVFXConfig> vfx;
    std::optional<EffectSFXConfig> sfx;
    std::optional<ProjectileConfig> projectile;
    std::optional<AbilityVFXConfig> abilityVfxConfig;
    std::optional<Json> notificationPopup;  // object
    std::optional<std::vector<CardEffect>> chainedEffects;
    std::optional<std::string> chainCondition;
    std::optional<Json> actionLog;  // object
    std::optional<std::vector<std::string>> tags;
    std::optional<std::string> iconId;
    std::optional<std::string> devNotes;
    std::optional<Json> aiHint;  // object
    bool overheal = false;
    std::optional<std::vector<std::string>> abilities;
    std::optional<std::string> stat;
    // Read by `fromJson` and `readAura` from the effect id, target, radius and value of a passive aura.
    ReadAuraParams aura{};

    static CardEffect fromJson(const Json& object);
    Json toJson() const;

    // The effect's integer: "int_value"; else "value" when it is a JSON integer or a text holding an
    // optionally signed integer; else none (reals, booleans, lists and objects give none).
    std::optional<int> effectiveIntValue() const;
    // The effect's target word, none when it carries none.
    std::optional<TargetWord> targetWord() const { return target ? std::optional(target->id()) : std::nullopt; }
    // What a play with the effect aims at and whom or what the effect acts on: by its target word, or by its
    // action when it carries none (model/card_aim.h).
    AimKind aim() const { return aimKindOf(targetWord(), effect.id()); }
    EffectReach reach() const { return reachOf(targetWord(), effect.id()); }
    // "int_value", else "value_map", else "stat_mods", else "value" (presence decides, not truth).
    EffectValue effectiveValue() const;
    // The "require_manifest" list of "target_filter" (its texts), or empty when it is not a list.
    std::vector<std::string> filterRequiredManifests() const;
    // True only when "target_filter" holds "exclude_structures": true.
    bool filterExcludesStructures() const;
    // Reads `aura` again from the effect's fields; for code that builds an aura effect.
    void readAura() { aura.params = AuraParams::read(*this); }

    bool operator==(const CardEffect&) const = default;
};

// An optionally signed decimal integer filling the whole text ("2", "-1", "+3"); none otherwise.
std::optional<std::int64_t> wholeNumberFromText(std::string_view text);

}  // namespace quorvane
