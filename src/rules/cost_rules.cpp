#include "rules/cost_rules.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include <nlohmann/json.hpp>

#include "model/card_model.h"

namespace quorvane {
namespace {

// A reduction's amount: an integer as itself, a real truncated toward zero, a text holding an integer;
// anything else 0.
std::int64_t reductionAmount(const CardEffect& effect) {
    if (!effect.value)
        return 0;
    const Json& value = *effect.value;
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    if (value.is_number_float()) {
        const double real = value.get<double>();
        return std::isfinite(real) ? static_cast<std::int64_t>(std::trunc(real)) : 0;
    }
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        try {
            std::size_t used = 0;
            const long long parsed = std::stoll(text, &used);
            return used == text.size() ? parsed : 0;
        } catch (const std::exception&) {
            return 0;
        }
    }
    return 0;
}

// The card is one of the spells a cost reduction's target word names.
bool costReductionTargets(TargetWord target, const CardModel& card) {
    if (card.type != "spell")
        return false;
    switch (target) {
        case TargetWord::whiteSpells:
            return card.karma == "white";
        case TargetWord::blackSpells:
            return card.karma == "black";
        case TargetWord::allSpells:
        case TargetWord::spells:
            return true;
        default:
            return false;
    }
}

}  // namespace

int getEffectiveCost(const GameState& state, const CardModel& card, Player seat) {
    std::int64_t total = 0;
    for (const UnitRef& unit : state.allUnits()) {
        if (unit->owner != seat || unit->currentHp <= 0)
            continue;
        for (const CardEffect& effect : unit->card->effects) {
            if (effect.trigger.id() != EffectTrigger::passive)
                continue;
            if (effect.effect.id() == EffectId::spellCostReduction && card.type == "spell")
                total += reductionAmount(effect);
            else if (effect.effect.id() == EffectId::costReduction && effect.target &&
                     costReductionTargets(effect.target->id(), card))
                total += std::llabs(reductionAmount(effect));
        }
    }
    if (total < 1)
        return card.cost;
    // A card printed below 1 Flow keeps its printed cost: a reduction never makes a card dearer.
    const std::int64_t reducedCost = std::max<std::int64_t>(card.cost - total, 1);
    return static_cast<int>(std::min<std::int64_t>(reducedCost, card.cost));
}

}  // namespace quorvane
