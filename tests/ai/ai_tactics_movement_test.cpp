/*
 * Checks how the AI rates and picks the cell a unit moves to, on small hand-built boards. A test
 * sets the cycle, places pieces, makes enemies known through match.sees or rememberForMove, and
 * then asks about a list of candidate cells. One MoveQuery can feed both helpers: scoreMoves
 * exposes the separate terms of each cell, chooseMove gives the final pick, so a test can pin the
 * reason as well as the outcome. Expected values are often written as products to keep their
 * factors visible.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ai/ai_goal_manager.h"
#include "ai/ai_personality.h"
#include "ai/ai_tactics.h"
#include "ai/threat_heatmap.h"
#include "support/match_fixture.h"

namespace quorvane {
namespace {

using testing::MatchFixture;
using testing::UnitCardRecipe;

// player1 starts at the high row numbers, so moving forward lowers the row: (13, 4) to (11, 4) is
// two rows of advance. Signs and distances in the tests rest on this.
constexpr Player kMoveSeat = Player::player1;
constexpr Player kMoveEnemy = Player::player2;

// A card whose AI tags fix its role and movement style, so that nothing is inferred.
std::shared_ptr<const CardModel> taggedCard(UnitCardRecipe recipe, std::string role = "attacker",
                                            std::string movement = "aggressive", int cost = 3) {
    return testing::makeUnitCard(recipe, [&](CardModel& card) {
        AITags tags;
        tags.role = role;
        tags.movement = movement;
        card.aiTags = tags;
        card.cost = cost;
    });
}

struct MoveScores {
    std::vector<ScoredOption> options;

    // An option is found by its description, which must equal cell.toString(). A cell that was not
    // a candidate throws, so a slip in a test cannot pass as a missing term.
    const ScoredOption& at(Position cell) const {
        for (const ScoredOption& option : options) {
            if (option.description == cell.toString())
                return option;
        }
        throw std::out_of_range(cell.toString());
    }
    // Empty means the cell has no such term, which differs from a term worth 0.0. The wounded
    // champion test relies on that difference for closer_to_champion.
    std::optional<double> term(Position cell, const std::string& name) const {
        const ScoreBreakdown& breakdown = at(cell).breakdown;
        const std::optional<ScoreTerm> term = enumFromName<ScoreTerm>(name);
        // An unknown name has to throw. If it gave nullopt, a check that a term is absent would
        // pass for a misspelt name and prove nothing.
        if (!term)
            throw std::invalid_argument(name);
        return breakdown.contains(*term) ? std::optional<double>(breakdown.valueOf(*term)) : std::nullopt;
    }
};

// The pointers are borrowed and must stay valid through the call. unit is required, because both
// helpers dereference it; personality, heatmap and goals may stay null.
struct MoveQuery {
    const UnitOnBoard* unit = nullptr;
    std::vector<Position> candidates;
    const AIPersonality* personality = nullptr;
    const ThreatHeatmap* heatmap = nullptr;
    StrategicStance stance = StrategicStance::advancing;
    const AIGoalManager* goals = nullptr;
};

MoveScores scoreMoves(const GameState& state, const MoveQuery& query) {
    static const AIGoalManager noGoals;
    const AIPersonality fallback = AIPersonality::defaultPersonality();
    return {AITactics::scoreMovePositions(kMoveSeat, query.goals ? *query.goals : noGoals, query.heatmap,
                                          query.personality ? *query.personality : fallback, query.candidates,
                                          query.stance, state, *query.unit)};
}

// Unlike scoreMoves, this passes a null personality straight on. An empty result means no move was
// picked, which several tests expect.
std::optional<Position> chooseMove(const GameState& state, const MoveQuery& query) {
    static const AIGoalManager noGoals;
    return AITactics::chooseBestMovePosition(kMoveSeat, query.goals ? *query.goals : noGoals, query.heatmap,
                                             query.personality, query.candidates, query.stance, state, *query.unit);
}

// Records the seat's fog memory of `unit`: seen at `cell` in cycle `seenIn`.
void rememberForMove(GameState& state, const UnitOnBoard& unit, Position cell, int seenIn) {
    // The three maps are filled together under one instance id. Only lastSeenTurns is split by
    // seat, so a second call for the same unit overwrites its copy and position whichever seat it
    // was meant for.
    state.lastKnownUnitStates[unit.instanceId] = std::make_shared<const UnitOnBoard>(unit.copyForFog());
    state.lastSeenTurns[kMoveSeat][unit.instanceId] = seenIn;
    state.lastKnownPositions[unit.instanceId] = cell;
}

TEST(MovementScoring, LeavingTheBaseEarlyEarnsDeploymentAndTerritoryTerms) {
    MatchFixture match;
    match.turn(2);
    auto unit = match.place({.cardRef = taggedCard({.move = 2, .attackRange = 1}), .at = {13, 4}});
    const MoveQuery query{.unit = unit.get(), .candidates = {{13, 4}, {11, 4}}};

    const MoveScores scores = scoreMoves(match.state(), query);
    // Two rows of advance give aggressive_advance 2 * 3 * 1.0 * 0.9 = 5.4, and territory_value is
    // 0.5 * 10 * 2.0 = 10. Staying earns neither deployment term and is charged -1.0 and -7.5
    // instead.
    EXPECT_EQ(scores.term({11, 4}, "leave_base"), 25.0);
    EXPECT_EQ(scores.term({11, 4}, "first_advance"), 10.0);
    EXPECT_EQ(scores.term({11, 4}, "territory_value"), (1.0 - 0.5) * 10 * 2.0);
    EXPECT_DOUBLE_EQ(*scores.term({11, 4}, "aggressive_advance"), 2 * 3 * 1.0 * 0.9);
    EXPECT_EQ(scores.term({11, 4}, "base_stagnation"), std::nullopt);
    EXPECT_EQ(scores.term({13, 4}, "stay_still"), -1.0);
    EXPECT_EQ(scores.term({13, 4}, "base_stagnation"), -15.0 * 0.5);
    EXPECT_EQ(scores.term({13, 4}, "leave_base"), std::nullopt);
    EXPECT_EQ(chooseMove(match.state(), query), Position(11, 4));
}

TEST(MovementScoring, DeploymentUrgencyFadesAfterTheFourthCycleExceptForBigOrDearUnits) {
    // A plain unit (cost 3, width 1) earns 25 and 10 in cycle 4 and neither in cycle 5. In cycle 5
    // a cost of 5 still brings 15, a cost of 7 brings 25, and width 2 brings 20 even at cost 3. An
    // empty optional demands that the term is absent, not zero.
    const struct {
        int cycle;
        int cost;
        int width;
        std::optional<double> leaveBase;
        std::optional<double> firstAdvance;
    } cases[] = {
        {4, 3, 1, 25.0, 10.0}, {5, 3, 1, std::nullopt, std::nullopt},
        {5, 7, 1, 25.0, 10.0}, {5, 5, 1, 15.0, 10.0},
        {5, 3, 2, 20.0, 10.0}, {2, 8, 2, 50.0, 10.0},
    };
    for (const auto& c : cases) {
        MatchFixture match;
        match.turn(c.cycle);
        auto unit = match.place(
            {.cardRef = taggedCard({.move = 2, .attackRange = 1, .width = c.width}, "attacker", "aggressive", c.cost),
             .at = {13, 4}});
        const MoveScores scores = scoreMoves(match.state(), {.unit = unit.get(), .candidates = {{11, 4}}});
        EXPECT_EQ(scores.term({11, 4}, "leave_base"), c.leaveBase) << "cycle " << c.cycle << " cost " << c.cost;
        EXPECT_EQ(scores.term({11, 4}, "first_advance"), c.firstAdvance) << "cycle " << c.cycle << " cost " << c.cost;
    }
}

// The champion is hunted where the seat last saw it, not where it really went.
TEST(MovementScoring, HiddenEnemyChampionIsApproachedAtItsRememberedCell) {
    MatchFixture match;
    match.turn(3);
    // The real cell (3, 2) and the remembered cell (3, 12) lie on opposite sides of the unit's
    // column 9. Each candidate steps towards one of them, so the pick tells which cell the scoring
    // used.
    auto champion = match.placeChampion(kMoveEnemy, {3, 2});
    rememberForMove(match.state(), *champion, {3, 12}, 2);  // confidence 0.9
    auto unit = match.place({.cardRef = taggedCard({.move = 1, .attackRange = 1}), .at = {9, 9}});
    const MoveQuery query{.unit = unit.get(), .candidates = {{9, 8}, {9, 10}}};

    const MoveScores scores = scoreMoves(match.state(), query);
    // The remembered cell is 9 steps from (9, 9) and 8 from (9, 10). That one step gained gives 1
    // * 30 * 1.0 * 1.5 * 0.9 = 40.5.
    EXPECT_EQ(scores.term({9, 8}, "closer_to_champion"), std::nullopt);
    EXPECT_DOUBLE_EQ(*scores.term({9, 10}, "closer_to_champion"), 1 * 30 * 1.0 * 1.5 * 0.9);
    EXPECT_EQ(chooseMove(match.state(), query), Position(9, 10));

    // Forgotten (confidence 0.1) it no longer pulls.
    match.turn(20);
    const MoveScores stale = scoreMoves(match.state(), query);
    EXPECT_EQ(stale.term({9, 10}, "closer_to_champion"), std::nullopt);
    EXPECT_EQ(stale.term({9, 10}, "aggro_champion_proximity"), std::nullopt);
}

TEST(MovementScoring, WoundedChampionFallsBackToItsCastle) {
    MatchFixture match;
    match.turn(6);
    auto champion = match.placeChampion(kMoveSeat, {9, 9}, {.hp = 10, .move = 1, .attackRange = 1});
    champion->currentHp = 4;  // below 0.45 of its HP stat
    match.placeCastle(kMoveSeat, {13, 9});
    match.placeChampion(kMoveEnemy, {3, 9});
    match.sees(kMoveSeat, {{3, 9}});
    const MoveQuery query{.unit = champion.get(), .candidates = {{8, 9}, {10, 9}}};

    const MoveScores scores = scoreMoves(match.state(), query);
    // Approach weight 0: the approach terms are there, worth nothing.
    EXPECT_EQ(scores.term({8, 9}, "closer_to_champion"), 0.0);
    // The castle is 4 rows from the start and 3 from (10, 9), so one step counts: 1 * 6 * 1.0 * 3
    // = 18.
    EXPECT_EQ(scores.term({10, 9}, "retreating_to_castle"), 1 * 6 * 1.0 * 3);
    EXPECT_EQ(scores.term({10, 9}, "champion_retreat_to_base"), 15.0);
    EXPECT_EQ(scores.term({8, 9}, "champion_retreat_to_base"), std::nullopt);
    EXPECT_EQ(chooseMove(match.state(), query), Position(10, 9));
}

TEST(MovementScoring, ChampionWithLethalDangerEverywhereStays) {
    MatchFixture match;
    match.turn(2);
    auto champion = match.placeChampion(kMoveSeat, {10, 9}, {.hp = 10, .move = 1, .attackRange = 1});
    champion->currentHp = 6;
    // Move plus attack range gives these enemies 4 and 5 cells. No candidate is more than 3 cells
    // from the first or 5 from the second, so both threaten each cell, and one hit of 20 exceeds
    // the 6 HP left.
    match.place({.card = {.atk = 20, .move = 3, .attackRange = 1}, .owner = kMoveEnemy, .at = {8, 9}});
    match.place({.card = {.atk = 20, .move = 4, .attackRange = 1}, .owner = kMoveEnemy, .at = {8, 11}});
    match.sees(kMoveSeat, {{8, 9}, {8, 11}});
    const MoveQuery query{.unit = champion.get(), .candidates = {{10, 9}, {11, 9}, {10, 10}}};

    const MoveScores scores = scoreMoves(match.state(), query);
    for (Position cell : query.candidates) {
        EXPECT_EQ(scores.term(cell, "champion_lethal_danger"), -500.0 * 1.5) << cell;
        EXPECT_EQ(scores.term(cell, "champion_swarmed"), 2 * -30.0 * 1.5) << cell;
    }
    // The current cell (10, 9) is among the candidates, yet the result is empty and not that cell.
    // Here an empty result means staying put.
    EXPECT_EQ(chooseMove(match.state(), query), std::nullopt);
}

TEST(MovementScoring, RangedFireCountsOnlyWhenNoShooterCanBeReachedBack) {
    // The shooter at (6, 3) covers (10, 3) from exactly 4 cells, while the unit reaches only 2
    // with move 1 and range 1. The second shooter, 2 cells away at (10, 5), can be answered, and
    // its presence alone removes fortified_kill_zone.
    for (bool reachableShooterToo : {false, true}) {
        MatchFixture match;
        match.turn(6);
        auto unit = match.place({.cardRef = taggedCard({.hp = 10, .move = 1, .attackRange = 1}), .at = {10, 3}});
        match.place({.card = {.atk = 8, .move = 1, .attackRange = 4}, .owner = kMoveEnemy, .at = {6, 3}});
        match.sees(kMoveSeat, {{6, 3}});
        if (reachableShooterToo) {
            match.place({.card = {.atk = 2, .move = 1, .attackRange = 2}, .owner = kMoveEnemy, .at = {10, 5}});
            match.sees(kMoveSeat, {{10, 5}});
        }
        const MoveScores scores = scoreMoves(match.state(), {.unit = unit.get(), .candidates = {{10, 3}}});
        EXPECT_EQ(scores.term({10, 3}, "fortified_kill_zone").has_value(), !reachableShooterToo);
        EXPECT_EQ(scores.term({10, 3}, "ranged_pressure"), std::nullopt);
    }
}

// The river costs a careful personality more than the ground it gains; a bold one wades in.
TEST(MovementScoring, SafetyAndForwardBiasPullTheSameUnitToDifferentCells) {
    MatchFixture match;
    match.turn(6);
    auto unit = match.place({.cardRef = taggedCard({.move = 2, .attackRange = 1}), .at = {9, 4}});
    const MoveQuery base{.unit = unit.get(), .candidates = {{9, 4}, {8, 4}, {7, 4}}};

    AIPersonality careful = AIPersonality::defaultPersonality();
    AIPersonality bold = AIPersonality::defaultPersonality();
    bold.positioning.forwardBias = 10.0;
    bold.positioning.safetyWeight = 0.5;

    MoveQuery query = base;
    query.personality = &careful;
    const MoveScores carefulScores = scoreMoves(match.state(), query);
    // The default weights charge the full 25 for water, and a safetyWeight of 0.5 halves that. For
    // the bold personality, two rows are worth 2 * 3 * 10.0 = 60, far more than the 12.5 it pays.
    EXPECT_EQ(carefulScores.term({7, 4}, "waterlogged_penalty"), -25.0);
    EXPECT_EQ(carefulScores.term({8, 4}, "territory_value"), 15.0);
    EXPECT_EQ(chooseMove(match.state(), query), Position(8, 4));

    query.personality = &bold;
    const MoveScores boldScores = scoreMoves(match.state(), query);
    EXPECT_EQ(boldScores.term({7, 4}, "waterlogged_penalty"), -12.5);
    EXPECT_EQ(boldScores.term({7, 4}, "aggressive_advance"), 2 * 3 * 10.0);
    EXPECT_EQ(chooseMove(match.state(), query), Position(7, 4));
}

TEST(MovementScoring, HeatmapAndRevealedEnemyTrapsWeighOnTheCell) {
    MatchFixture match;
    match.turn(6);
    auto unit = match.place({.cardRef = taggedCard({.move = 2, .attackRange = 1}), .at = {10, 3}});
    TileTrap revealed;
    revealed.owner = kMoveEnemy;
    revealed.isRevealed = true;
    match->getTile({10, 2})->traps.push_back(revealed);
    // This trap keeps the default isRevealed. It must add no term, or the score would give away
    // something the seat has not discovered.
    TileTrap hidden;
    hidden.owner = kMoveEnemy;
    match->getTile({10, 4})->traps.push_back(hidden);
    ThreatHeatmap heatmap;
    heatmap.threat[{9, 3}] = 3.0;
    heatmap.suspicion[{9, 3}] = 1.0;

    const MoveScores scores =
        scoreMoves(match.state(), {.unit = unit.get(), .candidates = {{9, 3}, {10, 2}, {10, 4}}, .heatmap = &heatmap});
    EXPECT_EQ(scores.term({9, 3}, "threat_heatmap"), -(3.0 + 1.0) * 0.5 * 2);
    EXPECT_EQ(scores.term({10, 2}, "trap_avoidance"), -40.0 * 0.5);
    EXPECT_EQ(scores.term({10, 4}, "trap_avoidance"), std::nullopt);
}

TEST(MovementScoring, StealthedUnitClosesOnItsGoalToStrikingDistance) {
    MatchFixture match;
    match.turn(6);
    auto unit = match.place({.cardRef = taggedCard({.move = 2, .attackRange = 1}), .at = {11, 3}});
    unit->addStatusEffect("Stealthed");
    AIGoalManager goals;
    goals.setGoal(unit->instanceId,
                  {AIGoalType::stealthApproach, StealthApproachPhase::advancing, "prey", {6, 3}, 3, 1});

    const MoveScores scores =
        scoreMoves(match.state(), {.unit = unit.get(), .candidates = {{10, 3}, {8, 3}}, .goals = &goals});
    // The goal cell is 5 cells from the start. (10, 3) gains one, worth 3, and (8, 3) gains three,
    // worth 9. Only (8, 3), now 2 cells from the goal, gets the striking bonus of 5.
    EXPECT_EQ(scores.term({10, 3}, "stealth_goal_approach"), 1 * 6 * 0.5);
    EXPECT_EQ(scores.term({8, 3}, "stealth_goal_approach"), 3 * 6 * 0.5);
    EXPECT_EQ(scores.term({8, 3}, "stealth_goal_striking_pos"), 10 * 0.5);
    EXPECT_EQ(scores.term({10, 3}, "stealth_goal_striking_pos"), std::nullopt);
}

TEST(MovementScoring, FirstOfEqualCandidatesWinsAndALoneCurrentCellIsKept) {
    MatchFixture match;
    match.turn(6);
    auto unit = match.place({.cardRef = taggedCard({.move = 2, .attackRange = 1}), .at = {10, 3}});
    // Both cells are one sideways step on an otherwise empty board and score alike, so list order
    // decides, and swapping them swaps the answer. Callers that reorder candidates can therefore
    // change which move is made.
    EXPECT_EQ(chooseMove(match.state(), {.unit = unit.get(), .candidates = {{10, 2}, {10, 4}}}), Position(10, 2));
    EXPECT_EQ(chooseMove(match.state(), {.unit = unit.get(), .candidates = {{10, 4}, {10, 2}}}), Position(10, 4));
    EXPECT_EQ(chooseMove(match.state(), {.unit = unit.get(), .candidates = {{10, 3}}}), Position(10, 3));
    EXPECT_EQ(chooseMove(match.state(), {.unit = unit.get(), .candidates = {}}), std::nullopt);
}

TEST(MovementScoring, StationaryUnitMovesOnlyWithAVisibleEnemyClose) {
    // The candidates leave out the unit's own cell (10, 3), so an empty result means it holds its
    // place. Sight and distance must both fit: a seen enemy at 2 cells sets it moving, an unseen
    // one at 1 does not.
    const struct {
        const char* name;
        Position enemyAt;
        bool inSight;
        bool moves;
    } cases[] = {
        {"no enemy near", {3, 3}, true, false},
        {"visible enemy two cells away", {8, 3}, true, true},
        {"visible enemy three cells away", {7, 3}, true, false},
        {"enemy next to it but unseen", {9, 3}, false, false},
    };
    for (const auto& c : cases) {
        MatchFixture match;
        match.turn(6);
        auto unit = match.place(
            {.cardRef = taggedCard({.move = 1, .attackRange = 1}, "defender", "stationary"), .at = {10, 3}});
        match.place({.card = {.atk = 2, .move = 1, .attackRange = 1}, .owner = kMoveEnemy, .at = c.enemyAt});
        if (c.inSight)
            match.sees(kMoveSeat, {c.enemyAt});
        const auto chosen = chooseMove(match.state(), {.unit = unit.get(), .candidates = {{10, 2}, {10, 4}}});
        EXPECT_EQ(chosen.has_value(), c.moves) << c.name;
    }
}

TEST(MovementScoring, RetreatingUnitGuardsItsChampionWhateverItsStyle) {
    MatchFixture match;
    match.turn(6);
    match.placeChampion(kMoveSeat, {12, 7});
    auto unit = match.place({.cardRef = taggedCard({.hp = 10, .move = 2, .attackRange = 1}), .at = {9, 7}});
    const MoveQuery query{.unit = unit.get(), .candidates = {{8, 7}, {10, 7}}, .stance = StrategicStance::aggressive};

    EXPECT_EQ(scoreMoves(match.state(), query).term({10, 7}, "protecting_champion"), std::nullopt);
    // The query borrows the unit, so the next call sees the new HP. Nothing else changes, which
    // ties the guarding terms to 2 of 10 HP, even under the aggressive stance.
    unit->currentHp = 2;  // below 0.3 of its HP stat
    const MoveScores scores = scoreMoves(match.state(), query);
    EXPECT_EQ(scores.term({10, 7}, "protecting_champion"), 1 * 8.0);
    EXPECT_EQ(scores.term({10, 7}, "champion_guardian"), 12.0);
    EXPECT_EQ(scores.term({8, 7}, "champion_guardian"), std::nullopt);
}

// The bridges are the board's: (7, 2), (7, 6), (7, 7) and (7, 8) on the standard board, and a bridge
// built elsewhere counts too; a river cell without one does not.
TEST(MovementScoring, BridgesAndTheCentreColumnAreWorthMoreEarly) {
    // Cycle 6 still has the early factors and cycle 7 does not: a bridge falls from 20 * 1.5 * 1.5
    // = 45 to 30, the centre cell from 15.6 to 12.
    const struct {
        int cycle;
        double bridge;
        double centre;
    } cases[] = {{6, 20 * 1.5 * 1.5, 8 * 1.5 * 1.3}, {7, 20 * 1.5, 8 * 1.5}};
    for (const auto& c : cases) {
        MatchFixture match;
        match.turn(c.cycle);
        match->tiles[{7, 10}].upgrade = TileUpgrade::woodBridge();
        auto unit = match.place({.cardRef = taggedCard({.move = 2, .attackRange = 1}), .at = {9, 6}});
        const MoveScores scores = scoreMoves(
            match.state(),
            {.unit = unit.get(), .candidates = {{7, 2}, {7, 6}, {7, 7}, {7, 8}, {7, 10}, {7, 12}, {8, 7}, {8, 6}}});
        // value_or(0) turns a missing term into a plain mismatch, where dereferencing an empty
        // optional would be undefined behaviour.
        for (const Position bridge : {Position{7, 2}, Position{7, 6}, Position{7, 7}, Position{7, 8}, Position{7, 10}})
            EXPECT_DOUBLE_EQ(scores.term(bridge, "bridge_control").value_or(0), c.bridge)
                << c.cycle << bridge.toString();
        EXPECT_EQ(scores.term({7, 12}, "bridge_control"), std::nullopt);
        // (7, 7) lies on the centre column but earns the bridge bonus only; the two do not add up
        // there.
        EXPECT_EQ(scores.term({7, 7}, "center_control"), std::nullopt);
        EXPECT_DOUBLE_EQ(*scores.term({8, 7}, "center_control"), c.centre) << c.cycle;
        EXPECT_EQ(scores.term({8, 6}, "center_control"), std::nullopt);
        EXPECT_EQ(scores.term({8, 6}, "bridge_control"), std::nullopt);
    }
}

TEST(MovementScoring, ArchersKeepMeleeAtRangeAndUnitsAvoidCrowding) {
    MatchFixture match;
    match.turn(6);
    auto archer = match.place({.cardRef = taggedCard({.move = 2, .attackRange = 3}), .at = {10, 3}});
    match.place({.card = {.atk = 2, .move = 1, .attackRange = 1}, .owner = kMoveEnemy, .at = {6, 3}});
    match.sees(kMoveSeat, {{6, 3}});
    match.place({.card = {.atk = 1}, .owner = kMoveSeat, .at = {11, 5}});
    match.place({.card = {.atk = 1}, .owner = kMoveSeat, .at = {9, 5}});

    const MoveScores scores =
        scoreMoves(match.state(), {.unit = archer.get(), .candidates = {{9, 3}, {7, 3}, {10, 5}, {10, 3}}});
    // The enemy at (6, 3) is 3 cells from (9, 3), exactly the archer's range, but adjacent to (7,
    // 3). (10, 5) touches both friends, at (11, 5) and (9, 5), and loses 2.5; (9, 3) is 2 cells
    // from the nearer one and loses nothing.
    EXPECT_EQ(scores.term({9, 3}, "ranged_kiting_bonus"), 35.0);
    EXPECT_EQ(scores.term({7, 3}, "ranged_melee_adjacent_penalty"), -25.0);
    EXPECT_EQ(scores.term({7, 3}, "ranged_kiting_bonus"), std::nullopt);
    EXPECT_EQ(scores.term({10, 3}, "ranged_kiting_bonus"), std::nullopt);  // four cells: out of its range
    EXPECT_EQ(scores.term({10, 5}, "crowded_position"), -5.0 * 0.5);
    EXPECT_EQ(scores.term({9, 3}, "crowded_position"), std::nullopt);
}

}  // namespace
}  // namespace quorvane
