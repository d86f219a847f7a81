/*
 * Drives battle abilities from the check through target choice and payment to the effect, and
 * compares the result record, the units, the player's resources and the diagnostic lines. Casters
 * are either packaged cards or units whose single effect is written as JSON in the test. Most
 * tests put units on the board, set HP, Flow, hand and sight, and then call use(), which passes
 * everything on to useBattleAbility. A recurring rule is that a refusal costs nothing: Flow and
 * hand must be as they were before the call.
 */
#include "rules/battle_ability_system.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "foundation/virtual_clock.h"
#include "model/tile_upgrade.h"
#include "support/match_fixture.h"
#include "support/packaged_cards.h"

namespace quorvane {
namespace {

using testing::effectFromJson;
using testing::MatchFixture;
using testing::packagedCard;
using testing::packagedToken;

using Lines = std::vector<std::string>;

class BattleAbilityTest : public ::testing::Test {
protected:
    // Declared before match, which takes its address: members are built in this order and
    // destroyed in reverse, so the clock outlives the fixture. Its fixed start also makes buff ids
    // predictable, since they carry this reading divided by 1000.
    VirtualClock clock{1'700'000'000'000'000};
    MatchFixture match{{.clock = &clock}};
    Lines lines;

    BattleAbilityTest() {
        // Diagnostics of other systems are dropped here, so a test can compare the whole of lines
        // with the exact text it expects.
        match.context().diagnostics = [this](const std::string& line) {
            if (line.starts_with("[BattleAbility] "))
                lines.push_back(line);
        };
        // A plain grass board around the tests' cells, whatever the built-in map has there.
        for (auto tile = match->tiles.begin(); tile != match->tiles.end(); ++tile) {
            tile.value().type = TileType::grass;
            // The upgrade has to go as well as the terrain, because it can change what a tile
            // does: further down, a wood bridge lets a line cross a river.
            tile.value().upgrade.reset();
        }
    }

    UnitRef caster(const std::string& path, Position at = {7, 7}, Player owner = Player::player1) {
        return match.place({.cardRef = packagedCard(path), .owner = owner, .at = at});
    }
    // The card carries this one effect and no other, so the ability found on the unit is the one
    // in the text.
    UnitRef casterWith(const std::string& effectJson, Position at = {7, 7}, int hp = 10) {
        return match.place(
            {.card = {.id = "caster", .name = "Caster", .hp = hp, .effects = {effectFromJson(effectJson)}}, .at = at});
    }
    // The hp argument overwrites the hp in the recipe, so a test that needs another value must
    // pass it here and not in card.
    UnitRef unit(Position at, Player owner = Player::player1, int hp = 10, testing::UnitCardRecipe card = {}) {
        card.hp = hp;
        return match.place({.card = std::move(card), .owner = owner, .at = at});
    }
    // Supplies packagedToken as the lookup for token cards; tests that need a missing lookup call
    // useBattleAbility directly. Leaving chosen empty means that no amount was picked, which is
    // not the same as picking 0.
    BattleAbilityResult use(const UnitRef& who, std::optional<Position> target,
                            std::shared_ptr<const CardModel> discard = nullptr,
                            std::optional<std::int64_t> chosen = std::nullopt) {
        return BattleAbilitySystem::useBattleAbility(who, match.state(), discard, target, packagedToken, chosen);
    }
    PlayerState& p1() { return match->player1; }
};

// The ally stands two columns away and goes from 3 to 7 HP, while Flow drops from 3 to 2. A
// successful use also spends the caster's move and its attack.
TEST_F(BattleAbilityTest, PackagedHealerPaysFlowAndHealsAWoundedAlly) {
    auto healer = caster("minor_arcana/unit_white_014");
    auto ally = unit({7, 9});
    ally->currentHp = 3;
    match.flow(Player::player1, 3);

    BattleAbilityResult result = use(healer, Position{7, 9});

    EXPECT_TRUE(result.success) << result.message;
    EXPECT_EQ(result.message, "Sanctified Healer healed Test Unit for 4 HP");
    EXPECT_EQ(result.healedAmount, 4);
    EXPECT_EQ(result.flowPaid, 1);
    EXPECT_EQ(result.targetPosition, (Position{7, 9}));
    EXPECT_EQ(result.targetUnitId, ally->instanceId);
    EXPECT_EQ(ally->currentHp, 7);
    EXPECT_EQ(p1().flow, 2);
    EXPECT_TRUE(healer->hasMoved && healer->hasAttacked);
    EXPECT_EQ(lines, Lines{"[BattleAbility] Sanctified Healer healed Test Unit for 4 HP (cost: 1 Flow)"});
}

TEST_F(BattleAbilityTest, VariableFlowCostScalesTheHealAndMustStayWithinItsBounds) {
    auto irinya = caster("minor_arcana/hero_king_hearts");  // pay 1 to 3 Flow, heals twice the Flow paid
    // With 20 HP the ally has room for the full heal, so the cap at maximum HP does not blur the
    // amounts.
    auto ally = unit({7, 8}, Player::player1, 20);
    ally->currentHp = 5;
    match.flow(Player::player1, 5);

    // Outside the bounds nothing is paid.
    for (std::int64_t chosen : {-1, 0, 4}) {
        BattleAbilityResult refused = use(irinya, Position{7, 8}, nullptr, chosen);
        EXPECT_FALSE(refused.success);
        EXPECT_EQ(refused.message, "Invalid cost amount") << chosen;
        EXPECT_EQ(refused.flowPaid, 0);
    }
    EXPECT_EQ(p1().flow, 5);

    // Paying 3 heals 2 x 3 = 6, which takes the ally from 5 to 11 HP and Flow from 5 to 2.
    BattleAbilityResult result = use(irinya, Position{7, 8}, nullptr, 3);
    EXPECT_TRUE(result.success) << result.message;
    EXPECT_EQ(result.flowPaid, 3);
    EXPECT_EQ(result.healedAmount, 6);
    EXPECT_EQ(ally->currentHp, 11);
    EXPECT_EQ(p1().flow, 2);

    // Without a chosen amount the minimum is paid and the plain heal amount (none given: 0) applies.
    BattleAbilityResult minimum = use(irinya, Position{7, 8});
    // A heal of 0 still counts as a success and the Flow is still paid. The same unit uses its
    // ability a second time here and is not refused for it.
    EXPECT_TRUE(minimum.success);
    EXPECT_EQ(minimum.flowPaid, 1);
    EXPECT_EQ(minimum.healedAmount, 0);
}

// With a fixed cost of 1, a chosen amount is accepted when it equals that cost. An explicit 0 is
// refused and does not fall back to the fixed cost.
TEST_F(BattleAbilityTest, AFixedFlowCostTakesNoOtherChosenAmount) {
    auto healer = caster("minor_arcana/unit_white_014");
    unit({7, 8})->currentHp = 1;
    match.flow(Player::player1, 3);
    EXPECT_EQ(use(healer, Position{7, 8}, nullptr, 0).message, "Invalid cost amount");
    EXPECT_EQ(p1().flow, 3);
    EXPECT_TRUE(use(healer, Position{7, 8}, nullptr, 1).success);
}

TEST_F(BattleAbilityTest, AHealOrDebuffOnATargetTheAbilityDoesNotOfferIsRefusedBeforePayment) {
    match.flow(Player::player1, 5);
    auto healer = caster("minor_arcana/unit_white_014");  // heals allies only
    auto enemy = unit({7, 8}, Player::player2);
    enemy->currentHp = 2;
    match.sees(Player::player1, {Position{7, 8}});  // the enemy is in sight: no unit it cannot see is a target
    unit({7, 6})->currentHp = 2;                    // a wounded ally, so that the check passes

    struct Case {
        std::optional<Position> target;
        const char* message;
    };
    // The general check has already passed thanks to the wounded ally at {7, 6}, so these messages
    // come from judging the chosen cell: a unit of the wrong side, no cell at all, and an empty
    // cell.
    for (const Case& c : {Case{Position{7, 8}, "Invalid target"}, Case{std::nullopt, "No target selected"},
                          Case{Position{5, 5}, "No unit at target position"}}) {
        BattleAbilityResult result = use(healer, c.target);
        EXPECT_FALSE(result.success);
        EXPECT_EQ(result.message, c.message);
        EXPECT_EQ(result.flowPaid, 0);
    }
    unit({7, 11})->currentHp = 2;  // an ally beyond the healer's reach
    // An allied, wounded unit four columns away fails on distance alone, and gets a message of its
    // own instead of the general one.
    EXPECT_EQ(use(healer, Position{7, 11}).message, "Target out of range");
    EXPECT_EQ(p1().flow, 5);
    EXPECT_EQ(enemy->currentHp, 2);
    // A refusal must leave the caster free to act, so that the player can pick another target.
    EXPECT_FALSE(healer->hasMoved);

    auto witch = caster("minor_arcana/unit_black_041", {3, 3});  // debuffs enemies only, taps
    auto witchsAlly = unit({3, 4});
    unit({3, 2}, Player::player2);
    match.sees(Player::player1, {{3, 2}});  // the enemy that lets the ability be used is in sight
    EXPECT_EQ(use(witch, Position{3, 4}).message, "Invalid target");
    EXPECT_TRUE(witchsAlly->debuffs.empty());
}

// canUseBattleAbility takes no target and no chosen card: it answers whether the ability could be
// used now and, if not, gives the first missing thing as text.
TEST_F(BattleAbilityTest, CheckRefusalsNameTheMissingCost) {
    struct Case {
        const char* effect;
        int hand;
        int flow;
        int hp;
        const char* reason;
    };
    // The cost may stand under cost_config or under cost, with discard_card and discard both
    // understood and the number given as amount or count. An HP cost equal to the unit's HP is
    // refused, 3 against 3, because the caster must survive. The last two rows have no cost
    // problem; they fail because a caster alone at full HP has nobody to heal or debuff.
    const Case cases[] = {
        {R"({"trigger":"on_play","effect":"apply_buff_self"})", 0, 0, 10, "Unit has no battle ability"},
        {R"({"trigger":"battle_ability","effect":"apply_buff_self","cost_config":{"type":"discard_card","amount":1}})",
         0, 0, 10, "No cards in hand to discard"},
        {R"({"trigger":"battle_ability","effect":"apply_buff_self","cost":{"type":"discard","count":2}})", 1, 0, 10,
         "Need 2 cards to discard, only have 1"},
        {R"({"trigger":"battle_ability","effect":"apply_buff_self","cost":{"type":"flow","amount":3}})", 0, 2, 10,
         "Need 3 Flow, only have 2"},
        {R"({"trigger":"battle_ability","effect":"apply_buff_self","cost_config":{"type":"sacrifice_hp","amount":3}})",
         0, 0, 3, "Would kill unit (need 3 HP, have 3)"},
        {R"({"trigger":"battle_ability","effect":"heal_target"})", 0, 0, 10, "No valid heal targets in range"},
        {R"({"trigger":"battle_ability","effect":"apply_debuff"})", 0, 0, 10, "No valid targets in range"},
    };
    int row = 0;
    for (const Case& c : cases) {
        // Every row gets its own match, since units, hand and Flow from an earlier row would
        // change which cost is missing.
        MatchFixture fresh;
        auto who = fresh.place({.card = {.hp = c.hp, .effects = {effectFromJson(c.effect)}}});
        fresh.hand(Player::player1, std::vector<std::shared_ptr<const CardModel>>(c.hand, testing::makeSpellCard()));
        fresh.flow(Player::player1, c.flow);
        BattleAbilityCheckResult check = BattleAbilitySystem::canUseBattleAbility(*who, fresh.state());
        EXPECT_FALSE(check.canUse) << row;
        EXPECT_EQ(check.reason, c.reason) << row++;
    }
}

// The caster has 3 HP and pays 2, which leaves 1. The self buff needs no target cell, and the
// result names the caster as the target.
TEST_F(BattleAbilityTest, HpCostLeavesTheCasterAliveAndTheSelfBuffLandsOnIt) {
    auto golem = caster("minor_arcana/unit_black_042");  // pay 2 HP: Grisly Rage, +2 ATK for 1 turn
    golem->currentHp = 3;
    EXPECT_TRUE(BattleAbilitySystem::canUseBattleAbility(*golem, match.state()).canUse);
    BattleAbilityResult result = use(golem, std::nullopt);

    EXPECT_TRUE(result.success) << result.message;
    EXPECT_EQ(result.message, "Flesh Golem gained Grisly Rage");
    EXPECT_EQ(result.hpSacrificed, 2);
    EXPECT_EQ(golem->currentHp, 1);
    ASSERT_EQ(golem->buffs.size(), 1u);
    const BuffDebuffInstance& buff = golem->buffs[0];
    // The number is the fixture clock's 1'700'000'000'000'000 divided by 1000.
    EXPECT_EQ(buff.id, "bd_1700000000000_0");
    EXPECT_EQ(buff.name, "Grisly Rage");
    EXPECT_EQ(buff.iconId, "buff_power");
    EXPECT_EQ(buff.category, BuffDebuffCategory::magical);
    EXPECT_EQ(buff.durationMode, DurationMode::turnBased);
    EXPECT_EQ(buff.remainingDuration, 1);
    EXPECT_EQ(buff.statModifiers, (StatMap{{"atk", 2}}));
    EXPECT_TRUE(golem->hasStatus("Grisly Rage"));
    EXPECT_EQ(result.targetUnitId, golem->instanceId);
    EXPECT_EQ(lines, Lines{"[BattleAbility] Flesh Golem applied Grisly Rage to self for 1 turns"});
}

// A name is accepted in its exact spelling or replaced by a default, with no error. "Poison" with
// a capital becomes magical, and "end_of_turn" becomes turnBased where "endOfTurn" would have been
// understood. The duration 2.7 is cut to 2, and a buff without a name is called Buff.
TEST_F(BattleAbilityTest, BuffKindNamesAreMatchedAsWritten) {
    struct Case {
        const char* mode;
        const char* category;
        DurationMode expectedMode;
        BuffDebuffCategory expectedCategory;
    };
    const Case cases[] = {
        {"battle_based", "poison", DurationMode::battleBased, BuffDebuffCategory::poison},
        {"turn_based", "Poison", DurationMode::turnBased, BuffDebuffCategory::magical},
        {"endOfTurn", "curse", DurationMode::endOfTurn, BuffDebuffCategory::curse},
        {"end_of_turn", "spirit", DurationMode::turnBased, BuffDebuffCategory::magical},
        {"stacking", "physical", DurationMode::stacking, BuffDebuffCategory::physical},
    };
    for (const Case& c : cases) {
        MatchFixture fresh;
        Json effect = {{"trigger", "battle_ability"},
                       {"effect", "apply_buff_self"},
                       {"value_map", {{"duration_mode", c.mode}, {"category", c.category}, {"duration", 2.7}}}};
        auto who = fresh.place({.card = {.effects = {CardEffect::fromJson(effect)}}});
        Lines seen;
        fresh.context().diagnostics = [&](const std::string& line) {
            if (line.starts_with("[BattleAbility] "))
                seen.push_back(line);
        };
        // An empty token lookup is enough here, because a self buff places no token.
        ASSERT_TRUE(BattleAbilitySystem::useBattleAbility(who, fresh.state(), nullptr, std::nullopt, {}).success);
        EXPECT_EQ(who->buffs.at(0).durationMode, c.expectedMode) << c.mode;
        EXPECT_EQ(who->buffs.at(0).category, c.expectedCategory) << c.category;
        EXPECT_EQ(who->buffs.at(0).name, "Buff");
        EXPECT_EQ(who->buffs.at(0).maxDuration, 2);
        // The log counts in battle phases for the battle based mode and in turns for the other
        // modes in the table, endOfTurn and stacking included.
        EXPECT_EQ(seen, Lines{std::string("[BattleAbility] Test Unit applied Buff to self for 2 ") +
                              (c.expectedMode == DurationMode::battleBased ? "battle phases" : "turns")});
    }
}

TEST_F(BattleAbilityTest, PackagedImpDiscardsACardAndPlacesItsToken) {
    auto imp = caster("minor_arcana/unit_black_009");
    auto card = testing::makeSpellCard();
    match.hand(Player::player1, {card, testing::makeSpellCard(2)});

    BattleAbilityCheckResult check = BattleAbilitySystem::canUseBattleAbility(*imp, match.state());
    // The imp at {7, 7} is offered its four straight neighbours in the order left, right, up,
    // down. Diagonal cells are not among them, and the comparison is sensitive to the order.
    EXPECT_EQ(check.validPositions, (std::vector<Position>{{7, 6}, {7, 8}, {6, 7}, {8, 7}}));

    EXPECT_EQ(use(imp, Position{7, 6}).message, "Must select a card to discard");
    // A second spell card made with the same call is not taken for the one in hand, so a caller
    // must pass the card object that the hand holds.
    EXPECT_EQ(use(imp, Position{7, 6}, testing::makeSpellCard()).message, "Card not in hand");
    EXPECT_EQ(p1().hand.size(), 2u);

    BattleAbilityResult result = use(imp, Position{7, 6}, card);
    EXPECT_TRUE(result.success) << result.message;
    ASSERT_TRUE(result.summonedUnit);
    EXPECT_EQ(result.message, "Demon Imp summoned " + result.summonedUnit->card->name + " at Position(7, 6)");
    EXPECT_EQ(result.summonedUnit->owner, Player::player1);
    // The token belongs to the caster's owner, and its instance id begins with that seat. The part
    // after the prefix is left open, so the test does not depend on it.
    EXPECT_TRUE(result.summonedUnit->instanceId.starts_with("player1_token_"));
    EXPECT_EQ(match->getUnitAt({7, 6}), result.summonedUnit);
    EXPECT_EQ(result.discardedCards, (std::vector<std::shared_ptr<const CardModel>>{card}));
    // The discarded card is reported in the result and also lies on top of the scrap pile, as the
    // very same object.
    EXPECT_EQ(p1().scrapPile.back(), card);
}

// The list of offered cells and the board's own placement rule can disagree: {7, 8} is offered,
// yet the board turns it down. The refusal must then leave the card in hand, the cell empty and
// the imp free to act.
TEST_F(BattleAbilityTest, ATokenTheBoardRefusesCostsNothing) {
    auto imp = caster("minor_arcana/unit_black_009");
    auto card = testing::makeSpellCard();
    match.hand(Player::player1, {card});
    match->tiles[Position{7, 8}].type = TileType::blocked;  // offered: the placement query ignores terrain

    BattleAbilityResult result = use(imp, Position{7, 8}, card);

    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.message, "Cannot place Sentry Ward at Position(7, 8)");
    EXPECT_FALSE(result.summonedUnit);
    EXPECT_TRUE(result.discardedCards.empty());
    EXPECT_EQ(p1().hand.size(), 1u);
    EXPECT_FALSE(match->getUnitAt({7, 8}));
    EXPECT_FALSE(imp->hasMoved);
}

TEST_F(BattleAbilityTest, TokenRefusalsTakeNoPayment) {
    auto imp = caster("minor_arcana/unit_black_009");
    match.hand(Player::player1, {testing::makeSpellCard(), testing::makeSpellCard(), testing::makeSpellCard()});
    // {6, 6} touches the imp at a corner, which is not one of the offered cells.
    BattleAbilityResult diagonal = use(imp, Position{6, 6}, p1().hand[0]);
    EXPECT_EQ(diagonal.message, "Invalid placement position");
    EXPECT_TRUE(diagonal.discardedCards.empty());
    EXPECT_EQ(use(imp, std::nullopt, p1().hand[0]).message, "No target position selected");
    // The cell and the card are both fine here and the lookup is empty, so the refusal is about
    // the token itself and names its id.
    BattleAbilityResult missing =
        BattleAbilitySystem::useBattleAbility(imp, match.state(), p1().hand[0], Position{7, 6}, {}, std::nullopt);
    EXPECT_EQ(missing.message, "Token card not found: token_sentry_ward");
    EXPECT_EQ(p1().hand.size(), 3u);
}

TEST_F(BattleAbilityTest, PackagedHexOffersOnlyFreshEnemiesThatAreNotStructures) {
    auto witch = caster("minor_arcana/unit_black_041");  // range 1 by default
    auto enemy = unit({7, 8}, Player::player2);
    auto hexed = unit({6, 7}, Player::player2);
    // The match is made on the debuff's name and not on its id: "old" differs from any new id, yet
    // this unit is passed over.
    hexed->addDebuff({.id = "old", .type = BuffDebuffType::debuff, .name = "Withering Hex"});
    unit({8, 7}, Player::player2, 10, {.isCastle = true});
    unit({7, 6});                   // an ally
    unit({7, 9}, Player::player2);  // out of range
    // The four enemies are all in sight, so the ones missing from the list are missing for another
    // reason: one is already hexed, one is a castle, one is too far away.
    match.sees(Player::player1, {{7, 8}, {6, 7}, {8, 7}, {7, 9}});

    auto ability = *BattleAbilitySystem::getBattleAbility(*witch);
    EXPECT_EQ(BattleAbilitySystem::getValidDebuffTargets(*witch, match.state(), ability), std::vector<UnitRef>{enemy});

    BattleAbilityResult result = use(witch, Position{7, 8});
    EXPECT_TRUE(result.success) << result.message;
    EXPECT_EQ(result.message, "Hex Witch applied Withering Hex to Test Unit");
    EXPECT_EQ(result.targetUnitId, enemy->instanceId);
    ASSERT_EQ(enemy->debuffs.size(), 1u);
    const BuffDebuffInstance& debuff = enemy->debuffs[0];
    EXPECT_EQ(debuff.id, "bd_1700000000000_0");
    EXPECT_EQ(debuff.category, BuffDebuffCategory::curse);
    EXPECT_EQ(debuff.remainingDuration, 2);
    EXPECT_EQ(debuff.maxStacks, 1);
    EXPECT_EQ(debuff.statModifiers, (StatMap{{"atk", -1}}));
    EXPECT_EQ(debuff.sourceName, "Hex Witch");
    EXPECT_EQ(lines, Lines{"[BattleAbility] Hex Witch applied Withering Hex to Test Unit for 2 turns"});
    // The tap cost takes nothing.
    EXPECT_FALSE(witch->isTapped);
}

// The caster counts as its own ally once it is wounded, while the ally at full HP and the wounded
// enemy are left out. Aiming at its own cell heals it from 4 to 6.
TEST_F(BattleAbilityTest, HealTargetsFollowTheModeAndIncludeAWoundedCaster) {
    auto healer = casterWith(R"({"trigger":"battle_ability","effect":"heal_target","int_value":2,
                                 "target":"target_ally","value_map":{"range":2}})");
    healer->currentHp = 4;
    unit({7, 8});                                  // full HP
    unit({7, 6}, Player::player2)->currentHp = 1;  // an enemy
    auto ability = *BattleAbilitySystem::getBattleAbility(*healer);
    EXPECT_EQ(BattleAbilitySystem::getValidHealTargets(*healer, match.state(), ability), std::vector<UnitRef>{healer});
    BattleAbilityResult result = use(healer, Position{7, 7});
    EXPECT_TRUE(result.success) << result.message;
    EXPECT_EQ(healer->currentHp, 6);
}

// Whose units an ability aimed at one unit may take follows its target word's aim, for a debuff and a heal
// alike: an ally word takes the caster's seat's, an enemy word the other seat's, any other word either.
TEST_F(BattleAbilityTest, TheTargetWordDecidesWhoseUnitsAnAbilityTakes) {
    auto ally = unit({7, 8});
    auto enemy = unit({7, 6}, Player::player2);
    // Both are wounded because the heal query skips units at full HP; otherwise the heal half of
    // the test would find nobody.
    ally->currentHp = enemy->currentHp = 4;
    match.sees(Player::player1, {{7, 6}, {7, 8}});
    struct Case {
        const char* word;
        std::vector<UnitRef> takes;
    };
    const std::vector<Case> cases{{"target_ally", {ally}},        {"ally_unit", {ally}},
                                  {"target_enemy_unit", {enemy}}, {"target_enemy", {enemy}},
                                  {"target_unit", {ally, enemy}}, {"any_non_champion_unit", {ally, enemy}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        for (const char* effect : {"apply_debuff", "heal_target"}) {
            SCOPED_TRACE(effect);
            const std::string json = std::string(R"({"trigger":"battle_ability","effect":")") + effect +
                                     R"(","target":")" + c.word + R"(","value_map":{"range":3}})";
            // Each round places a new caster at {8, 7} and removes it at the end, since the next
            // round needs the same cell. Both targets are well inside range 3, so distance decides
            // nothing.
            auto who = casterWith(json, {8, 7});
            const BattleAbility ability = *BattleAbilitySystem::getBattleAbility(*who);
            EXPECT_TRUE(ability.requiresTargeting());
            std::vector<UnitRef> taken = effect == std::string("heal_target")
                                             ? BattleAbilitySystem::getValidHealTargets(*who, match.state(), ability)
                                             : BattleAbilitySystem::getValidDebuffTargets(*who, match.state(), ability);
            // An ally word can take in the caster as well. It is removed from the list so that one
            // expectation fits both effects.
            std::erase_if(taken, [&who](const UnitRef& unit) { return unit == who; });
            EXPECT_EQ(taken, c.takes);
            match->removeUnit(who);
        }
    }
}

