/*
 * Runs two steps of the computer's main phase on their own, wall demolition and summoning, and
 * checks what they send and what they log. A test builds a MainPhaseMatch, arranges board, hand
 * and Flow, calls the step through match.probe() and then reads match.actions in the order sent.
 * Where log text matters, a DecisionLines is created before the step runs and searched afterwards.
 * Several checks also look at the match state, because a sent action is expected to have taken
 * effect there. Positions are written row first, then column.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "computer/ai_main_phase_fixture.h"
#include "support/packaged_cards.h"

namespace quorvane::testing {
namespace {

using CardRef = std::shared_ptr<const CardModel>;

// ---- Walls ----

struct WallCase {
    const char* name;
    UnitCardRecipe unit;
    Position at;
    UnitPlacement placement;
    // Compared as a whole vector, so the order of demolition counts as well as the cells. An empty
    // list means that no action at all may be sent.
    std::vector<Position> demolished;
};

// Three rows expect no demolition, each for its own reason: the 1x1 unit fits through the gate,
// one unit cannot move, and one is a building. The last two share size and cell with the first
// row, so a single changed property decides the outcome.
TEST(AIMainPhaseWalls, FreesOnlyMobileUnitsShutInsideTheBaseNearestTheGateFirst) {
    const WallCase cases[] = {
        // A 2x2 piece anchored on the gate covers the wall at column 8, so both walls beside the gate go;
        // column 6 was collected first at the same distance.
        {"2x2 at column 6", {.move = 2, .width = 2, .height = 2}, {13, 6}, {}, {{11, 6}, {11, 8}}},
        {"2x2 at column 7", {.move = 2, .width = 2, .height = 2}, {13, 7}, {}, {{11, 6}, {11, 8}}},
        {"1x1 passes the gate", {.move = 2}, {13, 7}, {}, {}},
        {"immobile", {.move = 0, .width = 2, .height = 2}, {13, 6}, {}, {}},
        {"building", {.move = 2, .width = 2, .height = 2}, {13, 6}, {.category = UnitCategory::building}, {}},
    };
    for (const WallCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new match for each row restores the walls; after the first row, columns 6 and 8 would
        // otherwise already be open and the second row would find nothing to free.
        MainPhaseMatch match({.seat = Player::player1});
        match.clearBoardButWalls();
        match.place(makeUnitCard(c.unit), c.at, std::nullopt, c.placement);
        DecisionLines lines;
        match.probe().demolishWalls();

        std::vector<Position> demolished;
        for (const GameActionMessage& message : match.actions) {
            EXPECT_EQ(message.action, "demolish_wall");
            // Both optionals must be filled before the position is dereferenced below. ASSERT
            // leaves the whole test on failure, so the remaining rows are not run either.
            ASSERT_TRUE(message.position && message.unitId);
            demolished.push_back(*message.position);
            // An empty cell proves that the message also changed the match and was not merely
            // recorded.
            EXPECT_EQ(match.state().getUnitAt(*message.position), nullptr);
        }
        EXPECT_EQ(demolished, c.demolished);
        // The literals in this block fit both rows that reach it: each has a 2x2 unit, and each
        // loses the wall at (11, 6) first. A new row with another size or another first wall would
        // need them to come from the case.
        if (!c.demolished.empty()) {
            EXPECT_TRUE(lines.has("[AI] Unit Test Unit at Position(" + std::to_string(c.at.row) + ", " +
                                  std::to_string(c.at.col) + ") is trapped in deployment zone"));
            EXPECT_TRUE(lines.has("[AI] Demolished wall at Position(11, 6) to free trapped unit Test Unit"));
            // With both side walls gone, the piece can stand anchored on the gate cell (11, 7),
            // which is the purpose of the demolition.
            EXPECT_TRUE(AIControllerMainPhaseProbe::canReach(c.at, {11, 7}, match.state(), 2, 2));
        }
    }
}

TEST(AIMainPhaseWalls, OutsideTheMainPhaseNothingIsDemolished) {
    MainPhaseMatch match({.seat = Player::player1});
    match.clearBoardButWalls();
    // The same piece on the same cell costs two walls in the first row of the test above, so the
    // phase set on the next line is what keeps the action list empty here.
    match.place(makeUnitCard({.move = 2, .width = 2, .height = 2}), {13, 6});
    match.state().phase = GamePhase::battlePhase;
    match.probe().demolishWalls();
    EXPECT_TRUE(match.actions.empty());
}

TEST(AIMainPhaseWalls, ReachabilityIgnoresOrdinaryUnitsButNotBlockers) {
    MainPhaseMatch match({.seat = Player::player1});
    match.clearBoardButWalls();
    // A ring of ordinary units around (13, 7) does not stop the search; the walls of the base do, except
    // for the gate column.
    for (Position cell : Position{13, 7}.allNeighbors())
        match.place(makeUnitCard(), cell);
    EXPECT_TRUE(AIControllerMainPhaseProbe::canReach({13, 7}, {11, 7}, match.state(), 1, 1));
    // The last two arguments are height and width, in that order: 1, 2 is a piece one cell high
    // and two wide.
    EXPECT_FALSE(AIControllerMainPhaseProbe::canReach({13, 7}, {11, 7}, match.state(), 1, 2))
        << "two cells wide cannot pass a gate one cell wide";
    // An ordinary unit would not stop the search, as the ring above shows; blocksMovement does.
    // The target moves to (10, 7), beyond the gate, so the path has to cross the blocked cell.
    match.place(makeUnitCard(), {11, 7}, std::nullopt, {.blocksMovement = true});
    EXPECT_FALSE(AIControllerMainPhaseProbe::canReach({13, 7}, {10, 7}, match.state(), 1, 1));
    // Start and target are the same cell, so the answer is true although the gate is still
    // blocked.
    EXPECT_TRUE(AIControllerMainPhaseProbe::canReach({13, 7}, {13, 7}, match.state(), 1, 1));
}

// ---- Summons ----

// A stone structure that goes only on grass next to a builder.
CardRef structureCard(const std::string& id, int cost, int priority = 5, std::string role = "defender") {
    // The id doubles as the name because the log prints names while the sent actions carry ids;
    // the tests can then use one string for both.
    return makeUnitCard({.id = id, .name = id, .move = 1}, [&](CardModel& model) {
        model.cost = cost;
        model.material = "stone";
        model.stats->placementTerrain = std::vector<std::string>{"grass"};
        setRoleTags(model, role, priority);
    });
}

// Player 2's builder at (5, 3) with its four neighbours on grass.
void placeBuilder(MainPhaseMatch& match) {
    // The builder is what makes its neighbours legal cells for stone, and the terrain change is
    // what makes them legal for a card limited to grass. Both are needed: the four cells (4, 3),
    // (6, 3), (5, 2) and (5, 4) are the whole choice a structure card has.
    match.place(packagedCard("minor_arcana/unit_white_016"), {5, 3});
    for (Position cell : Position{5, 3}.orthogonalNeighbors())
        match.state().getTile(cell)->type = TileType::grass;
}

// Gives the card ids in the order played. It also fails the calling test if the step sent anything
// but a summon, and a message without a card id shows up as an empty string in the comparison.
std::vector<std::string> summonedIds(const MainPhaseMatch& match) {
    std::vector<std::string> ids;
    for (const GameActionMessage& message : match.actions) {
        EXPECT_EQ(message.action, "summon");
        ids.push_back(message.cardId.value_or(""));
    }
    return ids;
}

// The efficiency rule does not hold back the first summon: in the "efficiency" row it leaves 5
// Flow and is still played. For the next one, 2 Flow left of 10 means 80 percent used, below the
// 0.85 target, while 1 left means 90 percent. The loop goes on after a rejected card, which is how
// "s2" gets played after "s1" was refused.
TEST(AIMainPhaseSummons, CapAndFlowEfficiencyDecideHowManyArePlayed) {
    struct Case {
        const char* name;
        int flow;
        std::vector<int> costs;
        // Decides the order among cards of equal priority. In the "cannot afford" row it puts "s1"
        // (cost 2) before "s0" (cost 3), so the 2 Flow are gone when "s0" is looked at.
        bool preferCheap;
        std::vector<std::string> summoned;
        const char* skipLine;
    };
    const Case cases[] = {
        // Second summon must leave at most 1 of 10 Flow unspent; the third meets the cap of 2.
        {"cap", 3, {1, 1, 1, 1}, false, {"s0", "s1"}, "  -> Max units per turn reached (2)"},
        // After the first summon 5 Flow are left: cost 3 would leave 2, cost 4 leaves 1.
        {"efficiency", 7, {2, 3, 4}, true, {"s0", "s2"}, "  -> Would leave too much flow (efficiency target: 0.85)"},
        {"cannot afford", 2, {3, 2}, true, {"s1"}, "  -> Cannot afford (need 3, have 0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A private copy of the default personality, changed before the match is built from it, so
        // the rows cannot influence one another.
        auto personality = std::make_shared<AIPersonality>(AIPersonality::defaultPersonality());
        personality->economy.preferCheapUnits = c.preferCheap;
        MainPhaseMatch match({.personality = personality});
        placeBuilder(match);
        std::vector<CardRef> hand;
        for (std::size_t i = 0; i < c.costs.size(); ++i)
            hand.push_back(structureCard("s" + std::to_string(i), c.costs[i]));
        match.own().hand = hand;
        match.own().flow = c.flow;
        DecisionLines lines;
        match.probe().summon();

        EXPECT_EQ(summonedIds(match), c.summoned);
        EXPECT_TRUE(lines.hasPrefix(c.skipLine)) << c.skipLine;
        // All four cells beside the builder are still free when the first card is examined, so the
        // count of 4 appears in every row.
        EXPECT_TRUE(lines.has("  -> Terrain-restricted positions (grass): 4"));
        EXPECT_TRUE(lines.has("Summon phase complete. Units summoned this turn: " + std::to_string(c.summoned.size())));
        for (const GameActionMessage& message : match.actions) {
            ASSERT_TRUE(message.position);
            const UnitRef& unit = match.state().getUnitAt(*message.position);
            ASSERT_NE(unit, nullptr);
            // cardId is optional, so a message without an id fails this comparison as well.
            EXPECT_EQ(unit->card->id, message.cardId);
            EXPECT_EQ(unit->owner, Player::player2);
        }
    }
}

TEST(AIMainPhaseSummons, RolePreferenceOutweighsOnePointOfPriorityAndCostBreaksTies) {
    QUORVANE_REQUIRE_TAG_READING();
    auto personality = std::make_shared<AIPersonality>(AIPersonality::defaultPersonality());
    personality->cardPreferences.preferredRoles = {"defender"};
    personality->cardPreferences.avoidedRoles = {"support"};
    MainPhaseMatch match({.personality = personality});
    match.own().hand = {
        structureCard("plain", 1, 4, "attacker"),      // 4
        structureCard("avoided", 3, 6, "support"),     // 6 - 2 = 4, dearer: before "plain"
        structureCard("preferred", 2, 3, "defender"),  // 3 + 2 = 5
    };
    // With no Flow nothing can be played, but the sorted list is logged before that matters, and
    // it is all this test reads.
    match.own().flow = 0;
    DecisionLines lines;
    match.probe().summon();

    const int sorted = lines.indexOf("Sorted units by AI priority + personality preferences + synergies");
    ASSERT_GE(sorted, 0);
    // The three card lines follow the heading directly, so the indexes sorted + 1 to sorted + 3
    // must exist before they are read.
    ASSERT_GE(lines.lines.size(), static_cast<std::size_t>(sorted + 4));
    // The log shows the card's own priority, 3, and not the adjusted value of 5 that put it first.
    EXPECT_EQ(lines.lines[sorted + 1], "  preferred: priority=3, role=defender (PREFERRED)");
    EXPECT_EQ(lines.lines[sorted + 2], "  avoided: priority=6, role=support (AVOIDED)");
    EXPECT_EQ(lines.lines[sorted + 3], "  plain: priority=4, role=attacker");
}

// Each block has its own match and its own captured lines, so a reason logged in one cannot
// satisfy a check in another.
TEST(AIMainPhaseSummons, SkipsWithTheirReasons) {
    {
        MainPhaseMatch match;
        match.own().hand = {makeSpellCard(1)};
        DecisionLines lines;
        match.probe().summon();
        EXPECT_TRUE(lines.has("Unit cards in hand: 0"));
        EXPECT_TRUE(lines.has("No unit cards to summon"));
    }
    {
        auto personality = std::make_shared<AIPersonality>(AIPersonality::defaultPersonality());
        personality->economy.saveForBigUnits = true;
        personality->economy.maxFlowToHold = 3;
        MainPhaseMatch match({.personality = personality});
        placeBuilder(match);
        // "cheap" could be paid with the 2 Flow and has free cells beside the builder. Only the
        // saving rule holds it back: 2 is below the threshold of 3, and the card worth saving for
        // costs 4.
        match.own().hand = {structureCard("cheap", 2), structureCard("big_but_dear", 4)};
        match.own().flow = 2;
        DecisionLines lines;
        match.probe().summon();
        EXPECT_TRUE(lines.has("Saving flow for big units (current: 2, threshold: 3)"));
        EXPECT_TRUE(lines.has("No expensive units affordable, skipping summon phase"));
        EXPECT_TRUE(match.actions.empty());
    }
    {
        MainPhaseMatch match;  // no builder accepts stone
        match.own().hand = {structureCard("s0", 1)};
        DecisionLines lines;
        match.probe().summon();
        EXPECT_TRUE(lines.has("  -> Terrain-restricted positions (grass): 0"));
        EXPECT_TRUE(lines.has("  -> No valid positions available"));
        EXPECT_TRUE(match.actions.empty());
    }
}

TEST(AIMainPhaseSummons, RandomModeDrawsTheCellFromTheControllersGenerator) {
    auto run = [](std::uint64_t seed) {
        MainPhaseMatch match({.seed = seed, .config = {.mode = AIMode::random}});
        placeBuilder(match);
        // One card leaves the shuffle nothing to reorder, so the cell is the only choice the seed
        // can influence.
        match.own().hand = {structureCard("s0", 1)};
        DecisionLines lines;
        match.probe().summon();
        EXPECT_TRUE(lines.has("Shuffled units randomly"));
        EXPECT_EQ(match.actions.size(), 1u);
        // EXPECT does not stop the run, and ASSERT cannot be used in a lambda that returns a
        // value, so the empty list is handled here before front() is called.
        return match.actions.empty() ? Position{} : *match.actions.front().position;
    };
    EXPECT_EQ(run(5), run(5));
}

}  // namespace
}  // namespace quorvane::testing
