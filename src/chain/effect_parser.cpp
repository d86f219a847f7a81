/*
 * Derives an effect's speed and kind from the wording of its trigger and builds activatable
 * effects from a card's records. The text rules sit in parseSpellSpeed and parseEffectType; their
 * answers for known triggers are worked out once and kept in a table, while unknown texts are read
 * afresh on each call. Every list of effects built from a card passes through parseCardEffect,
 * which drops passive and continuous ones. The variants for units filter by trigger or speed
 * before building, so that unwanted records cost no string work.
 */
#include "chain/effect_parser.h"
#include "chain/effect_parameters.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "model/card_model.h"
#include "model/unit_on_board.h"

namespace quorvane {
namespace {

// Matched as whole texts. Without this list these names would fall to the "on_" and last rules of
// parseEffectType and count as optional: "on_hit" is mandatory, "on_hit_optional" is not.
constexpr std::array<std::string_view, 12> kMandatoryTriggers{
    "on_summon", "on_death",   "on_attack", "on_hit",      "on_kill",       "on_cast",
    "on_equip",  "on_unequip", "on_play",   "end_of_turn", "start_of_turn", "end_of_battle_phase"};

// The effect's parameters where the card keeps them: "int_value", else "value_map", else "value".
std::optional<Json> recordedValue(const CardEffect& cardEffect) {
    // The first field that is set wins, so a card carrying both an int value and a map yields the
    // plain number.
    if (cardEffect.intValue)
        return Json(*cardEffect.intValue);
    if (cardEffect.valueMap)
        return cardEffect.valueMap;
    return cardEffect.value;
}

// What a trigger's text says about its speed and kind, read once for each known trigger.
struct TriggerReading {
    // Depends on the text alone; unlike the speed, the card type has no say in it.
    EffectType type = EffectType::triggerOptional;
    bool counterWords = false;  // speed 3 whatever the card
    bool quickWords = false;    // speed 2 whatever the card
};

// The empty card type keeps the trap rule out, so both flags reflect the trigger's words only and
// the table can serve cards of every type. triggerSpellSpeed adds the trap rule afterwards.
TriggerReading readTrigger(const std::string& trigger) {
    TriggerReading reading;
    reading.type = EffectParser::parseEffectType(trigger);
    reading.counterWords = EffectParser::parseSpellSpeed(trigger, "") == SpellSpeed::speed3;
    reading.quickWords = EffectParser::parseSpellSpeed(trigger, "") == SpellSpeed::speed2;
    return reading;
}

using TriggerReadings = std::array<TriggerReading, static_cast<std::size_t>(EffectTrigger::unknown)>;

// Built on the first call and then shared. The enum value is the index and EffectTrigger::unknown
// is the size, so unknown must stay numbered after every known trigger. A trigger without a text
// in EnumTraits would keep the default reading: optional, speed 1.
const TriggerReadings& knownTriggerReadings() {
    static const TriggerReadings readings = [] {
        TriggerReadings table{};
        for (const auto& [id, text] : EnumTraits<EffectTrigger>::values)
            table[static_cast<std::size_t>(id)] = readTrigger(std::string(text));
        return table;
    }();
    return readings;
}

TriggerReading triggerReading(const CardEffectKey<EffectTrigger>& trigger) {
    // Many different texts share the unknown id, so their reading cannot be cached under it. The
    // test also keeps the index below inside the table, where unknown would be one past the end.
    if (trigger.id() == EffectTrigger::unknown)
        return readTrigger(trigger.text());
    return knownTriggerReadings()[static_cast<std::size_t>(trigger.id())];
}

}  // namespace

// Must give the same answer as parseSpellSpeed for the key's text. Counter words are tested first,
// so a trap with a "counter" trigger has speed 3 and a trap with "on_play" has speed 2.
SpellSpeed EffectParser::triggerSpellSpeed(const CardEffectKey<EffectTrigger>& trigger, const std::string& cardType) {
    const TriggerReading reading = triggerReading(trigger);
    if (reading.counterWords)
        return SpellSpeed::speed3;
    if (reading.quickWords || cardType == "trap")
        return SpellSpeed::speed2;
    return SpellSpeed::speed1;
}

EffectType EffectParser::triggerEffectType(const CardEffectKey<EffectTrigger>& trigger) {
    return triggerReading(trigger).type;
}

SpellSpeed EffectParser::parseSpellSpeed(const std::string& trigger, const std::string& cardType) {
    // Comes before the trap and quick rules so that the higher speed wins: a text holding both
    // "quick" and "counter" gives speed 3.
    if (contains(trigger, "counter") || contains(trigger, "negate_activation"))
        return SpellSpeed::speed3;
    if (cardType == "trap" || contains(trigger, "quick") || trigger == "during_either_turn" ||
        trigger == "in_response" || trigger == "when_opponent_attacks")
        return SpellSpeed::speed2;
    return SpellSpeed::speed1;
}

// The first matching rule decides, so the order is part of the result. A text with both "negate"
// and "quick" is a counter, and the exact names in kMandatoryTriggers are tried before the looser
// prefix rules.
EffectType EffectParser::parseEffectType(const std::string& trigger) {
    if (trigger == "passive")
        return EffectType::passive;
    if (trigger == "continuous")
        return EffectType::continuous;
    if (contains(trigger, "negate") || trigger == "counter")
        return EffectType::counter;
    if (contains(trigger, "quick") || trigger == "during_either_turn" || trigger == "in_response")
        return EffectType::quick;
    if (std::find(kMandatoryTriggers.begin(), kMandatoryTriggers.end(), trigger) != kMandatoryTriggers.end())
        return EffectType::triggerMandatory;
    // "when_attacked" is mandatory, while "when_attacked_optional" fails this test and is caught
    // by the next one.
    if (trigger.starts_with("when_") && !contains(trigger, "optional"))
        return EffectType::triggerMandatory;
    if (contains(trigger, "optional") || trigger.starts_with("if_") || trigger.starts_with("on_"))
        return EffectType::triggerOptional;
    if (trigger == "activated_ability" || trigger == "main_phase" || trigger == "once_per_turn")
        return EffectType::ignition;
    // Unrecognised wording ends as an optional trigger, so a new trigger name that should be
    // mandatory needs a rule above.
    return EffectType::triggerOptional;
}

// Each underscore becomes one space, even beside an empty piece, so "a__b" gives "A", two spaces
// and "B". Letters after the first of a piece keep their case, and an empty action gives an empty
// name.
std::string EffectParser::formatEffectName(const std::string& action) {
    std::string name;
    std::size_t start = 0;
    while (true) {
        std::size_t end = action.find('_', start);
        std::string piece = action.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!piece.empty())
            piece[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(piece[0])));
        name += piece;
        if (end == std::string::npos)
            break;
        name += ' ';
        start = end + 1;
    }
    return name;
}

