/*
 * Turns a card's JSON object into an in-memory card record and back, and answers the questions
 * that play and display code ask of it. Reading goes key by key through the json helpers, which
 * hand the nested objects to the record types' own readers, so a malformed value stops the whole
 * read. The queries are const and derive their answers on each call from the stored texts and
 * optionals. Several of them settle a fallback between the card and its stats, while the targeting
 * ones depend on the order of the effects list.
 */
#include "model/card_model.h"

#include <algorithm>
#include <array>

#include <nlohmann/json.hpp>

#include "model/card_free_json.h"

namespace quorvane {
using json::orNull;
using json::recordOrNull;

CardModel CardModel::fromJson(const Json& object) {
    // Checked before any key is looked up, so a value that is not an object is rejected as a whole
    // rather than as a missing "id".
    json::requireObject(object, "");
    CardModel card;
    card.id = json::requireString(object, "id");
    card.name = json::requireString(object, "name");
    card.type = json::requireString(object, "type");
    card.subtype = json::optionalString(object, "subtype");
    card.unitSubtypes = json::optionalStringList(object, "unit_subtypes");
    card.karma = json::requireString(object, "karma");
    card.cost = json::requireTruncatedInt32(object, "cost");
    card.rarity = json::requireString(object, "rarity");
    card.suit = json::optionalString(object, "suit");
    card.stats = json::optionalRecord<CardStats>(object, "stats");
    // The list itself must be present. The name passed along lets an error inside an element be
    // reported with its position, as in "effects[1].trigger".
    card.effects = json::asRecordList<CardEffect>(json::require(object, "effects"), "effects");
    card.description = json::requireString(object, "description");
    card.flavorText = json::optionalString(object, "flavor_text");
    card.artist = json::optionalString(object, "artist");
    card.cardNumber = json::requireString(object, "card_number");
    card.isMajorArcana = json::optionalBool(object, "is_major_arcana");
    card.specialCondition = optionalCardObject(object, "special_condition");
    card.lore = json::optionalString(object, "lore");
    card.strategyNotes = json::optionalStringList(object, "strategy_notes");
    card.deckLimit = json::optionalTruncatedInt32(object, "deck_limit");
    card.isStartingUnit = json::optionalBool(object, "is_starting_unit");
    card.aiTags = json::optionalRecord<AITags>(object, "ai_tags");
    card.vfxConfig = optionalCardObject(object, "vfx_config");
    card.art = json::optionalRecord<CardArt>(object, "art");
    card.socketConfig = json::optionalRecord<LumenarSocketConfig>(object, "socket_config");
    card.itemConfig = json::optionalRecord<ItemConfig>(object, "item_config");
    card.castCost = json::optionalRecord<CastCost>(object, "cast_cost");
    card.material = json::optionalString(object, "material");
    // This key is camelCase among snake_case neighbours, and toJson must spell it the same way.
    // CardStats reads a list under the same name from within "stats".
    card.basicAttackManifests = json::optionalStringList(object, "basicAttackManifests");
    card.trapConfig = json::optionalRecord<TrapConfig>(object, "trap_config");
    return card;
}

std::shared_ptr<const CardModel> CardModel::sharedFromJson(const Json& object) {
    // The temporary is moved into the shared allocation, which the type requires because its copy
    // constructor is deleted.
    return std::make_shared<const CardModel>(fromJson(object));
}

Json CardModel::toJson() const {
    // Mirrors fromJson key for key and in the same order; a new field has to be added to both or
    // it is lost on a round trip.
    Json object = Json::object();
    object["id"] = id;
    object["name"] = name;
    object["type"] = type;
    object["subtype"] = orNull(subtype);
    object["unit_subtypes"] = orNull(unitSubtypes);
    object["karma"] = karma;
    object["cost"] = cost;
    object["rarity"] = rarity;
    object["suit"] = orNull(suit);
    object["stats"] = recordOrNull(stats);
    object["effects"] = json::recordList(effects);
    object["description"] = description;
    object["flavor_text"] = orNull(flavorText);
    object["artist"] = orNull(artist);
    object["card_number"] = cardNumber;
    object["is_major_arcana"] = orNull(isMajorArcana);
    object["special_condition"] = orNull(specialCondition);
    object["lore"] = orNull(lore);
    object["strategy_notes"] = orNull(strategyNotes);
    object["deck_limit"] = orNull(deckLimit);
    object["is_starting_unit"] = orNull(isStartingUnit);
    object["ai_tags"] = recordOrNull(aiTags);
    object["vfx_config"] = orNull(vfxConfig);
    object["art"] = recordOrNull(art);
    object["socket_config"] = recordOrNull(socketConfig);
    object["item_config"] = recordOrNull(itemConfig);
    object["cast_cost"] = recordOrNull(castCost);
    object["material"] = orNull(material);
    object["basicAttackManifests"] = orNull(basicAttackManifests);
    object["trap_config"] = recordOrNull(trapConfig);
    return object;
}

bool CardModel::isUnit() const {
    // An absent major-arcana flag counts as false. A card of type "spell" flagged major arcana is
    // a unit when it has stats and is not one without them.
    return type == "unit" || (isMajorArcana.value_or(false) && stats);
}

std::vector<std::string> CardModel::effectiveBasicAttackManifests() const {
    // The two lists are never merged: with {"a"} in the stats and {"a", "b"} on the card, the
    // result is {"a"}. An empty stats list counts as not given.
    if (stats && !stats->basicAttackManifests.empty())
        return stats->basicAttackManifests;
    return basicAttackManifests.value_or(std::vector<std::string>{});
}

std::optional<std::string> CardModel::vfxConfigText(std::string_view key) const {
    if (!vfxConfig)
        return std::nullopt;
    // The end check must come before the type check, since the end iterator cannot be
    // dereferenced. The type check keeps get from throwing on a number or null, so such an entry
    // reads as absent.
    auto entry = vfxConfig->find(key);
    if (entry == vfxConfig->end() || !entry->is_string())
        return std::nullopt;
    return entry->get<std::string>();
}

std::optional<std::string> CardModel::impactVfxId() const {
    return vfxConfigText("impact_vfx_id");
}
std::optional<std::string> CardModel::equipVfxId() const {
    return vfxConfigText("equip_vfx_id");
}
std::optional<std::string> CardModel::unequipVfxId() const {
    return vfxConfigText("unequip_vfx_id");
}

std::optional<std::string> CardModel::targetingRequirement() const {
    // front() on an empty vector is undefined, so this guard has to come first. Later effects are
    // not consulted: if the first has no target and the second has one, the answer is none.
    if (effects.empty())
        return std::nullopt;
    const std::optional<CardEffectKey<TargetWord>>& target = effects.front().target;
    return target ? std::optional<std::string>(target->text()) : std::nullopt;
}

// Only an effect that runs when the card is played aims when it is played: a unit's battle ability, say,
// picks its target in the battle phase.
const CardEffect* CardModel::playAimEffect() const {
    // List order decides between several candidates. The returned pointer refers into `effects`,
    // so it is valid only while this card lives and the list is unchanged.
    for (const CardEffect& effect : effects) {
        if (effect.trigger.id() == EffectTrigger::onPlay && effect.aim() != AimKind::none)
            return &effect;
    }
    return nullptr;
}

AimKind CardModel::playAim() const {
    // Tested before the effects, so an item aims at its carrier even when one of its play effects
    // has an aim of its own.
    if (isItem())
        return AimKind::equipCarrier;
    const CardEffect* aiming = playAimEffect();
    return aiming ? aiming->aim() : AimKind::none;
}

std::optional<std::string> CardModel::effectiveSuit() const {
    // The card's own suit wins whenever it is present, even if the stats name a different one.
    return suit ? suit : (stats ? stats->suit : std::nullopt);
}

std::string CardModel::suitSymbol() const {
    const std::optional<std::string> name = effectiveSuit();
    // Comparing an empty optional with a text gives false, so a card without a suit falls through
    // every test to "?". The match is exact: "Hearts" also ends at "?".
    if (name == "diamonds")
        return "\u2666";
    if (name == "clubs")
        return "\u2663";
    if (name == "spades")
        return "\u2660";
    if (name == "hearts")
        return "\u2665";
    return "?";
}

bool CardModel::hasSuit() const {
    // Asks only whether a suit text is present, so it can be true for a card whose symbol is "?".
    return effectiveSuit().has_value();
}

}  // namespace quorvane