TEST_F(BattleAbilityTest, ALargerTargetIsInReachAtAnyCellItCovers) {
    auto healer = casterWith(R"({"trigger":"battle_ability","effect":"heal_target","int_value":2,
                                 "target":"target_ally","value_map":{"range":1}})",
                             {8, 7});
    // The giant covers {6, 7}, {6, 8}, {7, 7} and {7, 8}. Its own position is two rows from the
    // healer at {8, 7}, but {7, 7} is one row away and brings it into range 1. The click on {6, 8}
    // shows that any covered cell names the unit, even one that is itself farther off than the
    // range.
    auto giant = unit({6, 7}, Player::player1, 10, {.width = 2, .height = 2});  // rows 6 and 7
    giant->currentHp = 4;
    auto ability = *BattleAbilitySystem::getBattleAbility(*healer);
    EXPECT_EQ(BattleAbilitySystem::getValidHealTargets(*healer, match.state(), ability), std::vector<UnitRef>{giant});
    BattleAbilityResult result = use(healer, Position{6, 8});
    EXPECT_TRUE(result.success) << result.message;
    EXPECT_EQ(giant->currentHp, 6);
}

// The second ability could be resolved, but it is not tried when the first one cannot be: the
// order of the effects on the card decides.
TEST_F(BattleAbilityTest, OnlyTheFirstBattleAbilityCounts) {
    auto who = match.place(
        {.card = {.effects = {effectFromJson(R"({"trigger":"battle_ability","effect":"damage_target"})"),
                              effectFromJson(R"({"trigger":"battle_ability","effect":"apply_buff_self"})")}}});
    auto ability = BattleAbilitySystem::getBattleAbility(*who);
    ASSERT_TRUE(ability);
    EXPECT_EQ(ability->effectType(), "damage_target");
    EXPECT_TRUE(ability->requiresTargeting());
    // A kind without resolution is refused before payment.
    BattleAbilityResult result = use(who, Position{7, 8});
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.message, "Unknown battle ability effect: damage_target");
}

