/*
 * Pins down the default 15 by 15 board, the walls and deployment zones of both seats, and boards
 * read from a map's JSON. Boards are walked in insertion order, and several tests depend on it:
 * row by row for the default board, record order for a map. The wall tests tie cells to ids
 * through their place in the list, so reordering a wall list changes ids. The map tests separate
 * input that is tolerated, such as unknown words, from input that throws a JsonFormatError
 * carrying the path of the bad key.
 */
#include "model/board_layout.h"

#include <memory>
#include <set>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace quorvane {
namespace {

// Holds just enough for the placement and ownership helpers, which accept it in place of the real
// unit type, both by value and behind a shared pointer.
struct FakeUnit {
    std::string id;
    Player owner;
    int hp;
};

std::optional<std::string> upgradeAt(const BoardTiles& tiles, Position cell) {
    const Tile& tile = tiles.at(cell);
    return tile.upgrade ? std::optional(tile.upgrade->type) : std::nullopt;
}

TEST(DefaultBoard, TwoHundredTwentyFiveTilesRowByRow) {
    const BoardTiles tiles = createBoardTiles();
    ASSERT_EQ(tiles.size(), 225u);
    // The index follows iteration, so the loop checks order as well as content: the 18th tile has
    // index 17 and must be row 17 / 15 = 1, column 17 % 15 = 2.
    int index = 0;
    for (const auto& [cell, tile] : tiles) {
        EXPECT_EQ(cell, Position(index / 15, index % 15));
        EXPECT_EQ(tile.position, cell);
        EXPECT_EQ(tile.type, getTileTypeForPosition(cell.row, cell.col)) << cell;
        EXPECT_TRUE(tile.traps.empty());
        EXPECT_TRUE(tile.effects.empty());
        EXPECT_FALSE(tile.artVariant.has_value());
        ++index;
    }
}

TEST(DefaultBoard, TerrainAndUpgradesOfNotableCells) {
    struct Case {
        Position cell;
        TileType type;
        std::optional<std::string> upgrade;
    };
    // The expected terrain is written out by hand, because the previous test only compares each
    // tile with getTileTypeForPosition and would not notice if that function changed. Along row 7
    // the listed cells go from river (column 12) through the mouth (13) to ocean (14), and the
    // listed coast cells sit in column 13.
    const Case cases[] = {
        {{7, 7}, TileType::river, "wood_bridge"},
        {{7, 2}, TileType::river, "wood_bridge"},
        {{7, 6}, TileType::river, "wood_bridge"},
        {{7, 8}, TileType::river, "wood_bridge"},
        {{7, 0}, TileType::river, {}},
        {{7, 12}, TileType::river, {}},
        {{7, 13}, TileType::riverOcean, {}},
        {{7, 14}, TileType::ocean, {}},
        {{0, 14}, TileType::ocean, {}},
        {{14, 14}, TileType::ocean, {}},
        {{0, 13}, TileType::coast, {}},
        {{8, 13}, TileType::coast, {}},
        {{3, 7}, TileType::stoneFloor, {}},
        {{11, 7}, TileType::stoneFloor, {}},  // the gates
        {{0, 5}, TileType::stoneFloor, {}},
        {{14, 9}, TileType::stoneFloor, {}},  // the bases
        {{12, 4}, TileType::stoneFloor, {}},
        {{3, 10}, TileType::stoneFloor, {}},  // wall cells
        {{4, 6}, TileType::stoneFloor, {}},
        {{10, 8}, TileType::stoneFloor, {}},  // the road
        {{4, 5}, TileType::grass, {}},
        {{0, 3}, TileType::grass, {}},
        {{5, 2}, TileType::grass, "bush"},
        {{5, 11}, TileType::grass, "bush"},
        {{9, 2}, TileType::grass, "bush"},
        {{9, 11}, TileType::grass, "bush"},
    };
    const BoardTiles tiles = createBoardTiles();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell.toString());
        EXPECT_EQ(tiles.at(c.cell).type, c.type);
        EXPECT_EQ(upgradeAt(tiles, c.cell), c.upgrade);
    }
    // The loop compares only the upgrade's type text; these two lines compare the whole upgrade
    // with what its factory builds.
    EXPECT_EQ(*tiles.at({7, 7}).upgrade, TileUpgrade::woodBridge());
    EXPECT_EQ(*tiles.at({5, 2}).upgrade, TileUpgrade::bush());

    // The table above lists four bridges and four bushes, so a total of 8 proves that no other
    // tile carries an upgrade.
    int upgrades = 0;
    for (const auto& [cell, tile] : tiles) {
        upgrades += tile.upgrade ? 1 : 0;
        EXPECT_TRUE(tile.type == TileType::grass || tile.type == TileType::stoneFloor || tile.type == TileType::river ||
                    tile.type == TileType::coast || tile.type == TileType::ocean || tile.type == TileType::riverOcean)
            << cell;
    }
    EXPECT_EQ(upgrades, 8);
}

