/*
 * Reads and writes one triggered effect of a card and answers questions about its loosely typed
 * parts. Reading demands a trigger and an effect name, fills the other fields from optional keys
 * and finishes with a step that works on the filled record. Writing emits each key, with null for
 * what is absent. An amount may arrive as an integer, a map, stat modifiers or a free JSON value,
 * and the two effective-value methods settle which one counts. The filter queries treat missing or
 * wrongly typed entries as no restriction.
 */
#include "model/card_effect.h"

#include <charconv>
#include <limits>

#include <nlohmann/json.hpp>

#include "model/card_free_json.h"

namespace quorvane {
using json::orNull;
using json::recordOrNull;

// Accepts a decimal integer that fills the whole text: "42", "+42" and "-42" pass, while "", "+",
// " 42", "42a" and "4.2" give nothing.
std::optional<std::int64_t> wholeNumberFromText(std::string_view text) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars understands a leading minus but not a plus, so the plus is stepped over by hand.
    if (begin != end && *begin == '+') {
        ++begin;
        // Without this test "+-5" would lose its plus and be read as -5.
        if (begin != end && *begin == '-')
            return std::nullopt;
    }
    if (begin == end)
        return std::nullopt;
    std::int64_t number = 0;
    auto [stop, error] = std::from_chars(begin, end, number);
    // Both conditions are needed: the error covers text without digits and numbers beyond 64 bits,
    // and the stop position covers trailing characters, as in "12a", where parsing itself
    // succeeds.
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return number;
}

namespace {

// An optionally signed decimal integer filling the whole text and fitting an int.
std::optional<int> parseInteger(const std::string& text) {
    const std::optional<std::int64_t> number = wholeNumberFromText(text);
    // The range is tested on the 64-bit number before the cast, so "3000000000" gives nothing
    // instead of a wrapped int.
    if (!number || *number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*number);
}

}  // namespace

CardEffect CardEffect::fromJson(const Json& object) {
    json::requireObject(object, "");
    CardEffect effect;
    effect.trigger = json::requireString(object, "trigger");
    effect.effect = json::requireString(object, "effect");
    effect.description = json::readString(object, "description", "");
    effect.target = json::optionalString(object, "target");
    effect.targetFilter = optionalCardObject(object, "target_filter");
    effect.radius = optionalCardValue(object, "radius");
    effect.value = optionalCardValue(object, "value");
    effect.intValue = json::optionalTruncatedInt32(object, "int_value");
    effect.valueMap = optionalCardObject(object, "value_map");
    effect.statMods = json::optionalRecord<StatModTemplate>(object, "stat_mods");
    effect.conditionalValues = json::optionalRecordList<ConditionalValue>(object, "conditional_values");
    effect.condition = optionalCardValue(object, "condition");
    effect.effectCondition = json::optionalRecord<EffectCondition>(object, "effect_condition");
    effect.phaseCondition = json::optionalString(object, "phase_condition");
    effect.duration = json::optionalString(object, "duration");
    effect.frequency = json::optionalString(object, "frequency");
    effect.maxStacks = json::optionalTruncatedInt32(object, "max_stacks");
    effect.cost = optionalCardValue(object, "cost");
    effect.costConfig = json::optionalRecord<EffectCost>(object, "cost_config");
    effect.vfx = json::optionalRecord<EffectVFXConfig>(object, "vfx");
    effect.sfx = json::optionalRecord<EffectSFXConfig>(object, "sfx");
    effect.projectile = json::optionalRecord<ProjectileConfig>(object, "projectile");
    effect.abilityVfxConfig = json::optionalRecord<AbilityVFXConfig>(object, "abilityVfxConfig");
    effect.notificationPopup = optionalCardObject(object, "notification_popup");
    // Chained effects are read by this same function, so each may hold a chain of its own, and a
    // malformed one deep inside fails the whole card effect.
    effect.chainedEffects = json::optionalRecordList<CardEffect>(object, "chained_effects");
    effect.chainCondition = json::optionalString(object, "chain_condition");
    effect.actionLog = optionalCardObject(object, "action_log");
    effect.tags = json::optionalStringList(object, "tags");
    effect.iconId = json::optionalString(object, "icon_id");
    effect.devNotes = json::optionalString(object, "dev_notes");
    effect.aiHint = optionalCardObject(object, "ai_hint");
    effect.overheal = json::readBool(object, "overheal", false);
    effect.abilities = json::optionalStringList(object, "abilities");
    effect.stat = json::optionalString(object, "stat");
    // Stays last: it gets no JSON and can work just from the members, which must be filled by
    // then.
    effect.readAura();
    return effect;
}

