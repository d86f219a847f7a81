/*
 * Checks the two searches of the pathfinder on small painted boards and on a real match. The
 * reachable search is bounded by the unit's move and returns end cells in the order they were
 * found, while the path search aims at one destination and ignores the move. A test paints
 * terrain, adds units and then asks for a pathfinder, which reads the board's tiles and its map
 * from cells to units. Positions of large units are anchors, meaning the top left cell of the
 * footprint.
 */
#include "rules/pathfinder.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "model/card_model.h"
#include "model/game_state.h"
#include "support/match_fixture.h"
#include "support/unit_fixtures.h"

namespace quorvane {
namespace {

using testing::makeEffect;
using testing::makeUnitCard;
using testing::UnitCardRecipe;

// A 15 by 15 grass board on which tests paint terrain and place units.
//   '.' grass   '~' river   '=' river with a wood bridge   'o' ocean   '#' blocked   'x' no tile
class PathBoard {
public:
    // Every cell starts with a grass tile, so a test paints only the terrain that matters to it.
    PathBoard() {
        for (int row = 0; row < 15; ++row)
            for (int col = 0; col < 15; ++col)
                tiles.try_emplace(Position{row, col}, Position{row, col}, TileType::grass);
    }

    // Paints the rows from `topLeft` on; a blank leaves the cell as it is.
    void paint(Position topLeft, std::initializer_list<std::string_view> rows) {
        // Each string is one row and each character one column to the right of the start. Painting
        // {5, 6} with "# #" puts rock on (5,6) and (5,8) and leaves (5,7) alone.
        int row = topLeft.row;
        for (std::string_view line : rows) {
            for (int offset = 0; offset < static_cast<int>(line.size()); ++offset)
                paintCell({row, topLeft.col + offset}, line[static_cast<std::size_t>(offset)]);
            ++row;
        }
    }
    void paintColumn(int col, char terrain) {
        for (int row = 0; row < 15; ++row)
            paintCell({row, col}, terrain);
    }

    // Ids run u1, u2 and so on in the order of adding. Nothing checks whether a cell is free, so a
    // unit added on an occupied cell takes over its map entry.
    UnitOnBoard& add(Position anchor, Player owner = Player::player1, UnitCardRecipe recipe = {},
                     UnitPlacement placement = {}, const std::function<void(CardModel&)>& adjust = {}) {
        std::string id = "u";
        id += std::to_string(units.size() + 1);
        auto unit =
            std::make_unique<UnitOnBoard>(makeUnitCard(recipe, adjust), std::move(id), owner, anchor, placement);
        // A large unit gets one entry for each cell it covers, all pointing to the same object.
        // The pointers stay valid after the move into the vector, because only the owning pointer
        // moves and not the unit.
        for (Position cell : unit->getOccupiedPositions())
            cells[cell] = unit.get();
        units.push_back(std::move(unit));
        return *units.back();
    }
    UnitOnBoard& mover(Position anchor, int move, const std::function<void(CardModel&)>& adjust = {}) {
        return add(anchor, Player::player1, UnitCardRecipe{.move = move}, {}, adjust);
    }

    // Built anew on each call, so a test that paints or adds units between two searches gets the
    // new board in the second one.
    Pathfinder pathfinder() const { return Pathfinder(tiles, cells); }