// The card must not be null, since it is read without a check; getCardEffects makes that check for
// its callers.
std::optional<ActivatableEffect> EffectParser::parseCardEffect(const CardEffect& cardEffect, Player owner,
                                                               const std::shared_ptr<const CardModel>& card,
                                                               const std::shared_ptr<UnitOnBoard>& sourceUnit) {
    EffectType type = triggerEffectType(cardEffect.trigger);
    if (type == EffectType::passive || type == EffectType::continuous)
        return std::nullopt;
    ActivatableEffect effect;
    // Made of card, trigger and action but not of the unit, so two units with the same card
    // produce equal ids. Telling them apart takes sourceUnit.
    effect.id = card->id + "_" + cardEffect.trigger + "_" + cardEffect.effect;
    effect.name = card->name + " - " + formatEffectName(cardEffect.effect);
    effect.description = cardEffect.description;
    effect.speed = triggerSpellSpeed(cardEffect.trigger, card->type);
    effect.type = type;
    effect.sourceCard = card;
    effect.sourceUnit = sourceUnit;
    effect.owner = owner;
    effect.trigger = cardEffect.trigger;
    effect.target = cardEffect.target;
    effect.action = cardEffect.effect;
    effect.value = recordedValue(cardEffect);
    effect.overheal = cardEffect.overheal;
    return effect;
}

std::vector<ActivatableEffect> EffectParser::getCardEffects(const std::shared_ptr<const CardModel>& card, Player owner,
                                                            const std::shared_ptr<UnitOnBoard>& sourceUnit) {
    std::vector<ActivatableEffect> effects;
    if (!card)
        return effects;
    for (const CardEffect& cardEffect : card->effects)
        if (auto effect = parseCardEffect(cardEffect, owner, card, sourceUnit))
            effects.push_back(std::move(*effect));
    return effects;
}

// The unit must exist, but a unit without a card simply gives an empty list, because
// getCardEffects handles the null card.
std::vector<ActivatableEffect> EffectParser::getUnitEffects(const std::shared_ptr<UnitOnBoard>& unit) {
    return getCardEffects(unit->card, unit->owner, unit);
}

// Compares trigger ids, so texts outside the enum match only if unknown is among the triggers. The
// unit must have a card.
std::vector<ActivatableEffect> EffectParser::getUnitEffectsOn(const std::shared_ptr<UnitOnBoard>& unit,
                                                              std::initializer_list<EffectTrigger> triggers) {
    std::vector<ActivatableEffect> effects;
    for (const CardEffect& cardEffect : unit->card->effects)
        if (std::find(triggers.begin(), triggers.end(), cardEffect.trigger.id()) != triggers.end())
            if (auto effect = parseCardEffect(cardEffect, unit->owner, unit->card, unit))
                effects.push_back(std::move(*effect));
    return effects;
}

std::vector<ActivatableEffect> EffectParser::getFastUnitEffects(const std::shared_ptr<UnitOnBoard>& unit) {
    std::vector<ActivatableEffect> effects;
    // Speed alone does not let an effect in: a "passive" trigger on a trap card has speed 2 and
    // passes this test, yet parseCardEffect still drops it.
    for (const CardEffect& cardEffect : unit->card->effects)
        if (isFast(triggerSpellSpeed(cardEffect.trigger, unit->card->type)))
            if (auto effect = parseCardEffect(cardEffect, unit->owner, unit->card, unit))
                effects.push_back(std::move(*effect));
    return effects;
}

// Works on effects already built and uses their stored speed, without reading the trigger again.
// The matches are copies; the input stays unchanged.
std::vector<ActivatableEffect> EffectParser::getFastEffects(const std::vector<ActivatableEffect>& effects) {
    std::vector<ActivatableEffect> fast;
    for (const ActivatableEffect& effect : effects)
        if (isFast(effect.speed))
            fast.push_back(effect);
    return fast;
}

}  // namespace quorvane
