/*
 * Drives AIGoalManager through small staged matches and checks which stealth goal a unit gets, how
 * long the goal lives and when it is dropped. Each scenario puts units on a fresh match, calls
 * updateGoals for one seat and reads the result back with getGoal. One update both ages or prunes
 * the goals already held and hands out new ones, so the tests that watch ageing or pruning set the
 * planning weight to 0.0 to keep the second half quiet. The last test needs no match and steps a
 * bare goal through its phases.
 */
#include "ai/ai_goal_manager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ai/ai_personality.h"
#include "support/match_fixture.h"

namespace quorvane {
namespace {

using testing::makeEffect;
using testing::MatchFixture;
using testing::UnitCardRecipe;

// The seat passed to each updateGoals call; its units receive the goals, and the pieces of
// kGoalEnemy are the targets.
constexpr Player kGoalSeat = Player::player1;
constexpr Player kGoalEnemy = Player::player2;

// A speed-2 unit with a battle ability that hides it; `cost` sets the ability's Flow cost.
UnitCardRecipe sneakRecipe(std::optional<int> cost = std::nullopt) {
    CardEffect hide = makeEffect("battle_ability", "shadow_cloak");
    hide.aiHint = Json{{"intent", "stealth"}};
    // Without a cost the field stays unset and the ability is free, so it is affordable even at 0
    // Flow.
    if (cost)
        hide.cost = Json{{"type", "pay_flow"}, {"amount", *cost}};
    return {.id = "sneak", .speed = 2, .move = 2, .attackRange = 1, .effects = {hide}};
}

// Keeps the other settings at their defaults so that only the readiness to plan stealth differs.
// At 0.0 no new goal is assigned, while existing ones still tick and get pruned.
AIPersonality planningWeight(double weight) {
    AIPersonality personality = AIPersonality::defaultPersonality();
    personality.strategy.stealthPlanningWeight = weight;
    return personality;
}

TEST(AIGoalManager, StealthApproachGoesForTheMostValuableTargetInSpan) {
    MatchFixture match;
    match.flow(kGoalSeat, 3);
    auto sneak = match.place({.card = sneakRecipe(), .owner = kGoalSeat, .at = {10, 5}});
    // Span 2 x 4 = 8: the champion 5 away scores 200 + 6, the castle 8 away 120, the unit next door 30 + 14.
    match.place({.card = {.atk = 2}, .owner = kGoalEnemy, .at = {9, 5}});
    match.placeCastle(kGoalEnemy, {2, 5}, {.id = "castle_building"});
    auto champion = match.placeChampion(kGoalEnemy, {5, 7});

    AIGoalManager goals;
    goals.updateGoals(kGoalSeat, AIPersonality::defaultPersonality(), match.state());
    const AIUnitGoal* goal = goals.getGoal(sneak->instanceId);
    ASSERT_NE(goal, nullptr);
    EXPECT_EQ(goal->type, AIGoalType::stealthApproach);
    EXPECT_EQ(goal->phase, StealthApproachPhase::activateStealth);
    EXPECT_EQ(goal->targetUnitId, champion->instanceId);
    EXPECT_EQ(goal->targetPosition, Position(5, 7));
    // The creating update does not count as a tick, so all four turns are left and none has
    // elapsed.
    EXPECT_EQ(goal->turnsRemaining, 4);
    EXPECT_EQ(goal->turnsElapsed, 0);
}

// The span is 8 cells and distance is the larger of the column and row gaps. In the first case the
// castle is 8 away and wins by 120 to 44; one column further it is 9 away, so the soldier is
// picked; in the last case the two lie 14 and 13 away.
TEST(AIGoalManager, TargetValueOutweighsNearnessAndSpanBoundsTheSearch) {
    const struct {
        const char* name;
        Position unitAt;
        Position castleAt;
        Position soldierAt;
        const char* expected;  // "" for no goal
    } cases[] = {
        {"castle far beats soldier near", {10, 5}, {2, 5}, {9, 5}, "castle"},
        {"castle out of span", {10, 5}, {1, 5}, {9, 5}, "soldier"},
        {"everything out of span", {13, 0}, {1, 14}, {2, 13}, ""},
    };
    for (const auto& c : cases) {
        // Match and manager are new for each case, so no goal carries over from the one before.
        MatchFixture match;
        match.flow(kGoalSeat, 3);
        auto sneak = match.place({.card = sneakRecipe(), .owner = kGoalSeat, .at = c.unitAt});
        match.placeCastle(kGoalEnemy, c.castleAt, {.id = "castle_building"});
        match.place({.card = {.atk = 2}, .owner = kGoalEnemy, .at = c.soldierAt, .id = "soldier"});

        AIGoalManager goals;
        goals.updateGoals(kGoalSeat, AIPersonality::defaultPersonality(), match.state());
        const AIUnitGoal* goal = goals.getGoal(sneak->instanceId);
        if (std::string(c.expected).empty()) {
            EXPECT_EQ(goal, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(goal, nullptr) << c.name;
        // The test sets the soldier's instance id itself but gives the castle only a card id, so
        // the castle's instance id is looked up in the match.
        const std::string castleId = match->getPlayerState(kGoalEnemy).castle->instanceId;
        EXPECT_EQ(goal->targetUnitId, std::string(c.expected) == "castle" ? castleId : "soldier") << c.name;
    }
}

// The first update creates the goal with 4 turns. Three more leave 3, 2 and 1, and the fourth uses
// up the last one, so the goal is removed in that same update.
TEST(AIGoalManager, GoalsTickDownAndExpireOnTheFourthTick) {
    MatchFixture match;
    match.flow(kGoalSeat, 3);
    auto sneak = match.place({.card = sneakRecipe(), .owner = kGoalSeat, .at = {10, 5}});
    match.placeChampion(kGoalEnemy, {5, 7});
    AIGoalManager goals;
    goals.updateGoals(kGoalSeat, AIPersonality::defaultPersonality(), match.state());

    // With the default weight the unit could get a fresh goal as soon as the old one ran out,
    // which would hide the expiry.
    const AIPersonality noPlanning = planningWeight(0.0);
    for (int tick = 1; tick <= 3; ++tick) {
        goals.updateGoals(kGoalSeat, noPlanning, match.state());
        // Looked up again after each update, since an update may remove the goal that an earlier
        // pointer refers to.
        const AIUnitGoal* goal = goals.getGoal(sneak->instanceId);
        ASSERT_NE(goal, nullptr) << "tick " << tick;
        EXPECT_EQ(goal->turnsRemaining, 4 - tick);
        EXPECT_EQ(goal->turnsElapsed, tick);
    }
    goals.updateGoals(kGoalSeat, noPlanning, match.state());
    EXPECT_EQ(goals.getGoal(sneak->instanceId), nullptr);
}

// Each doomed goal has exactly one reason to go. Only hunter aims at prey; the rest aim at other,
// which stays alive, so their removal can't come from the target. The goal of stalker has no such
// reason and serves as the control.
TEST(AIGoalManager, PruneDropsGoalsOfFallenUnitsFallenTargetsAndSpentGoals) {
    MatchFixture match;
    auto hunter = match.place({.card = {.atk = 2}, .owner = kGoalSeat, .at = {10, 2}});
    auto stalker = match.place({.card = {.atk = 2}, .owner = kGoalSeat, .at = {10, 6}});
    auto waiting = match.place({.card = {.atk = 2}, .owner = kGoalSeat, .at = {10, 10}});
    auto prey = match.place({.card = {.atk = 2}, .owner = kGoalEnemy, .at = {4, 2}});
    auto other = match.place({.card = {.atk = 2}, .owner = kGoalEnemy, .at = {4, 10}});
    AIGoalManager goals;
    // Builds a goal that is already one turn old and aimed at the target's current cell.
    const auto goalOn = [](const UnitOnBoard& target, int turns) {
        return AIUnitGoal{
            AIGoalType::stealthApproach, StealthApproachPhase::advancing, target.instanceId, target.position, turns, 1};
    };
    goals.setGoal(hunter->instanceId, goalOn(*prey, 3));
    goals.setGoal(stalker->instanceId, goalOn(*other, 3));
    goals.setGoal(waiting->instanceId, goalOn(*other, 0));
    goals.setGoal("gone_unit", goalOn(*other, 3));
    // Only the hit points change and nothing takes the prey off the board, so 0 HP alone must
    // count as fallen.
    prey->currentHp = 0;

    goals.updateGoals(kGoalSeat, planningWeight(0.0), match.state());
    EXPECT_EQ(goals.getGoal(hunter->instanceId), nullptr);   // its target fell
    EXPECT_EQ(goals.getGoal(waiting->instanceId), nullptr);  // nothing left of it
    EXPECT_EQ(goals.getGoal("gone_unit"), nullptr);          // its unit is gone
    ASSERT_NE(goals.getGoal(stalker->instanceId), nullptr);
    // The update that prunes also ticks the survivor, from 3 to 2.
    EXPECT_EQ(goals.getGoal(stalker->instanceId)->turnsRemaining, 2);
    EXPECT_EQ(goals.goals().size(), 1u);
}

// The weight must be strictly above 0.1: 0.1 gives nothing, 0.11 does. Flow must exceed the cost,
// not just meet it: 2 Flow for a cost of 2 is refused, 3 is enough.
TEST(AIGoalManager, AssignsOnlyAbovePlanningWeightAndWhenTheCloakIsAffordable) {
    const struct {
        double weight;
        int flow;
        std::optional<int> cost;
        bool assigned;
    } cases[] = {
        {0.1, 3, std::nullopt, false},
        {0.11, 3, std::nullopt, true},
        {0.5, 0, std::nullopt, true},
        {0.5, 2, 2, false},
        {0.5, 3, 2, true},
    };
    for (const auto& c : cases) {
        MatchFixture match;
        match.flow(kGoalSeat, c.flow);
        auto sneak = match.place({.card = sneakRecipe(c.cost), .owner = kGoalSeat, .at = {10, 5}});
        match.placeChampion(kGoalEnemy, {5, 7});
        AIGoalManager goals;
        goals.updateGoals(kGoalSeat, planningWeight(c.weight), match.state());
        // A printed cost of -1 means that the recipe had none.
        EXPECT_EQ(goals.getGoal(sneak->instanceId) != nullptr, c.assigned)
            << "weight " << c.weight << ", flow " << c.flow << ", cost " << c.cost.value_or(-1);
    }
}

// A unit that is already hidden skips activation and starts at readyToStrike, with 2 turns instead
// of 4.
TEST(AIGoalManager, StealthedUnitOnlyGetsReadyToStrikeAtTwoOrThreeCells) {
    for (int distance : {1, 2, 3, 4}) {
        MatchFixture match;
        match.flow(kGoalSeat, 5);
        auto hidden = match.place({.card = sneakRecipe(), .owner = kGoalSeat, .at = {10, 5}});
        hidden->addStatusEffect("Stealthed");
        // The target sits one row off, so a diagonal step counts as one cell: at distance 1 the
        // gaps are 1 and 1, which is 1 cell and not 2, and no goal is given.
        auto target = match.place({.card = {.atk = 2}, .owner = kGoalEnemy, .at = {10 - distance, 6}});
        AIGoalManager goals;
        goals.updateGoals(kGoalSeat, AIPersonality::defaultPersonality(), match.state());
        const AIUnitGoal* goal = goals.getGoal(hidden->instanceId);
        if (distance == 2 || distance == 3) {
            ASSERT_NE(goal, nullptr) << distance;
            EXPECT_EQ(goal->phase, StealthApproachPhase::readyToStrike);
            EXPECT_EQ(goal->targetUnitId, target->instanceId);
            EXPECT_EQ(goal->turnsRemaining, 2);
        } else {
            EXPECT_EQ(goal, nullptr) << distance;
        }
    }
}

// From a default goal two steps reach the last phase; a further call leaves it there instead of
// wrapping round.
TEST(AIUnitGoal, StealthPhaseAdvancesAndStaysReady) {
    AIUnitGoal goal;
    goal.advanceStealthPhase();
    EXPECT_EQ(goal.phase, StealthApproachPhase::advancing);
    goal.advanceStealthPhase();
    EXPECT_EQ(goal.phase, StealthApproachPhase::readyToStrike);
    goal.advanceStealthPhase();
    EXPECT_EQ(goal.phase, StealthApproachPhase::readyToStrike);
}

}  // namespace
}  // namespace quorvane