TEST_F(BattleAbilityTest, FlameWaveLinesStopAtTheEdgeBlockedCellsWaterAndStructures) {
    auto djinn = caster("minor_arcana/unit_black_043", {1, 7});  // length 3, stops at water and structures
    auto ability = *BattleAbilitySystem::getBattleAbility(*djinn);
    EXPECT_EQ(ability.lineDamage(), 2);
    EXPECT_EQ(ability.lineDamageType(), "fire");
    EXPECT_TRUE(ability.hitsFriendly());
    EXPECT_TRUE(ability.requiresDirectionSelection());

    auto line = [&](Position clicked) {
        return BattleAbilitySystem::getLineFromClickedPosition(*djinn, match.state(), ability, clicked);
    };
    // A click gives a direction and not an end point: {9, 7} is eight rows down, yet the line
    // stops after its length of 3. Upwards the board ends after one cell. A cell on neither the
    // caster's row nor its column gives no line, and neither does the caster's own cell.
    EXPECT_EQ(line({0, 7}), (std::vector<Position>{{0, 7}}));
    EXPECT_EQ(line({9, 7}), (std::vector<Position>{{2, 7}, {3, 7}, {4, 7}}));
    EXPECT_TRUE(line({2, 8}).empty());
    EXPECT_TRUE(line({1, 7}).empty());

    // The blocked cell is next to the caster, so the line to the left ends before its first cell
    // and comes back empty.
    match->tiles[Position{1, 6}].type = TileType::blocked;
    EXPECT_TRUE(line({1, 0}).empty());
    match->tiles[Position{2, 7}].type = TileType::river;
    EXPECT_TRUE(line({9, 7}).empty());
    // With the bridge the river no longer stops the line, though the tile's type is still river.
    match->tiles[Position{2, 7}].upgrade = TileUpgrade::woodBridge();
    match->tiles[Position{3, 7}].type = TileType::grass;
    match.place({.card = {.isStructure = true},
                 .owner = Player::player2,
                 .at = {4, 7},
                 .placement = {.category = UnitCategory::building}});
    match.sees(Player::player1, {{4, 7}});  // a building stops the line where the caster's seat sees it
    // The building's own cell {4, 7} is not part of the line, which ends on the cell before it.
    EXPECT_EQ(line({9, 7}), (std::vector<Position>{{2, 7}, {3, 7}}));
    // Up, down (stopped by the building), left (blocked) and right, in that order.
    EXPECT_EQ(BattleAbilitySystem::getValidLineAoePositions(*djinn, match.state(), ability),
              (std::vector<Position>{{0, 7}, {2, 7}, {3, 7}, {1, 8}, {1, 9}, {1, 10}}));

    match.flow(Player::player1, 2);
    // {3, 9} is two rows and two columns away, a true diagonal. The direction is judged before the
    // Flow is taken, so both points are still there for the next use.
    BattleAbilityResult diagonal = use(djinn, Position{3, 9});
    EXPECT_EQ(diagonal.message, "Invalid direction");
    EXPECT_EQ(diagonal.flowPaid, 0);
    EXPECT_EQ(match->player1.flow, 2);
    // {1, 14} lies seven columns to the right, and the wave again covers the first three cells of
    // that direction.
    BattleAbilityResult wave = use(djinn, Position{1, 14});
    EXPECT_TRUE(wave.success);
    EXPECT_EQ(wave.message, "Hellfire Djinn unleashed Flame Wave!");
    EXPECT_EQ(wave.linePositions, (std::vector<Position>{{1, 8}, {1, 9}, {1, 10}}));
    EXPECT_EQ(lines, Lines{"[BattleAbility] Hellfire Djinn used Flame Wave targeting 3 tiles"});
}

