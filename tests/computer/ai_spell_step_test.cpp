// Whether the computer casts a spell now, and why not.

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "computer/ai_spell_fixture.h"

namespace quorvane::testing {
namespace {

// Works on a copy of the eager caster's personality, so a row can bend one weight without touching
// the shared, constant original. The copy is then frozen again behind a pointer to const, as
// useController takes it.
std::shared_ptr<const AIPersonality> withWeights(const std::function<void(AIPersonality&)>& adjust) {
    AIPersonality personality = *eagerCaster();
    adjust(personality);
    return std::make_shared<const AIPersonality>(personality);
}

// One decision of the spell step: the card in hand, the board around it and the reason the step gives.
struct CastDecision {
    // Doubles as the GoogleTest parameter name, so it may hold only letters, digits and
    // underscores and must be unique in the table.
    const char* name;
    // A function rather than a finished card, so the card is made when the test runs and not while
    // the table is being initialised.
    std::function<CardRef()> card;
    // Receives the fixture itself, so it can place units, change flow and decks, limit sight or
    // replace the controller.
    std::function<void(AISpellTest&)> scene;
    // Compared as a prefix, so a row can leave out whatever the step appends to the line.
    std::string reason;  // a line the step logs
    // Settles two checks at once: whether one message was sent, and whether the card has left the
    // hand.
    bool cast;
};

void PrintTo(const CastDecision& decision, std::ostream* out) {
    *out << decision.name;
}

class AISpellDecisionTest : public AISpellTest, public ::testing::WithParamInterface<CastDecision> {};

const CardRef darkBolt() {
    return packagedCard("minor_arcana/spell_black_046");
}

// The name and cell are repeated in the "Selected target: Goblin at Position(5, 5)" row, so
// changing them here means changing that row too.
void enemyInSight(AISpellTest& test) {
    test.place(UnitCardRecipe{.id = "goblin", .name = "Goblin", .hp = 3}, Player::player2, {5, 5});
}

// Six of ten HP is a share of 0.6, just below the 70 percent under which an ally counts as
// injured. The Knight row below also quotes this name and cell.
void injuredAlly(AISpellTest& test) {
    test.place(UnitCardRecipe{.id = "knight", .name = "Knight", .hp = 10}, Player::player1, {10, 5})->currentHp = 6;
}

// Many rows come in pairs that differ in one thing, so that the gate under test must be what
// changes the outcome: four or five cards in a deck, finisher or utility role, priority mode or
// random mode, an ally at 0.7 or 0.6 of its HP. When adding a row, make sure the gates it is not
// about let the spell through, or a different reason is logged first.
const std::vector<CastDecision> kDecisions = {
    {"CannotAfford", darkBolt,
     [](AISpellTest& t) {
         enemyInSight(t);
         // One flow is less than the bolt costs, although a target is in sight.
         t.alice().flow = 1;
     },
     "  -> Cannot afford", false},
    {"ConditionsNotMet",
     [] {
         // The condition asks for at least 9 flow, whatever the card costs.
         return taggedCard("minor_arcana/spell_black_046", {{"conditions", {{"min_flow", 9}}}});
     },
     [](AISpellTest& t) {
         enemyInSight(t);
         // Five flow pays for the card but falls short of the 9 in its condition, so the refusal
         // comes from the condition and not from the price.
         t.alice().flow = 5;
     },
     "  -> Conditions not met", false},
    {"KarmicBalanceWithEmptyScrapPiles", [] { return packagedCard("minor_arcana/spell_neutral_karmic_balance"); },
     enemyInSight, "  -> Both scrap piles empty, skip Karmic Balance", false},
    {"GambitWithFourCardsInADeck", [] { return packagedCard("minor_arcana/spell_neutral_jokers_gambit"); },
     [](AISpellTest& t) { t.bob().deck.resize(4); }, "  -> Not enough cards in deck(s), skip Poker Gambit", false},
    {"GambitWithFiveCardsInEachDeck", [] { return packagedCard("minor_arcana/spell_neutral_jokers_gambit"); },
     [](AISpellTest& t) {
         // Five cards in each deck is the smallest size that passes; the row above fails with four
         // in Bob's deck alone.
         t.bob().deck.resize(5);
         t.alice().deck.resize(5);
     },
     "  -> SUCCESS! Spell cast", true},
    {"TaggedReactiveIsHeld", [] { return packagedCard("minor_arcana/spell_black_052"); }, enemyInSight,
     "  -> Reactive spell, saving for response window", false},
    {"AllyHealIsHeldForResponses", [] { return packagedCard("minor_arcana/spell_white_040"); }, injuredAlly,
     "  -> Reactive spell, saving for response window", false},
    {"ReactiveCastWhenNotHeld", [] { return packagedCard("minor_arcana/spell_black_052"); },
     [](AISpellTest& t) {
         enemyInSight(t);
         // The same card is held back in TaggedReactiveIsHeld; this setting is what makes the
         // difference here.
         t.useController(eagerCaster(), {.holdReactiveSpells = false});
     },
     "  -> Selected target: Goblin at Position(5, 5)", true},
    {"FinisherWithLowAggression",
     [] {
         return taggedCard("minor_arcana/spell_black_046", {{"role", "finisher"}});
     },
     [](AISpellTest& t) {
         enemyInSight(t);
         // The finisher role makes the spell count as offensive, and an aggression of 0.35 is too
         // low for that. The value is repeated in the logged reason.
         t.useController(withWeights([](AIPersonality& p) { p.strategy.aggressionLevel = 0.35; }));
     },
     "  -> Offensive spell but aggression too low (0.35)", false},
    {"UtilityWithLowAggression",
     [] {
         // Board and aggression match the finisher row above; with the utility role the aggression
         // gate does not apply and the bolt is cast.
         return taggedCard("minor_arcana/spell_black_046", {{"role", "utility"}});
     },
     [](AISpellTest& t) {
         enemyInSight(t);
         t.useController(withWeights([](AIPersonality& p) { p.strategy.aggressionLevel = 0.35; }));
     },
     "  -> SUCCESS! Spell cast", true},
    {"FinisherWithLowAggressionInRandomMode",
     [] {
         return taggedCard("minor_arcana/spell_black_046", {{"role", "finisher"}});
     },
     [](AISpellTest& t) {
         enemyInSight(t);
         // In random mode the same finisher with the same low aggression is cast, so that gate is
         // not applied there.
         t.useController(withWeights([](AIPersonality& p) { p.strategy.aggressionLevel = 0.35; }),
                         {.mode = AIMode::random});
     },
     "  -> SUCCESS! Spell cast", true},
    {"SupportWithoutInjuredAllies",
     [] {
         return taggedCard("minor_arcana/spell_neutral_sharpen_blade", {{"role", "support"}});
     },
     [](AISpellTest& t) {
         // Seven of ten is exactly 0.7, and the limit is strict: an ally at 70 percent does not
         // yet count as injured. The next row drops to 0.6 and the spell is cast.
         t.place(UnitCardRecipe{.hp = 10}, Player::player1, {10, 5})->currentHp = 7;
     },
     "  -> Support spell but no injured allies", false},
    {"SupportWithAnAllyBelowSeventyPercent",
     [] {
         return taggedCard("minor_arcana/spell_neutral_sharpen_blade", {{"role", "support"}});
     },
     injuredAlly, "  -> Selected target: Knight at Position(10, 5)", true},
    {"SupportStructureNeedsNoInjuredAlly",
     [] {
         // The board is left without an injured ally, yet the barricade is placed: the
         // injured-ally gate does not hold back a support spell that builds a structure.
         return taggedCard("minor_arcana/spell_neutral_stone_barricade", {{"role", "support"}});
     },
     [](AISpellTest&) {}, "  -> SUCCESS! Structure placed", true},
    {"RollAboveThreshold", darkBolt,
     [](AISpellTest& t) {
         enemyInSight(t);
         // The negative priority makes the roll fail, while the target and the flow are in order,
         // so the roll alone stops the cast.
         t.useController(withWeights([](AIPersonality& p) { p.cardPreferences.spellPriority = -1.0; }));
     },
     "  -> Roll failed", false},
    {"TargetedSpellWithNothingInSight", darkBolt, [](AISpellTest& t) { t.seeOnly({}); },
     "  -> No valid target found for targeted spell", false},
    {"SocketSpellWithoutOpponentSockets", [] { return packagedCard("minor_arcana/spell_neutral_lumenar_severance"); },
     [](AISpellTest&) {}, "  -> No valid lumenar socket target found", false},
    {"TwoSocketSpellWithOneSocket", [] { return packagedCard("minor_arcana/spell_neutral_twin_severance"); },
     [](AISpellTest& t) {
         // Bob offers one socket and the scene gives Alice none, so the spell cannot gather its
         // two slots.
         t.bob().sockets[0] = SocketedCard("s", packagedCard("minor_arcana/socket_white_076"), Player::player2, 0, 1);
     },
     "  -> No valid dual socket targets found", false},
    {"MeteorWithoutAWorthyCell", [] { return packagedCard("minor_arcana/spell_neutral_meteor_call"); },
     [](AISpellTest& t) {
         t.place(UnitCardRecipe{.hp = 9}, Player::player2, {5, 5});
         // An own unit with as much HP stands right beside the enemy, and no cell near the two is
         // rated worth the meteor.
         t.place(UnitCardRecipe{.hp = 9}, Player::player1, {5, 6});
     },
     "  -> No good meteor target (holding for better opportunity)", false},
    {"BridgeWithoutARiverBesideAnAlly", [] { return packagedCard("minor_arcana/spell_neutral_raise_bridge"); },
     [](AISpellTest& t) {
         // The ally stands at row 9. In the pool test a unit at (8, 4) gets a bridge at (7, 4);
         // one row further back there is no river cell beside it.
         t.place(UnitCardRecipe{}, Player::player1, {9, 4});
     },
     "  -> No valid placement position found", false},
    {"SwapWithoutAnEnemyInSight", [] { return packagedCard("minor_arcana/spell_neutral_planar_swap"); },
     [](AISpellTest& t) {
         t.place(UnitCardRecipe{}, Player::player1, {9, 4});
         t.place(UnitCardRecipe{}, Player::player2, {4, 4});
         // Sight covers only the own unit's cell, so the enemy at (4, 4) is on the board but
         // cannot be half of a swap.
         t.seeOnly({{9, 4}});
     },
     "  -> No valid swap pair found", false},
};

TEST_P(AISpellDecisionTest, DecidesWithItsReason) {
    const CastDecision& decision = GetParam();
    const CardRef card = decision.card();
    alice().hand = {card};
    // The scene runs after the hand is dealt, so it may still change the controller, the flow or
    // the decks before the step starts.
    decision.scene(*this);
    // Drops whatever setting the scene logged, so the reason found below comes from the cast step.
    console.clear();

    castSpells();

    const std::vector<std::string> said = reasons();
    const bool found = std::any_of(said.begin(), said.end(),
                                   [&](const std::string& line) { return line.rfind(decision.reason, 0) == 0; });
    EXPECT_TRUE(found) << ::testing::PrintToString(said);
    EXPECT_EQ(sent.size(), decision.cast ? 1u : 0u);
    // Both sides are booleans: the card must be gone from the hand exactly when the row expects a
    // cast, so a refused spell has to stay in hand.
    EXPECT_EQ(std::find(alice().hand.begin(), alice().hand.end(), card) == alice().hand.end(), decision.cast);
    // The closing line is logged after a refusal as well as after a cast.
    EXPECT_EQ(lines().back(), "Spell phase complete");
}

INSTANTIATE_TEST_SUITE_P(SpellStep, AISpellDecisionTest, ::testing::ValuesIn(kDecisions),
                         [](const ::testing::TestParamInfo<CastDecision>& info) { return info.param.name; });

TEST_F(AISpellTest, HandWithoutSpellsSaysSoAndNothingElse) {
    alice().hand = {makeUnitCard()};
    castSpells();
    // The whole log is compared, so this early exit must not add the closing "Spell phase
    // complete" line.
    EXPECT_EQ(lines(), (std::vector<std::string>{"Spell cards in hand: 0", "No spells to cast"}));
}

TEST_F(AISpellTest, DecidedMatchCastsNothing) {
    alice().hand = {darkBolt()};
    // A champion at 0 HP decides the match, although the spell in hand and an enemy in sight would
    // otherwise invite a cast.
    place(UnitCardRecipe{.hp = 3}, Player::player2, {5, 5}, UnitCategory::champion)->currentHp = 0;
    castSpells();
    // The match is checked before the hand is looked at: even the count of spell cards is missing
    // from the log.
    EXPECT_EQ(lines(), (std::vector<std::string>{"Game is over - skipping spell phase"}));
    EXPECT_TRUE(sent.empty());
}

TEST_F(AISpellTest, CastsOnlyTheFirstSpellByPriorityAndStops) {
    const CardRef bolt = taggedCard("minor_arcana/spell_black_046", {{"priority", 3}});
    const CardRef hex = taggedCard("minor_arcana/spell_black_047", {{"priority", 9}});
    // The spell with the higher priority, 9 against 3, is second in hand, so playing in hand order
    // would fail the checks below.
    alice().hand = {bolt, hex};
    place(UnitCardRecipe{.name = "Goblin", .hp = 3}, Player::player2, {5, 5});

    castSpells();

    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.front().cardId, hex->id);
    // The index refers to the hand as it was before the card was taken out; afterwards only one
    // card is left and index 1 would point past it.
    EXPECT_EQ(sent.front().cardIndex, 1) << "the hand position before the cast";
    EXPECT_TRUE(logged("Only one spell per turn for basic AI - stopping"));
    const std::vector<std::string> all = lines();
    // The step ends after the first success, so the bolt is not even weighed, let alone refused.
    EXPECT_TRUE(std::none_of(all.begin(), all.end(),
                             [](const std::string& line) { return line.rfind("Considering Dark Bolt", 0) == 0; }));
    EXPECT_EQ(alice().hand, (std::vector<CardRef>{bolt}));
}

// The computer asks the match's door before it plays: a spell the door would refuse is left, never posted,
// and the next spell is cast.
TEST_F(AISpellTest, ASpellTheDoorWouldRefuseIsLeftForTheNextOne) {
    // Both spells have priority 8, so the one that comes first in hand is tried first. If the
    // order were reversed, the second spell would be cast and the refusal would not be logged.
    const CardRef storm = taggedCard("minor_arcana/spell_black_048", {{"priority", 8}});
    const CardRef tide = taggedCard("minor_arcana/spell_black_054", {{"priority", 8}});
    alice().hand = {storm, tide};
    // The only enemy is a structure, which is no target for the spell that hits units in sight,
    // while the spell that hits all enemies is still accepted.
    place(UnitCardRecipe{.name = "Watchtower", .isStructure = true}, Player::player2, {5, 5});

    castSpells();

    EXPECT_TRUE(logged("  -> Not taken now: No visible enemy units to target"));
    // An "Activation failed" line would mean that the play had been started and then turned down,
    // rather than left alone beforehand.
    EXPECT_FALSE(logged("  -> Activation failed: No visible enemy units to target"));
    EXPECT_TRUE(logged("  -> SUCCESS! Spell cast"));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.front().cardId, tide->id);
    EXPECT_EQ(alice().flow, 10 - tide->cost) << "the refused play paid nothing";
}

