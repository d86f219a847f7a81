/*
 * Covers items on units from three sides: which slot an item may take, whether a unit may equip
 * it, and the counters an equipped item carries for uses, cooldown and kills. findSlotForItem only
 * proposes a slot, canSlotAcceptItem judges one slot, and equipItem has the last word, so a caller
 * must check its result. Equipping and unequipping also change the stats a unit shows with its
 * items.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "model/equipped_item.h"
#include "model/unit_on_board.h"
#include "support/unit_fixtures.h"

namespace quorvane {
namespace {

using testing::ItemCardRecipe;
using testing::makeCardWithoutStats;
using testing::makeEffect;
using testing::makeItemCard;
using testing::makeUnit;
using testing::makeUnitCard;
using testing::UnitCardRecipe;

// Passed as the last argument of equipItem and unequipItem throughout these tests; none of them
// varies it.
constexpr bool kSun = true;

// nullopt gives an item without a slot type, which is not the same as an item whose type is the
// text "any".
std::shared_ptr<const CardModel> typedItem(std::optional<std::string> slotType, std::string id = "item_x") {
    return makeItemCard({.id = std::move(id), .slotType = std::move(slotType)});
}

TEST(ItemSlots, CountAndTypesComeFromTheUnitCard) {
    UnitOnBoard twoAny = makeUnit({.itemSlots = 2});
    EXPECT_EQ(twoAny.itemSlotCount(), 2);
    EXPECT_EQ(twoAny.getSlotType(0), "any");
    EXPECT_EQ(twoAny.getSlotType(1), "any");

    // Fewer types than slots: the missing ones count as "any" when asked by index, while
    // itemSlotTypes returns the card's list unpadded.
    UnitOnBoard weaponFirst = makeUnit({.itemSlots = 2, .itemSlotTypes = {"weapon"}});
    EXPECT_EQ(weaponFirst.getSlotType(0), "weapon");
    EXPECT_EQ(weaponFirst.getSlotType(1), "any");
    EXPECT_EQ(weaponFirst.itemSlotTypes(), std::vector<std::string>{"weapon"});
    EXPECT_EQ(weaponFirst.emptySlotCount(), 2);

    UnitOnBoard bare(makeCardWithoutStats(), "b", Player::player1, {0, 0});
    EXPECT_FALSE(bare.hasItemSlots());
    EXPECT_FALSE(bare.canEquipItem(*typedItem(std::nullopt)));
}

TEST(ItemSlots, WhereAnItemGoes) {
    struct Case {
        const char* label;
        std::vector<std::string> slotTypes;  // three slots
        std::vector<std::int64_t> occupied;  // filled with untyped items first
        std::optional<std::string> itemType;
        std::int64_t slot;
    };
    // A typed item looks first for an empty slot of its type, then for an empty "any" slot, then
    // for the first empty one; an untyped item starts with the "any" slots. With weapon, armor,
    // any and slot 0 filled, a weapon lands in 2, passing over the empty armor slot 1.
    const Case cases[] = {
        {"weapon to the weapon slot", {"any", "weapon", "armor"}, {}, "weapon", 1},
        {"weapon slot taken: an any slot", {"weapon", "armor", "any"}, {0}, "weapon", 2},
        {"untyped to the first any slot", {"weapon", "any", "armor"}, {}, std::nullopt, 1},
        {"untyped without any slot: the first empty", {"weapon", "armor", "ring"}, {0}, std::nullopt, 1},
        {"typed without a fitting slot: first empty anyway", {"armor", "ring", "ring"}, {}, "weapon", 0},
        {"all full", {"any", "any", "any"}, {0, 1, 2}, std::nullopt, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        UnitOnBoard unit = makeUnit({.itemSlots = 3, .itemSlotTypes = c.slotTypes});
        // Filled directly in the map, past the equip checks, so that only the search is under
        // test.
        for (std::int64_t index : c.occupied)
            unit.equippedItems.insert({index, EquippedItem(typedItem(std::nullopt, "filler"))});
        EXPECT_EQ(unit.findSlotForItem(*typedItem(c.itemType)), c.slot);
    }
}

TEST(ItemSlots, WhichSlotAcceptsWhichItem) {
    UnitOnBoard unit = makeUnit({.itemSlots = 3, .itemSlotTypes = {"weapon", "any", "armor"}});
    struct Case {
        std::int64_t index;
        std::optional<std::string> itemType;
        bool accepted;
    };
    // A typed slot takes its own type or an untyped item. An item whose type is the text "any" is
    // no wildcard: the weapon slot refuses it and the "any" slot takes it. Valid indexes are 0 to
    // 2, so 3 and -1 are refused.
    const Case cases[] = {
        {0, "weapon", true}, {0, "armor", false},      {0, std::nullopt, true},
        {1, "armor", true},  {1, std::nullopt, true},  {0, "any", false},
        {1, "any", true},    {3, std::nullopt, false}, {-1, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "slot " << c.index << " item " << c.itemType.value_or("(none)"));
        EXPECT_EQ(unit.canSlotAcceptItem(c.index, *typedItem(c.itemType)), c.accepted);
    }
    ASSERT_TRUE(unit.equipItem(typedItem(std::nullopt), 1, kSun));
    EXPECT_FALSE(unit.canSlotAcceptItem(1, *typedItem(std::nullopt)));  // one item per slot
}

TEST(ItemEquip, OneItemPerSlotTypeAndTypedItemsNeedAFittingSlot) {
    UnitOnBoard unit = makeUnit({.itemSlots = 2, .itemSlotTypes = {"weapon", "any"}});
    auto sword = typedItem("weapon", "item_sword");
    ASSERT_TRUE(unit.canEquipItem(*sword));
    EXPECT_EQ(unit.findSlotForItem(*sword), 0);
    ASSERT_TRUE(unit.equipItem(sword, 0, kSun));
    EXPECT_TRUE(unit.hasItemInSlotType("weapon"));
    // The "any" slot 1 is still empty, so it does not count as taken.
    EXPECT_FALSE(unit.hasItemInSlotType("any"));
    // Refused although slot 1 is free, since a filled weapon slot rules out a second weapon; the
    // untyped item below may still use that free slot.
    EXPECT_FALSE(unit.canEquipItem(*typedItem("weapon", "item_axe")));  // a second weapon
    EXPECT_TRUE(unit.canEquipItem(*typedItem(std::nullopt)));

    // A weapon on a unit whose only slot is armour: the search offers the slot, equipping refuses it.
    UnitOnBoard armoured = makeUnit({.itemSlots = 1, .itemSlotTypes = {"armor"}});
    EXPECT_TRUE(armoured.canEquipItem(*sword));
    EXPECT_FALSE(armoured.equipItem(sword, armoured.findSlotForItem(*sword), kSun));
    EXPECT_TRUE(armoured.equippedItems.empty());

    // An untyped item in a typed slot marks that type as taken.
    UnitOnBoard ringed = makeUnit({.itemSlots = 2, .itemSlotTypes = {"ring", "any"}});
    ASSERT_TRUE(ringed.equipItem(typedItem(std::nullopt), 0, kSun));
    EXPECT_TRUE(ringed.hasItemInSlotType("ring"));
    EXPECT_FALSE(ringed.canEquipItem(*typedItem("ring")));

    // Only items can be equipped.
    EXPECT_FALSE(makeUnit({.itemSlots = 1}).canEquipItem(*makeUnitCard()));
}

TEST(ItemEquip, UnitRestrictions) {
    struct Case {
        const char* label;
        std::vector<std::string> restrictions;
        UnitCardRecipe unit;
        bool allowed;
    };
    // One matching entry is enough. An entry can name a card id, a subtype, "hero", or "hero_"
    // plus a rank, and the rank form needs both the hero flag and the same rank.
    const Case cases[] = {
        {"empty list accepts all", {}, {}, true},
        {"card id", {"unit_knight"}, {.id = "unit_knight"}, true},
        {"other card id", {"unit_knight"}, {.id = "unit_squire"}, false},
        {"subtype", {"undead"}, {.subtype = "undead"}, true},
        {"hero", {"hero"}, {.isHeroUnit = true}, true},
        {"hero wanted, plain unit", {"hero"}, {}, false},
        {"queen", {"hero_queen"}, {.isHeroUnit = true, .heroRank = "queen"}, true},
        {"queen wanted, king given", {"hero_queen"}, {.isHeroUnit = true, .heroRank = "king"}, false},
        {"rank without hero flag", {"hero_queen"}, {.heroRank = "queen"}, false},
        {"any entry may match", {"unit_other", "hero_jack"}, {.isHeroUnit = true, .heroRank = "jack"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        UnitCardRecipe recipe = c.unit;
        // Gives each unit one free slot without a set type, so a refusal can only come from the
        // restrictions.
        recipe.itemSlots = 1;
        auto item = makeItemCard({.unitRestrictions = c.restrictions});
        EXPECT_EQ(makeUnit(recipe).canEquipItem(*item), c.allowed);
    }
}

TEST(ItemEquip, UnequipReturnsTheItemAndRebuildsTheLayer) {
    UnitOnBoard unit = makeUnit({.atk = 1, .itemSlots = 2});
    auto item = makeItemCard({.effects = {makeEffect("on_equip", "bonus", Json::parse(R"({"atk": 3})"))}});
    // Slot 1 is filled before slot 0 so that insertion order and slot order differ.
    ASSERT_TRUE(unit.equipItem(item, 1, kSun));
    ASSERT_TRUE(unit.equipItem(typedItem(std::nullopt), 0, kSun));
    // Base attack 1 plus the item's 3.
    EXPECT_EQ(unit.effectiveAtkWithItems(), 4);
    EXPECT_EQ(unit.emptySlotCount(), 0);
    ASSERT_EQ(unit.getAllEquippedItems().size(), 2u);
    EXPECT_EQ(unit.getAllEquippedItems()[0]->card, item);  // insertion order, not slot order

    // Neither a slot the unit lacks nor, at the end, one already emptied is an error: both give an
    // empty optional.
    EXPECT_FALSE(unit.unequipItem(5, kSun).has_value());
    auto removed = unit.unequipItem(1, kSun);
    ASSERT_TRUE(removed.has_value());
    EXPECT_EQ(removed->card, item);
    // The bonus leaves with the item: 4 goes back to 1.
    EXPECT_EQ(unit.effectiveAtkWithItems(), 1);
    EXPECT_EQ(unit.getEquippedItem(1), nullptr);
    EXPECT_FALSE(unit.unequipItem(1, kSun).has_value());
}

TEST(EquippedItemTest, StartingCountersFromTheConfiguration) {
    // The counters start from the card: remainingUses is the configured 2, and the 6 HP are taken
    // over because the item is possessed.
    EquippedItem limited(makeItemCard({.uses = 2, .possessed = true, .possessedHp = 6}));
    EXPECT_EQ(limited.remainingUses, 2);
    EXPECT_EQ(limited.possessedHp, 6);
    EXPECT_EQ(limited.getDestinationOnUnequip(), ItemDestination::hand);

    EquippedItem plain(makeItemCard({.possessedHp = 6}));
    // -1 marks an item without a use limit.
    EXPECT_EQ(plain.remainingUses, -1);
    EXPECT_FALSE(plain.possessedHp.has_value());  // only a possessed item has HP of its own
    EXPECT_EQ(plain.getDestinationOnUnequip(), ItemDestination::scrap);

    // Counters passed in win over the card: the 7 uses stay 7 though the card says 2.
    EquippedItem given(makeItemCard({.uses = 2}), {.currentCooldown = 1, .remainingUses = 7, .killStacks = 2});
    EXPECT_EQ(given.currentCooldown, 1);
    EXPECT_EQ(given.remainingUses, 7);
    EXPECT_EQ(given.killStacks, 2);
    EXPECT_THROW(EquippedItem(nullptr), std::invalid_argument);
}

TEST(EquippedItemTest, UsesCooldownsAndActivation) {
    EquippedItem twice(makeItemCard({.uses = 2, .activateCost = 1}));
    EXPECT_TRUE(twice.canActivate());
    // use tells whether the item is now spent: going from 2 to 1 gives false, from 1 to 0 gives
    // true, and at 0 it can no longer be activated.
    EXPECT_FALSE(twice.use());
    EXPECT_EQ(twice.remainingUses, 1);
    EXPECT_TRUE(twice.use());
    EXPECT_EQ(twice.remainingUses, 0);
    EXPECT_FALSE(twice.canActivate());

    EquippedItem unlimited(makeItemCard({.activateCost = 0}));
    EXPECT_FALSE(unlimited.use());
    // Using the item leaves -1 as it is; counting it down would lose the mark for no limit.
    EXPECT_EQ(unlimited.remainingUses, -1);
    // A consumable is spent by its first use even without a use count.
    EXPECT_TRUE(EquippedItem(makeItemCard({.consumable = true, .activateCost = 0})).use());

    EquippedItem cooling(makeItemCard({.cooldownTurns = 1, .activateCost = 2}));
    EXPECT_FALSE(cooling.use());
    // Using the item starts the cooldown at the configured number of turns, and activation stays
    // barred until it is back at 0.
    EXPECT_EQ(cooling.currentCooldown, 1);
    EXPECT_FALSE(cooling.canActivate());
    cooling.currentCooldown -= 1;  // the owner's next turn start
    EXPECT_TRUE(cooling.canActivate());

    EXPECT_FALSE(EquippedItem(makeItemCard({})).canActivate());  // no activated ability
    EXPECT_FALSE(EquippedItem(makeUnitCard()).use());            // no item configuration

    UnitOnBoard unit = makeUnit({.itemSlots = 2});
    ASSERT_TRUE(unit.equipItem(makeItemCard({}), 0, kSun));
    // An equipped item without an activated ability does not count; the second item, with an
    // activation cost, does.
    EXPECT_FALSE(unit.hasActivatableItems());
    ASSERT_TRUE(unit.equipItem(makeItemCard({.activateCost = 1}), 1, kSun));
    EXPECT_TRUE(unit.hasActivatableItems());
}

TEST(EquippedItemTest, KillStacksStopAtTheFirstKillEffectsMaximum) {
    // The passive effect comes first in the list and is skipped; of the two kill effects the first
    // sets the limit, 3, and the later 10 has no say.
    CardEffect capped = makeEffect("on_equipped_unit_kills", "stack", Json::parse(R"({"atk": 1})"));
    capped.maxStacks = 3;
    CardEffect later = capped;
    later.maxStacks = 10;
    EquippedItem item(makeItemCard({.effects = {makeEffect("passive", "x"), capped, later}}));
    EXPECT_TRUE(item.hasOnKillEffect());
    EXPECT_EQ(item.maxKillStacks(), 3);
    // Ends only because canGainKillStacks turns false at 3; were the limit ignored, the loop would
    // run on.
    while (item.canGainKillStacks())
        ++item.killStacks;
    EXPECT_EQ(item.killStacks, 3);

    // Without maxStacks the limit is -1, which means unlimited, so even 1000 stacks leave room for
    // more.
    EquippedItem unlimited(makeItemCard({.effects = {makeEffect("on_equipped_unit_kills", "stack")}}));
    EXPECT_EQ(unlimited.maxKillStacks(), -1);
    unlimited.killStacks = 1000;
    EXPECT_TRUE(unlimited.canGainKillStacks());

    // No kill effect means no stacks at all, unlike a kill effect without a maximum.
    EquippedItem none(makeItemCard({}));
    EXPECT_FALSE(none.hasOnKillEffect());
    EXPECT_FALSE(none.canGainKillStacks());
}

}  // namespace
}  // namespace quorvane
