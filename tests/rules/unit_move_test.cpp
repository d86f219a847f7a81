/*
 * Checks how moving a unit changes the match: its position, its moved flag, the index from cells
 * to units and its waterlogged state. Units are placed through the match fixture, moved with a
 * function that returns whether the move took place, and then looked up again in the state. A unit
 * moves once until its moved flag is cleared, so tests that move it twice reset the flag in
 * between.
 */
#include "rules/unit_move.h"

#include <gtest/gtest.h>

#include "support/match_fixture.h"

namespace quorvane {
namespace {

using testing::MatchFixture;

class UnitMoveTest : public ::testing::Test {
protected:
    MatchFixture match;
    // Refers into the fixture above, so match has to be declared first to be built before this is
    // bound.
    GameState& state = match.state();
};

TEST_F(UnitMoveTest, MoveUnitRefusals) {
    auto mover = match.place({.card = {.move = 2}, .at = {5, 5}});
    auto wall = match.place({.card = {.move = 0}, .at = {5, 7}});
    auto moved = match.place({.card = {.move = 2}, .at = {9, 9}});
    moved->hasMoved = true;
    match.place({.at = {5, 6}, .id = "blocker"});
    // The tile is changed directly in the state. It lies right above the mover, so distance is not
    // what refuses the step.
    state.getTile({4, 5})->type = TileType::blocked;

    EXPECT_FALSE(moveUnit(state, mover, {5, 5})) << "own cell counts as occupied";
    EXPECT_FALSE(moveUnit(state, mover, {5, 6})) << "occupied";
    EXPECT_FALSE(moveUnit(state, mover, {4, 5})) << "blocked";
    EXPECT_FALSE(moveUnit(state, mover, {5, 15})) << "off the board";
    EXPECT_FALSE(moveUnit(state, wall, {6, 7})) << "move 0";
    EXPECT_FALSE(moveUnit(state, moved, {9, 8})) << "already moved";
    // After the refusals the unit, its flag and the index must be as they were.
    EXPECT_EQ(mover->position, (Position{5, 5}));
    EXPECT_FALSE(mover->hasMoved);
    EXPECT_EQ(state.getUnitAt({5, 5}), mover);

    // A unit gone back to the hand moves no more, and the unit now standing on its old cell stays there.
    auto gone = match.place({.card = {.move = 2}, .at = {10, 3}});
    // This takes the unit out of the index, but the test still holds it. A second unit then takes
    // the same cell, so a move that trusted the old position would clear the champion's entry.
    state.unindexUnit(*gone);
    auto champion = match.place({.card = {.move = 2}, .at = {10, 3}});
    EXPECT_FALSE(moveUnit(state, gone, {10, 4})) << "left the board";
    EXPECT_EQ(state.getUnitAt({10, 3}), champion);
    EXPECT_FALSE(state.getUnitAt({10, 4}));
}

TEST_F(UnitMoveTest, MoveUnitReindexesAndMarksTheUnitMoved) {
    auto mover = match.place({.card = {.move = 2}, .at = {5, 5}});
    ASSERT_TRUE(moveUnit(state, mover, {5, 3}));
    EXPECT_EQ(mover->position, (Position{5, 3}));
    EXPECT_TRUE(mover->hasMoved);
    EXPECT_EQ(state.getUnitAt({5, 5}), nullptr);
    EXPECT_EQ(state.getUnitAt({5, 3}), mover);
}

TEST_F(UnitMoveTest, LargeUnitMayMoveOntoItsOwnCells) {
    auto giant = match.place({.card = {.move = 1, .width = 2, .height = 2}, .at = {5, 5}});
    // The new footprint covers columns 6 and 7 and shares (5,6) and (6,6) with the old one.
    ASSERT_TRUE(moveUnit(state, giant, {5, 6}));
    // Exactly 4 entries remain for the 2 by 2 unit. Leftovers from column 5 would make it 6.
    EXPECT_EQ(state.unitsByPosition.size(), 4u);
    for (Position cell : giant->getOccupiedPositions())
        EXPECT_EQ(state.getUnitAt(cell), giant);
    EXPECT_EQ(state.getUnitAt({5, 5}), nullptr);

    match.place({.at = {5, 8}, .id = "in_the_way"});
    // Without this reset the next move would be refused for having moved already, and not for the
    // unit at (5,8), which the footprint at (5,7) would cover.
    giant->hasMoved = false;
    EXPECT_FALSE(moveUnit(state, giant, {5, 7}));
}

TEST_F(UnitMoveTest, WaterloggedComesWithTheRiverAndGoesOnLand) {
    struct Case {
        const char* name;
        std::vector<CardEffect> effects;
        bool waterlogged;
    };
    const Case cases[] = {
        {"walker", {}, true},
        {"flyer", {testing::makeEffect("passive", "flying")}, false},
        {"hoverer", {testing::makeEffect("passive", "hover")}, false},
    };
    for (const Case& c : cases) {
        // A fresh match for each case keeps the earlier unit out of the way on the same cells.
        MatchFixture local;
        auto unit = local.place({.card = {.move = 2, .effects = c.effects}, .at = {8, 3}});
        // Row 7 is river at this column, so the first move goes into the water and the second
        // comes out on the other side.
        ASSERT_TRUE(moveUnit(local.state(), unit, {7, 3})) << c.name;
        EXPECT_EQ(unit->isWaterlogged(), c.waterlogged) << c.name;
        unit->hasMoved = false;
        ASSERT_TRUE(moveUnit(local.state(), unit, {6, 3})) << c.name;
        EXPECT_FALSE(unit->isWaterlogged()) << c.name;
    }
    MatchFixture bridge;
    // At column 7 the river has a bridge, so the same kind of walker stays dry there.
    auto walker = bridge.place({.card = {.move = 2}, .at = {8, 7}});
    ASSERT_TRUE(moveUnit(bridge.state(), walker, {7, 7}));
    EXPECT_FALSE(walker->isWaterlogged()) << "a wood bridge keeps units dry";
}

// Removing a unit after a move clears the cells it moved to, not those it left.
TEST_F(UnitMoveTest, RemovingAMovedUnitClearsItsNewCells) {
    auto knight = match.place({.at = {5, 5}, .id = "knight"});
    ASSERT_TRUE(moveUnit(state, knight, {5, 6}));
    state.removeUnit(knight);
    // The knight was the only unit, so both maps have to be completely empty, with no entry left
    // at (5,6).
    EXPECT_TRUE(state.unitsByPosition.empty());
    EXPECT_TRUE(state.unitsById.empty());
}

}  // namespace
}  // namespace quorvane