// The discard cost takes the cheapest other cards, each by its own hand position, never a copy of the
// spell itself.
TEST_F(AISpellTest, DiscardCostPaysWithTheCheapestOtherCards) {
    // Edits a local copy of the card's data: the discard count becomes 2, so that choosing and
    // ordering several cards can be seen, and the utility role keeps the aggression and
    // injured-ally gates out of the way.
    Json json = packagedCardJson("minor_arcana/spell_black_050");
    json["cast_cost"]["count"] = 2;
    json["ai_tags"] = {{"role", "utility"}};
    const CardRef bargain = std::make_shared<const CardModel>(CardModel::fromJson(json));
    const auto unitCosting = [](const char* id, int cost) {
        return makeUnitCard({.id = id}, [cost](CardModel& card) { card.cost = cost; });
    };
    const CardRef pebble = unitCosting("pebble", 0);
    const CardRef relic = unitCosting("relic_guard", 5);
    // Despite the variable's name this is an ordinary unit of cost 2. The copies of the spell are
    // the two bargain entries in the second case.
    const CardRef copy = unitCosting("middling", 2);

    struct Case {
        const char* name;
        std::vector<CardRef> hand;
        // The hand positions expected in the message, in this order; empty when the spell has to
        // be refused.
        std::optional<std::vector<int>> discarded;
    };
    // In the first hand the two pebbles cost 0 and lie at 1 and 3, so they go before the relic of
    // cost 5 at 2; looking a position up by card would have found 1 twice. In the second, the
    // spell is played from 1 and its twin at 2 is left out, so the relic at 3 has to pay along
    // with the card at 0. In the third, one other card cannot cover a count of 2.
    const std::vector<Case> cases = {
        {"two copies of the cheapest card", {bargain, pebble, relic, pebble}, std::vector<int>{1, 3}},
        {"the spell's own copy is never paid", {copy, bargain, bargain, relic}, std::vector<int>{0, 3}},
        {"too few other cards", {bargain, relic}, std::nullopt},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        // The cases share one fixture, so hand, flow, scrap pile, sent messages and log are reset
        // here; a leftover message would break the size check below.
        alice().hand = entry.hand;
        alice().flow = 10;
        state().player1.scrapPile.clear();
        sent.clear();
        console.clear();

        castSpells();

        if (!entry.discarded) {
            EXPECT_TRUE(logged("  -> Not enough cards to discard for Soul Bargain"));
            EXPECT_TRUE(sent.empty());
            // A refused spell sends nothing, so the checks on the first message must be skipped.
            continue;
        }
        EXPECT_TRUE(logged("  -> Activation started (discarding 2 card(s)), waiting..."));
        EXPECT_TRUE(logged("  -> SUCCESS! Cast Soul Bargain (discarding 2 card(s))"));
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent.front().discardedCardIndices, entry.discarded);
        // The spell pays with cards and acts on no unit, so the message must not name one.
        EXPECT_FALSE(sent.front().unitId.has_value());
    }
}

}  // namespace
}  // namespace quorvane::testing
