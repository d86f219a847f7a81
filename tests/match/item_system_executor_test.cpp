/*
 * Checks how items move between a player's hand, a unit's slots and the scrap pile, and what their
 * effects do on the way. Requests to equip, unequip or use an item return an error text for the
 * first broken rule, or nullopt on success. A unit's death takes another path: its items are
 * handled slot by slot, and a released spirit acts on nearby units before its item is reported
 * lost. Game-over checks, overlay clearing and defeats leave the executor through hooks, which the
 * tests use to count or record them.
 */
#include "match/item_system_executor.h"

#include <nlohmann/json.hpp>

#include "executor_fixture.h"
#include "model/card_effect.h"
#include "support/packaged_cards.h"

namespace quorvane {
namespace {

using testing::ExecutorFixture;
using testing::ItemCardRecipe;
using testing::makeEffect;
using testing::makeItemCard;
using testing::packagedCard;
using testing::packagedCardJson;
using Lines = std::vector<std::string>;

// Makes a separate card object with new costs, leaving the one passed in alone. Hand checks go by
// object, not by card id, so a test must put this very copy in the hand. Give an equip cost only
// for item cards, as it is written through the item settings.
std::shared_ptr<const CardModel> withCost(std::shared_ptr<const CardModel> card, int cost,
                                          std::optional<int> equipCost = std::nullopt) {
    auto copy = std::make_shared<CardModel>(CardModel::fromJson(card->toJson()));
    copy->cost = cost;
    copy->name = card->name;
    if (equipCost)
        copy->itemConfig->equipCost = *equipCost;
    return copy;
}

class ItemSystemTest : public ExecutorFixture {
protected:
    ItemSystemTest() {
        match.phase(GamePhase::mainPhase).current(Player::player1).flow(Player::player1, 5);
        // The executor already holds a pointer to the hooks, so callbacks set here, or later in a
        // test, still reach it.
        hooks.onCheckGameOver = [this] { ++gameOverChecks; };
        hooks.onClearBuffDebuffOverlays = [this](UnitOnBoard& unit) { cleared.push_back(unit.instanceId); };
    }

    // Slot 0 takes weapons and slot 1 takes any item, which the slot numbers in the tests rely on.
    UnitRef knightAt(Position at, Player owner = Player::player1, std::string name = "Knight") {
        return match.place({.card = {.name = std::move(name), .itemSlots = 2, .itemSlotTypes = {"weapon", "any"}},
                            .owner = owner,
                            .at = at});
    }

