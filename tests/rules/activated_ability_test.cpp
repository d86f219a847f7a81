/*
 * Drives the activated ability system over a small match, from reading abilities out of effect
 * JSON to checking, paying for and counting their uses. Most tests place a unit, ask whether an
 * ability may be used, use it, and then compare the result with the player's flow, gold, hand or
 * HP. The system carries its use counts from call to call, so a second check depends on the uses
 * before it until the turn reset. The lines it logs are collected and compared as well, which also
 * fixes the order in which costs and effects are carried out.
 */
#include "rules/activated_ability_system.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/match_fixture.h"
#include "support/packaged_cards.h"

namespace quorvane {
namespace {

using testing::effectFromJson;
using testing::makeSpellCard;
using testing::MatchFixture;
using testing::packagedCard;

using Lines = std::vector<std::string>;

// GoogleTest builds a new fixture for each test, so use counts and logged lines start empty every
// time. The match starts in the main phase because an ability without a frequency may be used only
// there.
class ActivatedAbilityTest : public ::testing::Test {
protected:
    MatchFixture match;
    Lines lines;
    // The callback writes to lines, so lines has to stay declared above system: members are built
    // in declaration order and destroyed in reverse, which keeps the vector alive for as long as
    // the system can log.
    ActivatedAbilitySystem system{[this](const std::string& line) { lines.push_back(line); }};

    ActivatedAbilityTest() {
        match.phase(GamePhase::mainPhase);
        // Two cards are enough for the single draws, and few enough for a draw of three to run
        // out.
        match->player1.deck = {makeSpellCard(1, "neutral", "a"), makeSpellCard(1, "neutral", "b")};
    }