Json CardEffect::toJson() const {
    Json object = Json::object();
    object["trigger"] = trigger.text();
    object["effect"] = effect.text();
    object["description"] = description;
    // The two branches must have one type, hence the explicit Json around both the text and the
    // null.
    object["target"] = target ? Json(target->text()) : Json(nullptr);
    object["target_filter"] = orNull(targetFilter);
    object["radius"] = orNull(radius);
    object["value"] = orNull(value);
    object["int_value"] = orNull(intValue);
    object["value_map"] = orNull(valueMap);
    object["stat_mods"] = recordOrNull(statMods);
    object["conditional_values"] = json::recordListOrNull(conditionalValues);
    object["condition"] = orNull(condition);
    object["effect_condition"] = recordOrNull(effectCondition);
    object["phase_condition"] = orNull(phaseCondition);
    object["duration"] = orNull(duration);
    object["frequency"] = orNull(frequency);
    object["max_stacks"] = orNull(maxStacks);
    object["cost"] = orNull(cost);
    object["cost_config"] = recordOrNull(costConfig);
    object["vfx"] = recordOrNull(vfx);
    object["sfx"] = recordOrNull(sfx);
    object["projectile"] = recordOrNull(projectile);
    object["abilityVfxConfig"] = recordOrNull(abilityVfxConfig);
    object["notification_popup"] = orNull(notificationPopup);
    object["chained_effects"] = json::recordListOrNull(chainedEffects);
    object["chain_condition"] = orNull(chainCondition);
    object["action_log"] = orNull(actionLog);
    object["tags"] = orNull(tags);
    object["icon_id"] = orNull(iconId);
    object["dev_notes"] = orNull(devNotes);
    object["ai_hint"] = orNull(aiHint);
    object["overheal"] = overheal;
    object["abilities"] = orNull(abilities);
    object["stat"] = orNull(stat);
    return object;
}

// An explicit int_value wins; otherwise the free value is used if it is an integer or a text
// holding one. With int_value 3 and value "5" the answer is 3, and without int_value it is 5.
std::optional<int> CardEffect::effectiveIntValue() const {
    if (intValue)
        return intValue;
    if (!value)
        return std::nullopt;
    if (value->is_number_integer()) {
        // A whole number too large for an int has no integer reading.
        if (value->is_number_unsigned()) {
            // Unsigned numbers get their own branch because one above the signed 64-bit range
            // would turn negative if fetched as int64_t and might then pass the range test.
            auto number = value->get<std::uint64_t>();
            if (number > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
                return std::nullopt;
            return static_cast<int>(number);
        }
        // Here the number is stored as signed, so both ends of the int range have to be tested.
        auto number = value->get<std::int64_t>();
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
            return std::nullopt;
        return static_cast<int>(number);
    }
    if (value->is_string())
        return parseInteger(value->get_ref<const std::string&>());
    // Fractions, booleans, null, arrays and maps have no integer reading; even 2.0 ends here,
    // because the library stores it as a floating-point number.
    return std::nullopt;
}

// The first one present wins, from the most specific to the free value. Unlike effectiveIntValue
// it converts nothing, so a value of "5" comes back as text, and monostate means that no amount
// was given.
EffectValue CardEffect::effectiveValue() const {
    if (intValue)
        return Json(*intValue);
    if (valueMap)
        return *valueMap;
    if (statMods)
        return *statMods;
    if (value)
        return *value;
    return std::monostate{};
}

// Keeps the order and any duplicates and skips entries that are not texts: ["fire", 3] gives just
// "fire". An empty result means no required kinds, whether the filter, the key or usable entries
// are lacking.
std::vector<std::string> CardEffect::filterRequiredManifests() const {
    std::vector<std::string> kinds;
    if (!targetFilter)
        return kinds;
    auto entry = targetFilter->find("require_manifest");
    if (entry == targetFilter->end() || !entry->is_array())
        return kinds;
    for (const auto& kind : *entry)
        if (kind.is_string())
            kinds.push_back(kind.get<std::string>());
    return kinds;
}

bool CardEffect::filterExcludesStructures() const {
    if (!targetFilter)
        return false;
    auto entry = targetFilter->find("exclude_structures");
    // The type is tested before get<bool>, which throws on other types. A text "true" or the
    // number 1 therefore counts as not excluding structures.
    return entry != targetFilter->end() && entry->is_boolean() && entry->get<bool>();
}

}  // namespace quorvane