TEST(DefaultBoard, StartingWallsAndGates) {
    // Both ends of each list are fixed because the order matters: startingWalls numbers its walls
    // by position in these lists.
    const auto player2 = getWallPositions(Player::player2);
    ASSERT_EQ(player2.size(), 12u);
    EXPECT_EQ(player2.front(), Position(0, 4));
    EXPECT_EQ(player2.back(), Position(3, 10));
    const auto player1 = getWallPositions(Player::player1);
    ASSERT_EQ(player1.size(), 12u);
    EXPECT_EQ(player1.front(), Position(12, 4));
    EXPECT_EQ(player1.back(), Position(11, 10));

    // Cells are stored as pairs because those have the ordering std::set needs. The set drops
    // duplicates, so 24 entries mean that neither list repeats a cell and the two lists share
    // none.
    std::set<std::pair<int, int>> cells;
    for (const auto& list : {player1, player2})
        for (Position cell : list) {
            EXPECT_TRUE(isWallPosition(cell.row, cell.col)) << cell;
            cells.insert({cell.row, cell.col});
        }
    EXPECT_EQ(cells.size(), 24u);
    // The two gates lie between wall cells but hold no wall themselves, and (12, 5) is the first
    // base cell beside a wall.
    EXPECT_FALSE(isWallPosition(3, 7));
    EXPECT_FALSE(isWallPosition(11, 7));
    EXPECT_FALSE(isWallPosition(12, 5));

    const auto walls = startingWalls();
    ASSERT_EQ(walls.size(), 24u);
    // Player 1's walls come first and the number runs on across the seats, while the cell index
    // starts again for each seat. For i = 12 the seat is player 2, the cell is entry 12 % 12 = 0
    // of that seat's list, and the id still ends in 12.
    for (std::size_t i = 0; i < walls.size(); ++i) {
        const Player seat = i < 12 ? Player::player1 : Player::player2;
        EXPECT_EQ(walls[i].seat, seat);
        EXPECT_EQ(walls[i].id, std::string(enumName(seat)) + "_wall_" + std::to_string(i));
        EXPECT_EQ(walls[i].cell, getWallPositions(seat)[i % 12]);
    }
    EXPECT_EQ(walls[12].id, "player2_wall_12");
    EXPECT_EQ(walls[12].cell, Position(0, 4));
}

