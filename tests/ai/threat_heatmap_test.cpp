#include "ai/threat_heatmap.h"

#include <gtest/gtest.h>

#include "ai/ai_personality.h"
#include "support/match_fixture.h"

namespace quorvane {
namespace {

using testing::MatchFixture;
using testing::PlacedUnit;
using testing::UnitCardRecipe;

constexpr Player kHeatmapSeat = Player::player1;
constexpr Player kHeatmapEnemy = Player::player2;

// An enemy of reach 2 (move 1, range 1) that hits for 6 with its slash, though its flat attack is 2.
UnitCardRecipe reachTwoHitsSix() {
    return {.atk = 2, .move = 1, .attackRange = 1, .manifestAtk = {{"slash", 6}}, .basicAttackManifests = {"slash"}};
}

// Records the seat's fog memory of `unit`: seen at `cell` in cycle `seenIn`.
void rememberForHeatmap(GameState& state, Player seat, const UnitOnBoard& unit, Position cell, int seenIn) {
    state.lastKnownUnitStates[unit.instanceId] = std::make_shared<const UnitOnBoard>(unit.copyForFog());
    state.lastSeenTurns[seat][unit.instanceId] = seenIn;
    state.lastKnownPositions[unit.instanceId] = cell;
}

AIPersonality withAwareness(double stealth, double invisibility) {
    AIPersonality personality = AIPersonality::defaultPersonality();
    personality.territory.stealthAwareness = stealth;
    personality.territory.invisibilityAwareness = invisibility;
    return personality;
}

TEST(ThreatHeatmap, VisibleEnemyFadesWithDistanceAndKnownEnemiesAddUp) {
    MatchFixture match;
    match.turn(5);
    auto seen = match.place({.card = reachTwoHitsSix(), .owner = kHeatmapEnemy, .at = {7, 7}});
    // Another one, out of sight at (2, 2), believed at (7, 7) since last cycle (confidence 0.9).
    auto remembered = match.place({.card = reachTwoHitsSix(), .owner = kHeatmapEnemy, .at = {2, 2}});
    match.sees(kHeatmapSeat, {{7, 7}});

    const auto alone = ThreatHeatmap::compute(kHeatmapSeat, AIPersonality::defaultPersonality(), match.state());
    const struct {
        Position cell;
        double threat;
    } single[] = {{{7, 7}, 6.0}, {{6, 7}, 4.0}, {{7, 8}, 4.0}, {{8, 8}, 2.0},
                  {{5, 7}, 2.0}, {{4, 7}, 0.0}, {{2, 2}, 0.0}};
    for (const auto& row : single)
        EXPECT_DOUBLE_EQ(alone.getThreat(row.cell), row.threat) << row.cell;
    EXPECT_EQ(alone.threat.size(), 13u);  // the cells within distance 2 of (7, 7)
    EXPECT_TRUE(alone.suspicion.empty());

    rememberForHeatmap(match.state(), kHeatmapSeat, *remembered, {7, 7}, 4);
    const auto both = ThreatHeatmap::compute(kHeatmapSeat, AIPersonality::defaultPersonality(), match.state());
    EXPECT_DOUBLE_EQ(both.getThreat({7, 7}), 6.0 + 6.0 * 0.9);
    EXPECT_DOUBLE_EQ(both.getThreat({6, 7}), 4.0 + 4.0 * 0.9);
    EXPECT_DOUBLE_EQ(both.getThreat({2, 2}), 0.0);
    (void)seen;
}

TEST(ThreatHeatmap, PiecesThatCannotStrikeAddNothing) {
    MatchFixture match;
    // No reach at all.
    match.place({.card = {.atk = 5, .move = 0, .attackRange = 0}, .owner = kHeatmapEnemy, .at = {3, 3}});
    // A wall: it could be reached as far as its move, but it cannot declare attacks.
    match.place({.card = {.atk = 4, .move = 1, .attackRange = 0, .isStructure = true},
                 .owner = kHeatmapEnemy,
                 .at = {3, 10},
                 .placement = {.category = UnitCategory::building}});
    // No damage.
    match.place({.card = {.atk = 0, .move = 2, .attackRange = 1}, .owner = kHeatmapEnemy, .at = {10, 3}});
    // Fallen but still on the board.
    auto fallen =
        match.place({.card = {.atk = 5, .move = 2, .attackRange = 1}, .owner = kHeatmapEnemy, .at = {10, 10}});
    fallen->currentHp = 0;
    // The seat's own piece.
    match.place({.card = {.atk = 5, .move = 2, .attackRange = 1}, .owner = kHeatmapSeat, .at = {12, 7}});
    match.sees(kHeatmapSeat, {{3, 3}, {3, 10}, {10, 3}, {10, 10}, {12, 7}});

    const auto heatmap = ThreatHeatmap::compute(kHeatmapSeat, AIPersonality::defaultPersonality(), match.state());
    EXPECT_TRUE(heatmap.threat.empty());
    EXPECT_TRUE(heatmap.suspicion.empty());

    // A tower that can shoot does count: reach 0 + 2, damage 3.
    match.place({.card = {.atk = 3, .move = 0, .attackRange = 2, .isStructure = true},
                 .owner = kHeatmapEnemy,
                 .at = {5, 5},
                 .placement = {.category = UnitCategory::building}});
    match.sees(kHeatmapSeat, {{5, 5}});
    const auto withTower = ThreatHeatmap::compute(kHeatmapSeat, AIPersonality::defaultPersonality(), match.state());
    EXPECT_DOUBLE_EQ(withTower.getThreat({5, 5}), 3.0);
    EXPECT_DOUBLE_EQ(withTower.getThreat({5, 7}), 1.0);
}

// A hidden enemy weighs where the seat believes it is, never where it stands; the suspicion map weighs
// it again by the awareness of its kind of concealment.
TEST(ThreatHeatmap, ConcealedEnemiesCountAtTheirRememberedCellWithSuspicion) {
    MatchFixture match;
    match.turn(6);
    auto sneak = match.place(
        {.cardRef = testing::makeUnitCard(reachTwoHitsSix(), [](CardModel& card) { card.stats->stealth = true; }),
         .owner = kHeatmapEnemy,
         .at = {4, 4}});
    auto ghost = match.place({.card = reachTwoHitsSix(), .owner = kHeatmapEnemy, .at = {4, 10}});
    ghost->addStatusEffect("Invisible");
    match.sees(kHeatmapSeat, {{4, 4}, {4, 10}});  // their cells are in sight, yet they stay hidden
    rememberForHeatmap(match.state(), kHeatmapSeat, *sneak, {9, 4}, 4);   // two cycles ago: 0.8
    rememberForHeatmap(match.state(), kHeatmapSeat, *ghost, {9, 10}, 6);  // this cycle: 1.0

    const auto heatmap = ThreatHeatmap::compute(kHeatmapSeat, withAwareness(0.5, 0.25), match.state());
    EXPECT_DOUBLE_EQ(heatmap.getThreat({4, 4}), 0.0);
    EXPECT_DOUBLE_EQ(heatmap.getThreat({4, 10}), 0.0);
    EXPECT_DOUBLE_EQ(heatmap.getSuspicion({4, 4}), 0.0);
    EXPECT_DOUBLE_EQ(heatmap.getThreat({9, 4}), 6.0 * 0.8);
    EXPECT_DOUBLE_EQ(heatmap.getSuspicion({9, 4}), 6.0 * 0.8 * 0.5);
    EXPECT_DOUBLE_EQ(heatmap.getSuspicion({8, 4}), 4.0 * 0.8 * 0.5);
    EXPECT_DOUBLE_EQ(heatmap.getThreat({9, 10}), 6.0);
    EXPECT_DOUBLE_EQ(heatmap.getSuspicion({9, 10}), 6.0 * 0.25);

    const auto unaware = ThreatHeatmap::compute(kHeatmapSeat, withAwareness(0.0, 0.0), match.state());
    EXPECT_TRUE(unaware.suspicion.empty());
    EXPECT_DOUBLE_EQ(unaware.getThreat({9, 4}), 6.0 * 0.8);
}

}  // namespace
}  // namespace quorvane
