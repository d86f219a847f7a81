/*
 * Checks what the evaluator says about a card in its context: when to cast it, whether its
 * conditions hold on a board, what partners, relics and stealth add to its worth, and how much
 * damage a spell does to a target. Cards are built in memory, with AI tags parsed from JSON text,
 * or come from the packaged cards. Tests that need a board fill a MatchFixture and pass its state
 * along with the player to judge for. They change that same match between expectations, so the
 * order of statements within a test matters.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/ai_card_evaluator.h"
#include "foundation/json.h"
#include "model/card_model.h"
#include "model/socketed_card.h"
#include "support/match_fixture.h"
#include "support/packaged_cards.h"
#include "support/unit_fixtures.h"

namespace quorvane {
namespace {

using testing::effectFromJson;
using testing::makeEffect;
using testing::makeSpellCard;
using testing::makeUnitCard;
using testing::MatchFixture;
using testing::packagedCard;
using CardPtr = std::shared_ptr<const CardModel>;

// A unit card whose AI tags are written as in a card file.
CardPtr cardWith(std::string id, int cost, std::string_view tagsJson, std::vector<CardEffect> effects = {}) {
    // The tags are parsed before the card is built. The lambda below refers to this function's
    // locals, so it must run during the call to makeUnitCard and not be kept.
    const AITags tags = AITags::fromJson(json::parse(tagsJson, "ai_tags"));
    return makeUnitCard({.id = std::move(id), .effects = std::move(effects)}, [&](CardModel& card) {
        card.cost = cost;
        card.aiTags = tags;
    });
}

// A cast timing tag settles the answer by itself. Without one, the effects are searched for one
// that calls for a reactive cast, and a card with none is proactive.
TEST(AICardEvaluatorTiming, TagOrFirstReactiveEffectDecides) {
    auto withEffects = [](std::vector<CardEffect> effects, std::string tagsJson = "{}") {
        return cardWith("card", 2, tagsJson, std::move(effects));
    };
    // An effect with no target at all (nullopt) is a separate case from one that names a target.
    auto heal = [](std::optional<std::string> target) {
        CardEffect effect = makeEffect("on_play", "heal_target");
        effect.target = std::move(target);
        return effect;
    };
    struct Case {
        const char* what;
        CardPtr card;
        AICastTiming timing;
    };
    // An unknown tag text gives `any` and does not fall back to the effects: "Reactive" sits on a
    // card without effects, which would otherwise be proactive. Effect ids are matched in any
    // case, as "Negate_Spell" shows.
    const Case cases[] = {
        {"tag", withEffects({}, R"({"cast_timing": "late"})"), AICastTiming::late},
        {"tag differing in case", withEffects({}, R"({"cast_timing": "Reactive"})"), AICastTiming::any},
        {"negate", withEffects({makeEffect("on_play", "Negate_Spell")}), AICastTiming::reactive},
        {"counter", withEffects({makeEffect("on_play", "counter_attack")}), AICastTiming::reactive},
        {"heal on an ally", withEffects({heal("lowest_hp_ally")}), AICastTiming::reactive},
        {"\"allies\" does not contain \"ally\"", withEffects({heal("all_allies")}), AICastTiming::proactive},
        {"heal on self", withEffects({heal("self")}), AICastTiming::proactive},
        {"heal without target", withEffects({heal(std::nullopt)}), AICastTiming::proactive},
        {"a later effect still decides",
         withEffects({makeEffect("on_play", "deal_damage"), makeEffect("on_play", "negate_effect")}),
         AICastTiming::reactive},
        {"no effects", withEffects({}), AICastTiming::proactive},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AICardEvaluator::getCastTiming(*c.card), c.timing) << c.what;
}

TEST(AICardEvaluatorConditions, EachConditionReadsTheBoard) {
    MatchFixture match;
    // Flow 4 and two allied units put the limits below right at the edge: one value that passes
    // and the next that fails.
    match.flow(Player::player2, 4);
    match.placeChampion(Player::player2, {1, 7});  // the computer's two units
    match.place({.owner = Player::player2, .at = {2, 7}});
    auto enemyChampion = match.placeChampion(Player::player1, {13, 7});  // HP 10 on the card
    enemyChampion->currentHp = 5;

    // Builds a new card for each call but reads the match as it stands at that moment, so later
    // changes to HP and sockets are seen.
    auto holds = [&match](std::string conditionsJson) {
        const CardPtr card = cardWith("conditional", 3, R"({"conditions": )" + conditionsJson + "}");
        return AICardEvaluator::checkConditions(*card, match.state(), Player::player2);
    };
    EXPECT_TRUE(AICardEvaluator::checkConditions(*makeSpellCard(), match.state(), Player::player2));
    EXPECT_TRUE(holds("{}"));
    // Both kinds of limit include their own value: flow 4 meets a minimum of 4, and two allies
    // meet a maximum of 2. The champion counts as an ally, since only one other unit was placed.
    EXPECT_TRUE(holds(R"({"min_flow": 4})"));
    EXPECT_FALSE(holds(R"({"min_flow": 5})"));
    EXPECT_TRUE(holds(R"({"min_allies": 2})"));
    EXPECT_FALSE(holds(R"({"min_allies": 3})"));
    EXPECT_TRUE(holds(R"({"max_allies": 2})"));
    EXPECT_FALSE(holds(R"({"max_allies": 1})"));
    // Exactly half of the base HP is not below half; one HP less is.
    EXPECT_FALSE(holds(R"({"enemy_king_hp_percent_below": 0.5})"));
    // 4 of 10 HP is 0.4, which is below 0.5; the 5 of 10 before it was exactly 0.5.
    enemyChampion->currentHp = 4;
    EXPECT_TRUE(holds(R"({"enemy_king_hp_percent_below": 0.5})"));
    // Every condition must hold: the HP one is met here, but flow 4 falls short of 5.
    EXPECT_FALSE(holds(R"({"enemy_king_hp_percent_below": 0.5, "min_flow": 5})"));

    EXPECT_FALSE(holds(R"({"opponent_has_sockets": true})"));
    EXPECT_TRUE(holds(R"({"opponent_has_sockets": false})"));
    match->getPlayerState(Player::player1)
        .sockets[3]
        .emplace("Alice_socket_3_1", makeSpellCard(), Player::player1, 3, 1);
    EXPECT_TRUE(holds(R"({"opponent_has_sockets": true})"));

    // With no enemy champion on the board there is no HP to compare, and the condition counts as
    // met, even with a threshold as low as 0.1.
    MatchFixture noChampion;
    const CardPtr card = cardWith("conditional", 3, R"({"conditions": {"enemy_king_hp_percent_below": 0.1}})");
    EXPECT_TRUE(AICardEvaluator::checkConditions(*card, noChampion.state(), Player::player2));
}

TEST(AICardEvaluatorSynergies, BoardHandComboAndRelicAddUp) {
    MatchFixture match;
    const CardPtr partner = cardWith("partner", 2, "{}");
    const CardPtr listed = cardWith("listed", 2, "{}");
    const CardPtr listsUs = cardWith("lists_us", 2, R"({"synergies": ["combo_card"]})");
    const CardPtr card = cardWith("combo_card", 4, R"({"synergies": ["listed"], "combo_with": "partner"})");

    // A link counts whichever card names the other, and a combo partner counts as much as a listed
    // synergy. `partner` and `listed` are each tied to `card` but not to one another, so that pair
    // fails.
    EXPECT_TRUE(AICardEvaluator::cardsSynergize(*card, *partner));
    EXPECT_TRUE(AICardEvaluator::cardsSynergize(*listsUs, *card));
    EXPECT_TRUE(AICardEvaluator::cardsSynergize(*listed, *card));
    EXPECT_FALSE(AICardEvaluator::cardsSynergize(*partner, *listed));
    // The list holds the synergies tag alone; the combo partner is not added to it.
    EXPECT_EQ(AICardEvaluator::getSynergies(*card), std::vector<std::string>{"listed"});
    EXPECT_TRUE(AICardEvaluator::getSynergies(*partner).empty());

    // Copies of the card in hand add nothing.
    match.hand(Player::player2, {card, card, card});
    EXPECT_DOUBLE_EQ(AICardEvaluator::evaluateSynergiesForCard(*card, match.state(), Player::player2), 0.0);

    // The partner on the board (1.5) and in hand (0.75) earns the combo bonus once (2).
    match.place({.cardRef = partner, .owner = Player::player2, .at = {2, 7}});
    match.hand(Player::player2, {card, partner});
    EXPECT_DOUBLE_EQ(AICardEvaluator::evaluateSynergiesForCard(*card, match.state(), Player::player2), 4.25);

    // Synergy named by either side; the opponent's units do not count.
    match.place({.cardRef = listsUs, .owner = Player::player2, .at = {2, 8}});
    match.place({.cardRef = listed, .owner = Player::player1, .at = {12, 8}});
    // Setting the hand replaces the earlier one. The partner now counts only on the board: 1.5 for
    // it, 1.5 for `listsUs`, 0.75 for `listed` in hand and 2 for the combo, 5.75 in all. A partner
    // still in hand would have added another 0.75.
    match.hand(Player::player2, {listed});
    EXPECT_DOUBLE_EQ(AICardEvaluator::evaluateSynergiesForCard(*card, match.state(), Player::player2),
                     1.5 + 1.5 + 0.75 + 2.0);
}

// The flow relic's bonus follows the card's cost: 0.5 at cost 4, 0.25 at cost 3, nothing at cost
// 2. The draw relic gives 0.5 to a card with a combo tag, whether or not the partner "x" exists.
TEST(AICardEvaluatorSynergies, RelicBonusFollowsCostAndCombo) {
    const CardPtr flowRelic = packagedCard("minor_arcana/relic_chalice_of_flow");
    const CardPtr drawRelic = packagedCard("minor_arcana/relic_tome_of_omens");
    const CardPtr other = packagedCard("minor_arcana/relic_sunstone_coin");
    struct Case {
        int cost;
        bool combo;
        double flowBonus;
        double drawBonus;
    };
    for (const Case& c : {Case{4, false, 0.5, 0.0}, Case{3, true, 0.25, 0.5}, Case{2, false, 0.0, 0.0}}) {
        const CardPtr card = cardWith("c", c.cost, c.combo ? R"({"combo_with": "x"})" : "{}");
        EXPECT_DOUBLE_EQ(AICardEvaluator::relicSynergyBonus(*card, *flowRelic), c.flowBonus) << c.cost;
        EXPECT_DOUBLE_EQ(AICardEvaluator::relicSynergyBonus(*card, *drawRelic), c.drawBonus) << c.cost;
        EXPECT_DOUBLE_EQ(AICardEvaluator::relicSynergyBonus(*card, *other), 0.0) << c.cost;
    }

    MatchFixture match;
    // Board and hand are empty, so the whole total is the bonus of the relic the player holds.
    match->getPlayerState(Player::player2).relicCard = flowRelic;
    EXPECT_DOUBLE_EQ(AICardEvaluator::evaluateSynergiesForCard(*cardWith("c", 5, "{}"), match.state(), Player::player2),
                     0.5);
}

TEST(AICardEvaluatorStealth, ContextRewardsUndetectedStealthAndUsefulSight) {
    auto stealthy = makeUnitCard({}, [](CardModel& c) { c.stats->stealth = true; });
    auto seer = makeUnitCard({}, [](CardModel& c) { c.stats->stealthVisionRange = 1; });
    auto trueSight = makeUnitCard({}, [](CardModel& c) { c.stats->invisibilityVisionRange = 2; });

    MatchFixture match;
    // This enemy has no special sight and is not hidden, so stealth earns its full 1.5 while both
    // kinds of sight earn nothing.
    auto enemy = match.place({.owner = Player::player1, .at = {12, 7}});
    EXPECT_DOUBLE_EQ(AICardEvaluator::getStealthContextModifier(*stealthy, match.state(), Player::player2), 1.5);
    EXPECT_DOUBLE_EQ(AICardEvaluator::getStealthContextModifier(*seer, match.state(), Player::player2), 0.0);
    EXPECT_DOUBLE_EQ(AICardEvaluator::getStealthContextModifier(*trueSight, match.state(), Player::player2), 0.0);
    EXPECT_DOUBLE_EQ(
        AICardEvaluator::getStealthContextModifier(*testing::makeCardWithoutStats(), match.state(), Player::player2),
        0.0);

    // Each status gives one kind of sight something to find: "Stealthed" is worth 1 to the seer,
    // "Invisible" 1.5 to the card with true sight.
    enemy->addStatusEffect("Stealthed");
    enemy->addStatusEffect("Invisible");
    EXPECT_DOUBLE_EQ(AICardEvaluator::getStealthContextModifier(*seer, match.state(), Player::player2), 1.0);
    EXPECT_DOUBLE_EQ(AICardEvaluator::getStealthContextModifier(*trueSight, match.state(), Player::player2), 1.5);
    // The computer's own stealthed units are no target for its sight.
    EXPECT_DOUBLE_EQ(AICardEvaluator::getStealthContextModifier(*seer, match.state(), Player::player1), 0.0);

    // A buff that lends stealth sight makes the enemy a detector.
    enemy->buffBonus.stealthVisionRange = 1;
    EXPECT_DOUBLE_EQ(AICardEvaluator::getStealthContextModifier(*stealthy, match.state(), Player::player2), 0.0);
}

TEST(AICardEvaluatorSpellDamage, FirstOnPlayDamageEffectLessTheTargetsDefenceOfItsKind) {
    auto spell = [](std::vector<std::string> effects) {
        auto card = std::make_shared<CardModel>();
        card->id = "spell";
        card->name = "Spell";
        card->type = "spell";
        for (const std::string& text : effects)
            card->effects.push_back(effectFromJson(text));
        return std::shared_ptr<const CardModel>(card);
    };
    // Only fire is resisted, by 5, so the other kinds of damage reach this unit in full.
    const UnitOnBoard target = testing::makeUnit({.manifestDef = {{"fire", 5}}});
    struct Case {
        const char* what;
        CardPtr card;
        int base;
        int effective;
    };
    // Fire 7 less 5 leaves 2, while fire 3 less 5 is raised to 1. That floor needs a damage
    // effect: a healing spell stays at 0. The kind comes from the value map or from the tags,
    // where "aoe" is passed over. The amount may be `int_value` or `value`, and a number in quotes
    // is read too. In the three-effect spell, the first has another trigger and "deal_damage_all"
    // is not taken for a damage effect, so the third gives 4.
    const Case cases[] = {
        {"fire by value map",
         spell({R"({"trigger":"on_play","effect":"deal_damage","int_value":3,"value_map":{"damage_type":"fire"}})"}), 3,
         1},
        {"fire by tag", spell({R"({"trigger":"on_play","effect":"damage","value":7,"tags":["aoe","fire"]})"}), 7, 2},
        {"untyped", spell({R"({"trigger":"on_play","effect":"damage","value":3})"}), 3, 3},
        {"a kind the target does not resist",
         spell({R"({"trigger":"on_play","effect":"damage","value":3,"tags":["shock"]})"}), 3, 3},
        {"the first on-play damage effect",
         spell({R"({"trigger":"on_activate","effect":"damage","value":9})",
                R"({"trigger":"on_play","effect":"deal_damage_all","value":8})",
                R"({"trigger":"on_play","effect":"deal_damage","value":"4"})"}),
         4, 4},
        {"no damage effect", spell({R"({"trigger":"on_play","effect":"heal","value":3})"}), 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AICardEvaluator::getBaseSpellDamage(*c.card), c.base) << c.what;
        EXPECT_EQ(AICardEvaluator::getEffectiveSpellDamage(*c.card, target), c.effective) << c.what;
    }
    EXPECT_EQ(AICardEvaluator::getBaseSpellDamage(*packagedCard("minor_arcana/spell_black_046")), 4);
}

}  // namespace
}  // namespace quorvane
