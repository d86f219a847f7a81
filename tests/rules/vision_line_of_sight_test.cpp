#include "rules/line_of_sight.h"

#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace quorvane {
namespace {

// A blocker test over a fixed set of cells that notes every cell it was asked about.
struct RecordingBlockers {
    std::set<std::pair<int, int>> blocking;
    mutable std::vector<Position> asked{};

    bool operator()(Position cell) const {
        asked.push_back(cell);
        return blocking.contains({cell.row, cell.col});
    }
};

TEST(LineOfSight, BresenhamWalkAndCornerTest) {
    struct Case {
        const char* label;
        Position from, to;
        std::set<std::pair<int, int>> blocking;
        bool sees;
    };
    const std::vector<Case> cases{
        {"same cell", {3, 3}, {3, 3}, {{3, 3}}, true},
        {"knight step, clear", {0, 0}, {2, 1}, {{1, 1}}, true},
        {"knight step, middle blocks", {0, 0}, {2, 1}, {{1, 0}}, false},
        {"diagonal, clear", {0, 0}, {2, 2}, {{0, 1}}, true},
        {"diagonal, middle blocks", {0, 0}, {2, 2}, {{1, 1}}, false},
        {"diagonal, both corners block", {0, 0}, {2, 2}, {{0, 1}, {1, 0}}, false},
        {"diagonal neighbour, both corners block", {5, 5}, {4, 4}, {{4, 5}, {5, 4}}, true},
        {"orthogonal neighbour", {5, 5}, {5, 6}, {{5, 6}, {5, 5}}, true},
        {"straight line, wall between", {7, 7}, {7, 9}, {{7, 8}}, false},
        {"the target itself never blocks", {7, 7}, {7, 9}, {{7, 9}}, true},
        {"backwards, wall between", {9, 9}, {6, 6}, {{8, 8}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(hasLineOfSight(c.from, c.to, RecordingBlockers{c.blocking}), c.sees);
    }

    // From (0,0) to (2,1) only (1,0) is ever asked; to (2,2) the corners are asked only because (0,1) blocks.
    RecordingBlockers knight{{}};
    hasLineOfSight({0, 0}, {2, 1}, knight);
    EXPECT_EQ(knight.asked, std::vector<Position>{Position(1, 0)});
    RecordingBlockers diagonal{{{0, 1}}};
    hasLineOfSight({0, 0}, {2, 2}, diagonal);
    EXPECT_EQ(diagonal.asked, (std::vector<Position>{{1, 1}, {0, 1}, {1, 0}}));
}

TEST(LineOfSight, VisionFromPoint) {
    const auto open = [](Position) { return false; };
    EXPECT_EQ(calculateVisionFromPoint({7, 7}, 0, open), PositionSet{Position(7, 7)});
    EXPECT_EQ(calculateVisionFromPoint({7, 7}, -2, open), PositionSet{Position(7, 7)});
    // The origin comes first, then the board in row order, cut by the edge.
    EXPECT_EQ(calculateVisionFromPoint({0, 1}, 1, open), (PositionSet{{0, 1}, {0, 0}, {0, 2}, {1, 0}, {1, 1}, {1, 2}}));
    EXPECT_EQ(calculateVisionFromPoint({7, 7}, 3, open).size(), 49u);

    // A wall east of the viewer: its own cell is seen, the cells behind it are not.
    const auto wall = [](Position cell) { return cell == Position(7, 8); };
    const PositionSet seen = calculateVisionFromPoint({7, 7}, 2, wall);
    EXPECT_TRUE(seen.contains({7, 8}));
    EXPECT_FALSE(seen.contains({7, 9}));
    EXPECT_FALSE(seen.contains({6, 9}));  // the first step of that line enters the wall's cell
    EXPECT_TRUE(seen.contains({5, 9}));   // a diagonal step past the wall with one corner free
    EXPECT_EQ(seen.size(), 22u);
}

TEST(LineOfSight, SetupPhaseVisibilityIsTheBase) {
    const PositionSet bottom = getSetupPhaseVisibility(Player::player1);
    ASSERT_EQ(bottom.size(), 15u);
    EXPECT_EQ(bottom.inOrder().front(), Position(12, 5));
    EXPECT_EQ(bottom.inOrder()[1], Position(12, 6));
    EXPECT_EQ(bottom.inOrder().back(), Position(14, 9));
    for (Position cell : bottom)
        EXPECT_GE(cell.row, 12);
    const PositionSet top = getSetupPhaseVisibility(Player::player2);
    EXPECT_EQ(top.inOrder().front(), Position(0, 5));
    EXPECT_EQ(top.inOrder().back(), Position(2, 9));
}

TEST(PositionSet, KeepsInsertionOrderAndHoldsOffBoardCells) {
    PositionSet set;
    EXPECT_TRUE(set.insert({3, 4}));
    EXPECT_TRUE(set.insert({0, 0}));
    EXPECT_FALSE(set.insert({3, 4}));
    EXPECT_TRUE(set.insert({-1, 20}));
    EXPECT_FALSE(set.insert({-1, 20}));
    EXPECT_TRUE(set.contains({-1, 20}));
    EXPECT_FALSE(set.contains({20, -1}));
    EXPECT_EQ(set.inOrder(), (std::vector<Position>{{3, 4}, {0, 0}, {-1, 20}}));
    set.clear();
    EXPECT_TRUE(set.empty());
    EXPECT_FALSE(set.contains({3, 4}));
}

}  // namespace
}  // namespace quorvane
