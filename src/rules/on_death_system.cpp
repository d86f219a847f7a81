/*
 * Turns a dead unit's on-death card effects into one result, without touching the unit, its killer
 * or the board. processOnDeathEffects walks the card's effects in order, has checkCondition
 * compare a condition with the context of the death, and adds up the amounts of the effects that
 * pass, gathering lines for the match's text log on the way. Diagnostic lines go through logLine
 * and are dropped when no callback is set.
 */
#include "rules/on_death_system.h"

#include <nlohmann/json.hpp>

#include "model/card_model.h"
#include "model/unit_on_board.h"
#include "rules/effect_values.h"

namespace quorvane {
namespace {

// The fallback stands in both for a missing value and for one that wholeNumber cannot read.
std::int64_t deathAmount(const Json* value, std::int64_t fallback) {
    if (!value)
        return fallback;
    return wholeNumber(*value).value_or(fallback);
}

const char* flag(bool value) {
    return value ? "true" : "false";
}

}  // namespace

void OnDeathSystem::logLine(const std::string& text) const {
    if (log_)
        log_("[OnDeathSystem] " + text);
}

// Effects of the same kind add up: two damageAllEnemies effects of 2 and 1 give 3. For the amounts
// the card's order does not matter; it decides the order of the messages and tokens.
OnDeathResult OnDeathSystem::processOnDeathEffects(const UnitOnBoard& unit, const DeathContext& context) const {
    OnDeathResult result;
    const std::string& name = unit.card->name;
    logLine("Processing on-death effects for " + name);
    logLine(std::string("  Context: byDamage=") + flag(context.byDamage) + ", byCombat=" + flag(context.byCombat) +
            ", bySpell=" + flag(context.bySpell) + ", byDestroy=" + flag(context.byDestroy));

    for (const CardEffect& effect : unit.card->effects) {
        if (effect.trigger.id() != EffectTrigger::onDeath)
            continue;
        const CardEffectKey<EffectId>& action = effect.effect;
        logLine("  Processing effect: " + action);
        // An effect without a condition runs on every death. A failed condition skips this effect
        // alone; the later ones are still tried.
        if (effect.condition && !checkCondition(*effect.condition, context)) {
            logLine("    -> Condition \"" + textOf(*effect.condition) + "\" not met, skipping");
            continue;
        }
        const Json* value = effect.value ? &*effect.value : nullptr;
        if (action.id() == EffectId::returnToHand) {
            result.returnToHand = true;
            result.messages.push_back(name + " returns to hand instead of being destroyed");
            logLine("    -> Return to hand");
        } else if (action.id() == EffectId::damageAllEnemies) {
            const std::int64_t n = deathAmount(value, 1);
            result.damageAllEnemies += n;
            result.messages.push_back(name + " deals " + std::to_string(n) + " damage to all enemies on death");
            logLine("    -> Damage all enemies: " + std::to_string(n));
        } else if (action.id() == EffectId::damageVisibleNonStructureEnemies) {
            const std::int64_t n = deathAmount(value, 1);
            result.damageVisibleNonStructureEnemies += n;
            result.messages.push_back(name + " deals " + std::to_string(n) +
                                      " damage to all visible enemy units on death");
            logLine("    -> Damage visible non-structure enemies: " + std::to_string(n));
        } else if (action.id() == EffectId::damageKiller) {
            // The default is 0 here, so an effect without a value does not strike back, while the
            // other damage effects default to 1.
            const std::int64_t n = deathAmount(value, 0);
            // Without a killer there is nobody to strike back at.
            if (n > 0 && context.killer) {
                result.damageKiller += n;
                result.messages.push_back(name + " deals " + std::to_string(n) + " damage to " +
                                          context.killer->card->name);
                logLine("    -> Damage killer: " + std::to_string(n));
            }
        } else if (action.id() == EffectId::drawCard || action.id() == EffectId::drawCards) {
            const std::int64_t n = deathAmount(value, 1);
            result.cardsToDraw += n;
            result.messages.push_back("Owner draws " + std::to_string(n) + " card(s) from " + name + "'s death");
            logLine("    -> Draw " + std::to_string(n) + " card(s)");
        } else if (action.id() == EffectId::summonToken) {
            // There is no default token, so an effect without a value is passed over without a
            // message.
            if (value) {
                const std::string token = textOf(*value);
                result.tokensToSummon.push_back(token);
                result.messages.push_back(name + " summons a token on death");
                logLine("    -> Summon token: " + token);
            }
        } else if (action == "explode") {
            const std::int64_t n = deathAmount(value, 1);
            const std::int64_t radius = deathAmount(effect.radius ? &*effect.radius : nullptr, 1);
            result.explodeDamage += n;
            result.messages.push_back(name + " explodes for " + std::to_string(n) + " damage");
            logLine("    -> Explode: " + std::to_string(n) + " damage, radius " + std::to_string(radius));
        } else {
            logLine("    -> Unknown on_death effect: " + action);
        }
    }
    return result;
}

// Reduces both forms of a condition to one text and looks up the matching fact. The flags are
// independent: a death built by DeathContext::combat meets by_damage, by_combat and has_killer,
// but not by_spell or by_destroy. Because unknown texts pass, a misspelled condition lets its
// effect run on every death, and only the log line tells of it.
bool OnDeathSystem::checkCondition(const Json& condition, const DeathContext& context) const {
    std::string type;
    if (condition.is_string()) {
        type = condition.get<std::string>();
    } else if (condition.is_object()) {
        auto found = condition.find("type");
        if (found == condition.end())
            return true;
        type = textOf(*found);
    } else {
        return true;
    }
    if (type == "by_damage")
        return context.byDamage;
    if (type == "by_combat")
        return context.byCombat;
    if (type == "by_spell")
        return context.bySpell;
    if (type == "by_destroy")
        return context.byDestroy;
    if (type == "has_killer")
        return context.killer != nullptr;
    logLine("Unknown condition: " + type);
    return true;
}

}  // namespace quorvane
