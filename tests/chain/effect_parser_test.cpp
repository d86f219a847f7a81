/*
 * Checks how a card's effect record turns into an activatable effect, starting from the trigger
 * text, which decides speed and kind. The table tests ask the parser twice, once with the raw text
 * and once with the typed trigger key, and expect the same answer from both. Later tests parse
 * whole records, either singly with parseCardEffect or through getCardEffects, which drops the
 * effects that are not activated. The packaged-card test goes a step further and hands the parsed
 * effects to an EffectResolver on a real board, so a parameter lost in parsing shows up as a wrong
 * shield or dispel.
 */
#include "chain/effect_parser.h"

#include <gtest/gtest.h>

#include "chain/effect_resolver.h"
#include "chain_test_support.h"
#include "model/buff_debuff.h"
#include "support/match_fixture.h"
#include "support/packaged_cards.h"
#include "support/unit_fixtures.h"

namespace quorvane {
namespace {

// The card type matters to the speed alone; the kind is worked out from the trigger without it.
struct TriggerCase {
    const char* trigger;
    const char* cardType;
    SpellSpeed speed;
    EffectType type;
};

TEST(EffectParser, SpeedAndKindFollowTheTriggerText) {
    // The same text can differ by card type: "on_summon" is speed 1 on a unit and speed 2 on a
    // trap, yet mandatory on both. Matching is case-sensitive, so "On_Summon" gets the same
    // optional, speed 1 result as the unknown "whatever" instead of the mandatory kind of
    // "on_summon".
    const TriggerCase cases[] = {
        {"when_opponent_attacks", "unit", SpellSpeed::speed2, EffectType::triggerMandatory},
        {"when_summoned_optional", "unit", SpellSpeed::speed1, EffectType::triggerOptional},
        {"negate_activation", "unit", SpellSpeed::speed3, EffectType::counter},
        {"counter", "spell", SpellSpeed::speed3, EffectType::counter},
        {"on_summon", "unit", SpellSpeed::speed1, EffectType::triggerMandatory},
        {"on_summon", "trap", SpellSpeed::speed2, EffectType::triggerMandatory},
        {"on_turn_begin", "unit", SpellSpeed::speed1, EffectType::triggerOptional},
        {"if_damaged", "unit", SpellSpeed::speed1, EffectType::triggerOptional},
        {"main_phase", "unit", SpellSpeed::speed1, EffectType::ignition},
        {"once_per_turn", "unit", SpellSpeed::speed1, EffectType::ignition},
        {"activated_ability", "unit", SpellSpeed::speed1, EffectType::ignition},
        {"quick_strike", "spell", SpellSpeed::speed2, EffectType::quick},
        {"during_either_turn", "spell", SpellSpeed::speed2, EffectType::quick},
        {"in_response", "spell", SpellSpeed::speed2, EffectType::quick},
        {"end_of_battle_phase", "unit", SpellSpeed::speed1, EffectType::triggerMandatory},
        {"before_damage", "unit", SpellSpeed::speed1, EffectType::triggerOptional},
        {"On_Summon", "unit", SpellSpeed::speed1, EffectType::triggerOptional},
        {"whatever", "unit", SpellSpeed::speed1, EffectType::triggerOptional},
    };
    for (const TriggerCase& c : cases) {
        EXPECT_EQ(EffectParser::parseSpellSpeed(c.trigger, c.cardType), c.speed) << c.trigger << " " << c.cardType;
        EXPECT_EQ(EffectParser::parseEffectType(c.trigger), c.type) << c.trigger;
        // A card's trigger, read once into its value, gives the same speed and kind as its text.
        const CardEffectKey<EffectTrigger> key(c.trigger);
        EXPECT_EQ(EffectParser::triggerSpellSpeed(key, c.cardType), c.speed) << c.trigger << " " << c.cardType;
        EXPECT_EQ(EffectParser::triggerEffectType(key), c.type) << c.trigger;
    }
}

// Walks the enum's own value table, so a trigger added there is compared without touching this
// test. Both card types are tried because a trap can raise the speed.
TEST(EffectParser, EveryKnownTriggerReadsAsItsText) {
    for (const auto& [id, text] : EnumTraits<EffectTrigger>::values) {
        const CardEffectKey<EffectTrigger> key(id);
        for (const char* cardType : {"unit", "trap"})
            EXPECT_EQ(EffectParser::triggerSpellSpeed(key, cardType),
                      EffectParser::parseSpellSpeed(std::string(text), cardType))
                << text << " " << cardType;
        EXPECT_EQ(EffectParser::triggerEffectType(key), EffectParser::parseEffectType(std::string(text))) << text;
    }
}

TEST(EffectParser, ACardEffectGetsItsIdentityNameAndFields) {
    CardEffect record = testing::effectOf("on_summon", "deal_damage", "enemy_unit");
    record.value = Json(2);
    record.description = "Hits.";
    record.overheal = true;
    auto card = testing::makeUnitCard({.id = "c1", .name = "Archer", .effects = {record}});
    auto unit = std::make_shared<UnitOnBoard>(testing::makeUnit({}, "u1", Player::player2));

    auto effect = EffectParser::parseCardEffect(record, Player::player2, card, unit);
    ASSERT_TRUE(effect);
    // The id joins card id, trigger and action with underscores: "c1", "on_summon" and
    // "deal_damage".
    EXPECT_EQ(effect->id, "c1_on_summon_deal_damage");
    EXPECT_EQ(effect->name, "Archer - Deal Damage");
    EXPECT_EQ(effect->toString(), "Archer - Deal Damage (Speed 1, EffectType.triggerMandatory)");
    EXPECT_EQ(effect->description, "Hits.");
    EXPECT_EQ(effect->target, "enemy_unit");
    EXPECT_EQ(effect->value, Json(2));
    EXPECT_TRUE(effect->overheal);
    EXPECT_EQ(effect->sourceCard, card);
    EXPECT_EQ(effect->sourceUnit, unit);
    EXPECT_EQ(effect->owner, Player::player2);
    // Parsing leaves the aimed cell and the context unset, even when a source unit is given.
    EXPECT_FALSE(effect->targetPosition);
    EXPECT_FALSE(effect->contextData);
}

// The left-out effects close the gap behind them: "draw_cards" is third on the card but first in
// the result. An index into the parsed list is therefore not an index into the card's effects.
TEST(EffectParser, PassiveAndContinuousEffectsAreLeftOut) {
    auto card = testing::makeUnitCard(
        {.effects = {testing::effectOf("passive", "flying"), testing::effectOf("continuous", "aura"),
                     testing::effectOf("on_death", "draw_cards")}});
    auto effects = EffectParser::getCardEffects(card, Player::player1);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].action, "draw_cards");
    EXPECT_TRUE(EffectParser::getCardEffects(testing::makeUnitCard({.effects = {testing::effectOf("passive", "x")}}),
                                             Player::player1)
                    .empty());
}

