#pragma once

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "foundation/json.h"
#include "model/board_tiles.h"
#include "model/game_enums.h"
#include "model/position.h"
#include "model/tile.h"

namespace quorvane {

// The fixed geometry of the 15 by 15 board: terrain of the built-in board, the two bases (which are
// also the deployment zones), the starting wall cells and the gates between them.
namespace board_layout {

inline constexpr int kBoardSize = 15;

inline constexpr bool isOnBoard(Position cell) {
    return cell.row >= 0 && cell.row < kBoardSize && cell.col >= 0 && cell.col < kBoardSize;
}

// One of the 24 starting walls: its id ("player1_wall_0" ... "player2_wall_23"), seat and cell.
struct StartingWall {
    std::string id;
    Player seat = Player::player1;
    Position cell;
};

}  // namespace board_layout

// The built-in board: 225 tiles, row by row.
BoardTiles createBoardTiles();

// The board a board map describes: one tile per record of its "tiles" list, in record order (a later
// record for the same cell replaces the tile and keeps its place). Without a "tiles" key the built-in
// board. Throws JsonFormatError when "tiles" is not a list or a record is broken.
BoardTiles createBoardTilesFromMap(const Json& map);

// The board of a new match: the loaded map's board, or the built-in one when no map is loaded.
BoardTiles createMatchBoard(const Json* loadedMap);

// The built-in terrain of a cell.
TileType getTileTypeForPosition(int row, int col);

bool isWallPosition(int row, int col);
// The seat's 12 starting wall cells in the order they are placed.
std::vector<Position> getWallPositions(Player seat);
// All 24 starting walls in placement order: player1's (numbered 0 to 11), then player2's (12 to 23).
std::vector<board_layout::StartingWall> startingWalls();

// The seat's base: columns 5 to 9 of rows 12 to 14 (player1) or rows 0 to 2 (player2).
bool isInDeploymentZone(Position position, Player seat);

// A set-up placement is valid on an existing tile inside the seat's base with no unit on it.
// `unitsByPosition` is any map keyed by Position.
template <typename UnitsByPosition>
bool isValidSetupPosition(const UnitsByPosition& unitsByPosition, Player seat, Position position,
                          const BoardTiles& tiles) {
    return tiles.find(position) != tiles.end() && isInDeploymentZone(position, seat) &&
           unitsByPosition.find(position) == unitsByPosition.end();
}

// The seat's units in the collection's order, dead ones included. Elements are units or pointers to units
// with an `owner` field.
template <typename Units>
auto getPlayerUnits(Player seat, const Units& units) {
    using Unit = std::decay_t<decltype(*std::begin(units))>;
    std::vector<Unit> result;
    for (const auto& unit : units) {
        if constexpr (requires { unit->owner; }) {
            if (unit->owner == seat)
                result.push_back(unit);
        } else {
            if (unit.owner == seat)
                result.push_back(unit);
        }
    }
    return result;
}

}  // namespace quorvane
