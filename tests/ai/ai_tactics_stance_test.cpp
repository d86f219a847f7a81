/*
 * Checks which overall stance the AI takes for a seat, judged by the health of the champions and
 * castles it knows about. Most tests build the same four-piece board through setUpStanceBoard,
 * change one or two values and compare the stance returned. The others cover a hidden champion
 * known only from memory, a personality with a fixed stance, and a board with a single champion
 * whose card has no stats.
 */
#include <gtest/gtest.h>

#include "ai/ai_personality.h"
#include "ai/ai_tactics.h"
#include "support/match_fixture.h"

namespace quorvane {
namespace {

using testing::MatchFixture;

constexpr Player kStanceSeat = Player::player2;
constexpr Player kStanceEnemy = Player::player1;

// Each seat's champion of 10 HP and castle of 20 HP, at the HP given; the enemy pieces in sight or not.
struct StanceBoard {
    int ownChampionHp = 10;
    int ownCastleHp = 20;
    int enemyChampionHp = 10;
    int enemyCastleHp = 20;
    bool enemyInSight = true;
};

// HP is lowered after placing, so the card's stat stays at 10 or 20 and currentHp becomes a share
// of it. Passing the lower value as .hp would leave the piece at full health.
void setUpStanceBoard(MatchFixture& match, const StanceBoard& board) {
    match.placeChampion(kStanceSeat, {1, 7}, {.hp = 10})->currentHp = board.ownChampionHp;
    match.placeCastle(kStanceSeat, {0, 3}, {.hp = 20})->currentHp = board.ownCastleHp;
    match.placeChampion(kStanceEnemy, {13, 7}, {.hp = 10})->currentHp = board.enemyChampionHp;
    match.placeCastle(kStanceEnemy, {14, 3}, {.hp = 20})->currentHp = board.enemyCastleHp;
    if (board.enemyInSight)
        match.sees(kStanceSeat, {{13, 7}, {14, 3}});
}

TEST(StrategicStanceEvaluation, FollowsTheHealthOfBothSides) {
    // Own health turns defensive strictly below half: 5 of 10 still advances, while 4 of 10 and 9
    // of 20 do not. The kill threshold lies between 5 of 20 (0.25, aggressive) and 3 of 10 (0.3,
    // advancing). When both sides are in danger, the defensive answer comes first.
    const struct {
        const char* name;
        StanceBoard board;
        StrategicStance expected;
    } cases[] = {
        {"both healthy", {}, StrategicStance::advancing},
        {"own champion at half", {.ownChampionHp = 5}, StrategicStance::advancing},
        {"own champion below half", {.ownChampionHp = 4}, StrategicStance::defensive},
        {"own castle below half", {.ownCastleHp = 9}, StrategicStance::defensive},
        {"enemy champion nearly down", {.enemyChampionHp = 2}, StrategicStance::aggressive},
        {"enemy castle nearly down", {.enemyCastleHp = 5}, StrategicStance::aggressive},
        {"enemy at 30 percent", {.enemyChampionHp = 3}, StrategicStance::advancing},
        {"own danger wins over the kill", {.ownChampionHp = 4, .enemyChampionHp = 1}, StrategicStance::defensive},
        {"enemy out of sight and never seen",
         {.enemyChampionHp = 1, .enemyInSight = false},
         StrategicStance::advancing},
    };
    for (const auto& c : cases) {
        MatchFixture match;
        setUpStanceBoard(match, c.board);
        EXPECT_EQ(AITactics::evaluateStrategicStance(kStanceSeat, nullptr, match.state()), c.expected) << c.name;
    }
}

// The seat judges a hidden champion by the copy it remembers, whatever the champion is now.
TEST(StrategicStanceEvaluation, HiddenEnemyChampionIsJudgedByItsFogCopy) {
    MatchFixture match;
    setUpStanceBoard(match, {.enemyChampionHp = 2, .enemyInSight = false});
    auto champion = match->getPlayerState(kStanceEnemy).champion;
    // The copy has to be taken while HP is still 2. The enemy castle is neither seen nor
    // remembered, so the aggressive answer can come only from this copy.
    match->lastKnownUnitStates[champion->instanceId] = std::make_shared<const UnitOnBoard>(champion->copyForFog());
    match->lastSeenTurns[kStanceSeat][champion->instanceId] = 1;
    match->lastKnownPositions[champion->instanceId] = champion->position;
    champion->currentHp = 10;  // healed since, unseen

    EXPECT_EQ(AITactics::evaluateStrategicStance(kStanceSeat, nullptr, match.state()), StrategicStance::aggressive);
}

TEST(StrategicStanceEvaluation, FixedStanceIgnoresTheBoard) {
    const struct {
        const char* preferred;
        StrategicStance expected;
    } cases[] = {{"defensive", StrategicStance::defensive},
                 {"Aggressive", StrategicStance::aggressive},
                 {"adaptive", StrategicStance::advancing}};
    for (const auto& c : cases) {
        MatchFixture match;
        // With both champions at 1 HP an adaptive seat would turn defensive, so the other two
        // answers show that the board was not consulted. The capital in "Aggressive" checks that
        // case does not matter, and "adaptive" falls back to advancing.
        setUpStanceBoard(match, {.ownChampionHp = 1, .enemyChampionHp = 1});
        AIPersonality personality = AIPersonality::defaultPersonality();
        personality.strategy.adaptiveStance = false;
        personality.strategy.preferredStance = c.preferred;
        EXPECT_EQ(AITactics::evaluateStrategicStance(kStanceSeat, &personality, match.state()), c.expected)
            << c.preferred;
    }
}

TEST(StrategicStanceEvaluation, MissingPiecesAndStatlessCardsUseTheirFallbacks) {
    MatchFixture match;
    // Only a champion whose card has no stats: 6 of a counted 10 HP is healthy; 4 is not.
    auto bare = std::make_shared<UnitOnBoard>(testing::makeCardWithoutStats(), "bare_champion", kStanceSeat,
                                              Position(1, 7), UnitPlacement{.category = UnitCategory::champion});
    // The champion is put on the board and also registered in the player state. No castle or enemy
    // piece exists here, so its HP alone decides.
    match->placeUnit(bare, {1, 7});
    match->getPlayerState(kStanceSeat).champion = bare;
    bare->currentHp = 6;
    EXPECT_EQ(AITactics::evaluateStrategicStance(kStanceSeat, nullptr, match.state()), StrategicStance::advancing);
    bare->currentHp = 4;
    EXPECT_EQ(AITactics::evaluateStrategicStance(kStanceSeat, nullptr, match.state()), StrategicStance::defensive);
}

}  // namespace
}  // namespace quorvane
