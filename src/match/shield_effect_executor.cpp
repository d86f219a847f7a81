/*
 * Turns a shield effect's loosely typed value into a grant and puts the resulting shield on one
 * unit. The run reads the JSON value, folds the effect's stat changes into the grant, turns away
 * amounts and targets that cannot work, and hands the rest to the step that builds the shield.
 * That step stores the shield on the unit before it asks for the overlay, because the overlay
 * names the stored shield's id. The outcome goes to the match log, diagnostics to the optional
 * callback.
 */
#include "match/shield_effect_executor.h"
#include "match/executor_support.h"

#include <array>
#include <cctype>
#include <utility>
#include <variant>

#include <nlohmann/json.hpp>

#include "match/effect_value_reader.h"
#include "model/card_effect.h"
#include "model/card_model.h"
#include "model/match_requests.h"
#include "model/shield.h"

namespace quorvane {
namespace {

using executor_support::kArrow;

// The size test comes first: for a text shorter than the suffix the subtraction would wrap round
// and compare would throw.
bool endsWith(const std::string& text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string capitalized(std::string text) {
    // An empty text has no first letter to change. The cast to unsigned char is needed because
    // std::toupper is undefined for negative values other than EOF.
    if (!text.empty())
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

// A bare integer gives just the amount, an object can fill in every part. Anything else, a
// fraction for example, leaves the amount at 0, which execute then reports as a fizzle.
ShieldGrant grantFromValue(const EffectValue& value) {
    ShieldGrant grant;
    const Json* json = std::get_if<Json>(&value);
    if (!json)
        return grant;
    if (json->is_number_integer()) {
        grant.amount = EffectValueReader::number(*json).value_or(0);
        return grant;
    }
    if (!json->is_object())
        return grant;
    grant.amount = EffectValueReader::numberAt(*json, "amount").value_or(0);
    grant.shieldType = EffectValueReader::textAt(*json, "shield_type").value_or("permanent");
    // Stays empty when the object has no duration; applyToUnit reads it for a timed shield only.
    grant.duration = EffectValueReader::numberAt(*json, "duration");
    grant.manifestFilter = EffectValueReader::stringList(EffectValueReader::at(*json, "manifest_filter"));
    grant.grantedStats = EffectValueReader::statMap(EffectValueReader::at(*json, "granted_stats"));
    grant.grantedManifestAtk = EffectValueReader::statMap(EffectValueReader::at(*json, "granted_manifest_atk"));
    grant.grantedManifestDef = EffectValueReader::statMap(EffectValueReader::at(*json, "granted_manifest_def"));
    grant.grantedAbilities = EffectValueReader::stringList(EffectValueReader::at(*json, "granted_abilities"));
    return grant;
}

}  // namespace

ShieldEffectExecutor::ShieldEffectExecutor(GameState& gameState, LogCallback logCallback)
    : gameState(gameState), logCallback(std::move(logCallback)) {}

void ShieldEffectExecutor::log(const std::string& line) const {
    // The callback may be empty, as it is by default, so it is tested before the call.
    if (logCallback)
        logCallback(line);
}

std::string ShieldEffectExecutor::formatStatName(const std::string& stat) {
    static const std::array<std::pair<std::string_view, std::string_view>, 10> names{{
        {"slashAtk", "Slash ATK"},
        {"stabAtk", "Stab ATK"},
        {"strikeAtk", "Strike ATK"},
        {"shockAtk", "Shock ATK"},
        {"magicAtk", "Magic ATK"},
        {"slashDef", "Slash DEF"},
        {"stabDef", "Stab DEF"},
        {"strikeDef", "Strike DEF"},
        {"shockDef", "Shock DEF"},
        {"magicDef", "Magic DEF"},
    }};
    for (const auto& [key, name] : names)
        if (key == stat)
            return std::string(name);
    return stat;
}

void ShieldEffectExecutor::execute(const CardEffect& effect, const UnitRef& target, const CardModel& card) {
    const std::string targetText = effect.target.value_or("null");
    log("[ShieldEffect] executeApplyShieldEffect: effect.target=" + targetText +
        ", target=" + (target ? target->card->name : "null"));

    // A local grant that the stat changes below add to; the card's own effect stays as it was.
    ShieldGrant grant = grantFromValue(effect.effectiveValue());
    if (effect.statMods) {
        const auto& changes = effect.statMods->statChanges;
        log("[ShieldEffect]   -> Found stat_mods with " + std::to_string(changes.size()) + " stat changes");
        for (const auto& [key, change] : changes) {
            if (change == 0)
                continue;
            // Cutting the three-letter ending leaves the damage kind: "slashAtk" with a change of
            // 2 goes to the attack map as "slash" and 2. A key with neither ending goes to the
            // plain stats under its full name.
            if (endsWith(key, "Atk"))
                addStat(grant.grantedManifestAtk, key.substr(0, key.size() - 3), change);
            else if (endsWith(key, "Def"))
                addStat(grant.grantedManifestDef, key.substr(0, key.size() - 3), change);
            else
                addStat(grant.grantedStats, key, change);
        }
    }

    // The amount is judged before reach and target, so a grant of 0 is reported as a fizzle even
    // when no unit was aimed at. Stat changes alone never make a shield.
    if (grant.amount <= 0) {
        log("[ShieldEffect]   -> Shield fizzled: amount <= 0");
        gameState.log.push_back(std::string(kArrow) + "Shield fizzled: invalid amount");
        return;
    }
    // Only the unit the play was aimed at takes the shield.
    if (effect.reach() != EffectReach::aimedUnit)
        return;
    // Tested after the reach, so an effect with another reach ends without a line in the match
    // log.
    if (!target) {
        gameState.log.push_back(std::string(kArrow) + "Shield fizzled: no valid target");
        return;
    }
    applyToUnit(*target, grant, card);
}

// The grant is copied into the options, not moved, because the overlay and the log lines still
// read it afterwards. The amount is not checked here; execute has already turned away zero and
// less.
void ShieldEffectExecutor::applyToUnit(UnitOnBoard& unit, const ShieldGrant& grant, const CardModel& card) {
    // An empty filter list is passed on as no filter at all, which stands for all damage kinds.
    ShieldOptions options{
        .value = grant.amount,
        .appliedBattlePhase = gameState.turnNumber,
        .displayName = card.name,
        .sourceCardId = card.id,
        .manifestFilter =
            grant.manifestFilter.empty() ? std::nullopt : std::optional<std::vector<std::string>>(grant.manifestFilter),
        .grantedStats = grant.grantedStats,
        .grantedManifestAtk = grant.grantedManifestAtk,
        .grantedManifestDef = grant.grantedManifestDef,
        .grantedAbilities = grant.grantedAbilities,
        .id = gameState.context->ids.nextShieldId(),
    };
    ShieldInstance shield;
    if (grant.shieldType == "decaying") {
        shield = ShieldInstance::createDecayingShield(std::move(options));
    } else if (grant.shieldType == "timed") {
        shield = ShieldInstance::createTimedShield(std::move(options), 0);
        // Replaces what the factory made of the 0 above, so a grant without a duration stays
        // without one.
        shield.remainingDuration = grant.duration;
    } else {
        shield = ShieldInstance::createPermanentShield(std::move(options));
    }
    unit.addShield(std::move(shield));
    // The shield just added stands at the front of the unit's list. Its id is read from there
    // because the local object has been moved from.
    requestOverlay(*gameState.context, {.kind = match_events::OverlayChanged::Kind::shield,
                                        .unitId = unit.instanceId,
                                        .sourceId = unit.shields.front().id,
                                        .maxValue = grant.amount,
                                        .value = grant.amount});
    requestEffect(*gameState.context, card.impactVfxId().value_or("shield_apply"), unit.position);

    // Collects the extras for the match line: 5 shield with slash attack 2 and an ability "guard"
    // ends in "(+2 Slash ATK, guard)". Entries of 0 are left out.
    std::vector<std::string> parts;
    for (const auto& [stat, value] : grant.grantedStats)
        if (value != 0)
            parts.push_back("+" + std::to_string(value) + " " + formatStatName(stat));
    for (const auto& [kind, value] : grant.grantedManifestAtk)
        if (value != 0)
            parts.push_back("+" + std::to_string(value) + " " + capitalized(kind) + " ATK");
    for (const auto& [kind, value] : grant.grantedManifestDef)
        if (value != 0)
            parts.push_back("+" + std::to_string(value) + " " + capitalized(kind) + " DEF");
    if (!grant.grantedAbilities.empty()) {
        std::string abilities;
        for (const std::string& ability : grant.grantedAbilities)
            abilities += (abilities.empty() ? "" : ", ") + ability;
        parts.push_back(abilities);
    }
    // The first part opens the bracket and later ones add a comma. Without parts the suffix stays
    // empty, so no bracket is closed either.
    std::string suffix;
    for (const std::string& part : parts)
        suffix += (suffix.empty() ? " (" : ", ") + part;
    if (!suffix.empty())
        suffix += ")";

    gameState.log.push_back(kArrow + std::string("Applied ") + std::to_string(grant.amount) + " shield to " +
                            unit.card->name + suffix);
    log("[ShieldEffect]   -> Applied " + std::to_string(grant.amount) + " " + grant.shieldType + " shield to " +
        unit.card->name);
}

}  // namespace quorvane
