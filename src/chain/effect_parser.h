#pragma once

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chain/activatable_effect.h"
#include "chain/chain_enums.h"
#include "model/game_enums.h"

namespace quorvane {

struct CardModel;
class UnitOnBoard;
struct CardEffect;

// Turns a card's effect records into activatable effects: speed and kind from the trigger text (and the
// card type), identity and display name from the card and the action, and the value from where the card
// records it ("int_value", else "value_map", else "value"). Holds nothing; every call makes
// new records.
class EffectParser {
public:
    // None for a passive or continuous effect.
    static std::optional<ActivatableEffect> parseCardEffect(const CardEffect& cardEffect, Player owner,
                                                            const std::shared_ptr<const CardModel>& card,
                                                            const std::shared_ptr<UnitOnBoard>& sourceUnit);
    // The card's activatable effects, in the order of its effect records.
    static std::vector<ActivatableEffect> getCardEffects(const std::shared_ptr<const CardModel>& card, Player owner,
                                                         const std::shared_ptr<UnitOnBoard>& sourceUnit = nullptr);
    // The card effects of the unit's card, for its owner, with the unit as source.
    static std::vector<ActivatableEffect> getUnitEffects(const std::shared_ptr<UnitOnBoard>& unit);
    // The effects of speed 2 or 3, in order.
    static std::vector<ActivatableEffect> getFastEffects(const std::vector<ActivatableEffect>& effects);
    // What getUnitEffects gives, narrowed to the triggers named (getFastEffects of it): the same effects
    // in the same order, without building those left out.
    static std::vector<ActivatableEffect> getUnitEffectsOn(const std::shared_ptr<UnitOnBoard>& unit,
                                                           std::initializer_list<EffectTrigger> triggers);
    static std::vector<ActivatableEffect> getFastUnitEffects(const std::shared_ptr<UnitOnBoard>& unit);

    static SpellSpeed parseSpellSpeed(const std::string& trigger, const std::string& cardType);
    static EffectType parseEffectType(const std::string& trigger);
    // What parseSpellSpeed and parseEffectType give for the key's text, read once per known trigger.
    static SpellSpeed triggerSpellSpeed(const CardEffectKey<EffectTrigger>& trigger, const std::string& cardType);
    static EffectType triggerEffectType(const CardEffectKey<EffectTrigger>& trigger);
    // "deal_damage" -> "Deal Damage"
    static std::string formatEffectName(const std::string& action);
};

}  // namespace quorvane