TEST(DeploymentZone, BasesAndSetupPlacement) {
    struct ZoneCase {
        Position cell;
        Player seat;
        bool inside;
    };
    // Player 1's base is probed at opposite corners, (12, 5) and (14, 9), then one step outside it
    // to the left, to the right and at the gate. A cell in one seat's base is outside the other's,
    // as (0, 5) shows.
    const ZoneCase zones[] = {
        {{12, 5}, Player::player1, true},  {{14, 9}, Player::player1, true},   {{12, 4}, Player::player1, false},
        {{11, 7}, Player::player1, false}, {{12, 10}, Player::player1, false}, {{0, 5}, Player::player1, false},
        {{0, 5}, Player::player2, true},   {{2, 9}, Player::player2, true},    {{3, 7}, Player::player2, false},
    };
    for (const ZoneCase& z : zones)
        EXPECT_EQ(isInDeploymentZone(z.cell, z.seat), z.inside) << z.cell;

    BoardTiles tiles = createBoardTiles();
    tsl::ordered_map<Position, FakeUnit, PositionHash> units;
    // This one unit makes (12, 7) occupied; the cells tried below are otherwise empty, so each
    // refusal there has a single cause.
    units.emplace(Position{12, 7}, FakeUnit{"champion", Player::player1, 20});

    EXPECT_TRUE(isValidSetupPosition(units, Player::player2, {0, 5}, tiles));
    EXPECT_TRUE(isValidSetupPosition(units, Player::player1, {13, 7}, tiles));
    EXPECT_FALSE(isValidSetupPosition(units, Player::player1, {12, 7}, tiles));  // occupied
    EXPECT_FALSE(isValidSetupPosition(units, Player::player1, {12, 4}, tiles));  // a wall cell, outside the base
    EXPECT_FALSE(isValidSetupPosition(units, Player::player2, {13, 7}, tiles));  // the other base
    // The same cell was accepted a few lines earlier, so only the missing tile can explain the
    // refusal: lying inside the base is not enough.
    tiles.erase(Position{13, 7});
    EXPECT_FALSE(isValidSetupPosition(units, Player::player1, {13, 7}, tiles));  // no tile
}

TEST(DeploymentZone, PlayerUnitsKeepOrderAndIncludeTheDead) {
    // Unit "c" has 0 hp and is still returned, so a caller that wants living units must filter
    // them itself.
    const std::vector<FakeUnit> units{
        {"a", Player::player1, 5}, {"b", Player::player2, 5}, {"c", Player::player1, 0}, {"d", Player::player1, 3}};
    auto mine = getPlayerUnits(Player::player1, units);
    ASSERT_EQ(mine.size(), 3u);
    EXPECT_EQ(mine[0].id, "a");
    EXPECT_EQ(mine[1].id, "c");
    EXPECT_EQ(mine[2].id, "d");

    // A list of shared pointers goes through the same call. Shared pointers compare by address, so
    // the last check fails if the unit is cloned on the way.
    std::vector<std::shared_ptr<FakeUnit>> shared;
    for (const FakeUnit& unit : units)
        shared.push_back(std::make_shared<FakeUnit>(unit));
    auto theirs = getPlayerUnits(Player::player2, shared);
    ASSERT_EQ(theirs.size(), 1u);
    EXPECT_EQ(theirs[0], shared[1]);  // the same unit, not a copy
}

TEST(BoardFromMap, RecordsBecomeTilesInRecordOrder) {
    // Six records give five tiles, since (0, 0) appears twice. The unknown type "lava" does not
    // stop the load, and a cell outside the default board's range, such as (20, -3), is kept as
    // given.
    const Json map = Json::parse(R"({"name": "test", "tiles": [
        {"row": 2, "col": 3, "type": "river_ocean", "upgrade": "wood_bridge", "artVariant": "calm.png"},
        {"row": 0, "col": 0, "type": "lava"},
        {"row": 1, "col": 1, "type": "stone_floor", "upgrade": "stone"},
        {"row": 4, "col": 4, "type": "grass", "upgrade": "bush", "artVariant": null},
        {"row": 0, "col": 0, "type": "blocked"},
        {"row": 20, "col": -3, "type": "hazard"}
    ]})");
    const BoardTiles tiles = createBoardTilesFromMap(map);
    const std::vector<Position> order{{2, 3}, {0, 0}, {1, 1}, {4, 4}, {20, -3}};
    std::vector<Position> cells;
    for (const auto& [cell, tile] : tiles)
        cells.push_back(cell);
    EXPECT_EQ(cells, order);

    const Tile& mouth = tiles.at({2, 3});
    EXPECT_EQ(mouth.type, TileType::riverOcean);
    EXPECT_EQ(mouth.upgrade, TileUpgrade::woodBridge());
    EXPECT_EQ(mouth.artVariant, "calm.png");
    EXPECT_EQ(tiles.at({0, 0}).type, TileType::blocked);  // the later record wins, in the first one's place
    EXPECT_FALSE(tiles.at({1, 1}).upgrade.has_value());   // unknown upgrade text builds nothing
    EXPECT_EQ(tiles.at({4, 4}).upgrade, TileUpgrade::bush());
    // A null artVariant counts as absent, whereas a value of the wrong kind is an error.
    EXPECT_FALSE(tiles.at({4, 4}).artVariant.has_value());
    EXPECT_EQ(tiles.at({20, -3}).type, TileType::hazard);
    EXPECT_EQ(tiles.find(Position{5, 5}), tiles.end());  // cells no record names have no tile
}

