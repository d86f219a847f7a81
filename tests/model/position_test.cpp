/*
 * Checks the board geometry and the enums used with it: distances, neighbours, text and hash of a
 * Position, the cells a sized piece covers around its anchor, and the names and indexes of the
 * game enums. A Position is a row followed by a column, and the board is 15 by 15, from 0 to 14.
 * Neighbours and footprints are not clipped to the board, so cells such as {-1, -1} are ordinary
 * results and a caller has to filter them.
 */
#include "model/position.h"

#include <unordered_set>
#include <vector>

#include <gtest/gtest.h>

#include "model/footprint.h"
#include "model/game_enums.h"

namespace quorvane {
namespace {

TEST(Position, DistancesInEachMeasure) {
    struct Case {
        Position a, b;
        int manhattan, chebyshev, attack;
    };
    // Manhattan adds the row and column gaps and Chebyshev takes the larger one: {-1, 2} to {4,
    // -3} has gaps of 5 and 5, giving 10 and 5. The attack distance equals the Manhattan one in
    // every row, so a diagonal neighbour is 2 away for an attack.
    const Case cases[] = {
        {{0, 0}, {1, 1}, 2, 1, 2},  {{2, 3}, {5, 4}, 4, 3, 4},     {{3, 3}, {3, 3}, 0, 0, 0},
        {{7, 7}, {7, 10}, 3, 3, 3}, {{-1, 2}, {4, -3}, 10, 5, 10}, {{14, 0}, {0, 14}, 28, 14, 28},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a.toString() + " to " + c.b.toString());
        EXPECT_EQ(c.a.distanceTo(c.b), c.manhattan);
        EXPECT_EQ(c.b.distanceTo(c.a), c.manhattan);
        EXPECT_EQ(c.a.chebyshevDistanceTo(c.b), c.chebyshev);
        EXPECT_EQ(c.a.attackDistanceTo(c.b), c.attack);
    }
}

// Diagonal cells count as adjacent although their Manhattan distance is 2, and a cell is not
// adjacent to itself. The loop ties the neighbour list to the adjacency test, so the two cannot
// drift apart.
TEST(Position, AdjacencyIsTheEightSurroundingCells) {
    const Position centre{4, 4};
    EXPECT_FALSE(centre.isAdjacentTo(Position{4, 4}));
    EXPECT_TRUE(centre.isAdjacentTo({5, 5}));
    EXPECT_TRUE(centre.isAdjacentTo({3, 4}));
    EXPECT_FALSE(centre.isAdjacentTo({6, 4}));
    EXPECT_FALSE(centre.isAdjacentTo({2, 2}));
    for (Position neighbour : centre.allNeighbors())
        EXPECT_TRUE(centre.isAdjacentTo(neighbour)) << neighbour;
}

TEST(Position, NeighbourOrdersAreFixedAndNotClipped) {
    // The vectors are compared in order: row above, row below, left, right, then the diagonals.
    // Reordering the offsets fails here even if the set of cells stays the same.
    const std::vector<Position> all{{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
    EXPECT_EQ(Position(0, 0).allNeighbors(), all);
    const std::vector<Position> orthogonal{{2, 7}, {4, 7}, {3, 6}, {3, 8}};
    EXPECT_EQ(Position(3, 7).orthogonalNeighbors(), orthogonal);
}

TEST(Position, TextFormAndHashing) {
    EXPECT_EQ(Position(3, 7).toString(), "Position(3, 7)");
    EXPECT_EQ(Position(-1, 15).toString(), "Position(-1, 15)");

    // Every cell of the board and its rim hashes apart, so hash maps of cells stay flat.
    std::unordered_set<std::size_t> hashes;
    // Rows and columns from -1 to 15 make 17 by 17 cells, so the rim reached by unclipped
    // neighbours is covered too.
    for (int row = -1; row <= 15; ++row)
        for (int col = -1; col <= 15; ++col)
            hashes.insert(std::hash<Position>{}({row, col}));
    EXPECT_EQ(hashes.size(), 17u * 17u);

    // Power-of-two tables pick buckets from the low bits: the 225 board cells land in distinct buckets
    // of a 256-bucket table.
    std::unordered_set<std::size_t> buckets;
    for (int row = 0; row < 15; ++row)
        for (int col = 0; col < 15; ++col)
            buckets.insert(std::hash<Position>{}({row, col}) & 255u);
    EXPECT_EQ(buckets.size(), 225u);
}

TEST(Footprint, CellsRowByRowAroundTheAnchor) {
    struct Case {
        Position anchor;
        int width, height;
        std::vector<Position> cells;
    };
    // The first cell lies (size - 1) / 2 before the anchor, rounded down. Width 3 starts at column
    // 4 for an anchor at 5, while width 2 starts at 5 itself, so even sizes reach further down and
    // right. A size of 0 or less covers nothing.
    const Case cases[] = {
        {{5, 5}, 1, 1, {{5, 5}}},
        {{5, 5}, 2, 2, {{5, 5}, {5, 6}, {6, 5}, {6, 6}}},
        {{5, 5}, 3, 3, {{4, 4}, {4, 5}, {4, 6}, {5, 4}, {5, 5}, {5, 6}, {6, 4}, {6, 5}, {6, 6}}},
        {{5, 5}, 3, 2, {{5, 4}, {5, 5}, {5, 6}, {6, 4}, {6, 5}, {6, 6}}},
        {{5, 5}, 1, 2, {{5, 5}, {6, 5}}},
        {{0, 0}, 3, 3, {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 0}, {0, 1}, {1, -1}, {1, 0}, {1, 1}}},
        {{5, 5}, 0, 3, {}},
        {{5, 5}, 2, -1, {}},
        // Longer than the board: nothing, rather than a list as long as the size asks.
        {{7, 7}, 16, 1, {}},
        {{7, 7}, 100000, 100000, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.anchor.toString() + " " + std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_EQ(computeFootprint(c.anchor, c.width, c.height), c.cells);
    }
    // The membership test needs no clipping either and obeys the same size limit: at 16 by 1 even
    // the anchor is outside. 15 is the longest side allowed, and from the centre {7, 7} it covers
    // the whole board.
    EXPECT_TRUE(isInFootprint({-1, -1}, {0, 0}, 3, 3));
    EXPECT_FALSE(isInFootprint({7, 7}, {7, 7}, 16, 1));
    EXPECT_EQ(computeFootprint({7, 7}, 15, 15).size(), 225u);
}

TEST(Footprint, MembershipTestAgreesWithTheCellList) {
    const Position anchor{6, 6};
    for (int width = -1; width <= 4; ++width) {
        for (int height = -1; height <= 4; ++height) {
            auto cells = computeFootprint(anchor, width, height);
            // The largest footprint, 4 by 4 at {6, 6}, spans 5 to 8. The window from 2 to 10
            // leaves a margin around it, so a cell wrongly accepted just outside would be noticed.
            for (int row = 2; row <= 10; ++row) {
                for (int col = 2; col <= 10; ++col) {
                    bool listed = std::find(cells.begin(), cells.end(), Position{row, col}) != cells.end();
                    EXPECT_EQ(isInFootprint({row, col}, anchor, width, height), listed)
                        << width << "x" << height << " at " << Position(row, col);
                }
            }
        }
    }
}

TEST(GameEnums, NamesDisplayFormsAndOrder) {
    EXPECT_EQ(displayForm(GamePhase::mainPhase), "GamePhase.mainPhase");
    EXPECT_EQ(displayForm(Player::player2), "Player.player2");
    EXPECT_EQ(displayForm(TileType::riverOcean), "TileType.riverOcean");
    EXPECT_EQ(displayForm(UnitCategory::champion), "UnitCategory.champion");
    EXPECT_EQ(displayForm(SetupSubPhase::placeCastle), "SetupSubPhase.placeCastle");

    // These indexes pin the order of the enumerators; inserting or moving one ahead of a checked
    // name fails here.
    EXPECT_EQ(enumIndex(Player::player2), 1u);
    EXPECT_EQ(enumIndex(GamePhase::mulligan), 0u);
    EXPECT_EQ(enumIndex(GamePhase::battlePhase), 6u);
    EXPECT_EQ(enumIndex(GamePhase::gameOver), 9u);
    EXPECT_EQ(enumIndex(TileType::bush), 10u);
    EXPECT_EQ(enumIndex(UnitCategory::building), 1u);
    EXPECT_EQ(opponentOf(Player::player1), Player::player2);
    EXPECT_EQ(opponentOf(Player::player2), Player::player1);
}

TEST(GameEnums, TerrainSpellingsOfBoardMaps) {
    const std::pair<TileType, const char*> spellings[] = {
        {TileType::grass, "grass"},     {TileType::stoneFloor, "stone_floor"},
        {TileType::blocked, "blocked"}, {TileType::hazard, "hazard"},
        {TileType::water, "water"},     {TileType::river, "river"},
        {TileType::bridge, "bridge"},   {TileType::coast, "coast"},
        {TileType::ocean, "ocean"},     {TileType::riverOcean, "river_ocean"},
        {TileType::bush, "bush"},
    };
    // Both directions are checked, so a spelling changed in one lookup but not in the other is
    // caught.
    for (const auto& [type, text] : spellings) {
        EXPECT_EQ(tileTypeMapName(type), text);
        EXPECT_EQ(tileTypeFromMapName(text), type) << text;
    }
    // Unknown terrain and the code spelling are not map spellings.
    EXPECT_EQ(tileTypeFromMapName("lava"), TileType::grass);
    // An unknown spelling gives grass without an error, so a caller cannot tell it from real grass
    // by the result.
    EXPECT_EQ(tileTypeFromMapName("stoneFloor"), TileType::grass);
}

}  // namespace
}  // namespace quorvane
