/*
 * Checks what a player pays for a card, which castle card a seat gets, whether a possessed item is
 * in play, how item bonuses change with the turn, and when a match is over. Every test builds its
 * own MatchFixture, places units on it and then puts questions to the resulting state. Several
 * tests write a field such as currentHp or castleCard directly and ask again, so the answers must
 * come from the state as it stands at that moment. The shared test class keeps log output quiet
 * while a test runs.
 */
#include "model/game_state.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "foundation/log.h"
#include "model/builtin_cards.h"
#include "rules/cost_rules.h"
#include "rules/win_condition.h"
#include "support/match_fixture.h"

namespace quorvane {
namespace {

using testing::makeEffect;
using testing::makeSpellCard;
using testing::MatchFixture;

// Without a target the effect carries none at all, which matters for cost_reduction: the table
// below expects it to do nothing then, while spell_cost_reduction works without one.
CardEffect reduction(std::string effectId, Json value, std::optional<std::string> target = std::nullopt) {
    CardEffect effect = makeEffect("passive", std::move(effectId), std::move(value));
    effect.target = std::move(target);
    return effect;
}

// Installing the empty hook yields the one that was set before, and the destructor puts that one
// back. Without this, the silence would leak into tests that run later in the same process.
class GameStateCostTest : public ::testing::Test {
protected:
    GameStateCostTest() : previous_(Log::setCaptureHook([](const std::string&) {})) {}
    ~GameStateCostTest() override { Log::setCaptureHook(previous_); }

