#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <tsl/ordered_map.h>
#include <nlohmann/json.hpp>

#include "model/card_model.h"
#include "model/unit_on_board.h"

namespace quorvane::testing {

// A few statistics of a unit card; everything else keeps the card record's defaults. Per-kind values
// are given as {"slash", 2}.
struct UnitCardRecipe {
    std::string id = "unit_test";
    std::string name = "Test Unit";
    std::string karma = "neutral";
    std::optional<std::string> subtype{};
    int hp = 10;
    std::optional<int> atk{};
    std::optional<int> def{};
    std::optional<int> speed{};
    std::optional<int> move{};
    std::optional<int> attackRange{};
    std::optional<int> visionRange{};
    std::optional<int> level{};
    tsl::ordered_map<std::string, int> manifestAtk{};
    tsl::ordered_map<std::string, int> manifestDef{};
    std::vector<std::string> basicAttackManifests{};
    std::optional<std::string> retaliateManifest{};
    bool isHeroUnit = false;
    std::optional<std::string> heroRank{};
    bool isCastle = false;
    bool isStructure = false;
    int itemSlots = 0;
    std::vector<std::string> itemSlotTypes{};
    int width = 1;
    int height = 1;
    std::vector<CardEffect> effects{};
};

// A unit card built from the recipe; `adjust` may change anything else before the card is shared.
std::shared_ptr<const CardModel> makeUnitCard(const UnitCardRecipe& recipe = {},
                                              const std::function<void(CardModel&)>& adjust = {});
// An archer card ("archer" unless named otherwise): slash at 2 reaches the next cell, magic at 5 three cells.
std::shared_ptr<const CardModel> makeSlashAndMagicArcherCard(std::string id = "archer");
// A unit card without a stats record.
std::shared_ptr<const CardModel> makeCardWithoutStats(std::string id = "unit_bare");

// A unit made from a new card of the recipe.
UnitOnBoard makeUnit(const UnitCardRecipe& recipe = {}, std::string instanceId = "u1", Player owner = Player::player1,
                     Position anchor = {7, 7}, UnitPlacement placement = {});

// One card effect with a trigger, an effect id and an optional "value".
CardEffect makeEffect(std::string trigger, std::string effectId, std::optional<Json> value = std::nullopt);

// An item card ("equipment") with an item configuration and effects.
struct ItemCardRecipe {
    std::string id = "item_test";
    std::optional<std::string> slotType{};
    std::optional<int> uses{};
    bool consumable = false;
    std::optional<int> cooldownTurns{};
    std::optional<int> activateCost{};
    bool possessed = false;
    std::optional<int> possessedHp{};
    std::optional<std::vector<std::string>> unitRestrictions{};
    std::vector<CardEffect> effects{};
};
std::shared_ptr<const CardModel> makeItemCard(const ItemCardRecipe& recipe = {});

}  // namespace quorvane::testing