    UnitRef packaged(const std::string& path, Player owner = Player::player1) {
        return match.place({.cardRef = packagedCard(path), .owner = owner});
    }
    // Effects are parsed in the order given. That order decides the ability indexes, so callers
    // must list the effects in the order they mean to address them.
    UnitRef withEffects(std::vector<const char*> effects, int hp = 10) {
        std::vector<CardEffect> parsed;
        for (const char* effect : effects)
            parsed.push_back(effectFromJson(effect));
        return match.place({.card = {.name = "Adept", .hp = hp, .effects = std::move(parsed)}});
    }
    // Reads the phase at the time of the call, so a test that changes the phase first is checked
    // under the new one. The index is signed, which lets a test pass -1.
    AbilityCheckResult check(const UnitRef& unit, std::int64_t index = 0) {
        return system.canUseAbility(*unit, index, match.state(), match->phase);
    }
    PlayerState& p1() { return match->player1; }
};

// The unit has three effects, but the on_play one takes no index: 0 is the discard and 1 is the
// draw. Index 2 would be valid if every effect counted, and here it must be refused.
TEST_F(ActivatedAbilityTest, AbilitiesAreIndexedAmongTheActivatedEffectsOnly) {
    auto unit = withEffects({R"({"trigger":"on_play","effect":"draw_cards"})",
                             R"({"trigger":"activated_ability","effect":"discard_for_flow"})",
                             R"({"trigger":"activated_ability","effect":"draw_cards","int_value":2})"});
    auto abilities = ActivatedAbilitySystem::getActivatedAbilities(*unit);
    ASSERT_EQ(abilities.size(), 2u);
    EXPECT_EQ(abilities[0].effectType(), "discard_for_flow");
    EXPECT_EQ(abilities[1].params(), (Json{{"value", 2}}));
    EXPECT_TRUE(ActivatedAbilitySystem::hasActivatedAbilities(*unit));
    EXPECT_EQ(check(unit, 2).reason, "Invalid ability index");
    EXPECT_EQ(check(unit, -1).reason, "Invalid ability index");
    // Using an ability checks the index itself, so a caller that skips the check gets the same
    // refusal as a message.
    EXPECT_EQ(system.useAbility(*unit, 2, match.state()).message, "Invalid ability index");
}

TEST_F(ActivatedAbilityTest, FrequencyTextsGiveTheirLimits) {
    struct Case {
        const char* frequency;  // null: absent
        AbilityFrequency expected;
        std::int64_t uses;
    };
    // A leading or embedded number sets the uses, so "up_to_12_per_turn" gives 12. The
    // twenty-digit number does not fit in 64 bits: the text still counts as per turn, but the
    // limit falls back to 1. Texts without a usable form, such as "x_per_turn" and "twice", get
    // the same reading as an absent frequency.
    const Case cases[] = {
        {nullptr, AbilityFrequency::oncePerMainPhase, 1},
        {"once_per_turn", AbilityFrequency::oncePerTurn, 1},
        {"unlimited", AbilityFrequency::unlimited, 999},
        {"3_per_turn", AbilityFrequency::oncePerTurn, 3},
        {"up_to_12_per_turn", AbilityFrequency::oncePerTurn, 12},
        {"99999999999999999999_per_turn", AbilityFrequency::oncePerTurn, 1},
        {"x_per_turn", AbilityFrequency::oncePerMainPhase, 1},
        {"twice", AbilityFrequency::oncePerMainPhase, 1},
    };
    for (const Case& c : cases) {
        Json effect = {{"trigger", "activated_ability"}, {"effect", "draw_cards"}};
        // A null leaves the key out altogether, since the case is about a missing frequency and
        // not about a JSON null.
        if (c.frequency)
            effect["frequency"] = c.frequency;
        ActivatedAbility ability = ActivatedAbility::fromEffect(CardEffect::fromJson(effect));
        EXPECT_EQ(ability.frequency(), c.expected) << (c.frequency ? c.frequency : "absent");
        EXPECT_EQ(ability.maxUsesPerTurn(), c.uses) << (c.frequency ? c.frequency : "absent");
    }
}

TEST_F(ActivatedAbilityTest, CostsAndParametersAreReadAsWritten) {
    struct Case {
        const char* fields;
        AbilityCostType type;
        std::int64_t amount;
    };
    // A bare "discard" costs one card, while a bare "flow" or a plain number is no cost at all;
    // flow and gold need the object form. There the amount may be called count or amount, 2.7 is
    // cut to 2, and a missing amount means 1. When both keys are present cost_config wins, so the
    // last row pays 3 flow and does not tap.
    const Case cases[] = {
        {R"("cost":"discard")", AbilityCostType::discardCard, 1},
        {R"("cost":"tap")", AbilityCostType::tap, 0},
        {R"("cost":"flow")", AbilityCostType::none, 0},
        {R"("cost":4)", AbilityCostType::none, 0},
        {R"("cost":{"type":"gold","count":2.7})", AbilityCostType::payGold, 2},
        {R"("cost":{"type":"hp"})", AbilityCostType::sacrificeHp, 1},
        {R"("cost_config":{"type":"pay_flow","amount":3},"cost":"tap")", AbilityCostType::payFlow, 3},
    };
    for (const Case& c : cases) {
        // The fields are pasted in after a trailing comma, so each row must hold at least one
        // complete JSON member.
        auto effect =
            effectFromJson(std::string(R"({"trigger":"activated_ability","effect":"draw_cards",)") + c.fields + "}");
        ActivatedAbility ability = ActivatedAbility::fromEffect(effect);
        EXPECT_EQ(ability.costType(), c.type) << c.fields;
        EXPECT_EQ(ability.costAmount(), c.amount) << c.fields;
    }
    // Neither stat_mods nor a value that is an object reaches the parameters, so they stay empty.
    auto statMods = effectFromJson(
        R"({"trigger":"activated_ability","effect":"tap_for_buff","stat_mods":{"stat_changes":{"atk":1}},"value":{"a":1}})");
    EXPECT_TRUE(ActivatedAbility::fromEffect(statMods).params().empty());
}

TEST_F(ActivatedAbilityTest, PackagedBarterGainsFlowTwicePerTurnAboveTheCap) {
    auto imp = packaged("minor_arcana/unit_black_049");  // discard a card: +1 Flow, 2_per_turn
    match.flow(Player::player1, 5, 5);
    // Three cards for two uses: one is left over, so the refusal of the third use comes from the
    // limit and not from an empty hand.
    match.hand(Player::player1, {makeSpellCard(), makeSpellCard(), makeSpellCard()});

    for (int use = 1; use <= 2; ++use) {
        ASSERT_TRUE(check(imp).canUse) << use;
        // The card used before has left the hand, so the front of the hand is a different card on
        // each pass.
        AbilityUseResult result = system.useAbility(*imp, 0, match.state(), p1().hand[0]);
        EXPECT_TRUE(result.success);
        EXPECT_EQ(result.flowGained, 1);
        EXPECT_EQ(result.message, "Trickster Imp: Barter: discard a card to gain 1 Flow, twice per turn.");
    }
    // Flow starts at 5 and gains 1 twice, giving 7; a gain held to the cap would have left it at
    // 5.
    EXPECT_EQ(p1().flow, 7);
    EXPECT_EQ(p1().scrapPile.size(), 2u);
    EXPECT_EQ(check(imp).reason, "Already used this ability this turn");

    system.resetTurnUsage();
    EXPECT_EQ(system.tracker().getUsageCount(imp->instanceId, 0), 0);
    EXPECT_TRUE(check(imp).canUse);
    EXPECT_EQ(lines.front(), "[ActivatedAbility] Trickster Imp using ability: discard_for_flow");
    EXPECT_EQ(lines[1], "[ActivatedAbility]   Discarded: spell_test");
    EXPECT_EQ(lines[2], "[ActivatedAbility]   Gained 1 flow");
    // The check made after the reset logs nothing, so the reset's line is still the last one.
    EXPECT_EQ(lines.back(), "[ActivatedAbility] Reset all ability usage for new turn");
}

TEST_F(ActivatedAbilityTest, ADiscardCostNeedsAHeldCardAndChangesNothingWithoutOne) {
    auto imp = packaged("minor_arcana/unit_black_049");
    match.hand(Player::player1, {makeSpellCard()});
    EXPECT_EQ(system.useAbility(*imp, 0, match.state()).message, "Must select a card to discard");
    // This card comes from the same call as the held one and is still refused, so a card must be
    // the very one in the hand and not merely look like it.
    EXPECT_EQ(system.useAbility(*imp, 0, match.state(), makeSpellCard()).message, "Card not in hand");
    EXPECT_EQ(p1().hand.size(), 1u);
    EXPECT_EQ(system.tracker().getUsageCount(imp->instanceId, 0), 0);
}

TEST_F(ActivatedAbilityTest, CheckRefusalsComeInTheirOrder) {
    struct Case {
        const char* effect;
        GamePhase phase;
        int hp;
        bool tapped;
        Player current;
        const char* reason;
    };
    // Each row breaks one condition and meets the others. The tapped row uses once_per_turn
    // because that frequency is allowed in the battle phase, so the phase does not refuse it
    // first.
    const Case cases[] = {
        {R"({"trigger":"activated_ability","effect":"draw_cards"})", GamePhase::battlePhase, 5, false, Player::player1,
         "Can only use during Main Phase"},
        {R"({"trigger":"activated_ability","effect":"draw_cards","cost_config":{"type":"pay_gold","amount":5}})",
         GamePhase::mainPhase, 5, false, Player::player1, "Need 5 gold (have 2)"},
        {R"({"trigger":"activated_ability","effect":"draw_cards","cost":{"type":"flow","amount":4}})",
         GamePhase::mainPhase, 5, false, Player::player1, "Need 4 flow (have 3)"},
        {R"({"trigger":"activated_ability","effect":"draw_cards","cost":{"type":"discard","count":2}})",
         GamePhase::mainPhase, 5, false, Player::player1, "Need 2 card(s) to discard"},
        {R"({"trigger":"activated_ability","effect":"draw_cards","cost":"tap","frequency":"once_per_turn"})",
         GamePhase::battlePhase, 5, true, Player::player1, "Unit is already tapped"},
        {R"({"trigger":"activated_ability","effect":"draw_cards","cost":{"type":"hp","amount":2}})",
         GamePhase::mainPhase, 2, false, Player::player1, "Not enough HP to sacrifice (would kill unit)"},
        {R"({"trigger":"activated_ability","effect":"draw_cards"})", GamePhase::mainPhase, 0, false, Player::player1,
         "Unit is dead"},
        {R"({"trigger":"activated_ability","effect":"draw_cards"})", GamePhase::mainPhase, 5, false, Player::player2,
         "Not your unit"},
    };
    for (const Case& c : cases) {
        MatchFixture fresh;
        // The player holds 3 flow, 2 gold and one card, each short of the cost its row asks for: 4
        // flow, 5 gold, two cards.
        fresh.flow(Player::player1, 3).current(c.current);
        fresh->player1.gold = 2;
        fresh.hand(Player::player1, {makeSpellCard()});
        auto unit = fresh.place({.card = {.hp = 10, .effects = {effectFromJson(c.effect)}}});
        // The card's own HP is 10, so the rows with 2 and 0 show that current HP is what counts.
        // Paying 2 from 2 would leave 0 and is refused.
        unit->currentHp = c.hp;
        unit->isTapped = c.tapped;
        EXPECT_EQ(system.canUseAbility(*unit, 0, fresh.state(), c.phase).reason, c.reason) << c.effect;
    }
}

TEST_F(ActivatedAbilityTest, PackagedScoutTapsToDrawAndCannotUseItTapped) {
    auto scout = packaged("minor_arcana/unit_white_033");  // tap: draw 1, unlimited
    // The ability is unlimited, so it works in the battle phase and no use limit can hide the
    // tapped refusal below.
    match.phase(GamePhase::battlePhase);
    AbilityUseResult result = system.useAbility(*scout, 0, match.state());
    EXPECT_EQ(result.cardsDrawn, 1);
    EXPECT_TRUE(scout->isTapped);
    EXPECT_FALSE(scout->canMove());
    EXPECT_EQ(check(scout).reason, "Unit is already tapped");
}

// Three cards are asked for and the deck holds two. The use still succeeds, reports 2, and logs
// the draw that failed.
TEST_F(ActivatedAbilityTest, DrawingPastTheDeckCountsOnlyTheCardsDrawn) {
    auto unit = withEffects({R"({"trigger":"activated_ability","effect":"draw_cards","value_map":{"card_count":3}})"});
    AbilityUseResult result = system.useAbility(*unit, 0, match.state());
    EXPECT_TRUE(result.success);
    EXPECT_EQ(result.cardsDrawn, 2);
    EXPECT_EQ(p1().hand.size(), 2u);
    EXPECT_EQ(lines.back(), "[ActivatedAbility]   Deck empty, cannot draw");
}

TEST_F(ActivatedAbilityTest, PackagedBloodOfferingSacrificesHpButNeverTheLastPoint) {
    auto acolyte = packaged("minor_arcana/unit_black_050");  // pay 2 HP: draw 1
    acolyte->currentHp = 2;
    EXPECT_EQ(check(acolyte).reason, "Not enough HP to sacrifice (would kill unit)");
    // One point above the cost is the least that works: 3 - 2 leaves the unit at 1.
    acolyte->currentHp = 3;
    ASSERT_TRUE(check(acolyte).canUse);
    AbilityUseResult result = system.useAbility(*acolyte, 0, match.state());
    EXPECT_EQ(result.hpSacrificed, 2);
    EXPECT_EQ(result.cardsDrawn, 1);
    EXPECT_EQ(acolyte->currentHp, 1);
}

TEST_F(ActivatedAbilityTest, PackagedCastleMarketPaysGold) {
    auto castle = packaged("minor_arcana/castle_jack_diamonds");  // pay 5 gold: draw 1
    p1().gold = 7;
    ASSERT_TRUE(check(castle, 0).canUse);
    EXPECT_EQ(system.useAbility(*castle, 0, match.state()).cardsDrawn, 1);
    EXPECT_EQ(p1().gold, 2);
    // With 2 gold left the cost of 5 could not be paid either, so this reason also shows that the
    // use limit is checked before the cost.
    EXPECT_EQ(check(castle, 0).reason, "Already used this ability this turn");
}

TEST_F(ActivatedAbilityTest, AnAbilityThatWouldDoNothingIsRefusedBeforeItsCost) {
    for (const char* kind : {"tap_for_buff", "sacrifice_for_damage", "summon_dragon"}) {
        MatchFixture fresh;
        // The flow of 4 covers the cost of 2, so the refusal can come only from the effect. Flow
        // still at 4 afterwards proves that nothing was paid.
        fresh.phase(GamePhase::mainPhase).flow(Player::player1, 4);
        Json effect = {
            {"trigger", "activated_ability"}, {"effect", kind}, {"cost_config", {{"type", "pay_flow"}, {"amount", 2}}}};
        auto unit = fresh.place({.card = {.effects = {CardEffect::fromJson(effect)}}});
        const std::string reason = std::string("Ability has no effect to use: ") + kind;
        EXPECT_EQ(system.canUseAbility(*unit, 0, fresh.state(), GamePhase::mainPhase).reason, reason);
        AbilityUseResult result = system.useAbility(*unit, 0, fresh.state());
        EXPECT_FALSE(result.success);
        EXPECT_EQ(result.message, reason);
        EXPECT_EQ(fresh->player1.flow, 4);
        EXPECT_EQ(system.tracker().getUsageCount(unit->instanceId, 0), 0);
    }
}

TEST_F(ActivatedAbilityTest, PackagedRaiseDeadPaysAndLeavesThePlacementToTheMatch) {
    auto caller = packaged("minor_arcana/unit_black_040");  // pay 2 Flow, token_zombie, once per turn
    // Once per turn allows the battle phase, and 3 flow pays the cost of 2 with 1 left.
    match.flow(Player::player1, 3).phase(GamePhase::battlePhase);
    ActivatedAbility ability = ActivatedAbilitySystem::getActivatedAbilities(*caller).at(0);
    EXPECT_EQ(ability.tokenId(), "token_zombie");
    EXPECT_EQ(ability.placementType(), "adjacent");
    ASSERT_TRUE(check(caller).canUse);
    // Success here means that the cost was paid and the use accepted. The token and its placement
    // are only exposed by the ability; the spawning belongs to the caller.
    EXPECT_TRUE(system.useAbility(*caller, 0, match.state()).success);
    EXPECT_EQ(p1().flow, 1);
    EXPECT_EQ(lines.back(), "[ActivatedAbility]   summon_token: cost paid, spawning handled by game manager");
}

}  // namespace
}  // namespace quorvane