    std::function<void(const std::string&)> previous_;
};

TEST_F(GameStateCostTest, ReductionsOfLivingOwnUnits) {
    struct Case {
        const char* name;
        std::vector<CardEffect> effects;
        std::shared_ptr<const CardModel> card;
        int expected;
    };
    const auto whiteSpell = makeSpellCard(4, "white");
    const auto blackSpell = makeSpellCard(4, "black");
    // The size of the value counts, not its sign: -2 takes a cost of 4 to 2, and 1 takes it to 3.
    // Reductions from several effects add up, but a card with a printed cost above zero never
    // drops below 1, so 6 + 4 = 10 against a cost of 4 gives 1. A printed 0 is not raised to that
    // floor. A real is cut to its whole part, so 1.9 removes 1, and text counts only if it reads
    // as an integer.
    const Case cases[] = {
        {"no reduction", {}, whiteSpell, 4},
        {"white spells by -2", {reduction("cost_reduction", -2, "white_spells")}, whiteSpell, 2},
        {"white reduction on a black spell", {reduction("cost_reduction", -2, "white_spells")}, blackSpell, 4},
        {"black spells", {reduction("cost_reduction", 1, "black_spells")}, blackSpell, 3},
        {"all spells", {reduction("cost_reduction", 3, "all_spells")}, blackSpell, 1},
        {"spells", {reduction("cost_reduction", 1, "spells")}, whiteSpell, 3},
        {"unknown target", {reduction("cost_reduction", 1, "units")}, whiteSpell, 4},
        {"no target", {reduction("cost_reduction", 1)}, whiteSpell, 4},
        {"totalling 10 stops at 1",
         {reduction("spell_cost_reduction", 6), reduction("cost_reduction", 4, "spells")},
         whiteSpell,
         1},
        {"real truncated", {reduction("spell_cost_reduction", 1.9)}, whiteSpell, 3},
        {"integer text", {reduction("spell_cost_reduction", "2")}, whiteSpell, 2},
        {"other text", {reduction("spell_cost_reduction", "two")}, whiteSpell, 4},
        {"spell reduction on a unit card",
         {reduction("spell_cost_reduction", 2)},
         testing::makeUnitCard({}, [](CardModel& card) { card.cost = 4; }),
         4},
        {"printed cost 0 stays 0", {reduction("spell_cost_reduction", 2)}, makeSpellCard(0), 0},
    };
    for (const Case& c : cases) {
        // A new match for each row keeps one row's reductions from adding to the next.
        MatchFixture match;
        match.place({.card = {.effects = c.effects}, .at = {9, 9}});
        EXPECT_EQ(getEffectiveCost(match.state(), *c.card, Player::player1), c.expected) << c.name;
    }
}

TEST_F(GameStateCostTest, DeadAndEnemyUnitsReduceNothing) {
    MatchFixture match;
    auto dead = match.place({.card = {.effects = {reduction("spell_cost_reduction", 2)}}, .at = {9, 9}});
    // Writing the field directly runs no death handling, so the cost rule has to look at the hit
    // points itself.
    dead->currentHp = 0;
    match.place({.card = {.effects = {reduction("spell_cost_reduction", 2)}}, .owner = Player::player2, .at = {3, 3}});
    // Had either unit counted, the cost would be 2; both the hit points and the owner are covered
    // by this one check.
    EXPECT_EQ(getEffectiveCost(match.state(), *makeSpellCard(4), Player::player1), 4);
}

TEST_F(GameStateCostTest, DefaultCastleIsANewCardPerCallUnlessOneWasChosen) {
    MatchFixture match;
    auto first = match->getCastleCardForPlayer(Player::player1);
    auto second = match->getCastleCardForPlayer(Player::player1);
    // Shared pointers compare by identity here, while the JSON comparison below compares content:
    // two separate objects that describe the same card.
    EXPECT_NE(first, second);
    EXPECT_EQ(first->toJson(), second->toJson());
    EXPECT_EQ(first->id, "castle_jack_diamonds");
    EXPECT_EQ(match->getCastleCardForPlayer(Player::player2)->id, "castle_queen_clubs");

    auto chosen = builtinWarBastion();
    match->player1.castleCard = chosen;
    // A chosen castle comes back as the very same object, not as a copy.
    EXPECT_EQ(match->getCastleCardForPlayer(Player::player1), chosen);
}

TEST_F(GameStateCostTest, PossessedItemIsFoundOnlyOnTheSeatsUnits) {
    MatchFixture match;
    auto bearer = match.place({.card = {.itemSlots = 2}, .at = {9, 9}});
    auto possessed = testing::makeItemCard({.id = "cursed_blade", .possessed = true, .possessedHp = 3});
    auto plain = testing::makeItemCard({.id = "plain_blade"});
    // These are assertions because the lookups below mean nothing if either item failed to go on.
    // Slots count from 0, so two item slots allow 0 and 1.
    ASSERT_TRUE(bearer->equipItem(possessed, 0, true));
    ASSERT_TRUE(bearer->equipItem(plain, 1, true));
    EXPECT_TRUE(match->isPossessedItemEquipped("cursed_blade", Player::player1));
    EXPECT_FALSE(match->isPossessedItemEquipped("plain_blade", Player::player1));
    EXPECT_FALSE(match->isPossessedItemEquipped("cursed_blade", Player::player2));
}

TEST_F(GameStateCostTest, ItemBonusesFollowSunAndMoon) {
    MatchFixture match;
    auto bearer = match.place({.card = {.atk = 1, .itemSlots = 1}, .at = {9, 9}});
    CardEffect moonEdge = makeEffect("passive", "stat_boost", Json{{"atk", 3}});
    moonEdge.phaseCondition = "moon";
    ASSERT_TRUE(bearer->equipItem(testing::makeItemCard({.effects = {moonEdge}}), 0, true));
    // The baseline is taken before the turn changes. The item's bonus is bound to the moon, so
    // attack must rise on turn 4 and fall back to exactly this value on turn 7, with a
    // recalculation after each change of turn.
    const std::int64_t sunAtk = bearer->effectiveAtkWithItems();
    match.turn(4);
    match->recalculateAllUnitBonuses();
    EXPECT_GT(bearer->effectiveAtkWithItems(), sunAtk);
    match.turn(7);
    match->recalculateAllUnitBonuses();
    EXPECT_EQ(bearer->effectiveAtkWithItems(), sunAtk);
}

TEST_F(GameStateCostTest, GameOverFollowsChampionsAndCastles) {
    MatchFixture match;
    auto champion = match.placeChampion(Player::player1, {13, 7});
    match.placeCastle(Player::player2, {1, 7});
    EXPECT_FALSE(isGameOver(match.state()));
    EXPECT_EQ(getWinner(match.state()), std::nullopt);
    // Nothing else changes between the two rounds of checks, so the loss of hit points alone must
    // end the match and hand the win to the other seat.
    champion->currentHp = 0;
    EXPECT_TRUE(isGameOver(match.state()));
    EXPECT_EQ(getWinner(match.state()), Player::player2);
    EXPECT_EQ(getGameOverReason(match.state()), "Alice's Champion was defeated!");
    EXPECT_TRUE(checkGameOver(match.state()).isOver);
}

}  // namespace
}  // namespace quorvane
