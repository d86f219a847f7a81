/*
 * Turns a card's passive aura effect into one flat record that says whom the aura reaches, how
 * far, how strongly and which stats it changes. The record is filled in a fixed order: the effect
 * is tested for being an aura, then target, radius and amount are read, then the family is chosen
 * from the effect id with the amount at hand, and last the id prefix is picked from the family.
 * Unusable radius or value data falls back to a default.
 */
#include "model/aura_params.h"

#include <array>
#include <cmath>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "model/card_effect.h"

namespace quorvane {
namespace {

// The prefix test also admits ids that the family switch does not know, so such an effect still
// yields a record, with family `none`. The two enemy reductions are tested by id, apart from the
// prefix.
bool isAuraEffect(const CardEffect& effect) {
    return effect.trigger.id() == EffectTrigger::passive &&
           (effect.effect.starts_with("aura_") || effect.effect.id() == EffectId::enemyDefReduction ||
            effect.effect.id() == EffectId::enemyAtkReduction);
}

// Whom an aura with the effect's target word reaches: adjacent allies without a word, nobody for a word
// that names no aura's reach.
AuraTargetKind targetKindOf(const std::optional<CardEffectKey<TargetWord>>& target) {
    if (!target)
        return AuraTargetKind::adjacentAllies;
    switch (target->id()) {
        case TargetWord::adjacentAllies:
            return AuraTargetKind::adjacentAllies;
        case TargetWord::alliesInRange:
            return AuraTargetKind::alliesInRange;
        case TargetWord::nearbyAlliesRange2:
            return AuraTargetKind::nearbyAlliesRange2;
        case TargetWord::adjacentUnits:
            return AuraTargetKind::adjacentUnits;
        case TargetWord::adjacentEnemies:
            return AuraTargetKind::adjacentEnemies;
        case TargetWord::allAllies:
            return AuraTargetKind::allAllies;
        case TargetWord::allAlliesIncludingSelf:
            return AuraTargetKind::allAlliesIncludingSelf;
        case TargetWord::allNonStructureAllies:
            return AuraTargetKind::allNonStructureAllies;
        case TargetWord::allWhiteUnits:
            return AuraTargetKind::allWhiteUnits;
        case TargetWord::allBlackUnits:
            return AuraTargetKind::allBlackUnits;
        case TargetWord::allEnemies:
            return AuraTargetKind::allEnemies;
        default:
            return AuraTargetKind::nobody;
    }
}

// Zero and negative integers pass unchanged. A whole real such as 2.0 is not stored as an integer,
// so it gives 1.
std::int64_t radiusOf(const std::optional<Json>& radius) {
    if (!radius)
        return 1;
    if (radius->is_number_integer())
        return radius->get<std::int64_t>();
    if (radius->is_string()) {
        const std::string& text = radius->get_ref<const std::string&>();
        try {
            std::size_t used = 0;
            // `std::stoll` throws when the text has no leading number or the number overflows; the
            // empty catch lets both cases reach the final 1.
            const long long parsed = std::stoll(text, &used);
            // `std::stoll` stops at the first character that does not fit, so the count of used
            // characters exposes a tail: "2" uses 1 of 1 and gives 2, while "2x" uses 1 of 2 and
            // gives 1.
            if (used == text.size())
                return parsed;
        } catch (const std::exception&) {
        }
    }
    return 1;
}

std::int64_t truncated(const Json& number) {
    if (number.is_number_integer())
        return number.get<std::int64_t>();
    const double real = number.get<double>();
    return std::isfinite(real) ? static_cast<std::int64_t>(std::trunc(real)) : 0;
}

// Entries of a map whose value is a number and whose key ends in `suffix`, keyed by the kind before it.
StatMap suffixedEntries(const Json& value, std::string_view suffix) {
    StatMap result;
    for (const auto& [key, entry] : value.items()) {
        if (!entry.is_number() || key.size() < suffix.size() || !key.ends_with(suffix))
            continue;
        // With the suffix "Def", the key "stoneDef" keeps its first 8 - 3 = 5 characters and is
        // stored as "stone". The match is case-sensitive, so "stonedef" is skipped.
        result[std::string_view(key).substr(0, key.size() - suffix.size())] = truncated(entry);
    }
    return result;
}

// Takes a nested entry of any kind, so it checks for an object itself and gives an empty map
// otherwise. Keys are kept whole, with no suffix removed.
StatMap numericEntries(const Json& value) {
    StatMap result;
    if (!value.is_object())
        return result;
    for (const auto& [key, entry] : value.items())
        if (entry.is_number())
            result[key] = truncated(entry);
    return result;
}

std::int64_t numberEntry(const Json& map, const char* key) {
    auto found = map.find(key);
    return found != map.end() && found->is_number() ? truncated(*found) : 0;
}

// The family and what it carries; the target kind, radius, amount and id prefix are set by the caller.
void readFamily(const CardEffect& effect, const Json* value, AuraParams& params) {
    const EffectId id = effect.effect.id();
    const std::int64_t amount = params.amount;
    // False for a null pointer as well as for a non-object, so the branches guarded by it may
    // dereference `value`.
    const bool isMap = value && value->is_object();
    switch (id) {
        case EffectId::auraHeal:
            // Heal and damage reduction fill no stat map; their strength stays in `amount` alone.
            params.family = AuraFamily::heal;
            return;
        case EffectId::auraDamageReduction:
            params.family = AuraFamily::damageReduction;
            return;
        case EffectId::auraDefBoost:
        case EffectId::auraDef:
            params.family = AuraFamily::defence;
            params.statModifiers = {{"def", amount}};
            return;
        case EffectId::auraAtkBoost:
        case EffectId::auraAtk:
            params.family = AuraFamily::attack;
            params.statModifiers = {{"atk", amount}};
            return;
        case EffectId::auraSpeedBoost:
        case EffectId::auraSpeed:
            params.family = AuraFamily::speed;
            params.statModifiers = {{"speed", amount}};
            return;
        case EffectId::auraManifestDef:
            // Returning before the family is assigned is what leaves it at `none` for a value that
            // is not an object.
            if (!isMap)
                return;
            params.family = AuraFamily::manifestDef;
            params.manifestDefModifiers = suffixedEntries(*value, "Def");
            return;
        case EffectId::auraManifestAtk:
            if (!isMap)
                return;
            params.family = AuraFamily::manifestAtk;
            params.manifestAtkModifiers = suffixedEntries(*value, "Atk");
            return;
        case EffectId::auraManifestAll:
            if (!isMap)
                return;
            // The family is set before the entries are looked up, so an object with neither key
            // still counts as `manifestAll`, with both maps empty.
            params.family = AuraFamily::manifestAll;
            if (auto atk = value->find("manifest_atk"); atk != value->end())
                params.manifestAtkModifiers = numericEntries(*atk);
            if (auto def = value->find("manifest_def"); def != value->end())
                params.manifestDefModifiers = numericEntries(*def);
            return;
        case EffectId::enemyDefReduction:
            params.family = AuraFamily::enemyDefReduction;
            // The card states the size of the reduction and the modifier carries the sign: an
            // amount of 3 becomes a "def" of -3.
            params.statModifiers = {{"def", -amount}};
            return;
        case EffectId::enemyAtkReduction:
            params.family = AuraFamily::enemyAtkReduction;
            params.statModifiers = {{"atk", -amount}};
            return;
        default:
            break;
    }
    // Reached only by ids without a case above. The white and black variants are recognised by
    // their text and share one family; whom they reach comes from the target word, not from here.
    if (id == EffectId::auraBuffAll || effect.effect == "aura_buff_all_white" ||
        effect.effect == "aura_buff_all_black") {
        params.family = AuraFamily::buffAll;
        // A non-numeric "atk" or "def" entry counts as 0, like an absent one.
        const std::int64_t atk = isMap ? numberEntry(*value, "atk") : amount;
        // A plain value of 2 gives 2 to both stats, while {"atk": 2} gives 2 and 0. An object's
        // "amount" entry plays no part in these two modifiers.
        const std::int64_t def = isMap ? numberEntry(*value, "def") : amount;
        params.statModifiers = {{"atk", atk}, {"def", def}};
    }
}

}  // namespace

std::int64_t auraIntValue(const Json* value) {
    // Nested "amount" objects are followed without recursion, however deep a card nests them.
    while (value && value->is_object()) {
        // An object without "amount" turns the pointer null, which ends the loop and yields 0. For
        // {"amount": {"amount": 2.9}} the loop steps twice and the result is 2.
        auto found = value->find("amount");
        value = found != value->end() ? &*found : nullptr;
    }
    return value && value->is_number() ? truncated(*value) : 0;
}

std::optional<AuraParams> AuraParams::read(const CardEffect& effect) {
    if (!isAuraEffect(effect))
        return std::nullopt;
    const Json* value = effect.value ? &*effect.value : nullptr;
    AuraParams params;
    params.targetKind = targetKindOf(effect.target);
    params.radius = radiusOf(effect.radius);
    // Must come before `readFamily`, which copies the amount into the stat modifiers; in the other
    // order they would be built from the default 0.
    params.amount = auraIntValue(value);
    readFamily(effect, value, params);
    // Needs the family, so it follows `readFamily`. Other families put the whole effect id in the
    // prefix, which keeps effects of one family apart: "aura_buff_all_white" gives
    // "aura_aura_buff_all_white_".
    if (params.family == AuraFamily::heal)
        params.idPrefix = "aura_heal_";
    else if (params.family == AuraFamily::damageReduction)
        params.idPrefix = "aura_dr_";
    else
        params.idPrefix = "aura_" + effect.effect + "_";
    return params;
}

}  // namespace quorvane