    BoardTiles tiles;
    // Owns the units through pointers, so references returned by add stay valid when the vector
    // grows.
    std::vector<std::unique_ptr<UnitOnBoard>> units;
    // Holds plain pointers into the units above and is filled only by add. Changing a unit's size
    // or position later does not update it.
    std::unordered_map<Position, const UnitOnBoard*> cells;

private:
    void paintCell(Position cell, char terrain) {
        if (terrain == ' ')
            return;
        if (terrain == 'x') {
            // Erasing the entry differs from painting rock: a blocked cell still has a tile, this
            // one has none.
            tiles.erase(cell);
            return;
        }
        // Creates the entry if an earlier 'x' removed it. It would also create one outside the 15
        // by 15 board, so patterns have to fit.
        Tile& tile = tiles[cell];
        // The whole tile is replaced, which also drops a bridge painted before. Characters without
        // a case of their own end up as grass.
        tile = Tile(cell, terrain == '~' || terrain == '=' ? TileType::river
                          : terrain == 'o'                 ? TileType::ocean
                          : terrain == '#'                 ? TileType::blocked
                                                           : TileType::grass);
        // The bridge has to be set after the assignment above, which would otherwise wipe it out.
        if (terrain == '=')
            tile.upgrade = TileUpgrade::woodBridge();
    }
};

// Keeps the iteration order of the result, so comparing with a list also checks the order in which
// the search found the cells.
std::vector<Position> keysOf(const ReachablePositions& reachable) {
    std::vector<Position> keys;
    for (const auto& [cell, result] : reachable)
        keys.push_back(cell);
    return keys;
}

TEST(Pathfinder, OpenBoardListsTheDiamondOfTheMoveInSearchOrder) {
    PathBoard board;
    const UnitOnBoard& unit = board.mover({7, 7}, 2);
    const auto reachable = board.pathfinder().getReachablePositions(unit);

    // A move of 2 gives 4 cells at distance 1 and 8 at distance 2. The start is not counted.
    ASSERT_EQ(reachable.size(), 12u);
    // Neighbours are tried up, down, left, right. The second ring therefore begins with the cell
    // above (6,7), which is (5,7).
    const std::vector<Position> firstRing{{6, 7}, {8, 7}, {7, 6}, {7, 8}};
    const std::vector<Position> keys = keysOf(reachable);
    EXPECT_EQ(std::vector<Position>(keys.begin(), keys.begin() + 4), firstRing);
    EXPECT_EQ(keys[4], Position(5, 7));
    for (const auto& [cell, result] : reachable) {
        EXPECT_TRUE(result.found);
        EXPECT_EQ(result.cost, cell.distanceTo({7, 7}));
        EXPECT_EQ(result.path.front(), Position(7, 7));
        EXPECT_EQ(result.path.back(), cell);
        // A path includes the start cell, so it is one longer than its cost.
        EXPECT_EQ(result.path.size(), static_cast<std::size_t>(result.cost) + 1);
    }
    // Of the two shortest paths to a diagonal cell, the one going up first wins.
    EXPECT_EQ(reachable.at({6, 6}).path, (std::vector<Position>{{7, 7}, {6, 7}, {6, 6}}));
    EXPECT_FALSE(reachable.contains({7, 7}));
}

TEST(Pathfinder, WhoStandsInTheWay) {
    // The only cell at distance 2 straight up is reached through (6,7), where the occupant stands.
    UnitCardRecipe structure{.isStructure = true};
    // A structure normally bars its own side, and this flag is what lets the friend walk through
    // it in the case below.
    const auto mobile = [](CardModel& card) { card.stats->canMove = true; };
    const UnitPlacement wall{UnitCategory::building, 5, true, true, 1};
    struct Case {
        const char* label;
        Player owner;
        UnitCardRecipe recipe;
        UnitPlacement placement;
        std::function<void(CardModel&)> adjust;
        bool moverFlies;
        bool occupantFlies;
        bool passes;
    };
    // A walker passes friends but not enemies, and not its own wall or an immobile structure. A
    // flyer passes whatever does not fly itself, which is why a flying friend stops a flying mover
    // yet lets a walking one through.
    const std::vector<Case> cases{
        {"friend", Player::player1, {}, {}, {}, false, false, true},
        {"enemy", Player::player2, {}, {}, {}, false, false, false},
        {"own wall", Player::player1, {}, wall, {}, false, false, false},
        {"own castle", Player::player1, structure, {UnitCategory::building}, {}, false, false, false},
        {"own mobile structure", Player::player1, structure, {}, mobile, false, false, true},
        {"enemy, flying over", Player::player2, {}, {}, {}, true, false, true},
        {"enemy wall, flying over", Player::player2, {}, wall, {}, true, false, true},
        {"flying friend, flying", Player::player1, {}, {}, {}, true, true, false},
        {"flying friend, walking", Player::player1, {}, {}, {}, false, true, true},
        {"flying enemy, walking", Player::player2, {}, {}, {}, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        PathBoard board;
        // With rock on (5,6), (5,8), (6,6) and (6,8), the way around a blocked (6,7) leads over
        // row 4 and takes 8 steps, far more than the move of 2.
        board.paint({5, 6}, {"# #", "# #"});  // walls of rock on both sides of the lane
        UnitOnBoard& unit = board.mover({7, 7}, 2);
        if (c.moverFlies)
            unit.addStatusEffect("flying");
        UnitOnBoard& occupant = board.add({6, 7}, c.owner, c.recipe, c.placement, c.adjust);
        if (c.occupantFlies)
            occupant.addStatusEffect("flying");
        const auto reachable = board.pathfinder().getReachablePositions(unit);
        EXPECT_FALSE(reachable.contains({6, 7}));  // never an end cell, friend or foe
        EXPECT_EQ(reachable.contains({5, 7}), c.passes);
        // A* is not bounded by the move: a blocked lane only makes the way longer.
        EXPECT_EQ(board.pathfinder().findPath(unit, {5, 7}).cost == 2, c.passes);
        EXPECT_FALSE(board.pathfinder().findPath(unit, {6, 7}).found);
    }
}

TEST(Pathfinder, FlyingFromACardPassive) {
    PathBoard board;
    board.paint({5, 6}, {"# #", "# #"});
    // No status is added here, so the card's own passive has to be enough to cross the enemy at
    // (6,7).
    const UnitOnBoard& unit =
        board.add({7, 7}, Player::player1, UnitCardRecipe{.move = 2, .effects = {makeEffect("passive", "flying")}});
    board.add({6, 7}, Player::player2);
    EXPECT_TRUE(board.pathfinder().getReachablePositions(unit).contains({5, 7}));
}

TEST(Pathfinder, RiverStopsAWalkerUnlessBridged) {
    PathBoard board;
    board.paintColumn(8, '~');
    const UnitOnBoard& unit = board.mover({7, 7}, 3);
    auto reachable = board.pathfinder().getReachablePositions(unit);
    // A walker may step into the river and end there, but the reachable search does not go on from
    // that cell, so (7,9) stays out although it is only 2 steps away.
    ASSERT_TRUE(reachable.contains({7, 8}));
    EXPECT_EQ(reachable.at({7, 8}).cost, 1);
    EXPECT_FALSE(reachable.contains({7, 9}));
    EXPECT_EQ(reachable.at({6, 8}).path, (std::vector<Position>{{7, 7}, {6, 7}, {6, 8}}));

    // A* crosses one water cell only when the destination lies right behind it.
    const PathResult across = board.pathfinder().findPath(unit, {7, 9});
    ASSERT_TRUE(across.found);
    EXPECT_EQ(across.path, (std::vector<Position>{{7, 7}, {7, 8}, {7, 9}}));
    // The river fills the whole column, so there is no way round. (7,10) lies one cell further
    // than the single crossing allows.
    EXPECT_FALSE(board.pathfinder().findPath(unit, {7, 10}).found);

    // The bridge turns (7,8) into ordinary ground, and the 3 steps to (7,10) now fit the move.
    board.paint({7, 8}, {"="});
    reachable = board.pathfinder().getReachablePositions(unit);
    ASSERT_TRUE(reachable.contains({7, 10}));
    EXPECT_EQ(reachable.at({7, 10}).cost, 3);
    // This cell is 9 steps away, three times the move, and is still found because the path search
    // has no such limit.
    EXPECT_TRUE(board.pathfinder().findPath(unit, {3, 12}).found);
}

TEST(Pathfinder, FlyerIgnoresWater) {
    PathBoard board;
    // Two columns of water would stop a walker even in the path search, so a direct cost of 5 to
    // (7,12) shows that water does not count for a flyer.
    board.paintColumn(8, '~');
    board.paintColumn(9, '~');
    UnitOnBoard& unit = board.mover({7, 7}, 3);
    unit.addStatusEffect("flying");
    const auto reachable = board.pathfinder().getReachablePositions(unit);
    EXPECT_EQ(reachable.at({7, 10}).cost, 3);
    EXPECT_EQ(board.pathfinder().findPath(unit, {7, 12}).cost, 5);
}

TEST(Pathfinder, WaterloggedUnitLeavesOnlyOntoLand) {
    PathBoard board;
    board.paint({6, 6}, {" ~ ", ".~#"});  // (7,6) land, (6,7) water, (7,8) blocked, (8,7) land
    UnitOnBoard& unit = board.mover({7, 7}, 3);
    unit.addStatusEffect("waterlogged");
    const auto reachable = board.pathfinder().getReachablePositions(unit);
    // The unit stands in water at (7,7). Up is water and right is rock, so down and left remain,
    // in search order. Despite a move of 3 the search ends after that one step.
    EXPECT_EQ(keysOf(reachable), (std::vector<Position>{{8, 7}, {7, 6}}));
    for (const auto& [cell, result] : reachable)
        EXPECT_EQ(result.cost, 1);
}

TEST(Pathfinder, MovementTerrainListRestrictsEveryStep) {
    PathBoard board;
    board.paint({7, 8}, {"~~o=~", "  ~  "});
    // The list names the only tile types the unit may step on. The grass under its starting cell
    // is not in the list and does not hold it back.
    const auto swimmer = [](CardModel& card) {
        card.stats->movementTerrain = std::vector<std::string>{"river", "ocean"};
    };
    const UnitOnBoard& unit = board.mover({7, 7}, 5, swimmer);
    const auto reachable = board.pathfinder().getReachablePositions(unit);
    // Water to water is fine for a swimmer; the bridge at (7,11) and grass are not.
    EXPECT_EQ(keysOf(reachable), (std::vector<Position>{{7, 8}, {7, 9}, {7, 10}, {8, 10}}));
    EXPECT_EQ(board.pathfinder().findPath(unit, {8, 10}).cost, 4);
    // The river at (7,12) is allowed terrain, but it can be reached only over the bridge or grass.
    EXPECT_FALSE(board.pathfinder().findPath(unit, {7, 12}).found);
    EXPECT_FALSE(board.pathfinder().findPath(unit, {6, 7}).found);

    PathBoard dry;
    // An empty list allows no terrain at all, unlike a list that was never set, with which units
    // walk normally.
    const UnitOnBoard& stuck =
        dry.mover({7, 7}, 5, [](CardModel& card) { card.stats->movementTerrain = std::vector<std::string>{}; });
    EXPECT_TRUE(dry.pathfinder().getReachablePositions(stuck).empty());
    EXPECT_FALSE(dry.pathfinder().findPath(stuck, {7, 8}).found);
}

TEST(Pathfinder, LargeUnitOverlapsItsOwnFootprintAndStaysOnTheBoard) {
    PathBoard board;
    // A 2 by 2 unit anchored at (1,1) covers rows 1-2 and columns 1-2.
    const UnitOnBoard& unit = board.add({1, 1}, Player::player1, UnitCardRecipe{.move = 1, .width = 2, .height = 2});
    const auto reachable = board.pathfinder().getReachablePositions(unit);
    // Each of these anchors shares cells with the unit's present footprint, so its own cells must
    // not count as occupied.
    EXPECT_EQ(keysOf(reachable), (std::vector<Position>{{0, 1}, {2, 1}, {1, 0}, {1, 2}}));

    const UnitOnBoard& corner =
        board.add({13, 13}, Player::player1, UnitCardRecipe{.move = 2, .width = 2, .height = 2});
    const auto edge = board.pathfinder().getReachablePositions(corner);
    EXPECT_FALSE(edge.contains({14, 13}));  // row 15 is off the board
    EXPECT_TRUE(edge.contains({12, 13}));
    // Anchored at (13,14), the unit would need column 15, which does not exist.
    EXPECT_FALSE(board.pathfinder().findPath(corner, {13, 14}).found);

    // A friend under any cell of the new footprint forbids ending there, and a rock forbids crossing.
    board.add({0, 2}, Player::player1);
    board.paint({3, 1}, {"#"});
    // Going up to (0,1) would cover the friend's cell (0,2), and going down to (2,1) would cover
    // the rock at (3,1). Only left and right remain.
    const auto blocked = board.pathfinder().getReachablePositions(unit);
    EXPECT_EQ(keysOf(blocked), (std::vector<Position>{{1, 0}, {1, 2}}));
}

TEST(Pathfinder, UnitWithoutABoardSizeGoesNowhere) {
    // The card reader refuses such sizes; a unit that has one anyway must not send the search off the board.
    for (auto [width, height] :
         {std::pair{0, 1}, std::pair{1, 0}, std::pair{-2, 3}, std::pair{16, 1}, std::pair{1, 100000}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        PathBoard board;
        UnitOnBoard& unit = board.mover({0, 0}, 3);
        // The size is changed after adding, so the cell map still holds the single cell (0,0) and
        // only the pathfinder sees the odd size.
        unit.width = width;
        unit.height = height;
        EXPECT_TRUE(board.pathfinder().getReachablePositions(unit).empty());
        EXPECT_FALSE(board.pathfinder().findPath(unit, {0, 2}).found);
        EXPECT_FALSE(board.pathfinder().findPath(unit, {-1, 0}).found);
    }
}

TEST(Pathfinder, FindPathAnswersAndRefusals) {
    PathBoard board;
    board.paint({2, 2}, {"###", "#.#", "###"});  // (3,3) walled in
    board.paint({0, 14}, {"x"});
    const UnitOnBoard& unit = board.mover({7, 7}, 2);
    board.add({7, 9}, Player::player1);

    // Asking for the unit's own cell has its own answer, different from the refusals below.
    EXPECT_EQ(board.pathfinder().findPath(unit, {7, 7}), PathResult::alreadyThere());
    struct Case {
        const char* label;
        Position destination;
    };
    for (const Case& c : std::vector<Case>{{"friend's cell", {7, 9}},
                                           {"rock", {2, 2}},
                                           {"walled in", {3, 3}},
                                           {"off the board", {15, 7}},
                                           {"no tile", {0, 14}}}) {
        SCOPED_TRACE(c.label);
        // Comparing with the whole result also makes sure that a refusal carries no partial path
        // or cost.
        EXPECT_EQ(board.pathfinder().findPath(unit, c.destination), PathResult::notFound());
    }

    // Not limited by the move, and as short as the breadth-first search would find.
    board.paint({6, 8}, {"#", "#", "#"});
    // The straight distance is 3, but rock on (6,8), (7,8) and (8,8) forces the way out to row 5
    // or 9 and back: 2 steps off the row, 3 across and 2 back make 7.
    const PathResult around = board.pathfinder().findPath(unit, {7, 10});
    ASSERT_TRUE(around.found);
    EXPECT_EQ(around.cost, 7);
    EXPECT_EQ(around.path.size(), 8u);
    // Consecutive cells have to be direct neighbours, so the path has no jumps or diagonals.
    for (std::size_t i = 1; i < around.path.size(); ++i)
        EXPECT_EQ(around.path[i].distanceTo(around.path[i - 1]), 1);
}

TEST(Pathfinder, OverAMatchTheStartingWallsLeaveOnlyTheGate) {
    testing::MatchFixture match(testing::MatchFixture::Options{.startingWalls = true});
    const UnitRef unit = match.place({.card = {.move = 2}, .at = {12, 7}});
    const auto reachable = Pathfinder(match.state()).getReachablePositions(*unit);
    // Straight up through (11,7) is 2 steps, which makes that cell the gate. Its neighbour (11,6)
    // is walled.
    EXPECT_TRUE(reachable.contains({10, 7}));
    EXPECT_FALSE(reachable.contains({11, 6}));
    EXPECT_FALSE(reachable.contains({10, 6}));

    const UnitRef corner = match.place({.card = {.move = 2}, .at = {13, 5}});
    const PathResult out = Pathfinder(match.state()).findPath(*corner, {10, 5});
    ASSERT_TRUE(out.found);
    // From (13,5) it takes 4 steps to the gate at (11,7), 1 to (10,7) and 2 left to (10,5). The
    // direct way would be 3 steps, through the wall.
    EXPECT_EQ(out.cost, 7);
    EXPECT_NE(std::find(out.path.begin(), out.path.end(), Position(11, 7)), out.path.end());
}

}  // namespace
}  // namespace quorvane