// The ability text sets a length of 2 and says nothing about water, so the line runs over the
// ocean cell and includes it.
TEST_F(BattleAbilityTest, WaterStopsALineOnlyWhenTheAbilitySaysSo) {
    auto mage = casterWith(R"({"trigger":"battle_ability","effect":"line_aoe_damage","value_map":{"line_length":2}})");
    match->tiles[Position{6, 7}].type = TileType::ocean;
    auto ability = *BattleAbilitySystem::getBattleAbility(*mage);
    EXPECT_EQ(BattleAbilitySystem::getLineFromClickedPosition(*mage, match.state(), ability, {0, 7}),
              (std::vector<Position>{{6, 7}, {5, 7}}));
}

TEST_F(BattleAbilityTest, TheCostIsReadFromTheRecordOrTheRawValue) {
    struct Case {
        const char* cost;
        const char* type;
        std::int64_t amount;
    };
    // A cost_config type is kept as written, so pay_gold passes through, while a type under cost
    // is translated: hp becomes sacrifice_hp, and 2.9 is cut to 2. A type that is not understood
    // there becomes none but keeps its amount. A tap without an amount counts 1, and a cost that
    // is a bare number or text gives none with 0.
    const Case cases[] = {
        {R"("cost_config":{"type":"pay_gold","amount":4})", "pay_gold", 4},
        {R"("cost":{"type":"hp","value":2.9})", "sacrifice_hp", 2},
        {R"("cost":{"type":"pay_flow_variable","amount":2})", "none", 2},
        {R"("cost":{"type":"tap"})", "tap", 1},
        {R"("cost":3)", "none", 0},
        {R"("cost":"discard")", "none", 0},
    };
    for (const Case& c : cases) {
        auto effect = effectFromJson(std::string(R"({"trigger":"battle_ability","effect":"x",)") + c.cost + "}");
        BattleAbility ability = BattleAbility::fromEffect(effect);
        EXPECT_EQ(ability.costType(), c.type) << c.cost;
        EXPECT_EQ(ability.costAmount(), c.amount) << c.cost;
        EXPECT_FALSE(ability.isVariableCost());
    }
    // Two ranges compete here: the 4 in value_map loses to the 2.5 in the condition's parameters,
    // which is cut to 2. The other condition parameters stay readable through params().
    auto ranged = effectFromJson(R"({"trigger":"battle_ability","effect":"apply_debuff","value_map":{"range":4},
        "effect_condition":{"type":"target_in_range","params":{"range":2.5,"exclude_structures":true}}})");
    BattleAbility ability = BattleAbility::fromEffect(ranged);
    EXPECT_EQ(ability.abilityRange(), 2);
    EXPECT_EQ(ability.params().value("exclude_structures", false), true);
}

}  // namespace
}  // namespace quorvane
