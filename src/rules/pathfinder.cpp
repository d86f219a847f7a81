/*
 * Works out where a unit can move on the square board and by which path. The constructors turn the
 * tile and occupant maps into one flat cell array; each query condenses the moving unit into a
 * Mover and tests cells against it with shared helpers. One query runs A* towards a destination,
 * one floods outwards up to the unit's move, and one shortens an existing plan to what this board
 * allows. Both searches link nodes by parent index and rebuild paths from those links. The cells
 * keep pointers and flags taken at construction, so the board must outlive the object and not
 * change before the last query.
 */
#include "rules/pathfinder.h"

#include <algorithm>
#include <climits>
#include <queue>

#include "foundation/enum_names.h"
#include "model/board_layout.h"
#include "model/card_model.h"
#include "model/footprint.h"
#include "model/game_state.h"
#include "rules/passive_ability_system.h"

namespace quorvane {
namespace {

// Up, down, left, right: the order decides which of equally short paths wins.
constexpr std::array<Position, 4> kSteps{Position{-1, 0}, Position{1, 0}, Position{0, -1}, Position{0, 1}};

// The result may lie off the board. Callers test it with canPassThrough before turning it into an
// array index.
Position stepFrom(Position cell, Position step) {
    return {cell.row + step.row, cell.col + step.col};
}

// From (2, 3) to (5, 1) this is 3 + 2 = 5. As every step moves one cell and costs 1, it never
// exceeds the real remaining cost, which findPath relies on.
int manhattan(Position a, Position b) {
    return std::abs(a.row - b.row) + std::abs(a.col - b.col);
}

// A search node; `parent` indexes the query's node list (-1 for the start).
struct SearchNode {
    Position position;
    int parent = -1;
    int cost = 0;
    // Estimated steps left, used by findPath only; the breadth-first search leaves it 0.
    int heuristic = 0;
    bool inWater = false;
    bool expand = true;  // false for water a walker has just entered: its move ends there
};

// Follows the parent links from the last node to the start and fills the path from the back. The
// size comes from the cost, which works because each link adds exactly 1: a node of cost 3 has
// four positions. A step with another cost would break this match.
PathResult buildPathResult(const std::vector<SearchNode>& nodes, int last) {
    PathResult result;
    result.found = true;
    result.cost = nodes[static_cast<std::size_t>(last)].cost;
    result.path.resize(static_cast<std::size_t>(result.cost) + 1);
    auto slot = result.path.rbegin();
    for (int index = last; index >= 0; index = nodes[static_cast<std::size_t>(index)].parent)
        *slot++ = nodes[static_cast<std::size_t>(index)].position;
    return result;
}

// Only a unit whose sides are 1 to 15 cells has a footprint on the board; the searches index the board
// by the cells they step on and must never be handed another one.
bool hasBoardSize(const UnitOnBoard& unit) {
    return unit.width >= 1 && unit.height >= 1 && unit.width <= board_layout::kBoardSize &&
           unit.height <= board_layout::kBoardSize;
}

}  // namespace

Pathfinder::Pathfinder(const GameState& state) : Pathfinder(state.tiles, state.unitsByPosition) {}

// Positions off the board are dropped because indexOf would give them another cell's slot: row 0,
// column kSize has the same index as row 1, column 0. A cell without a tile keeps a null pointer
// and cannot be crossed.
Pathfinder::Pathfinder(const BoardTiles& tiles) {
    for (const auto& [position, tile] : tiles)
        if (isOnBoard(position))
            cells_[static_cast<std::size_t>(indexOf(position))].tile = &tile;
}

// Looks up the occupant's traits once, so the searches can read plain flags for each step instead
// of scanning card effects again. A card without stats does not count as an immobile structure.
void Pathfinder::setOccupant(Position cell, const UnitOnBoard* unit) {
    if (!isOnBoard(cell) || unit == nullptr)
        return;
    Cell& slot = cells_[static_cast<std::size_t>(indexOf(cell))];
    slot.occupant = unit;
    slot.occupantFlies = PassiveAbilitySystem::hasFlying(*unit);
    slot.occupantBlocksMovement = unit->blocksMovement;
    const auto& stats = unit->card->stats;
    slot.occupantIsImmobileStructure = stats && stats->isStructure && !stats->canMove;
}

bool Pathfinder::isFootprintOnBoard(Position anchor, int width, int height) {
    if (width == 1 && height == 1)
        return isOnBoard(anchor);
    const auto footprint = computeFootprint(anchor, width, height);
    return std::all_of(footprint.begin(), footprint.end(), isOnBoard);
}

Pathfinder::Mover Pathfinder::moverFor(const UnitOnBoard& unit) const {
    Mover mover{unit};
    mover.flies = PassiveAbilitySystem::hasFlying(unit);
    mover.isSingleCell = unit.width == 1 && unit.height == 1;
    if (auto terrain = unit.movementTerrain()) {
        // Set even when the list is empty or holds no known terrain name. No bit is then set and
        // passesTerrainFilter refuses every cell, whereas a unit without a list is not restricted.
        mover.hasTerrainList = true;
        for (const std::string& name : *terrain)
            if (auto type = enumFromName<TileType>(name))
                mover.allowedTerrain.set(enumIndex(*type));
    }
    mover.stopsInWater = !mover.flies && !unit.hasWaterMovement();
    return mover;
}

bool Pathfinder::isFreeFor(const UnitOnBoard& unit, const Cell& cell) const {
    // The id comparison recognises the mover even when the caller passes a different object from
    // the one the board points to.
    return cell.occupant == nullptr || cell.occupant == &unit || cell.occupant->instanceId == unit.instanceId;
}

bool Pathfinder::canPassThroughTile(const Mover& mover, Position position) const {
    if (!isOnBoard(position))
        return false;
    const Cell& cell = cells_[static_cast<std::size_t>(indexOf(position))];
    if (cell.tile == nullptr || cell.tile->type == TileType::blocked)
        return false;
    // Beyond this point the occupant is known to be non-null and not the mover, which the
    // dereferences below depend on.
    if (isFreeFor(mover.unit, cell))
        return true;
    // Decided before the blocksMovement test, so a flyer crosses a non-flying wall. Blocked tiles
    // were refused earlier and stop flyers too.
    if (mover.flies)
        return !cell.occupantFlies;
    // Tested before ownership, so a wall also stops walkers of its own side.
    if (cell.occupantBlocksMovement)
        return false;
    return cell.occupant->owner == mover.unit.owner && !cell.occupantIsImmobileStructure;
}

bool Pathfinder::canPassThrough(const Mover& mover, Position anchor) const {
    if (mover.isSingleCell)
        return canPassThroughTile(mover, anchor);
    const auto footprint =
        computeFootprint(anchor, static_cast<int>(mover.unit.width), static_cast<int>(mover.unit.height));
    return std::all_of(footprint.begin(), footprint.end(),
                       [&](Position cell) { return canPassThroughTile(mover, cell); });
}

// Checks occupancy only; callers ask about anchors that canPassThrough has already accepted. A
// single-cell unit needs an empty cell, while a larger one may overlap itself: a 2x2 unit moving
// one column still covers two of its old cells.
bool Pathfinder::canEndAt(const Mover& mover, Position anchor) const {
    if (mover.isSingleCell)
        return isOnBoard(anchor) && cells_[static_cast<std::size_t>(indexOf(anchor))].occupant == nullptr;
    const auto footprint =
        computeFootprint(anchor, static_cast<int>(mover.unit.width), static_cast<int>(mover.unit.height));
    return std::all_of(footprint.begin(), footprint.end(), [&](Position cell) {
        return isOnBoard(cell) && isFreeFor(mover.unit, cells_[static_cast<std::size_t>(indexOf(cell))]);
    });
}

bool Pathfinder::passesTerrainFilter(const Mover& mover, Position cell) const {
    if (!mover.hasTerrainList)
        return true;
    if (!isOnBoard(cell))
        return false;
    const Tile* tile = cells_[static_cast<std::size_t>(indexOf(cell))].tile;
    return tile != nullptr && mover.allowedTerrain.test(enumIndex(tile->type)) && !tile->hasBridge();
}

// A cell off the board or without a tile counts as dry, so the searches can ask this about the
// start without checking it first.
bool Pathfinder::isWaterForMovement(Position cell) const {
    if (!isOnBoard(cell))
        return false;
    const Tile* tile = cells_[static_cast<std::size_t>(indexOf(cell))].tile;
    return tile != nullptr && tile->isWaterForMovement();
}

PathResult Pathfinder::findPath(const UnitOnBoard& unit, Position destination) const {
    if (unit.position == destination)
        return PathResult::alreadyThere();
    if (!hasBoardSize(unit))
        return PathResult::notFound();
    const int width = static_cast<int>(unit.width);
    const int height = static_cast<int>(unit.height);
    // Must come before the loop over the destination cells, which indexes the array without a
    // bounds check.
    if (!isFootprintOnBoard(destination, width, height))
        return PathResult::notFound();

    const Mover mover = moverFor(unit);
    const auto destinationCells =
        mover.isSingleCell ? std::vector<Position>{destination} : computeFootprint(destination, width, height);
    // Testing the destination first avoids searching the board for a place the unit could not stop
    // on anyway.
    for (Position cell : destinationCells) {
        const Cell& slot = cells_[static_cast<std::size_t>(indexOf(cell))];
        if (slot.tile == nullptr || !slot.tile->canBeEntered())
            return PathResult::notFound();
        const bool free = mover.isSingleCell ? slot.occupant == nullptr : isFreeFor(unit, slot);
        if (!free || !passesTerrainFilter(mover, cell))
            return PathResult::notFound();
    }

    // A* over (cell, in water) states. The water flag follows from the cell, so one slot per cell
    // serves as the state key.
    std::vector<SearchNode> nodes;
    nodes.reserve(2 * kCells);
    std::array<int, kCells> bestCost;
    bestCost.fill(INT_MAX);
    std::bitset<kCells> closed;
    // Lowest cost + heuristic first; at equal sums land before water.
    auto later = [&nodes](int a, int b) {
        // The priority queue puts the greatest element on top, so the comparison is reversed: a
        // sum of 7 against 5 returns true and leaves the 5 to be taken first.
        const SearchNode& x = nodes[static_cast<std::size_t>(a)];
        const SearchNode& y = nodes[static_cast<std::size_t>(b)];
        const int fx = x.cost + x.heuristic;
        const int fy = y.cost + y.heuristic;
        return fx != fy ? fx > fy : (x.inWater && !y.inWater);
    };
    std::priority_queue<int, std::vector<int>, decltype(later)> open(later);

    nodes.push_back({unit.position, -1, 0, manhattan(unit.position, destination), isWaterForMovement(unit.position)});
    if (isOnBoard(unit.position))
        bestCost[static_cast<std::size_t>(indexOf(unit.position))] = 0;
    open.push(0);

    while (!open.empty()) {
        const int currentIndex = open.top();
        open.pop();
        // Copied, not referenced, because appending nodes below may reallocate the vector.
        const SearchNode current = nodes[static_cast<std::size_t>(currentIndex)];
        // Tested when a node is taken out, not when it is queued: only then is no cheaper route
        // still waiting.
        if (current.position == destination)
            return buildPathResult(nodes, currentIndex);
        if (!isOnBoard(current.position))
            continue;
        const auto currentKey = static_cast<std::size_t>(indexOf(current.position));
        // A cheaper route is queued as a new node while the older one stays in the queue; this
        // discards such leftovers.
        if (closed.test(currentKey))
            continue;
        closed.set(currentKey);

        for (Position step : kSteps) {
            const Position next = stepFrom(current.position, step);
            if (!canPassThrough(mover, next) || !passesTerrainFilter(mover, next))
                continue;
            const bool nextInWater = isWaterForMovement(next);
            if (mover.stopsInWater && current.inWater) {
                // Out of water only onto land; once entered, water ends the path unless the destination is next.
                if (nextInWater || (current.cost >= 1 && next != destination))
                    continue;
            }
            const int cost = current.cost + 1;
            const auto key = static_cast<std::size_t>(indexOf(next));
            if (closed.test(key) || cost >= bestCost[key])
                continue;
            bestCost[key] = cost;
            // The node has to be in the list before its index is queued, because the queue's
            // comparison reads nodes by index.
            nodes.push_back({next, currentIndex, cost, manhattan(next, destination), nextInWater});
            open.push(static_cast<int>(nodes.size()) - 1);
        }
    }
    return PathResult::notFound();
}

ReachablePositions Pathfinder::getReachablePositions(const UnitOnBoard& unit) const {
    ReachablePositions reachable;
    if (!hasBoardSize(unit))
        return reachable;
    const Mover mover = moverFor(unit);
    const auto move = unit.effectiveMoveWithItems();

    std::vector<SearchNode> nodes;
    nodes.reserve(kCells);
    std::array<int, kCells> bestCost;
    bestCost.fill(INT_MAX);
    nodes.push_back({unit.position, -1, 0, 0, isWaterForMovement(unit.position)});
    // Cost 0 keeps the start from being entered again, so the unit's own anchor never gets into
    // the result.
    if (isOnBoard(unit.position))
        bestCost[static_cast<std::size_t>(indexOf(unit.position))] = 0;

    // Breadth first: the node list doubles as the queue.
    for (std::size_t head = 0; head < nodes.size(); ++head) {
        const SearchNode current = nodes[head];
        if (!current.expand)
            continue;
        for (Position step : kSteps) {
            const Position next = stepFrom(current.position, step);
            if (!canPassThrough(mover, next) || !passesTerrainFilter(mover, next))
                continue;
            const bool nextInWater = isWaterForMovement(next);
            // Water cells entered during the move are not expanded, so this concerns a unit that
            // starts in water: it may step onto land but not into more water.
            if (mover.stopsInWater && current.inWater && (nextInWater || current.cost > 0))
                continue;
            const int cost = current.cost + 1;
            // With a move of 2, cells at cost 1 and 2 are kept; a move of 0 leaves the result
            // empty.
            if (cost > move)
                continue;
            const auto key = static_cast<std::size_t>(indexOf(next));
            // Costs never fall along the queue, so the first visit to a cell is already a shortest
            // one and later visits are dropped.
            if (bestCost[key] <= cost)
                continue;
            bestCost[key] = cost;
            nodes.push_back({next, static_cast<int>(head), cost, 0, nextInWater, !(nextInWater && mover.stopsInWater)});
            // The node is queued whether or not the unit may stop there. With a move of 2, a
            // friend's cell one step away is not listed, but an empty cell behind it is, at cost
            // 2.
            if (canEndAt(mover, next))
                reachable.insert_or_assign(next, buildPathResult(nodes, static_cast<int>(nodes.size()) - 1));
        }
    }
    return reachable;
}

PathResult Pathfinder::walkablePart(const UnitOnBoard& unit, const PathResult& planned) const {
    if (planned.path.size() < 2 || !hasBoardSize(unit))
        return planned;
    const Mover mover = moverFor(unit);
    // Starts at 1 because the unit already stands on the first cell. For a path A B C D E with D
    // impassable, this ends at 3.
    std::size_t crossable = 1;
    while (crossable < planned.path.size() && canPassThrough(mover, planned.path[crossable]))
        ++crossable;
    // Steps back from the last crossable cell to one the unit may stop on. In the same example
    // that is C, or B if a friend holds C; index 0, the unit's own anchor, is accepted untested.
    std::size_t end = crossable - 1;
    while (end > 0 && !canEndAt(mover, planned.path[end]))
        --end;
    if (end + 1 == planned.path.size())
        return planned;
    PathResult walked;
    walked.found = true;
    walked.path.assign(planned.path.begin(), planned.path.begin() + static_cast<std::ptrdiff_t>(end) + 1);
    // The index of the last cell equals the steps taken: A B C has end 2 and cost 2.
    walked.cost = static_cast<int>(end);
    return walked;
}

}  // namespace quorvane
