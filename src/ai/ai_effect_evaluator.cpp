/*
 * Sorts effects by purpose and checks whether a seat can pay for them, which the scoring functions
 * do before they weigh anything. The intent comes from the effect's hint if it has one, otherwise
 * from the words in its id, and the scorers branch on the resulting string. Changing an intent
 * word here therefore means changing those branches too. The cost check reads the structured cost
 * first and falls back to the legacy JSON cost.
 */
#include "ai/ai_effect_evaluator.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

#include "model/card_effect.h"
#include "model/game_state.h"
#include "rules/effect_values.h"

// What an effect is for, and whether its cost can be paid. The scores built on these live in
// ai_effect_evaluator_battle.cpp (battle abilities and stealth) and ai_effect_evaluator_activated.cpp.
namespace quorvane {
namespace {

std::string lowerCasedEffectId(std::string_view id) {
    std::string lower(id);
    // Taking the character as unsigned matters: tolower is undefined for negative values other
    // than EOF, which a plain char can hold.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

bool intentIdContainsAny(std::string_view id, std::initializer_list<std::string_view> parts) {
    return std::any_of(parts.begin(), parts.end(),
                       [id](std::string_view part) { return id.find(part) != std::string_view::npos; });
}

bool intentIdIsOneOf(std::string_view id, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), id) != names.end();
}

// The "min" of a cost's parameters; 1 when there is none or it is not a number.
std::int64_t variableFlowMinimum(const Json* params) {
    if (!params)
        return 1;
    // A minimum that is present is used as it is, even 0; the 1 stands in only when no whole
    // number can be read.
    return wholeNumberAt(*params, "min").value_or(1);
}

// The intent an effect id's words give, the id lower-cased first.
std::string intentOfEffectId(std::string_view effectId) {
    const std::string id = lowerCasedEffectId(effectId);
    // Checked in this order: the first that matches decides ("apply_debuff" is a debuff before it is a
    // buff, "aura_damage_reduction" a buff before it is damage).
    if (intentIdContainsAny(id, {"heal"}))
        return "heal";
    // Must precede the damage test, because these ids contain "damage" or "destroy" and would
    // otherwise be taken for attacks.
    if (intentIdContainsAny(id, {"prevent_damage"}) ||
        intentIdIsOneOf(id, {"destroy_lumenar_socket", "destroy_two_lumenar_sockets"}))
        return "control";
    if (intentIdContainsAny(id, {"aura_damage_reduction"}))
        return "buff";
    if (intentIdContainsAny(id, {"damage", "destroy"}) || id == "thorns")
        return "damage";
    if (intentIdContainsAny(id, {"debuff"}) || intentIdIsOneOf(id, {"poison", "curse", "freeze"}))
        return "debuff";
    if (intentIdContainsAny(id, {"buff", "grant_stats", "apply_shield", "aura_atk", "aura_def", "aura_manifest"}) ||
        id == "rally")
        return "buff";
    if (intentIdContainsAny(id, {"summon"}))
        return "summon";
    // "draw_card" also matches longer ids such as "draw_cards". "sacrifice_hp_draw" holds none of
    // the listed parts, so it is compared whole.
    if (intentIdContainsAny(id, {"flow", "draw_card", "discard_for", "cost_reduction"}) || id == "sacrifice_hp_draw")
        return "resource";
    if (intentIdContainsAny(id,
                            {"negate", "push", "pull", "move_unit", "swap_positions", "banish", "return_to_hand"}) ||
        intentIdIsOneOf(id, {"immobilize", "disarm_trap"}))
        return "control";
    // Must precede the stealth test: "stealth_vision" contains "stealth", yet it is about finding
    // hidden units.
    if (intentIdContainsAny(id, {"stealth_vision", "invisibility_vision"}))
        return "detection";
    if (intentIdContainsAny(id, {"stealth", "invisible", "invisibility"}))
        return "stealth";
    if (intentIdContainsAny(id, {"detection", "reveal"}))
        return "detection";
    return "utility";
}

}  // namespace

std::string AIEffectEvaluator::inferIntent(const CardEffect& effect) {
    // A hint is returned unchecked. A word that no scorer has a branch for ends in the scorer's
    // last line, for instance 5 for an activated ability.
    if (effect.aiHint && effect.aiHint->is_object()) {
        auto intent = effect.aiHint->find("intent");
        if (intent != effect.aiHint->end() && intent->is_string())
            return intent->get<std::string>();
    }
    // An unknown id has no slot in the table below, so its own text is examined on each call.
    if (effect.effect.id() == EffectId::unknown)
        return intentOfEffectId(effect.effect.text());
    // The known ids' words are read once.
    static const auto knownIntents = [] {
        // One slot for each id numbered below EffectId::unknown. This relies on unknown coming
        // after the known ids; an id numbered above it would index past the end.
        std::array<std::string, static_cast<std::size_t>(EffectId::unknown)> intents;
        for (const auto& [id, text] : EnumTraits<EffectId>::values)
            intents[static_cast<std::size_t>(id)] = intentOfEffectId(text);
        return intents;
    }();
    return knownIntents[static_cast<std::size_t>(effect.effect.id())];
}

bool AIEffectEvaluator::canAffordAbilityCost(const CardEffect& effect, const GameState& state, Player seat) {
    const PlayerState& side = state.getPlayerState(seat);
    const std::int64_t flow = side.flow;
    const auto handSize = static_cast<std::int64_t>(side.hand.size());

    if (effect.costConfig) {
        const EffectCost& cost = *effect.costConfig;
        if (cost.type == "pay_flow")
            return flow >= cost.amount;
        if (cost.type == "pay_flow_variable")
            return flow >= variableFlowMinimum(cost.params ? &*cost.params : nullptr);
        // Strictly more cards than the cost are required: to discard 1, a hand of 1 is refused and
        // a hand of 2 accepted.
        if (cost.type == "discard_card")
            return handSize > cost.amount;
        // Accepted without a look at HP or tapping, since this function is not given the unit. A
        // true result says nothing about either.
        if (cost.type == "sacrifice_hp" || cost.type == "tap" || cost.type == "none")
            return true;
        // Any other structured type: the legacy cost decides.
    }

    // The legacy form carries its own defaults: a missing flow amount reads as 0, a missing
    // discard amount as 1. Other types, and a cost that is not an object, count as payable.
    if (effect.cost && effect.cost->is_object()) {
        const Json& cost = *effect.cost;
        auto typeEntry = cost.find("type");
        const std::string type = typeEntry != cost.end() && typeEntry->is_string() ? typeEntry->get<std::string>() : "";
        if (type == "pay_flow")
            return flow >= wholeNumberAt(cost, "amount").value_or(0);
        if (type == "pay_flow_variable") {
            auto params = cost.find("params");
            return flow >= variableFlowMinimum(params != cost.end() && params->is_object() ? &*params : nullptr);
        }
        if (type == "discard_card")
            return handSize > wholeNumberAt(cost, "amount").value_or(1);
        return true;
    }
    return true;
}

std::optional<std::string> AIEffectEvaluator::getDebuffName(const CardEffect& effect) {
    // The pointer taken next looks into this local value, so the value has to stay in scope until
    // the name has been turned into text.
    const EffectValue value = effect.effectiveValue();
    const Json* json = std::get_if<Json>(&value);
    if (!json || !json->is_object())
        return std::nullopt;
    auto name = json->find("name");
    // A null name counts as no name. Debuff scoring then cannot tell which targets already carry
    // the debuff and leaves none out for that reason.
    if (name == json->end() || name->is_null())
        return std::nullopt;
    return textOf(*name);
}

}  // namespace quorvane
