/*
 * Builds card models and board units for tests from small recipes, so that a test names just the
 * values it cares about. Unit cards go through one builder, which copies the recipe into a card
 * and its stats record, turns the per-kind values into indexed tables and lets a callback have the
 * last word; the archer and the units on the board are made through it. The card without stats and
 * the item card are assembled separately and leave the stats record unset. Each call makes a new
 * card, handed out as a pointer to const, so changes belong in the recipe or the callback.
 */
#include "support/unit_fixtures.h"

#include "model/card_stats.h"
#include "model/damage_kind.h"

namespace quorvane::testing {
namespace {

// Turns named values into a table indexed by damage kind: {"slash", 2} puts 2 in the slot of
// slash, and kinds not listed keep their value-initialised entry.
CardStats::PerKind perKind(const tsl::ordered_map<std::string, int>& values) {
    CardStats::PerKind result{};
    for (const auto& [kind, value] : values) {
        auto index = manifestKindIndex(kind);
        // An unknown name throws here, so a misspelt kind in a recipe stops the test instead of
        // quietly losing its value.
        if (!index)
            throw std::invalid_argument("not a damage kind: " + kind);
        result[*index] = value;
    }
    return result;
}

}  // namespace

std::shared_ptr<const CardModel> makeUnitCard(const UnitCardRecipe& recipe,
                                              const std::function<void(CardModel&)>& adjust) {
    auto card = std::make_shared<CardModel>();
    card->id = recipe.id;
    card->name = recipe.name;
    card->type = "unit";
    card->karma = recipe.karma;
    card->rarity = "common";
    card->subtype = recipe.subtype;
    card->effects = recipe.effects;
    CardStats stats;
    stats.hp = recipe.hp;
    stats.atk = recipe.atk;
    stats.def = recipe.def;
    stats.speed = recipe.speed;
    stats.move = recipe.move;
    stats.attackRange = recipe.attackRange;
    stats.visionRange = recipe.visionRange;
    stats.level = recipe.level;
    stats.kindAtk = perKind(recipe.manifestAtk);
    stats.kindDef = perKind(recipe.manifestDef);
    stats.basicAttackManifests = recipe.basicAttackManifests;
    stats.retaliateManifest = recipe.retaliateManifest;
    stats.isHeroUnit = recipe.isHeroUnit;
    stats.heroRank = recipe.heroRank;
    stats.isCastle = recipe.isCastle;
    stats.isStructure = recipe.isStructure;
    stats.itemSlots = recipe.itemSlots;
    stats.itemSlotTypes = recipe.itemSlotTypes;
    stats.width = recipe.width;
    stats.height = recipe.height;
    card->stats = std::move(stats);
    // Runs last, once the stats record is in the card: a callback may dereference card.stats, and
    // what it sets overrides the recipe. An empty function is skipped, since calling one would
    // throw.
    if (adjust)
        adjust(*card);
    return card;
}

std::shared_ptr<const CardModel> makeSlashAndMagicArcherCard(std::string id) {
    // Fields not named here keep the recipe's defaults, such as 10 hp and neutral karma.
    return makeUnitCard({.id = std::move(id),
                         .name = "Archer",
                         .atk = 2,
                         .attackRange = 1,
                         .visionRange = 4,
                         .manifestAtk = {{"slash", 2}, {"magic", 5}},
                         .basicAttackManifests = {"slash", "magic"}},
                        [](CardModel& card) {
                            // Only magic gets its own entry, with reach 3; slash has none, and the
                            // card's attackRange stays 1.
                            card.stats->manifestAttackConfigs =
                                tsl::ordered_map<std::string, ManifestAttackConfig>{{"magic", {3, true, "bolt", {}}}};
                        });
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

UnitOnBoard makeUnit(const UnitCardRecipe& recipe, std::string instanceId, Player owner, Position anchor,
                     UnitPlacement placement) {
    // Two calls with the same recipe give units with equal but separate card objects.
    return UnitOnBoard(makeUnitCard(recipe), std::move(instanceId), owner, anchor, placement);
}

CardEffect makeEffect(std::string trigger, std::string effectId, std::optional<Json> value) {
    CardEffect effect;
    effect.trigger = std::move(trigger);
    effect.effect = std::move(effectId);
    effect.value = std::move(value);
    return effect;
}

// The type stays "equipment" even when the recipe is consumable, and the id doubles as the name.
std::shared_ptr<const CardModel> makeItemCard(const ItemCardRecipe& recipe) {
    auto card = std::make_shared<CardModel>();
    card->id = recipe.id;
    card->name = recipe.id;
    card->type = "equipment";
    card->karma = "neutral";
    card->rarity = "common";
    card->effects = recipe.effects;
    ItemConfig config;
    config.slotType = recipe.slotType;
    config.uses = recipe.uses;
    config.consumable = recipe.consumable;
    config.cooldownTurns = recipe.cooldownTurns;
    config.activateCost = recipe.activateCost;
    config.possessed = recipe.possessed;
    config.possessedHp = recipe.possessedHp;
    config.unitRestrictions = recipe.unitRestrictions;
    card->itemConfig = std::move(config);
    return card;
}

}  // namespace quorvane::testing
