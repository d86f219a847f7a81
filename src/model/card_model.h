#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>  // the record holds free JSON maps by value

#include "foundation/json.h"
#include "model/card_ai_tags.h"
#include "model/card_aim.h"
#include "model/card_art.h"
#include "model/card_cast_cost.h"
#include "model/card_effect.h"
#include "model/card_play_configs.h"
#include "model/card_stats.h"

namespace quorvane {

// One card definition as the designers wrote it: a unit, spell, item, socket card, trap or relic.
//
// A definition is built once and then shared by reference (`std::shared_ptr<const CardModel>`) between
// the card pool, decks, hands, sockets and units. It has no value equality and cannot be copied: two
// records are the same card only when they are the same object, so removing a card from a hand removes
// that very record, and two reads of the same JSON give two distinct cards.
//
// Types, kinds, modes and damage kinds are held as the texts of the card file.
struct CardModel {
    std::string id;
    std::string name;
    std::string type;  // "unit", "spell", "item", "equipment", "socket", "lumenar_socket", "trap", "relic"
    std::optional<std::string> subtype;  // "castle" marks a castle
    std::optional<std::vector<std::string>> unitSubtypes;
    std::string karma;   // "white", "black", "neutral"
    int cost = 0;        // Flow
    std::string rarity;  // "common" .. "legendary", or "token"
    std::optional<std::string> suit;
    std::optional<CardStats> stats;
    std::vector<CardEffect> effects;
    std::string description;
    std::optional<std::string> flavorText;
    std::optional<std::string> artist;
    std::string cardNumber;  // e.g. "C06/006"
    std::optional<bool> isMajorArcana;
    std::optional<Json> specialCondition;  // object
    std::optional<std::string> lore;
    std::optional<std::vector<std::string>> strategyNotes;
    std::optional<int> deckLimit;
    std::optional<bool> isStartingUnit;
    std::optional<AITags> aiTags;
    std::optional<Json> vfxConfig;  // object, carried as read (see CardAnimationConfig)
    std::optional<CardArt> art;
    std::optional<LumenarSocketConfig> socketConfig;
    std::optional<ItemConfig> itemConfig;
    std::optional<CastCost> castCost;
    std::optional<std::string> material;  // "wood", "stone", "arcane", "metal"
    std::optional<std::vector<std::string>> basicAttackManifests;
    std::optional<TrapConfig> trapConfig;

    CardModel() = default;
    CardModel(CardModel&&) = default;
    CardModel& operator=(CardModel&&) = default;
    CardModel(const CardModel&) = delete;
    CardModel& operator=(const CardModel&) = delete;

    // Reads a card; a missing required key or a value of the wrong kind throws JsonFormatError naming
    // the key ("stats.hp", "effects[1].trigger").
    static CardModel fromJson(const Json& object);
    static std::shared_ptr<const CardModel> sharedFromJson(const Json& object);
    // All 30 keys in their documented order, absent values as null.
    Json toJson() const;

    // A unit: type "unit", or a major-arcana card with stats.
    bool isUnit() const;
    bool isItem() const { return type == "item" || type == "equipment"; }
    // An item whose configuration says it is not possessed.
    bool isEquipment() const { return isItem() && itemConfig && !itemConfig->possessed; }
    bool isSocket() const { return type == "socket" || type == "lumenar_socket"; }
    bool isTrap() const { return type == "trap"; }
    bool isRelic() const { return type == "relic"; }
    // Tokens are told by rarity, not type.
    bool isToken() const { return rarity == "token"; }

    // The stats' basic-attack kinds when non-empty, else the card's own list, else empty.
    std::vector<std::string> effectiveBasicAttackManifests() const;

    std::optional<std::string> impactVfxId() const;
    std::optional<std::string> equipVfxId() const;
    std::optional<std::string> unequipVfxId() const;

    bool requiresTribute() const { return castCost && castCost->requiresUnitSacrifice(); }
    bool requiresDiscard() const { return castCost && castCost->requiresDiscard(); }
    bool hasCastCost() const { return castCost && !castCost->isFreeCost(); }

    std::vector<std::string> effectiveUnitSubtypes() const { return unitSubtypes.value_or(std::vector<std::string>{}); }
    bool hasUnitSubtypes() const { return unitSubtypes && !unitSubtypes->empty(); }

    // Targeting: the kind of target to ask for when the card is played.
    std::optional<std::string> targetingRequirement() const;  // the first effect's target
    // What the play aims at: an item's carrier for an item, else what the first effect that runs when the
    // card is played and aims at something aims at, by its target word or by its action when it carries
    // none (a unit's battle ability picks its target later).
    AimKind playAim() const;
    // The play effect that decides `playAim`, by its target word or, when it carries none, by its action
    // (its target filter narrows the units); null when none aims.
    const CardEffect* playAimEffect() const;
    bool requiresUnitTarget() const { return aimsAtOneUnit(playAim()); }
    bool requiresTilePlacement() const { return playAim() == AimKind::placementCell; }
    bool requiresVisibleTileTarget() const { return playAim() == AimKind::visibleCell; }
    bool requiresDualLumenarSocketTarget() const { return playAim() == AimKind::twoSockets; }
    bool requiresLumenarSocketTarget() const { return playAim() == AimKind::socket; }
    bool requiresFaceUpLumenarSocketTarget() const { return playAim() == AimKind::faceUpSocket; }
    bool requiresSwapTarget() const { return playAim() == AimKind::swap; }

    // The card's suit: its own, else its stats' (what its face shows, the deck filter and statistics read).
    std::optional<std::string> effectiveSuit() const;
    // "♦", "♣", "♠", "♥" for the card's suit (else the stats' suit); "?" for anything else or none.
    std::string suitSymbol() const;
    bool hasSuit() const;

private:
    std::optional<std::string> vfxConfigText(std::string_view key) const;
};

}  // namespace quorvane
