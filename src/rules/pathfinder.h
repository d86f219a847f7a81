#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <vector>

#include <tsl/ordered_map.h>

#include "model/board_layout.h"
#include "model/position.h"
#include "model/tile.h"
#include "model/unit_on_board.h"

namespace quorvane {

class GameState;

// A way to a cell: from the unit's anchor (first) to the destination (last), both included.
struct PathResult {
    std::vector<Position> path;  // empty when nothing was found or the unit already stands there
    int cost = 0;                // steps taken; 0 when the path is empty
    bool found = false;

    static PathResult notFound() { return {}; }
    static PathResult alreadyThere() { return {{}, 0, true}; }

    bool operator==(const PathResult&) const = default;
};

// The anchor cells a unit may end its move on, in the order they were found, each with its path.
using ReachablePositions = tsl::ordered_map<Position, PathResult, PositionHash>;

// Where one unit can go on the current board. Built over a board for one query and dropped afterwards;
// it copies nothing but a cell index of the board and keeps no state between queries.
//
// Units step up, down, left and right (never diagonally), one step costing 1. A cell may be crossed
// when it has an unblocked tile and is empty, covered by the mover itself, or held by a unit the mover
// may pass: a flyer passes anyone who does not fly; a walker passes only its own side's units that
// neither block movement (walls) nor are immobile structures (castles). A unit that neither flies nor
// moves on water stops on the first water cell it enters (a bridged cell is land) and never steps from
// water to water; a unit with a movement-terrain list moves only on the listed terrains, never onto a
// bridge.
class Pathfinder {
public:
    explicit Pathfinder(const GameState& state);
    // A board given by its tiles and its map from each covered cell to the unit (or pointer to it).
    template <typename UnitsByPosition>
    Pathfinder(const BoardTiles& tiles, const UnitsByPosition& unitsByPosition) : Pathfinder(tiles) {
        for (const auto& [cell, unit] : unitsByPosition) {
            if constexpr (requires { *unit; })
                setOccupant(cell, &*unit);
            else
                setOccupant(cell, &unit);
        }
    }

    // The cheapest path for the unit's anchor to `destination`, not limited by its move: the caller
    // compares the cost with the move. The destination must be free (for a larger unit: free or its
    // own cells), on the board and of an allowed terrain.
    PathResult findPath(const UnitOnBoard& unit, Position destination) const;

    // Every anchor cell the unit may end on this turn with its shortest path (among equally short
    // paths the first found going up, down, left, right). Cells it may only cross, such as a friend's,
    // are not listed, but cells behind them are. The unit's own anchor is never listed.
    ReachablePositions getReachablePositions(const UnitOnBoard& unit) const;

    // How far the unit gets along a path planned on another board (one that left out units its seat
    // cannot see): up to the first cell this board does not let it cross, then back to the last cell
    // it may end on. Its own anchor alone (cost 0) when it cannot take a step. An empty plan is kept.
    PathResult walkablePart(const UnitOnBoard& unit, const PathResult& planned) const;

private:
    static constexpr int kSize = board_layout::kBoardSize;
    static constexpr int kCells = kSize * kSize;

    struct Cell {
        const Tile* tile = nullptr;
        const UnitOnBoard* occupant = nullptr;
        bool occupantFlies = false;
        bool occupantBlocksMovement = false;
        bool occupantIsImmobileStructure = false;
    };

    // What the query needs to know of the moving unit.
    struct Mover {
        const UnitOnBoard& unit;
        bool flies = false;
        bool hasTerrainList = false;
        std::bitset<16> allowedTerrain{};  // by TileType index, when it has a list
        bool stopsInWater = false;         // neither flies nor moves on water
        bool isSingleCell = true;
    };

    explicit Pathfinder(const BoardTiles& tiles);
    void setOccupant(Position cell, const UnitOnBoard* unit);

    static bool isOnBoard(Position cell) {
        return cell.row >= 0 && cell.row < kSize && cell.col >= 0 && cell.col < kSize;
    }
    static int indexOf(Position cell) { return cell.row * kSize + cell.col; }
    static bool isFootprintOnBoard(Position anchor, int width, int height);

    Mover moverFor(const UnitOnBoard& unit) const;
    bool canPassThroughTile(const Mover& mover, Position cell) const;
    bool canPassThrough(const Mover& mover, Position anchor) const;
    bool canEndAt(const Mover& mover, Position anchor) const;
    bool passesTerrainFilter(const Mover& mover, Position cell) const;
    bool isWaterForMovement(Position cell) const;
    bool isFreeFor(const UnitOnBoard& unit, const Cell& cell) const;

    std::array<Cell, kCells> cells_{};
};

}  // namespace quorvane
