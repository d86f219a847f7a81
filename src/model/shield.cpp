/*
 * Builds damage shields of three kinds, runs their countdown and writes them out as JSON or text.
 * The three factories share one helper, so the kinds start out differing only in their type and,
 * for a timed shield, its duration. tickBattlePhase changes the shield and reports expiry by its
 * result alone; taking an expired shield off the unit is left to the caller.
 */
#include "model/shield.h"

#include <nlohmann/json.hpp>

namespace quorvane {
using json::orNull;
namespace {

// The pool starts full: a value of 8 gives 8 of 8. remainingDuration stays unset here, so a
// factory that needs a countdown sets it afterwards. Strings, maps and lists are moved out of
// `options`, which must not be read again.
ShieldInstance makeShield(ShieldType type, ShieldOptions&& options) {
    ShieldInstance shield;
    shield.id = std::move(options.id);
    shield.type = type;
    shield.currentValue = options.value;
    shield.maxValue = options.value;
    shield.manifestFilter = std::move(options.manifestFilter);
    shield.appliedBattlePhase = options.appliedBattlePhase;
    shield.sourceCardId = std::move(options.sourceCardId);
    shield.displayName = std::move(options.displayName);
    shield.grantedStats = std::move(options.grantedStats);
    shield.grantedManifestAtk = std::move(options.grantedManifestAtk);
    shield.grantedManifestDef = std::move(options.grantedManifestDef);
    shield.grantedAbilities = std::move(options.grantedAbilities);
    return shield;
}

}  // namespace

ShieldInstance ShieldInstance::createPermanentShield(ShieldOptions options) {
    return makeShield(ShieldType::permanent, std::move(options));
}

ShieldInstance ShieldInstance::createTimedShield(ShieldOptions options, std::int64_t duration) {
    ShieldInstance shield = makeShield(ShieldType::timed, std::move(options));
    shield.remainingDuration = duration;
    return shield;
}

ShieldInstance ShieldInstance::createDecayingShield(ShieldOptions options) {
    return makeShield(ShieldType::decaying, std::move(options));
}

// A filter that is present but empty takes no damage at all, whereas an absent one takes
// everything. Damage without a kind does not match any filter.
bool ShieldInstance::absorbs(std::optional<std::string_view> kind) const {
    if (!manifestFilter)
        return true;
    return kind && contains(*manifestFilter, *kind);
}

// Looks for entries, not for their sums: a granted stat of 0 still counts as a bonus.
bool ShieldInstance::hasBonuses() const {
    return !grantedStats.empty() || !grantedManifestAtk.empty() || !grantedManifestDef.empty() ||
           !grantedAbilities.empty();
}

bool ShieldInstance::tickBattlePhase() {
    switch (type) {
        case ShieldType::permanent:
            return false;
        case ShieldType::decaying:
            // The pool is also the countdown, so absorbed damage shortens the shield's life: 5
            // points less 3 absorbed leave two ticks, 2 to 1 (false) and 1 to 0 (true). maxValue
            // keeps the starting value.
            currentValue -= 1;
            return currentValue <= 0;
        case ShieldType::timed:
            if (!remainingDuration)
                return false;
            *remainingDuration -= 1;
            // A duration of 2 answers false at the first tick and true at the second. One that
            // starts at 0 or below expires at its first tick.
            return *remainingDuration <= 0;
    }
    return false;
}

std::string ShieldInstance::durationDisplay() const {
    switch (type) {
        case ShieldType::permanent:
            return "Permanent";
        case ShieldType::decaying:
            return std::to_string(currentValue) + " (decays)";
        case ShieldType::timed:
            return remainingDuration ? std::to_string(*remainingDuration) + " phases" : "∞";
    }
    return "";
}

ShieldInstance ShieldInstance::copyForFog() const {
    // Every member is a value, so the copy owns its filter, maps and list.
    return *this;
}

Json ShieldInstance::toJson() const {
    Json object = Json::object();
    object["id"] = id;
    object["type"] = enumName(type);
    object["currentValue"] = currentValue;
    object["maxValue"] = maxValue;
    object["remainingDuration"] = orNull(remainingDuration);
    object["manifestFilter"] = orNull(manifestFilter);
    object["appliedBattlePhase"] = appliedBattlePhase;
    object["sourceCardId"] = orNull(sourceCardId);
    object["displayName"] = orNull(displayName);
    if (!grantedStats.empty())
        object["grantedStats"] = statMapToJson(grantedStats);
    if (!grantedManifestAtk.empty())
        object["grantedManifestAtk"] = statMapToJson(grantedManifestAtk);
    if (!grantedManifestDef.empty())
        object["grantedManifestDef"] = statMapToJson(grantedManifestDef);
    if (!grantedAbilities.empty())
        object["grantedAbilities"] = grantedAbilities;
    return object;
}

std::string ShieldInstance::toString() const {
    std::string kinds;
    if (!manifestFilter) {
        kinds = "universal";
    } else {
        // The separator goes before each kind but the first, giving "slash+stab"; an empty filter
        // prints as "[]".
        for (const auto& kind : *manifestFilter) {
            if (!kinds.empty())
                kinds += '+';
            kinds += kind;
        }
    }
    return "Shield(" + id + ": " + std::to_string(currentValue) + "/" + std::to_string(maxValue) + " " +
           std::string(enumName(type)) + " [" + kinds + "])";
}

}  // namespace quorvane
