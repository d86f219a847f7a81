#include "support/unit_fixtures.h"

#include "model/damage_kind.h"

namespace quorvane::testing {
namespace {

CardStats::PerKind perKind(const tsl::ordered_map<std::string, int>& values) {
    CardStats::PerKind result{};
    for (const auto& [kind, value] : values) {
        auto index = manifestKindIndex(kind);
        if (!index) throw std::invalid_argument("not a damage kind: " + kind);
        result[*index] = value;
    }
    return result;
}

}  // namespace

std::shared_ptr<const CardModel> makeUnitCard(const UnitCardSpec& spec, const std::function<void(CardModel&)>& adjust) {
    auto card = std::make_shared<CardModel>();
    card->id = spec.id;
    card->name = spec.name;
    card->type = "unit";
    card->karma = spec.karma;
    card->rarity = "common";
    card->subtype = spec.subtype;
    card->effects = spec.effects;
    CardStats stats;
    stats.hp = spec.hp;
    stats.atk = spec.atk;
    stats.def = spec.def;
    stats.speed = spec.speed;
    stats.move = spec.move;
    stats.attackRange = spec.attackRange;
    stats.visionRange = spec.visionRange;
    stats.level = spec.level;
    stats.kindAtk = perKind(spec.manifestAtk);
    stats.kindDef = perKind(spec.manifestDef);
    stats.basicAttackManifests = spec.basicAttackManifests;
    stats.retaliateManifest = spec.retaliateManifest;
    stats.isHeroUnit = spec.isHeroUnit;
    stats.heroRank = spec.heroRank;
    stats.isCastle = spec.isCastle;
    stats.isStructure = spec.isStructure;
    stats.itemSlots = spec.itemSlots;
    stats.itemSlotTypes = spec.itemSlotTypes;
    stats.width = spec.width;
    stats.height = spec.height;
    card->stats = std::move(stats);
    if (adjust) adjust(*card);
    return card;
}

std::shared_ptr<const CardModel> makeCardWithoutStats(std::string id) {
    auto card = std::make_shared<CardModel>();
    card->id = std::move(id);
    card->name = "Bare";
    card->type = "unit";
    card->karma = "neutral";
    card->rarity = "common";
    return card;
}

UnitOnBoard makeUnit(const UnitCardSpec& spec, std::string instanceId, Player owner, Position anchor,
                     UnitPlacement placement) {
    return UnitOnBoard(makeUnitCard(spec), std::move(instanceId), owner, anchor, placement);
}

CardEffect makeEffect(std::string trigger, std::string effectId, std::optional<Json> value) {
    CardEffect effect;
    effect.trigger = std::move(trigger);
    effect.effect = std::move(effectId);
    effect.value = std::move(value);
    return effect;
}

std::shared_ptr<const CardModel> makeItemCard(const ItemCardSpec& spec) {
    auto card = std::make_shared<CardModel>();
    card->id = spec.id;
    card->name = spec.id;
    card->type = "equipment";
    card->karma = "neutral";
    card->rarity = "common";
    card->effects = spec.effects;
    ItemConfig config;
    config.slotType = spec.slotType;
    config.uses = spec.uses;
    config.consumable = spec.consumable;
    config.cooldownTurns = spec.cooldownTurns;
    config.activateCost = spec.activateCost;
    config.possessed = spec.possessed;
    config.possessedHp = spec.possessedHp;
    config.unitRestrictions = spec.unitRestrictions;
    card->itemConfig = std::move(config);
    return card;
}

}  // namespace quorvane::testing
