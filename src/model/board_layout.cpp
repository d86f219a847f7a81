/*
 * Produces the tiles of a board, either from fixed position rules or from the records of a JSON
 * map, and answers questions about walls and bases. The built-in board is made in two passes,
 * terrain for each cell first and then bridges and bushes on top. The wall tables serve both the
 * terrain rules and the list of starting walls, and these answers stay the same whichever map is
 * loaded. The counter behind the board stamps also lives here.
 */
#include "model/board_layout.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

namespace quorvane {
namespace {

using board_layout::kBoardSize;

// Starting wall cells in placement order. Column 7 of rows 3 and 11 stays open: the gate of each base.
// clang-format off
constexpr std::array<Position, 12> kPlayer1Walls{{{12, 4}, {13, 4}, {14, 4}, {12, 10}, {13, 10}, {14, 10},
                                                  {11, 5}, {11, 6}, {11, 8}, {11, 9}, {11, 4}, {11, 10}}};
// Covers the same cells as player 1's table mirrored by row (14 - row), but not index by index:
// the first entries are row 12 and row 0. The order matters, since wall ids are numbered from it.
constexpr std::array<Position, 12> kPlayer2Walls{{{0, 4}, {1, 4}, {2, 4}, {0, 10}, {1, 10}, {2, 10},
                                                  {3, 5}, {3, 6}, {3, 8}, {3, 9}, {3, 4}, {3, 10}}};
// clang-format on

const std::array<Position, 12>& wallsOf(Player seat) {
    return seat == Player::player1 ? kPlayer1Walls : kPlayer2Walls;
}

// The rectangle lies inside the ring of walls at columns 4 and 10 and row 11 or 3, so no wall cell
// is part of a base.
bool inBaseRectangle(int row, int col, Player seat) {
    const int top = seat == Player::player1 ? 12 : 0;
    return row >= top && row <= top + 2 && col >= 5 && col <= 9;
}

constexpr int kRiverRow = 7;
// Bridges are upgrades, so the tile beneath keeps its river type. Columns 6 to 8 carry the central
// road across the river row.
constexpr std::array<Position, 4> kBridgeCells{{{7, 2}, {7, 6}, {7, 7}, {7, 8}}};
constexpr std::array<Position, 4> kBushCells{{{5, 2}, {5, 11}, {9, 2}, {9, 11}}};

int readCoordinate(const Json& record, std::string_view key) {
    // Read as 64 bits first, so that a number too large for an int is reported under its key
    // instead of being narrowed to another cell.
    std::int64_t value = json::requireInt64(record, key);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        throw JsonFormatError(std::string(key), "is out of range");
    return static_cast<int>(value);
}

Tile readTileRecord(const Json& record) {
    json::requireObject(record, "");
    Position cell{readCoordinate(record, "row"), readCoordinate(record, "col")};
    Tile tile(cell, tileTypeFromMapName(json::requireString(record, "type")));
    // Absent or null optional texts mean none; an unknown upgrade text builds nothing.
    if (auto upgrade = json::optionalString(record, "upgrade")) {
        if (*upgrade == TileUpgrade::kWoodBridge)
            tile.upgrade = TileUpgrade::woodBridge();
        else if (*upgrade == TileUpgrade::kBush)
            tile.upgrade = TileUpgrade::bush();
    }
    tile.artVariant = json::optionalString(record, "artVariant");
    return tile;
}

}  // namespace

TileType getTileTypeForPosition(int row, int col) {
    // The first matching rule wins, so the order decides where areas overlap.
    if (inBaseRectangle(row, col, Player::player1) || inBaseRectangle(row, col, Player::player2))
        return TileType::stoneFloor;
    if (isWallPosition(row, col))
        return TileType::stoneFloor;
    // Row 7, column 13 fits the coast rule and the river rule too, so it has to be tested before
    // both.
    if (row == kRiverRow && col == 13)
        return TileType::riverOcean;
    if (col == 14)
        return TileType::ocean;
    if (col == 13)
        return TileType::coast;
    // Stands before the road rule, so row 7, column 7 is river and not stone. The open gates at
    // column 7 of rows 3 and 11 match no earlier rule and get their stone floor from the road.
    if (row == kRiverRow)
        return TileType::river;
    if (col >= 6 && col <= 8)
        return TileType::stoneFloor;  // the central road
    return TileType::grass;
}

BoardTiles createBoardTiles() {
    BoardTiles tiles;
    tiles.reserve(kBoardSize * kBoardSize);
    for (int row = 0; row < kBoardSize; ++row) {
        for (int col = 0; col < kBoardSize; ++col) {
            const Position cell{row, col};
            // The first `cell` is the key; the second and the terrain type construct the tile.
            tiles.try_emplace(cell, cell, getTileTypeForPosition(row, col));
        }
    }
    // The upgrades need the finished grid: `operator[]` on a missing cell would insert a default
    // tile out of order, and `try_emplace` would later leave that tile as it is.
    for (Position cell : kBridgeCells)
        tiles[cell].upgrade = TileUpgrade::woodBridge();
    for (Position cell : kBushCells)
        tiles[cell].upgrade = TileUpgrade::bush();
    return tiles;
}

BoardTiles createBoardTilesFromMap(const Json& map) {
    json::requireObject(map, "board map");
    // Only a missing key selects the built-in board; an empty list gives a board without tiles.
    auto found = map.find("tiles");
    if (found == map.end())
        return createBoardTiles();
    if (!found->is_array())
        throw JsonFormatError("tiles", "must be a list, not " + jsonKindName(*found));
    BoardTiles tiles;
    tiles.reserve(found->size());
    std::size_t index = 0;
    for (const Json& record : *found) {
        try {
            Tile tile = readTileRecord(record);
            // Copied out first, because the tile is moved from in the same call and the order in
            // which arguments are evaluated is not fixed.
            Position cell = tile.position;
            tiles.insert_or_assign(cell, std::move(tile));
        } catch (const JsonFormatError& error) {
            // Adds the record's place to the error, counted from 0, so a fault in the third record
            // is reported under "tiles[2]".
            throw error.within("tiles[" + std::to_string(index) + "]");
        }
        ++index;
    }
    return tiles;
}

BoardTiles createMatchBoard(const Json* loadedMap) {
    return loadedMap ? createBoardTilesFromMap(*loadedMap) : createBoardTiles();
}

bool isWallPosition(int row, int col) {
    Position cell{row, col};
    for (Player seat : {Player::player1, Player::player2})
        for (Position wall : wallsOf(seat))
            if (wall == cell)
                return true;
    return false;
}

std::vector<Position> getWallPositions(Player seat) {
    const auto& walls = wallsOf(seat);
    return {walls.begin(), walls.end()};
}

std::vector<board_layout::StartingWall> startingWalls() {
    std::vector<board_layout::StartingWall> walls;
    walls.reserve(kPlayer1Walls.size() + kPlayer2Walls.size());
    // Runs on across both seats, so reordering or resizing a wall table changes the ids that
    // follow.
    int number = 0;
    for (Player seat : {Player::player1, Player::player2}) {
        for (Position cell : wallsOf(seat)) {
            walls.push_back({std::string(enumName(seat)) + "_wall_" + std::to_string(number), seat, cell});
            ++number;
        }
    }
    return walls;
}

bool isInDeploymentZone(Position position, Player seat) {
    return inBaseRectangle(position.row, position.col, seat);
}

}  // namespace quorvane

namespace quorvane {

// The atomic increment gives each call its own number, even across threads. Relaxed order is
// enough because the stamp guards no other data. The first stamp is 1.
std::uint64_t BoardTiles::nextStamp() {
    static std::atomic<std::uint64_t> counter{0};
    return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace quorvane