TEST(EffectParser, TheValueIsTakenWhereTheCardKeepsIt) {
    struct Case {
        std::optional<Json> value;
        std::optional<int> intValue;
        std::optional<Json> valueMap;
        std::optional<Json> expected;
    };
    // Read the cases as an order of precedence: a map beats a plain value (2 with a map gives the
    // map), while an int value beats the map (3 with a map gives 3). With none of them the effect
    // has no value at all. A value together with an int value is not covered.
    const Json map{{"amount", 4}};
    for (const Case& c :
         {Case{Json(2), std::nullopt, std::nullopt, Json(2)}, Case{std::nullopt, 3, std::nullopt, Json(3)},
          Case{std::nullopt, std::nullopt, map, map}, Case{Json(2), std::nullopt, map, map},
          Case{std::nullopt, 3, map, Json(3)}, Case{std::nullopt, std::nullopt, std::nullopt, std::nullopt}}) {
        CardEffect record = testing::effectOf("on_summon", "apply_shield");
        record.value = c.value;
        record.intValue = c.intValue;
        record.valueMap = c.valueMap;
        auto card = testing::makeUnitCard({.effects = {record}});
        auto effect = EffectParser::parseCardEffect(record, Player::player1, card, nullptr);
        ASSERT_TRUE(effect);
        EXPECT_EQ(effect->value, c.expected) << (c.expected ? c.expected->dump() : "none");
    }
}

// Packaged cards that keep their parameters under "value_map" reach the actions with them.
TEST(EffectParser, PackagedMapParametersReachTheResolver) {
    testing::MatchFixture match;
    EffectResolver resolver;
    auto knight = match.place({.card = {.name = "Knight", .hp = 10, .atk = 3, .def = 1}, .at = {7, 7}});
    // Builds the link by hand around the parsed effect and aims it at the knight, taking the
    // acting player from the effect's owner so that the two cannot disagree.
    auto resolveOn = [&](const ActivatableEffect& effect) {
        ChainLink link;
        link.linkNumber = 1;
        link.effect = effect;
        link.activatingPlayer = effect.owner;
        link.targetUnit = knight;
        return resolver.resolve(link, match.state());
    };

    auto blessing = testing::packagedCard("spell_white_043");  // Protection Blessing: a 4-point shield
    EffectResolutionResult shielded = resolveOn(EffectParser::getCardEffects(blessing, Player::player1).at(0));
    EXPECT_TRUE(shielded.isSuccess) << shielded.message;
    ASSERT_EQ(knight->shields.size(), 1u);
    EXPECT_EQ(knight->shields[0].currentValue, 4);

    // Purifier's strike dispels one buff, not every one.
    for (const char* name : {"Haste", "Aegis"})
        knight->addBuff(BuffDebuffInstance{.id = std::string("given_") + name,
                                           .type = BuffDebuffType::buff,
                                           .category = BuffDebuffCategory::magical,
                                           .name = name,
                                           .canBeDispelled = true});
    auto purifier = testing::packagedCard("unit_white_021");
    // The index counts activated effects only, and at() throws when there are too few. The
    // assertion on the action then stops the test if the card's effects change order, before a
    // different effect is resolved on the knight.
    auto strike = EffectParser::getCardEffects(purifier, Player::player2).at(1);
    ASSERT_EQ(strike.action, "dispel_buffs");
    EXPECT_EQ(resolveOn(strike).message, "Dispelled 1 buff(s) from Knight");
    // The knight carried two dispellable buffs, so one left means that the limit from the card
    // reached the action.
    EXPECT_EQ(knight->buffs.size(), 1u);
}

// Each underscore becomes a space, and empty pieces are kept: "a__b" has an empty piece in the
// middle and so yields two spaces.
TEST(EffectParser, EffectNamesCapitaliseEachPiece) {
    EXPECT_EQ(EffectParser::formatEffectName("heal_adjacent"), "Heal Adjacent");
    EXPECT_EQ(EffectParser::formatEffectName("a__b"), "A  B");
    EXPECT_EQ(EffectParser::formatEffectName(""), "");
}

}  // namespace
}  // namespace quorvane
