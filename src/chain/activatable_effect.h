#pragma once

#include <memory>
#include <optional>
#include <string>

#include "chain/chain_enums.h"
#include "chain/context_data.h"
#include "foundation/json.h"
#include "model/card_aim.h"
#include "model/card_effect_key.h"
#include "model/effect_id.h"
#include "model/effect_trigger.h"
#include "model/game_enums.h"
#include "model/position.h"

namespace quorvane {

struct CardModel;
class UnitOnBoard;

// One effect that can enter a chain: a card effect of a unit or a spell, a socket trigger or a trap. Its
// makers fill every field when they make it; it refers to the match's cards, units and cells and never
// outlives the match.
struct ActivatableEffect {
    // Card effects: card id, trigger and action joined by "_"; socket triggers: "socket_" and the
    // socketed card's instance id; traps: "trap_" and the trap's id.
    std::string id;
    std::string name;
    std::optional<std::string> description;
    SpellSpeed speed = SpellSpeed::speed1;
    EffectType type = EffectType::triggerOptional;
    std::shared_ptr<const CardModel> sourceCard;  // null for a trap
    std::shared_ptr<UnitOnBoard> sourceUnit;      // null for spells, sockets and traps
    std::optional<Position> targetPosition;       // a trap's cell
    Player owner = Player::player1;
    CardEffectKey<EffectTrigger> trigger;
    std::optional<CardEffectKey<TargetWord>> target;  // the effect's target word
    CardEffectKey<EffectId> action;                   // the effect action, e.g. "deal_damage"
    std::optional<Json> value;
    bool overheal = false;
    std::optional<ContextData> contextData;

    // "<name> (Speed <n>, EffectType.<type>)"
    std::string toString() const;

    // Same identity and the same content; units and cards compare by identity.
    bool operator==(const ActivatableEffect& other) const;
};

}  // namespace quorvane
