// Stat changes from card effects. A direct change adds to the unit's own stored values and lasts for the
// rest of the match; "buff_adjacent" may instead give each ally a buff instance with its own duration.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <tuple>
#include <unordered_set>
#include <vector>

#include <nlohmann/json.hpp>

#include "chain/effect_parameters.h"
#include "chain/effect_resolver.h"
#include "model/game_state.h"
#include "model/match_requests.h"

namespace quorvane {
namespace {

constexpr std::int64_t kDebuffedStatCap = 999;

// A JSON whole number within the range of an int; none for anything else (a real, a text, a number out
// of range), which the stat actions count as 0.
std::optional<int> integerEntry(const Json* value) {
    if (!value || !value->is_number_integer())
        return std::nullopt;
    return EffectResolver::getIntValue(*value);
}

const Json* entry(const Json& map, const char* key) {
    auto found = map.find(key);
    return found == map.end() || found->is_null() ? nullptr : &*found;
}

std::string signedPart(int value, const std::string& label) {
    return "+" + std::to_string(value) + " " + label;
}

std::string joinParts(const std::vector<std::string>& parts) {
    if (parts.empty())
        return "no stats";
    std::string text;
    for (const std::string& part : parts) {
        if (!text.empty())
            text += ", ";
        text += part;
    }
    return text;
}

// "atk" and "def" of a map value, each 0 when absent or not a whole number.
std::pair<int, int> atkAndDef(const Json& map) {
    return {integerEntry(entry(map, "atk")).value_or(0), integerEntry(entry(map, "def")).value_or(0)};
}

// Applies one entry of a stat map to the unit's own values; answers its summary part, or none for an
// entry worth 0 or a key that names no statistic.
std::optional<std::string> applyStat(UnitOnBoard& unit, const std::string& key, const Json& value) {
    const int amount = integerEntry(&value).value_or(0);
    if (amount == 0)
        return std::nullopt;
    if (key.size() >= 3 && key.ends_with("Atk")) {
        const std::string kind = key.substr(0, key.size() - 3);
        unit.setManifestAtk(kind, unit.getManifestAtk(kind) + amount);
        return signedPart(amount, kind + "Atk");
    }
    if (key.size() >= 3 && key.ends_with("Def")) {
        const std::string kind = key.substr(0, key.size() - 3);
        unit.setManifestDef(kind, unit.getManifestDef(kind) + amount);
        return signedPart(amount, kind + "Def");
    }
    if (key == "atk") {
        unit.atk += amount;
        return signedPart(amount, "ATK");
    }
    if (key == "def") {
        unit.def += amount;
        return signedPart(amount, "DEF");
    }
    if (key == "hp") {
        unit.currentHp += amount;
        return signedPart(amount, "HP");
    }
    if (key == "speed") {
        unit.speed += amount;
        return signedPart(amount, "Speed");
    }
    if (key == "move") {
        unit.move += amount;
        return signedPart(amount, "Move");
    }
    return std::nullopt;
}

// The numeric entries of a map, truncated; empty for anything but a map.
StatMap numericEntries(const Json* map) {
    StatMap result;
    if (!map || !map->is_object())
        return result;
    for (const auto& [key, value] : map->items())
        if (auto number = truncatedNumber(value))
            result[key] = *number;
    return result;
}

// The buff instance a "buff_adjacent" value describes.
BuffDebuffInstance buffFrom(const Json& value, const ActivatableEffect& effect, GameState& state) {
    BuffDebuffInstance buff{.id = state.context->ids.nextBuffDebuffId(),
                            .type = BuffDebuffType::buff,
                            .category = BuffDebuffCategory::magical,
                            .name = "Buff"};
    if (const Json* name = entry(value, "name"))
        buff.name = textOf(*name);
    if (const Json* category = entry(value, "category"))
        buff.category = enumFromName<BuffDebuffCategory>(textOf(*category)).value_or(BuffDebuffCategory::magical);
    if (const Json* mode = entry(value, "duration_mode"))
        buff.durationMode = enumFromName<DurationMode>(EffectResolver::normalizeEnumName(textOf(*mode)))
                                .value_or(DurationMode::permanent);
    if (const Json* duration = entry(value, "duration"))
        if (auto turns = truncatedNumber(*duration)) {
            buff.remainingDuration = *turns;
            buff.maxDuration = *turns;
        }
    if (const Json* icon = entry(value, "icon_id"))
        buff.iconId = textOf(*icon);
    if (const Json* vfx = entry(value, "vfx_apply"))
        buff.applyVfxId = textOf(*vfx);
    buff.statModifiers = numericEntries(entry(value, "stats"));
    buff.manifestAtkModifiers = numericEntries(entry(value, "manifest_atk"));
    buff.manifestDefModifiers = numericEntries(entry(value, "manifest_def"));
    if (effect.sourceCard) {
        buff.sourceCardId = effect.sourceCard->id;
        buff.sourceName = effect.sourceCard->name;
    }
    buff.stacks = 1;
    buff.canBeDispelled = true;
    buff.visibleToEnemy = true;
    buff.appliedTurn = state.turnNumber;
    buff.appliedBattlePhase = state.turnNumber;
    return buff;
}

}  // namespace

EffectResolutionResult EffectResolver::resolveBuffStats(const ChainLink& link, GameState& state) {
    std::shared_ptr<UnitOnBoard> unit = getCurrentUnit(link.targetUnit, state);
    if (!unit)
        return EffectResolutionResult::fizzled("Target no longer exists");
    const std::optional<Json>& value = link.effect.value;
    auto [atk, def] = std::pair{0, 0};
    if (value && value->is_object()) {
        std::tie(atk, def) = atkAndDef(*value);
    } else if (value && value->is_number_integer()) {
        atk = def = getIntValue(value).value_or(0);
    }
    unit->atk += atk;
    unit->def += def;
    return EffectResolutionResult::success("Buffed " + unit->card->name + " +" + std::to_string(atk) + "/+" +
                                           std::to_string(def));
}

EffectResolutionResult EffectResolver::resolveBuffTarget(const ChainLink& link, GameState& state) {
    std::shared_ptr<UnitOnBoard> unit = getCurrentUnit(link.targetUnit, state);
    if (!unit)
        return EffectResolutionResult::fizzled("Target no longer exists");
    const std::optional<Json>& value = link.effect.value;
    if (!value || !value->is_object())
        return EffectResolutionResult::fizzled("Invalid buff value format");
    const std::int64_t hpBefore = unit->currentHp;
    std::vector<std::string> parts;
    for (const auto& [key, amount] : value->items())
        if (auto part = applyStat(*unit, key, amount))
            parts.push_back(*part);
    // A negative "hp" entry can take the unit's last HP.
    if (unit->currentHp < hpBefore && unit->currentHp <= 0)
        defeatUnit(unit, getCurrentUnit(link.effect.sourceUnit, state), state);
    return EffectResolutionResult::success("Buffed " + unit->card->name + ": " + joinParts(parts));
}

EffectResolutionResult EffectResolver::resolveBuffAdjacent(const ChainLink& link, GameState& state) {
    log("=== _resolveBuffAdjacent CALLED ===");
    const ActivatableEffect& effect = link.effect;
    std::shared_ptr<UnitOnBoard> source = getCurrentUnit(effect.sourceUnit, state);
    if (!source)
        return EffectResolutionResult::fizzled("Source unit no longer exists");

    const std::optional<Json>& value = link.effect.value;
    const bool instanceForm = value && value->is_object() && (value->contains("name") || value->contains("duration"));
    log("  Source: " + source->card->name + " at " + source->position.toString());
    log("  Effect value type: " + (value ? jsonKindName(*value) : std::string("null")));
    log("  Effect value: " + (value ? value->dump() : std::string("null")));
    log(std::string("  isNewFormat: ") + (instanceForm ? "true" : "false"));
    const bool watched = presentationWatches(*state.context);
    log(std::string("  vfxController is null: ") + (watched ? "false" : "true"));

    std::vector<std::string> parts;
    std::unordered_set<std::string> handled;
    std::vector<UnitRef> fallen;  // by a negative "hp" entry; defeated once every ally is handled
    int count = 0;
    for (Position cell : source->position.allNeighbors()) {
        const UnitRef& unit = state.getUnitAt(cell);
        if (!unit || unit->owner != source->owner || unit->instanceId == source->instanceId ||
            !handled.insert(unit->instanceId).second)
            continue;

        if (instanceForm) {
            BuffDebuffInstance buff = buffFrom(*value, effect, state);
            const std::optional<std::string> vfxApply = buff.applyVfxId;
            unit->addBuff(buff);
            const std::string controllerFlag = watched ? "true" : "false";
            const std::string vfxText = vfxApply.value_or("null");
            log("  VFX check: vfxController=" + controllerFlag + ", vfxApply=" + vfxText);
            if (!watched || !vfxApply) {
                log("  >>> VFX SKIPPED: controller=" + controllerFlag + ", vfxApply=" + vfxText);
            } else {
                log("  >>> PLAYING VFX: " + *vfxApply + " at " + unit->position.toString());
                requestEffect(*state.context, *vfxApply, unit->position);
            }
            if (parts.empty()) {
                for (const auto& [kind, amount] : buff.manifestAtkModifiers)
                    parts.push_back("+" + std::to_string(amount) + " " + kind + "Atk");
                for (const auto& [kind, amount] : buff.manifestDefModifiers)
                    parts.push_back("+" + std::to_string(amount) + " " + kind + "Def");
                if (buff.maxDuration)
                    parts.push_back("for " + std::to_string(*buff.maxDuration) + " turns");
            }
        } else if (value && value->is_object()) {
            const std::int64_t hpBefore = unit->currentHp;
            for (const auto& [key, amount] : value->items())
                if (auto part = applyStat(*unit, key, amount);
                    part && std::find(parts.begin(), parts.end(), *part) == parts.end())
                    parts.push_back(*part);
            if (unit->currentHp < hpBefore && unit->currentHp <= 0)
                fallen.push_back(unit);
        } else if (auto amount = value && value->is_number_integer() ? getIntValue(value) : std::nullopt) {
            unit->atk += *amount;
            unit->def += *amount;
            if (parts.empty())
                parts.push_back("+" + std::to_string(*amount) + "/+" + std::to_string(*amount));
        }
        ++count;
    }
    defeatUnits(fallen, source, state);
    return EffectResolutionResult::success("Buffed " + std::to_string(count) + " adjacent allies: " + joinParts(parts));
}

EffectResolutionResult EffectResolver::resolveDebuffTarget(const ChainLink& link, GameState& state) {
    std::shared_ptr<UnitOnBoard> unit = getCurrentUnit(link.targetUnit, state);
    if (!unit)
        return EffectResolutionResult::fizzled("Target no longer exists");
    const std::optional<Json>& value = link.effect.value;
    auto [atk, def] = value && value->is_object() ? atkAndDef(*value) : std::pair{0, 0};
    unit->atk = std::clamp<std::int64_t>(unit->atk - atk, 0, kDebuffedStatCap);
    unit->def = std::clamp<std::int64_t>(unit->def - def, 0, kDebuffedStatCap);
    return EffectResolutionResult::success("Debuffed " + unit->card->name + " -" + std::to_string(atk) + "/-" +
                                           std::to_string(def));
}

}  // namespace quorvane
