// The actions that put a lasting state on one unit or take one off: buffs, debuffs, shields, dispels,
// cleanses, damage immunity and immobilisation.

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "chain/effect_parameters.h"
#include "chain/effect_resolver.h"
#include "model/card_model.h"
#include "model/game_state.h"
#include "model/match_requests.h"
#include "model/unit_on_board.h"

namespace quorvane {
namespace {

constexpr int kDefaultMaxRemoved = 999;

// The entry under `key`, or null when it is absent or JSON null.
const Json* entryOf(const Json& map, std::string_view key) {
    const Json& value = json::valueOrNull(map, key);
    return value.is_null() ? nullptr : &value;
}

std::string textForm(const Json& value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
}

std::optional<std::string> textParam(const Json& map, std::string_view key) {
    const Json* value = entryOf(map, key);
    if (!value)
        return std::nullopt;
    return textForm(*value);
}

// Any number, a real cut toward zero; a number beyond the 32-bit range is malformed and counts as not
// given, so that nothing downstream (stacks, sums of modifiers) can overflow.
std::optional<int> truncatedInRange(const Json& value) {
    if (!value.is_number())
        return std::nullopt;
    try {
        return json::asTruncatedInt32(value, "value");
    } catch (const JsonFormatError&) {
        return std::nullopt;
    }
}

std::optional<int> numberParam(const Json& map, std::string_view key) {
    const Json* value = entryOf(map, key);
    return value ? truncatedInRange(*value) : std::nullopt;
}

// An object's number entries, cut to whole numbers; other entries are left out.
std::optional<StatMap> mapParam(const Json& map, std::string_view key) {
    const Json* value = entryOf(map, key);
    if (!value || !value->is_object())
        return std::nullopt;
    StatMap result;
    for (const auto& [name, entry] : value->items())
        if (auto number = truncatedInRange(entry))
            result.insert({name, *number});
    return result;
}

std::optional<std::vector<std::string>> listParam(const Json& map, std::string_view key) {
    const Json* value = entryOf(map, key);
    if (!value || !value->is_array())
        return std::nullopt;
    std::vector<std::string> result;
    for (const Json& element : *value)
        result.push_back(textForm(element));
    return result;
}

BuffDebuffCategory categoryNamed(const std::string& name, BuffDebuffCategory fallback) {
    return enumFromName<BuffDebuffCategory>(name).value_or(fallback);
}

DurationMode durationModeNamed(const std::string& name) {
    return enumFromName<DurationMode>(EffectResolver::normalizeEnumName(name)).value_or(DurationMode::permanent);
}

std::string upperCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

std::string joined(const std::vector<std::string>& pieces, const std::string& separator) {
    std::string text;
    for (const std::string& piece : pieces) {
        if (!text.empty())
            text += separator;
        text += piece;
    }
    return text;
}

std::optional<std::string> sourceCardId(const ActivatableEffect& effect) {
    return effect.sourceCard ? std::optional<std::string>(effect.sourceCard->id) : std::nullopt;
}

std::optional<std::string> sourceCardName(const ActivatableEffect& effect) {
    return effect.sourceCard ? std::optional<std::string>(effect.sourceCard->name) : std::nullopt;
}

ContextValue durationValue(const std::optional<int>& duration) {
    return duration ? ContextValue(*duration) : ContextValue(std::monostate{});
}

// A malformed condition (a text key holding a number, say) counts as not given.
std::optional<CombatCondition> combatConditionParam(const Json& map) {
    const Json* value = entryOf(map, json::aliasedKey(map, "combat_condition", "combatCondition"));
    if (!value || !value->is_object())
        return std::nullopt;
    try {
        return CombatCondition::fromJson(*value);
    } catch (const JsonFormatError&) {
        return std::nullopt;
    }
}

// Which list dispel and cleanse work on, and how they word it.
struct RemovalKind {
    bool buffs;
    BuffDebuffCategory unmatched;
    const char* fallbackVfx;
    const char* doneVerb;
    const char* noun;
    const char* noneText;
};

constexpr RemovalKind kDispel{.buffs = true,
                              .unmatched = BuffDebuffCategory::magical,
                              .fallbackVfx = "dispel_dark",
                              .doneVerb = "Dispelled",
                              .noun = "buff(s)",
                              .noneText = "No buffs to dispel from "};
constexpr RemovalKind kCleanse{.buffs = false,
                               .unmatched = BuffDebuffCategory::curse,
                               .fallbackVfx = "cleanse_light",
                               .doneVerb = "Cleansed",
                               .noun = "debuff(s)",
                               .noneText = "No debuffs to cleanse from "};

// Dispel and cleanse: the categories to pick from and the most records removed.
struct RemovalRequest {
    std::vector<BuffDebuffCategory> categories;
    int maxRemoved = kDefaultMaxRemoved;
};

RemovalRequest readRemovalRequest(const std::optional<Json>& value, BuffDebuffCategory unmatched) {
    RemovalRequest request;
    for (const auto& [category, name] : EnumTraits<BuffDebuffCategory>::values)
        request.categories.push_back(category);
    if (!value || !value->is_object())
        return request;
    if (auto names = listParam(*value, "categories")) {
        request.categories.clear();
        for (const std::string& name : *names)
            request.categories.push_back(categoryNamed(name, unmatched));
    }
    request.maxRemoved = numberParam(*value, "max_removed").value_or(kDefaultMaxRemoved);
    return request;
}

// Removes the first dispellable records of the chosen categories, in list order, up to the limit.
EffectResolutionResult removeDispellable(const ChainLink& link, GameState& state, const RemovalKind& kind) {
    auto unit = EffectResolver::getCurrentUnit(link.targetUnit, state);
    if (!unit)
        return EffectResolutionResult::fizzled("Target no longer exists");
    const RemovalRequest request = readRemovalRequest(link.effect.value, kind.unmatched);

    std::vector<std::string> picked;
    for (const BuffDebuffInstance& record : kind.buffs ? unit->buffs : unit->debuffs) {
        if (static_cast<int>(picked.size()) >= request.maxRemoved)
            break;
        const bool chosen = std::find(request.categories.begin(), request.categories.end(), record.category) !=
                            request.categories.end();
        if (chosen && record.canBeDispelled)
            picked.push_back(record.id);
    }
    for (const std::string& id : picked) {
        if (kind.buffs)
            unit->removeBuff(id);
        else
            unit->removeDebuff(id);
    }

    const std::string& unitName = unit->card->name;
    if (picked.empty())
        return EffectResolutionResult::success(kind.noneText + unitName);
    requestEffect(*state.context, cardVfxId(link.effect.sourceCard, "impact").value_or(kind.fallbackVfx),
                  unit->position);
    ContextData data;
    data["removed"] = static_cast<int>(picked.size());
    return EffectResolutionResult::success(
        std::string(kind.doneVerb) + " " + std::to_string(picked.size()) + " " + kind.noun + " from " + unitName,
        std::move(data));
}

}  // namespace

EffectResolutionResult EffectResolver::resolveApplyBuff(const ChainLink& link, GameState& state) {
    auto unit = getCurrentUnit(link.targetUnit, state);
    if (!unit)
        return EffectResolutionResult::fizzled("Target no longer exists");
    const ActivatableEffect& effect = link.effect;
    if (!effect.value || !effect.value->is_object())
        return EffectResolutionResult::fizzled("Invalid buff effect value");
    const Json& params = *effect.value;

    const std::string name = textParam(params, "name").value_or("Buff");
    const BuffDebuffCategory category =
        categoryNamed(textParam(params, "category").value_or("magical"), BuffDebuffCategory::magical);
    const std::optional<int> duration = numberParam(params, "duration");
    const std::optional<std::string> iconId = textParam(params, "icon_id");
    const std::optional<std::string> vfxApply = textParam(params, "vfx_apply");
    const std::optional<StatMap> stats = mapParam(params, "stats");

    BuffDebuffInstance buff{
        .id = state.context->ids.nextBuffDebuffId(),
        .type = BuffDebuffType::buff,
        .category = category,
        .name = name,
        .sourceCardId = sourceCardId(effect),
        .sourceName = sourceCardName(effect),
        .iconId = iconId,
        .durationMode = durationModeNamed(textParam(params, "duration_mode").value_or("permanent")),
        .remainingDuration = duration,
        .maxDuration = duration,
        .stacks = 1,
        .canBeDispelled = true,
        .statModifiers = stats.value_or(StatMap{}),
        .manifestAtkModifiers =
            mapParam(params, json::aliasedKey(params, "manifest_atk", "manifestAtk")).value_or(StatMap{}),
        .manifestDefModifiers =
            mapParam(params, json::aliasedKey(params, "manifest_def", "manifestDef")).value_or(StatMap{}),
        .visibleToEnemy = true,
        .combatCondition = combatConditionParam(params),
        .appliedTurn = state.turnNumber,
        .appliedBattlePhase = state.turnNumber,
        .applyVfxId = vfxApply,
    };
    const std::string buffId = buff.id;
    const std::int64_t stacks = buff.stacks;
    const std::int64_t maxStacks = buff.maxStacks.value_or(buff.stacks);
    unit->addBuff(std::move(buff));

    // The overlay shows the record built here, also when the unit merged it into a buff of the same name.
    requestOverlay(*state.context, {.kind = match_events::OverlayChanged::Kind::buff,
                                    .unitId = unit->instanceId,
                                    .sourceId = buffId,
                                    .category = std::string(enumName(category)),
                                    .maxValue = maxStacks,
                                    .value = stacks,
                                    .iconId = iconId});
    if (vfxApply)
        requestEffect(*state.context, *vfxApply, unit->position);

    const std::string& unitName = unit->card->name;
    log("Applied buff \"" + name + "\" to " + unitName);

    std::string message = "Applied " + name + " to " + unitName;
    if (stats && !stats->empty()) {
        std::vector<std::string> pieces;
        for (const auto& [key, value] : *stats)
            pieces.push_back(plusSigned(value) + " " + upperCase(key));
        message += " (" + joined(pieces, ", ") + ")";
    }
    if (duration)
        message += " for " + std::to_string(*duration) + " turns";

    ContextData data;
    data["buffId"] = buffId;
    data["buffName"] = name;
    data["duration"] = durationValue(duration);
    return EffectResolutionResult::success(message, std::move(data));
}

EffectResolutionResult EffectResolver::resolveApplyDebuff(const ChainLink& link, GameState& state) {
    auto unit = getCurrentUnit(link.targetUnit, state);
    if (!unit)
        return EffectResolutionResult::fizzled("Target no longer exists");
    const ActivatableEffect& effect = link.effect;
    if (!effect.value || !effect.value->is_object())
        return EffectResolutionResult::fizzled("Invalid debuff effect value");
    const Json& params = *effect.value;

    const std::string name = textParam(params, "name").value_or("Debuff");
    const BuffDebuffCategory category =
        categoryNamed(textParam(params, "category").value_or("curse"), BuffDebuffCategory::curse);
    const std::optional<int> duration = numberParam(params, "duration");
    const std::optional<int> dotDamage = numberParam(params, "dot_damage");
    const std::optional<int> maxStacksParam = numberParam(params, "max_stacks");
    const std::optional<std::string> iconId = textParam(params, "icon_id");
    const std::optional<std::string> vfxApply = textParam(params, "vfx_apply");

    // "fireAtk" is a fire ATK modifier, "voidDef" a void DEF modifier, anything else a flat stat.
    StatMap statModifiers;
    StatMap atkModifiers;
    StatMap defModifiers;
    const std::optional<StatMap> stats = mapParam(params, json::aliasedKey(params, "stats", "stat_modifiers"));
    for (const auto& [key, value] : stats.value_or(StatMap{})) {
        if (key.ends_with("Atk"))
            atkModifiers.insert({key.substr(0, key.size() - 3), value});
        else if (key.ends_with("Def"))
            defModifiers.insert({key.substr(0, key.size() - 3), value});
        else
            statModifiers.insert({key, value});
    }

    BuffDebuffInstance debuff{
        .id = state.context->ids.nextBuffDebuffId(),
        .type = BuffDebuffType::debuff,
        .category = category,
        .name = name,
        .sourceCardId = sourceCardId(effect),
        .sourceName = sourceCardName(effect),
        .iconId = iconId,
        .durationMode = durationModeNamed(textParam(params, "duration_mode").value_or("turn_based")),
        .remainingDuration = duration,
        .maxDuration = duration,
        .stacks = 1,
        .canBeDispelled = true,
        .statModifiers = statModifiers,
        .manifestAtkModifiers = atkModifiers,
        .manifestDefModifiers = defModifiers,
        .dotDamage = dotDamage,
        .visibleToEnemy = true,
        .appliedTurn = state.turnNumber,
        .appliedBattlePhase = state.turnNumber,
        .applyVfxId = vfxApply,
        .tickVfxId = textParam(params, "vfx_tick"),
    };
    if (maxStacksParam)
        debuff.maxStacks = *maxStacksParam;
    const std::string debuffId = debuff.id;
    const std::int64_t stacks = debuff.stacks;
    unit->addDebuff(std::move(debuff));

    requestOverlay(*state.context, {.kind = match_events::OverlayChanged::Kind::debuff,
                                    .unitId = unit->instanceId,
                                    .sourceId = debuffId,
                                    .category = std::string(enumName(category)),
                                    .maxValue = maxStacksParam ? *maxStacksParam : stacks,
                                    .value = stacks,
                                    .iconId = iconId,
                                    .hasDot = dotDamage.value_or(0) >= 1});
    if (vfxApply)
        requestEffect(*state.context, *vfxApply, unit->position);

    const std::string& unitName = unit->card->name;
    log("Applied debuff \"" + name + "\" to " + unitName);

    std::vector<std::string> details;
    for (const auto& [key, value] : statModifiers)
        details.push_back(std::to_string(value) + " " + upperCase(key));
    for (const auto& [kind, value] : atkModifiers)
        details.push_back(std::to_string(value) + " " + kind);
    for (const auto& [kind, value] : defModifiers)
        details.push_back(std::to_string(value) + " " + kind);
    if (dotDamage.value_or(0) > 0)
        details.push_back(std::to_string(*dotDamage) + " damage/turn");

    std::string message = "Applied " + name + " to " + unitName;
    if (!details.empty())
        message += " (" + joined(details, ", ") + ")";
    if (duration)
        message += " for " + std::to_string(*duration) + " turns";

    ContextData data;
    data["debuffId"] = debuffId;
    data["debuffName"] = name;
    data["duration"] = durationValue(duration);
    data["hasDot"] = dotDamage.value_or(0) > 0;
    return EffectResolutionResult::success(message, std::move(data));
}

EffectResolutionResult EffectResolver::resolveApplyShield(const ChainLink& link, GameState& state) {
    auto unit = getCurrentUnit(link.targetUnit, state);
    if (!unit)
        return EffectResolutionResult::fizzled("Target no longer exists");
    const ActivatableEffect& effect = link.effect;
    if (!effect.value || !effect.value->is_object())
        return EffectResolutionResult::fizzled("Invalid shield effect value");
    const Json& params = *effect.value;

    const int amount = numberParam(params, "amount").value_or(0);
    if (amount < 1)
        return EffectResolutionResult::fizzled("Shield amount must be positive");

    const std::string typeText = textParam(params, "shield_type").value_or("permanent");
    const std::optional<int> duration = numberParam(params, "duration");
    const ShieldType type = typeText == "decaying" ? ShieldType::decaying
                            : typeText == "timed"  ? ShieldType::timed
                                                   : ShieldType::permanent;
    if (type == ShieldType::timed && duration.value_or(0) < 1)
        return EffectResolutionResult::fizzled("Timed shield requires positive duration");

    const std::optional<std::vector<std::string>> filter = listParam(params, "manifest_filter");
    ShieldOptions options{
        .value = amount,
        .appliedBattlePhase = state.turnNumber,
        .displayName = textParam(params, "display_name").value_or(sourceCardName(effect).value_or("Shield")),
        .sourceCardId = sourceCardId(effect),
        .manifestFilter = filter,
        .grantedStats = mapParam(params, "granted_stats").value_or(StatMap{}),
        .grantedManifestAtk = mapParam(params, "granted_manifest_atk").value_or(StatMap{}),
        .grantedManifestDef = mapParam(params, "granted_manifest_def").value_or(StatMap{}),
        .grantedAbilities = listParam(params, "granted_abilities").value_or(std::vector<std::string>{}),
        .id = state.context->ids.nextShieldId(),
    };
    ShieldInstance shield = type == ShieldType::decaying ? ShieldInstance::createDecayingShield(std::move(options))
                            : type == ShieldType::timed
                                ? ShieldInstance::createTimedShield(std::move(options), *duration)
                                : ShieldInstance::createPermanentShield(std::move(options));
    const ShieldInstance added = shield;
    unit->addShield(std::move(shield));

    requestOverlay(*state.context, {.kind = match_events::OverlayChanged::Kind::shield,
                                    .unitId = unit->instanceId,
                                    .sourceId = added.id,
                                    .maxValue = added.maxValue,
                                    .value = added.currentValue});
    requestEffect(*state.context, cardVfxId(effect.sourceCard, "apply").value_or("shield_apply"), unit->position);

    const std::string& unitName = unit->card->name;
    const std::string typeName(enumName(type));
    log("Applied " + typeName + " shield (" + std::to_string(added.currentValue) + ") to " + unitName);

    std::string message;
    switch (type) {
        case ShieldType::permanent:
            message = "Applied permanent shield (" + std::to_string(amount) + ") to " + unitName;
            break;
        case ShieldType::timed:
            message = "Applied timed shield (" + std::to_string(amount) + " for " + std::to_string(*duration) +
                      " phases) to " + unitName;
            break;
        case ShieldType::decaying:
            message = "Applied decaying shield (" + std::to_string(amount) + ", -1/phase) to " + unitName;
            break;
    }
    if (filter && !filter->empty())
        message += " [blocks: " + joined(*filter, ", ") + "]";
    if (added.hasBonuses()) {
        std::vector<std::string> pieces;
        std::vector<std::string> stats;
        for (const auto& [stat, value] : added.grantedStats)
            stats.push_back(plusSigned(value) + " " + stat);
        if (!stats.empty())
            pieces.push_back(joined(stats, ", "));
        if (!added.grantedAbilities.empty())
            pieces.push_back("grants: " + joined(added.grantedAbilities, ", "));
        message += " (" + joined(pieces, "; ") + ")";
    }

    ContextData data;
    data["shieldId"] = added.id;
    data["shieldValue"] = static_cast<int>(added.currentValue);
    data["shieldType"] = typeName;
    data["manifestFilter"] = filter ? ContextValue(Json(*filter)) : ContextValue(std::monostate{});
    data["hasBonuses"] = added.hasBonuses();
    return EffectResolutionResult::success(message, std::move(data));
}

EffectResolutionResult EffectResolver::resolveDispelBuffs(const ChainLink& link, GameState& state) {
    return removeDispellable(link, state, kDispel);
}

EffectResolutionResult EffectResolver::resolveCleanseDebuffs(const ChainLink& link, GameState& state) {
    return removeDispellable(link, state, kCleanse);
}

EffectResolutionResult EffectResolver::resolveGrantDamageImmunity(const ChainLink& link, GameState& state) {
    auto unit = getCurrentUnit(link.targetUnit, state);
    if (!unit)
        return EffectResolutionResult::fizzled("Target no longer exists");
    const ActivatableEffect& effect = link.effect;

    BuffDebuffInstance buff{
        .id = state.context->ids.nextBuffDebuffId(),
        .type = BuffDebuffType::buff,
        .category = BuffDebuffCategory::spiritual,
        .name = "Divine Protection",
        .description = "Cannot take damage until end of cycle",
        .sourceCardId = sourceCardId(effect),
        .sourceName = sourceCardName(effect).value_or("Divine Intervention"),
        .iconId = "divine_protection",
        .durationMode = DurationMode::battleBased,
        .remainingDuration = 1,
        .maxDuration = 1,
        .stacks = 1,
        .canBeDispelled = false,
        .grantedAbilities = {"damage_immune"},
        .visibleToEnemy = true,
        .appliedTurn = state.turnNumber,
        .appliedBattlePhase = state.turnNumber,
        .applyVfxId = "divine_intervention",
    };
    const std::string buffId = buff.id;
    unit->addBuff(std::move(buff));

    if (presentationWatches(*state.context)) {
        std::optional<std::string> impact = effect.sourceCard ? effect.sourceCard->impactVfxId() : std::nullopt;
        requestEffect(*state.context, impact.value_or("divine_intervention"), unit->position);
    }

    const std::string& unitName = unit->card->name;
    log("Granted damage immunity to " + unitName + " until end of cycle");
    ContextData data;
    data["buffId"] = buffId;
    data["immunity"] = true;
    return EffectResolutionResult::success(
        "Granted Divine Protection to " + unitName + " (immune to damage until end of cycle)", std::move(data));
}

EffectResolutionResult EffectResolver::resolveImmobilize(const ChainLink& link, GameState& state) {
    std::shared_ptr<UnitOnBoard> unit;
    if (const ContextData* context = link.context()) {
        if (auto triggeringId = contextValue<std::string>(*context, "triggeringUnitId")) {
            for (const auto& candidate : state.allUnits())
                if (candidate->instanceId == *triggeringId) {
                    unit = candidate;
                    break;
                }
        }
    }
    if (!unit)
        unit = link.targetUnit;
    if (!unit)
        return EffectResolutionResult::fizzled("No target unit for immobilize");

    unit->addStatusEffect("immobilized");
    const std::string& unitName = unit->card->name;
    log("Immobilized " + unitName);
    return EffectResolutionResult::success(unitName + " immobilized");
}

}  // namespace quorvane