    testing::SlotExecutorHooks hooks;
    ItemSystemExecutor executor{match.state(), diagnosticsSink(), &hooks};
    int gameOverChecks = 0;
    std::vector<std::string> cleared;
};

TEST_F(ItemSystemTest, AnEquipIsRefusedWithTheFirstBrokenRuleAndChangesNothing) {
    auto sword = packagedCard("item_sword_of_dawn");  // cost 2, weapon
    auto knight = knightAt({9, 9});
    auto enemy = knightAt({3, 3}, Player::player2, "Enemy Knight");
    // Three ways to be unfit share one message: no HP, off the board while still referenced, and,
    // with the peasant, no item slots.
    auto fallen = knightAt({9, 10});
    fallen->currentHp = 0;
    auto gone = knightAt({9, 11});
    match->removeUnit(gone);
    auto peasant = match.place({.card = {.name = "Peasant"}, .at = {9, 12}});
    match.hand(Player::player1, {sword});

    EXPECT_EQ(executor.equipItemToUnit(testing::makeSpellCard(), knight), "Card is not an item");
    EXPECT_EQ(executor.equipItemToUnit(sword, enemy), "Can only equip items to your own units");
    EXPECT_EQ(executor.equipItemToUnit(sword, fallen), "Unit cannot equip this item");
    EXPECT_EQ(executor.equipItemToUnit(sword, gone), "Unit cannot equip this item");
    EXPECT_EQ(executor.equipItemToUnit(sword, peasant), "Unit cannot equip this item");
    // Another copy of the sword, not the one in the hand.
    EXPECT_EQ(executor.equipItemToUnit(CardModel::sharedFromJson(packagedCardJson("item_sword_of_dawn")), knight),
              "Item not in hand");
    match.flow(Player::player1, 1);
    EXPECT_EQ(executor.equipItemToUnit(sword, knight), "Not enough Flow (need 2, have 1)");
    // Flow is still 1, so two rules are broken at once, and the message shows that the phase is
    // checked before the cost.
    match.phase(GamePhase::battlePhase);
    EXPECT_EQ(executor.equipItemToUnit(sword, knight), "Can only equip items during Main Phase");

    EXPECT_EQ(match->player1.hand.size(), 1u);
    EXPECT_EQ(match->player1.flow, 1);
    EXPECT_TRUE(knight->equippedItems.empty());
    EXPECT_TRUE(match->log.empty());

    match.phase(GamePhase::mainPhase);
    // Flow is still 1 here, below the cost of 2, yet the knight is listed: the search looks at the
    // unit's fitness, not at whether the player can pay.
    const std::vector<UnitRef> targets = executor.getValidEquipTargets(*sword);
    EXPECT_EQ(targets, std::vector<UnitRef>{knight});
    EXPECT_TRUE(executor.getValidEquipTargets(*testing::makeSpellCard()).empty());
}

TEST_F(ItemSystemTest, AnEquipPaysTheCostPlusTheEquipCostAndRunsTheOnEquipEffects) {
    auto knight = knightAt({9, 9});
    knight->currentHp = 4;
    // Card cost 2 plus equip cost 1 takes 3 of the 5 Flow and leaves 2. An item with slot type
    // "any" lands in slot 1, passing over the free weapon slot.
    auto charm = withCost(makeItemCard({.id = "charm",
                                        .slotType = "any",
                                        .effects = {makeEffect("on_equip", "heal_equipped_unit", 3),
                                                    makeEffect("on_equip", "grant_ability", Json("flying"))}}),
                          2, 1);
    match.hand(Player::player1, {charm});
    EXPECT_EQ(executor.equipItemToUnit(charm, knight), std::nullopt);
    EXPECT_EQ(match->player1.flow, 2);
    EXPECT_TRUE(match->player1.hand.empty());
    EXPECT_TRUE(match->player1.scrapPile.empty());
    ASSERT_NE(knight->getEquippedItem(1), nullptr);
    EXPECT_EQ(knight->currentHp, 7);
    EXPECT_EQ(newLog(), (Lines{"Alice equipped charm to Knight", "  → Knight healed for 3 HP"}));
    EXPECT_EQ(numbers(), Lines{"healing 3 on " + knight->instanceId});
    EXPECT_EQ(played(), Lines{"equipment_equip"});
    EXPECT_EQ(diagnostics, (Lines{"[ItemEffect] on_equip: heal_equipped_unit on Knight",
                                  "[ItemEffect] on_equip: grant_ability on Knight"}));
}

TEST_F(ItemSystemTest, ANegativeEquipCostFromCardDataCostsNothingExtraAndGrantsNoFlow) {
    auto knight = knightAt({9, 9});
    // Added as it stands, -5 would make the price 2 - 5 = -3 and raise Flow from 5 to 8. Counted
    // as 0, it leaves the card cost of 2, so 3 Flow remain.
    auto sword = withCost(packagedCard("item_sword_of_dawn"), 2, -5);
    match.hand(Player::player1, {sword});
    EXPECT_EQ(executor.equipItemToUnit(sword, knight), std::nullopt);
    EXPECT_EQ(match->player1.flow, 3);
}

TEST_F(ItemSystemTest, UnequippedPossessedItemsReturnToTheHandAndOthersGoToScrap) {
    auto knight = knightAt({9, 9});
    auto blade = packagedCard("item_spirit_blade");
    auto sword = packagedCard("item_sword_of_dawn");
    ASSERT_TRUE(knight->equipItem(blade, 0, true));
    ASSERT_TRUE(knight->equipItem(sword, 1, true));
    auto enemy = knightAt({3, 3}, Player::player2);

    EXPECT_EQ(executor.unequipItemFromUnit(enemy, 0), "Can only unequip from your own units");
    EXPECT_EQ(executor.unequipItemFromUnit(knight, 1 + 5), "No item in that slot");
    match.phase(GamePhase::battlePhase);
    EXPECT_EQ(executor.unequipItemFromUnit(knight, 0), "Can only unequip items during Main Phase");
    match.phase(GamePhase::mainPhase);

    EXPECT_EQ(executor.unequipItemFromUnit(knight, 0), std::nullopt);
    EXPECT_EQ(executor.unequipItemFromUnit(knight, 1), std::nullopt);
    // The possessed blade goes back to the hand and the sword to scrap. The comparison is by
    // pointer, so the same card objects must come back, not copies.
    EXPECT_EQ(match->player1.hand, std::vector<std::shared_ptr<const CardModel>>{blade});
    EXPECT_EQ(match->player1.scrapPile, std::vector<std::shared_ptr<const CardModel>>{sword});
    EXPECT_TRUE(knight->equippedItems.empty());
    EXPECT_EQ(knight->getEffectiveManifestAtk("slash"), 0);
    EXPECT_EQ(newLog(), (Lines{"Spirit Blade (possessed) returned to hand", "Sword of Dawn sent to scrap"}));
}

TEST_F(ItemSystemTest, AConsumableHealsThenIsConsumedAndAReusableItemGoesOnCooldown) {
    auto knight = knightAt({9, 9});
    knight->currentHp = 4;
    auto potion = packagedCard("item_health_potion");  // consumable, 1 use, activate cost 0, heals 5
    auto totem = makeItemCard({.id = "totem",
                               .slotType = "weapon",
                               .cooldownTurns = 2,
                               .activateCost = 1,
                               .effects = {makeEffect("on_item_activate", "buff_equipped_unit")}});
    ASSERT_TRUE(knight->equipItem(totem, 0, true));
    ASSERT_TRUE(knight->equipItem(potion, 1, true));

    // The heal is logged before the activation, and the item is consumed last. Healing 5 from 4 HP
    // gives 9.
    EXPECT_EQ(executor.useItemAbility(knight, 1), std::nullopt);
    EXPECT_EQ(knight->currentHp, 9);
    EXPECT_EQ(newLog(),
              (Lines{"  → Knight healed for 5 HP", "Alice activated Health Potion", "Health Potion was consumed"}));
    EXPECT_EQ(match->player1.scrapPile, std::vector<std::shared_ptr<const CardModel>>{potion});
    EXPECT_EQ(knight->getEquippedItem(1), nullptr);
    EXPECT_EQ(played(), Lines{"heal_burst"});

    // The potion was free, so the totem's cost of 1 brings Flow from 5 to 4. Its cooldown of 2
    // begins at once and blocks the very next call.
    EXPECT_EQ(executor.useItemAbility(knight, 0), std::nullopt);
    EXPECT_EQ(match->player1.flow, 4);
    EXPECT_EQ(knight->getEquippedItem(0)->currentCooldown, 2);
    EXPECT_FALSE(knight->isTapped);
    EXPECT_EQ(executor.useItemAbility(knight, 0), "Item is on cooldown (2 turns remaining)");
}

TEST_F(ItemSystemTest, AnItemUseIsRefusedWithTheFirstBrokenRule) {
    auto knight = knightAt({9, 9});
    auto sword = packagedCard("item_sword_of_dawn");
    // This condition turns the usual phase rule round: the rune is refused in the main phase and
    // allowed in battle.
    CardEffect rune = makeEffect("on_item_activate", "damage_target");
    rune.condition = Json("battle_phase_only");
    auto battleRune = makeItemCard({.id = "Rune", .slotType = "any", .activateCost = 3, .effects = {rune}});
    ASSERT_TRUE(knight->equipItem(sword, 0, true));
    ASSERT_TRUE(knight->equipItem(battleRune, 1, true));
    auto enemy = knightAt({3, 3}, Player::player2);

    EXPECT_EQ(executor.useItemAbility(enemy, 0), "Can only use items on your own units");
    EXPECT_EQ(executor.useItemAbility(knight, 7), "No item in that slot");
    EXPECT_EQ(executor.useItemAbility(knight, 0), "Item has no activated ability");
    EXPECT_EQ(executor.useItemAbility(knight, 1), "Can only use Rune during Battle Phase");
    match.phase(GamePhase::battlePhase);
    // In the main phase this sword was refused for lacking an ability; now the phase message wins,
    // so the phase rule is checked first.
    EXPECT_EQ(executor.useItemAbility(knight, 0), "Can only use items during Main Phase");
    match.flow(Player::player1, 2);
    EXPECT_EQ(executor.useItemAbility(knight, 1), "Not enough Flow (need 3, have 2)");
    // Flow is 2 against a price of 3, so running out of uses is reported ahead of the missing
    // Flow.
    knight->getEquippedItem(1)->remainingUses = 0;
    EXPECT_EQ(executor.useItemAbility(knight, 1), "Item has no uses remaining");

    // A use count of -1 passes where 0 is refused. Paying 3 of 3 Flow leaves 0, and this battle
    // use taps the knight, unlike the totem's use in the main phase.
    knight->getEquippedItem(1)->remainingUses = -1;
    match.flow(Player::player1, 3);
    EXPECT_EQ(executor.useItemAbility(knight, 1), std::nullopt);
    EXPECT_TRUE(knight->isTapped);
    EXPECT_EQ(match->player1.flow, 0);
    EXPECT_EQ(newLog(), Lines{"Alice activated Rune"});
}

TEST_F(ItemSystemTest, ADyingUnitsItemsAreLostAndAPossessedSpiritBurstsAroundIt) {
    auto knight = knightAt({7, 7});
    ASSERT_TRUE(knight->equipItem(packagedCard("item_sword_of_dawn"), 0, true));
    ASSERT_TRUE(knight->equipItem(packagedCard("item_spirit_blade"), 1, true));  // light burst 3 and 3
    // The burst reaches cells one step away, diagonals included: from (7,7) that covers (6,6),
    // (6,7) and (8,8), but not (5,7), which is two steps off.
    auto orc = match.place({.card = {.name = "Orc"}, .owner = Player::player2, .at = {6, 6}});
    auto saint = match.place({.card = {.name = "Saint"}, .owner = Player::player2, .at = {6, 7}});
    saint->addStatusEffect("damage_immune");
    auto archer = match.place({.card = {.name = "Archer"}, .at = {8, 8}});
    archer->currentHp = 5;
    auto far = match.place({.card = {.name = "Troll"}, .owner = Player::player2, .at = {5, 7}});
    knight->currentHp = 0;

    executor.handleEquippedItemsOnDeath(*knight);
    // Player 1's units are reached before player 2's.
    EXPECT_EQ(newLog(), (Lines{"Sword of Dawn was lost!", "  → Light burst healed Archer for 3 HP",
                               "  → Light burst dealt 3 shock damage to Orc",
                               "  → Light burst dealt 3 shock damage to Saint", "Spirit Blade was lost!"}));
    // The orc drops from 10 to 7. The immune saint stays at 10, though it is still logged, shown
    // with a number and counted among the 2 enemies.
    EXPECT_EQ(orc->currentHp, 7);
    EXPECT_EQ(saint->currentHp, 10);
    EXPECT_EQ(archer->currentHp, 8);
    EXPECT_EQ(far->currentHp, 10);
    EXPECT_EQ(numbers(), (Lines{"healing 3 on " + archer->instanceId, "rawDamage 3 on " + orc->instanceId,
                                "rawDamage 3 on " + saint->instanceId}));
    EXPECT_EQ(played(), Lines{"lightning_burst"});
    EXPECT_EQ(diagnostics,
              (Lines{"[ItemEffect] on_item_destroyed: shatter", "[ItemEffect] on_spirit_released: spirit_light_burst",
                     "[SpiritLightBurst] 3 damage to 2 enemies, healed 1 allies for 3"}));
    // On death both items are scrapped, even the possessed blade, which an unequip would return to
    // the hand.
    EXPECT_EQ(match->player1.scrapPile.size(), 2u);
    EXPECT_TRUE(knight->equippedItems.empty());
    EXPECT_EQ(gameOverChecks, 1);
    EXPECT_EQ(cleared, Lines{knight->instanceId});
}

TEST_F(ItemSystemTest, ASpiritsKillLeavesThroughTheDeathPathWithItsLine) {
    std::vector<std::string> defeated;
    // Here the hook takes the fallen unit off the board. When no such hook is set, the executor
    // removes the unit itself, as the next test shows.
    hooks.onUnitDefeated = [&](const UnitRef& unit, const UnitRef&) {
        defeated.push_back(unit->card->name);
        match->removeUnit(unit);
    };
    auto knight = knightAt({7, 7});
    ASSERT_TRUE(knight->equipItem(packagedCard("item_shadow_blade"), 0, true));  // 2 to adjacent enemies
    match.place({.card = {.name = "Imp", .hp = 2}, .owner = Player::player2, .at = {6, 8}});

    // The knight's HP was not lowered: the call acts on its items without requiring that it has
    // reached 0.
    executor.handleEquippedItemsOnDeath(*knight);
    EXPECT_EQ(newLog(), (Lines{"  → Spirit dealt 2 damage to Imp", "  → Imp was destroyed!",
                               "Hungering Shadow Blade was lost!"}));
    EXPECT_EQ(defeated, Lines{"Imp"});
}

TEST_F(ItemSystemTest, ASpiritsNearbyDamageRemovesWhatFallsAndReadsOnlyWholeNumbers) {
    auto knight = knightAt({7, 7});
    ASSERT_TRUE(knight->equipItem(packagedCard("item_shadow_blade"), 0, true));  // 2 to adjacent enemies
    // 2.5 counts as 0, not as 2. That release still logs, shows a number and plays its effect but
    // takes no HP, so the Orc goes from 10 to 8 by the first blade alone.
    CardEffect odd = makeEffect("on_spirit_released", "deal_damage_to_enemies_nearby", 2.5);
    ASSERT_TRUE(knight->equipItem(makeItemCard({.id = "odd", .possessed = true, .effects = {odd}}), 1, true));
    auto imp = match.place({.card = {.name = "Imp", .hp = 2}, .owner = Player::player2, .at = {6, 8}});
    auto orc = match.place({.card = {.name = "Orc"}, .owner = Player::player2, .at = {8, 7}});

    // The Imp falls partway through the first release, and the Orc after it must still be reached.
    executor.handleEquippedItemsOnDeath(*knight);
    EXPECT_EQ(newLog(),
              (Lines{"  → Spirit dealt 2 damage to Imp", "  → Imp was destroyed!", "  → Spirit dealt 2 damage to Orc",
                     "Hungering Shadow Blade was lost!", "  → Spirit dealt 0 damage to Orc", "odd was lost!"}));
    EXPECT_EQ(match->getUnitById(imp->instanceId), nullptr);
    EXPECT_EQ(match->player2.scrapPile.size(), 1u);
    EXPECT_EQ(orc->currentHp, 8);
    EXPECT_EQ(numbers().back(), "rawDamage 0 on " + orc->instanceId);
    EXPECT_EQ(played(), (Lines{"explosion_shadow", "explosion_shadow"}));
    // One check for each of the two releases, including the one that dealt 0 damage.
    EXPECT_EQ(gameOverChecks, 2);
}

}  // namespace
}  // namespace quorvane