TEST(BoardFromMap, MissingTilesKeyAndEmptyList) {
    // A missing "tiles" key falls back to the default board, but an empty list is taken literally
    // and gives a board with no tiles. A null map pointer also gives the default board.
    EXPECT_EQ(createBoardTilesFromMap(Json::object()).size(), 225u);
    EXPECT_EQ(createBoardTilesFromMap(Json::parse(R"({"tiles": []})")).size(), 0u);
    EXPECT_EQ(createMatchBoard(nullptr).size(), 225u);
    const Json oneTile = Json::parse(R"({"tiles": [{"row": 1, "col": 2, "type": "bush"}]})");
    const BoardTiles fromMap = createMatchBoard(&oneTile);
    ASSERT_EQ(fromMap.size(), 1u);
    EXPECT_EQ(fromMap.at({1, 2}).type, TileType::bush);
}

TEST(BoardFromMap, BrokenMapsFailNamingTheKey) {
    struct Case {
        const char* map;
        const char* key;
    };
    // A "tiles" key that is present must be a list; null does not count as missing. Coordinates
    // must be JSON integers, so 1.0 and "2" fail, and 99999999999 fails because it exceeds a
    // 32-bit int. The index in the path names the failing record, as in tiles[1].row, where the
    // first record was fine.
    const Case cases[] = {
        {R"({"tiles": {"row": 1}})", "tiles"},
        {R"({"tiles": null})", "tiles"},
        {R"({"tiles": [3]})", "tiles[0]"},
        {R"({"tiles": [{"col": 1, "type": "grass"}]})", "tiles[0].row"},
        {R"({"tiles": [{"row": 1, "col": "2", "type": "grass"}]})", "tiles[0].col"},
        {R"({"tiles": [{"row": 1, "col": 2, "type": "grass"}, {"row": 1.0, "col": 2, "type": "grass"}]})",
         "tiles[1].row"},
        {R"({"tiles": [{"row": 1, "col": 99999999999, "type": "grass"}]})", "tiles[0].col"},
        {R"({"tiles": [{"row": 1, "col": 2}]})", "tiles[0].type"},
        {R"({"tiles": [{"row": 1, "col": 2, "type": 4}]})", "tiles[0].type"},
        {R"({"tiles": [{"row": 1, "col": 2, "type": "grass", "upgrade": 1}]})", "tiles[0].upgrade"},
        {R"({"tiles": [{"row": 1, "col": 2, "type": "grass", "artVariant": true}]})", "tiles[0].artVariant"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map);
        try {
            createBoardTilesFromMap(Json::parse(c.map));
            // Reached only when the call returns normally, which would mean that a broken map had
            // been accepted.
            ADD_FAILURE() << "expected a format error";
        } catch (const JsonFormatError& error) {
            EXPECT_EQ(error.key(), c.key);
        }
    }
    EXPECT_THROW(createBoardTilesFromMap(Json::array()), JsonFormatError);
}

}  // namespace
}  // namespace quorvane
