/*
 * Adds up the Flow a unit's card grants when the unit is tributed. It walks the card's effects in
 * order, skips other triggers, and returns the sum with one message per grant, so the unit itself
 * is only read.
 */
#include "rules/on_tribute_system.h"

#include <nlohmann/json.hpp>

#include "model/card_model.h"
#include "model/unit_on_board.h"
#include "rules/effect_values.h"

namespace quorvane {

void OnTributeSystem::logLine(const std::string& text) const {
    if (log_)
        log_("[OnTributeSystem] " + text);
}

OnTributeResult OnTributeSystem::processOnTributeEffects(const UnitOnBoard& unit) const {
    OnTributeResult result;
    const std::string& name = unit.card->name;
    logLine("Processing on-tribute effects for " + name);
    for (const CardEffect& effect : unit.card->effects) {
        if (effect.trigger.id() != EffectTrigger::onTribute)
            continue;
        logLine("  Processing effect: " + effect.effect);
        // An on-tribute effect with another id is logged and skipped, so the effects after it
        // still count.
        if (effect.effect.id() != EffectId::gainFlow) {
            logLine("    -> Unknown on_tribute effect: " + effect.effect);
            continue;
        }
        // A number (truncated) or a text holding a whole number; anything else grants 1.
        std::optional<std::int64_t> amount;
        if (effect.value && effect.value->is_string())
            amount = wholeNumberFromText(effect.value->get_ref<const std::string&>());
        else if (effect.value)
            amount = wholeNumber(*effect.value);
        // A missing value or unreadable text counts as 1, while a readable 0 stays 0: one effect
        // with 3 and one without a value give 4.
        const std::int64_t n = amount.value_or(1);
        result.flowGained += n;
        result.messages.push_back(name + " grants " + std::to_string(n) + " Flow on tribute");
        logLine("    -> Gain flow: +" + std::to_string(n));
    }
    return result;
}

}  // namespace quorvane
