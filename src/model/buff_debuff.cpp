/*
 * Holds the stack arithmetic, the countdown and the text forms of one buff or debuff. Modifiers
 * are stored per stack and multiplied only when an effective map is asked for, so a change of the
 * stack count needs no rewrite of the maps. Adding stacks, refreshing and ticking change the
 * instance in place; taking a finished instance off its unit is left to the caller, who learns of
 * it from the result of tickTurn.
 */
#include "model/buff_debuff.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace quorvane {
namespace {

// Builds a new map and leaves the stored one as it is. With 3 stacks an entry of 2 becomes 6, and
// an empty map stays empty.
StatMap timesStacks(const StatMap& modifiers, std::int64_t stacks) {
    StatMap result;
    result.reserve(modifiers.size());
    for (const auto& [key, value] : modifiers) result.emplace(key, value * stacks);
    return result;
}

// An absent optional leaves no key at all, rather than a key holding null.
template <typename T>
void putIfSet(Json& object, const char* key, const std::optional<T>& value) {
    if (value) object[key] = *value;
}

}  // namespace

StatMap BuffDebuffInstance::getEffectiveStatModifiers() const { return timesStacks(statModifiers, stacks); }

StatMap BuffDebuffInstance::getEffectiveManifestAtkModifiers() const {
    return timesStacks(manifestAtkModifiers, stacks);
}

StatMap BuffDebuffInstance::getEffectiveManifestDefModifiers() const {
    return timesStacks(manifestDefModifiers, stacks);
}

bool BuffDebuffInstance::addStacks(std::int64_t n) {
    if (n < 1) return false;
    if (!maxStacks) {
        stacks += n;
        return true;
    }
    // A stored maximum below 1 is taken as 1: such an instance does not stack.
    const std::int64_t ceiling = std::max<std::int64_t>(*maxStacks, 1);
    // With 2 stacks, a maximum of 3 and n = 5, the sum 7 is cut to 3 and the call returns true.
    const std::int64_t clamped = std::clamp<std::int64_t>(stacks + n, 1, ceiling);
    // At the ceiling the clamp gives back the present count, and a count already above it would be
    // lowered: 5 stacks with a maximum of 3 clamp to 3. In both cases the count is kept and the
    // result is false.
    if (clamped <= stacks) return false;
    stacks = clamped;
    return true;
}

void BuffDebuffInstance::refreshDuration() {
    // Without a maximum the remaining duration is kept, not cleared.
    if (maxDuration) remainingDuration = maxDuration;
}

bool BuffDebuffInstance::tickTurn() {
    if (durationMode != DurationMode::turnBased && durationMode != DurationMode::stacking) return false;
    // An instance without a duration is not counted down, and one already at 0 does not report
    // again. Starting from 2, three calls return false, true, false.
    if (!remainingDuration || *remainingDuration <= 0) return false;
    *remainingDuration -= 1;
    return *remainingDuration <= 0;
}

std::string BuffDebuffInstance::durationDisplay() const {
    const std::string remaining = remainingDuration ? std::to_string(*remainingDuration) : "?";
    switch (durationMode) {
        case DurationMode::permanent: return "∞";
        case DurationMode::turnBased:
        case DurationMode::stacking: return remaining + "T";
        case DurationMode::battleBased: return remaining + "B";
        case DurationMode::endOfTurn: return "EOT";
        case DurationMode::untilAction: return "Act";
    }
    // The switch covers every enumerator, so only a value outside the enum gets here.
    return "?";
}

BuffDebuffInstance BuffDebuffInstance::copyForFog() const {
    // Every member is a value (the condition is immutable), so a copy owns all its collections.
    BuffDebuffInstance copy = *this;
    // The copy is marked visible whatever the original holds.
    copy.visibleToEnemy = true;
    return copy;
}

Json BuffDebuffInstance::toJson() const {
    Json object = Json::object();
    object["id"] = id;
    object["type"] = enumName(type);
    object["category"] = enumName(category);
    object["name"] = name;
    putIfSet(object, "description", description);
    putIfSet(object, "sourceCardId", sourceCardId);
    putIfSet(object, "sourceName", sourceName);
    putIfSet(object, "iconId", iconId);
    object["durationMode"] = enumName(durationMode);
    putIfSet(object, "remainingDuration", remainingDuration);
    putIfSet(object, "maxDuration", maxDuration);
    object["stacks"] = stacks;
    putIfSet(object, "maxStacks", maxStacks);
    object["canBeDispelled"] = canBeDispelled;
    if (!statModifiers.empty()) object["statModifiers"] = statMapToJson(statModifiers);
    if (!manifestAtkModifiers.empty()) object["manifestAtkModifiers"] = statMapToJson(manifestAtkModifiers);
    if (!manifestDefModifiers.empty()) object["manifestDefModifiers"] = statMapToJson(manifestDefModifiers);
    if (!grantedAbilities.empty()) object["grantedAbilities"] = grantedAbilities;
    if (!removedAbilities.empty()) object["removedAbilities"] = removedAbilities;
    putIfSet(object, "dotDamage", dotDamage);
    putIfSet(object, "dotManifest", dotManifest);
    object["visibleToEnemy"] = true;
    if (combatCondition) object["combatCondition"] = combatCondition->toJson();
    object["appliedTurn"] = appliedTurn;
    object["appliedBattlePhase"] = appliedBattlePhase;
    putIfSet(object, "applyVfxId", applyVfxId);
    putIfSet(object, "tickVfxId", tickVfxId);
    putIfSet(object, "expireVfxId", expireVfxId);
    putIfSet(object, "onExpireEffect", onExpireEffect);
    return object;
}

std::string BuffDebuffInstance::toString() const {
    // Each optional part brings its own leading space, so leaving one out leaves no gap before the
    // closing bracket.
    std::string text = "BuffDebuff(" + name;
    if (stacks >= 2) text += " x" + std::to_string(stacks);
    if (durationMode != DurationMode::permanent) text += " (" + durationDisplay() + ")";
    return text + ")";
}

}  // namespace quorvane
