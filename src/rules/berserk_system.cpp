/*
 * Chooses the action of a unit that acts on its own, and offers the checks by which such a choice
 * can be verified elsewhere. decideAction gathers the targets the owner's side can see, then tries
 * in turn to attack, to close in, and to head for a bush or the far edge, and waits when nothing
 * is left. Movement goes through candidateCells, whose fixed scan order decides ties and random
 * picks. The state and the unit are only read; the match key must be set beforehand if random
 * moves are to follow the match's seed.
 */
#include "rules/berserk_system.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/random.h"
#include "model/board_layout.h"
#include "model/card_model.h"
#include "model/seat_sight.h"
#include "model/tile.h"

namespace quorvane {
namespace {

// Where a charging unit heads: the middle of the far edge.
constexpr Position kPlayer1ChargeGoal{0, 7};
// The second player charges toward higher rows, the first toward row 0.
constexpr Position kPlayer2ChargeGoal{14, 7};
// Midway between the two charge goals: row (0 + 14) / 2 = 7.
constexpr Position kBoardCentre{7, 7};
// Random moves drift toward the centre unless the first draw reaches this.
constexpr double kUniformMoveThreshold = 0.7;

std::string namesOf(const std::vector<UnitRef>& units) {
    std::string text;
    for (const UnitRef& unit : units) {
        if (!text.empty())
            text += ", ";
        text += unit->card->name;
    }
    return text;
}

// The cells sorted by Manhattan distance to the goal, nearest first; equal distances keep their order.
void sortByDistanceTo(std::vector<Position>& cells, Position goal) {
    // A stable sort matters here: ties fall to the cell scanned first, so the same board gives the
    // same choice on every copy of the match.
    std::stable_sort(cells.begin(), cells.end(),
                     [goal](Position a, Position b) { return a.distanceTo(goal) < b.distanceTo(goal); });
}

}  // namespace

BerserkActionResult BerserkActionResult::attack(UnitRef target) {
    // Built before the target is moved into the result, since the moved-from reference can no
    // longer be read.
    std::string message = "Attacks " + target->card->name + " in a frenzy!";
    return {BerserkActionType::attack, std::nullopt, std::move(target), std::move(message)};
}

BerserkActionResult BerserkActionResult::move(Position cell) {
    return {BerserkActionType::move, cell, nullptr, "Charges forward!"};
}

BerserkActionResult BerserkActionResult::moveAndAttack(Position cell, UnitRef target) {
    std::string message = "Charges toward " + target->card->name + "!";
    return {BerserkActionType::moveAndAttack, cell, std::move(target), std::move(message)};
}

BerserkActionResult BerserkActionResult::wait() {
    return {BerserkActionType::wait, std::nullopt, nullptr, "Seethes with rage but has no target!"};
}

// "feral" counts here and in isHostileToAll, so that one status makes a unit both uncontrolled and
// a danger to its own side.
bool BerserkSystem::isBerserked(const UnitOnBoard& unit) {
    return unit.hasStatus("berserk") || unit.hasStatus("feral");
}

bool BerserkSystem::isHostileToAll(const UnitOnBoard& unit) {
    return unit.hasStatus("hostile_to_all") || unit.hasStatus("feral");
}

bool BerserkSystem::isGrassLurker(const UnitOnBoard& unit) {
    return unit.hasStatus("grass_lurker");
}

void BerserkSystem::logLine(const std::string& text) const {
    if (log_)
        log_("[Berserk] " + text);
}

// The order of the steps is the priority: an attack from the present cell beats any move, and a
// visible target beats bush or edge. A unit that is not berserked gets a wait.
BerserkActionResult BerserkSystem::decideAction(const UnitOnBoard& unit, const GameState& state) {
    if (!isBerserked(unit))
        return BerserkActionResult::wait();
    logLine(unit.card->name + " is berserked, deciding action...");

    const std::vector<UnitRef> targets =
        isHostileToAll(unit) ? getVisibleTargetsForHostile(unit, state) : getVisibleEnemyTargets(unit, state);
    logLine("  Visible targets: " + namesOf(targets));

    // Kept for the move below as well, so a unit that may not attack can still close in but is
    // never given a move with an attack.
    const bool mayAttack = !unit.hasAttacked && unit.canDeclareAttacks();
    if (mayAttack) {
        std::vector<UnitRef> inRange;
        for (const UnitRef& target : targets)
            if (isInAttackRange(unit, *target))
                inRange.push_back(target);
        if (!inRange.empty()) {
            // Lowest HP first, ties in listing order: with 5, 3 and 3 HP the second unit is
            // attacked.
            std::stable_sort(inRange.begin(), inRange.end(),
                             [](const UnitRef& a, const UnitRef& b) { return a->currentHp < b->currentHp; });
            const UnitRef& weakest = inRange.front();
            logLine("  Attacking " + weakest->card->name + " (" + std::to_string(weakest->currentHp) + " HP)");
            return BerserkActionResult::attack(weakest);
        }
    }

    // A unit that has moved could only have attacked, and that was ruled out above.
    if (unit.hasMoved) {
        logLine("  No valid action available");
        return BerserkActionResult::wait();
    }

    if (!targets.empty()) {
        UnitRef nearest = targets.front();
        // Strictly nearer only, so the first listed of equally near targets is kept.
        for (const UnitRef& target : targets)
            if (unit.position.distanceTo(target->position) < unit.position.distanceTo(nearest->position))
                nearest = target;
        if (auto cell = findBestMoveToward(unit, nearest->position, state)) {
            // Range is measured from the cell it will stand on, and only to the nearest target;
            // others that come into range are not considered.
            if (mayAttack && wouldBeInAttackRange(*cell, *nearest, unit.attackRange)) {
                logLine("  Moving to " + cell->toString() + " to attack " + nearest->card->name);
                return BerserkActionResult::moveAndAttack(*cell, nearest);
            }
            logLine("  Moving toward " + nearest->card->name + " to " + cell->toString());
            return BerserkActionResult::move(*cell);
        }
    }

    if (isGrassLurker(unit)) {
        if (auto cell = findMoveTowardGrass(unit, state)) {
            logLine("  No targets visible, lurking toward grass at " + cell->toString());
            return BerserkActionResult::move(*cell);
        }
    } else {
        // Reached by units without a visible target, or without a free cell to approach one.
        const Position goal = unit.owner == Player::player1 ? kPlayer1ChargeGoal : kPlayer2ChargeGoal;
        if (auto cell = findBestMoveToward(unit, goal, state)) {
            logLine("  No targets visible, charging toward enemy base at " + goal.toString());
            return BerserkActionResult::move(*cell);
        }
        if (auto cell = findRandomMove(unit, state)) {
            logLine("  Cannot path to base, moving randomly to " + cell->toString());
            return BerserkActionResult::move(*cell);
        }
    }

    logLine("  No valid action available");
    return BerserkActionResult::wait();
}

std::vector<UnitRef> BerserkSystem::getVisibleTargetsForHostile(const UnitOnBoard& unit, const GameState& state) const {
    std::vector<UnitRef> targets;
    // Friends are included, so the unit must leave itself out, which it does by address. Sight is
    // that of the owner's side, not of the unit alone, and is tested on the target's own position.
    for (const UnitRef& other : state.allUnits())
        if (other.get() != &unit && other->currentHp >= 1 && SeatSight(state, unit.owner).sees(other->position))
            targets.push_back(other);
    return targets;
}

std::vector<UnitRef> BerserkSystem::getVisibleEnemyTargets(const UnitOnBoard& unit, const GameState& state) const {
    std::vector<UnitRef> targets;
    // The list holds the opponent's units only, so the unit itself cannot appear in it.
    for (const UnitRef& other : state.getPlayerUnits(opponentOf(unit.owner)))
        if (other->currentHp >= 1 && SeatSight(state, unit.owner).sees(other->position))
            targets.push_back(other);
    return targets;
}

bool BerserkSystem::isInAttackRange(const UnitOnBoard& unit, const UnitOnBoard& target) {
    return wouldBeInAttackRange(unit.position, target, unit.attackRange);
}

bool BerserkSystem::wouldBeInAttackRange(Position cell, const UnitOnBoard& target, std::int64_t attackRange) {
    // A target may cover several cells, and one within range is enough: with range 2, cells at
    // distances 2 and 3 make it reachable.
    for (Position covered : target.getOccupiedPositions())
        if (cell.attackDistanceTo(covered) <= attackRange)
            return true;
    return false;
}

// Cells further out than the board is wide lie off it; leaving them out changes nothing.
int BerserkSystem::moveReach(const UnitOnBoard& unit) {
    // The lower bound of -1 stands for no movement: the loops of candidateCells then run from 1 to
    // -1, so not at all, and no offset passes mayMoveTo. The clamp also keeps the 64-bit value
    // within int.
    return static_cast<int>(std::clamp<std::int64_t>(unit.effectiveMoveWithItems(), -1, board_layout::kBoardSize));
}

// Must accept the same cells as candidateCells, or a properly made decision would be refused when
// it is carried out. A reach of 2 spans a 5 by 5 square, at most 24 cells without the unit's own.
bool BerserkSystem::mayMoveTo(const UnitOnBoard& unit, Position cell, const GameState& state) {
    const int reach = moveReach(unit);
    return cell != unit.position && std::abs(cell.row - unit.position.row) <= reach &&
           std::abs(cell.col - unit.position.col) <= reach && canMoveTo(cell, state);
}

bool BerserkSystem::mayAttackFrom(const UnitOnBoard& unit, Position from, const UnitOnBoard& target,
                                  const GameState& state) {
    // Repeats the filters of the two target lists for a single target: not itself, alive, and seen
    // by the owner's side.
    if (&target == &unit || target.currentHp < 1 || !SeatSight(state, unit.owner).sees(target.position))
        return false;
    if (!isHostileToAll(unit) && target.owner == unit.owner)
        return false;
    return wouldBeInAttackRange(from, target, unit.attackRange);
}

// Lists the free cells row by row from the lowest row and column. Changing this order changes
// which cell wins a tie and which one a random index picks.
std::vector<Position> BerserkSystem::candidateCells(const UnitOnBoard& unit, const GameState& state) const {
    std::vector<Position> cells;
    const int reach = moveReach(unit);
    for (int i = -reach; i <= reach; ++i) {
        for (int j = -reach; j <= reach; ++j) {
            if (i == 0 && j == 0)
                continue;
            const Position cell{unit.position.row + i, unit.position.col + j};
            // The square may hang over the board's edge; canMoveTo drops cells that have no tile.
            if (canMoveTo(cell, state))
                cells.push_back(cell);
        }
    }
    return cells;
}

// Empty only when no cell can be entered. The unit's own cell is not compared, so the result is
// the best cell to move to, not necessarily nearer than staying. From (5, 7) with reach 2 and goal
// (0, 7), the free cell (3, 7) at distance 3 beats (3, 6) at 4.
std::optional<Position> BerserkSystem::findBestMoveToward(const UnitOnBoard& unit, Position goal,
                                                          const GameState& state) const {
    std::vector<Position> cells = candidateCells(unit, state);
    if (cells.empty())
        return std::nullopt;
    sortByDistanceTo(cells, goal);
    return cells.front();
}

Random BerserkSystem::randomFor(std::uint64_t matchKey, const UnitOnBoard& unit, const GameState& state) {
    // FNV-1a over the unit's id: the same on every copy and every build, unlike std::hash.
    std::uint64_t id = 0xcbf29ce484222325ULL;
    // The cast keeps ids with non-ASCII bytes alike on platforms where char is signed and where it
    // is not. The product wraps modulo 2^64, which is well defined for unsigned numbers.
    for (const char c : unit.instanceId)
        id = (id ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
    // Mixing in the turn number gives the same unit another seed each turn, while the same key, id
    // and turn always give the same one.
    return Random(matchKey ^ (id * 0x9e3779b97f4a7c15ULL) ^ static_cast<std::uint64_t>(state.turnNumber));
}

std::optional<Position> BerserkSystem::findRandomMove(const UnitOnBoard& unit, const GameState& state) {
    std::vector<Position> cells = candidateCells(unit, state);
    if (cells.empty())
        return std::nullopt;
    // Created afresh on each call, so asking again in the same turn with the same free cells gives
    // the same cell.
    Random random = randomFor(matchKey_, unit, state);
    // The first draw picks the manner, a second one the cell: 0.85 takes any candidate by index,
    // 0.4 goes on to the one nearest the centre.
    if (random.nextDouble() >= kUniformMoveThreshold)
        return cells[static_cast<std::size_t>(random.nextInt(static_cast<int>(cells.size())))];
    sortByDistanceTo(cells, kBoardCentre);
    return cells.front();
}

std::optional<Position> BerserkSystem::findMoveTowardGrass(const UnitOnBoard& unit, const GameState& state) {
    const Tile* own = state.getTile(unit.position);
    // Already on a tile that blocks vision, the unit gets no cell, and decideAction turns that
    // into a wait.
    if (own && own->blocksVision()) {
        logLine("  Already hiding in grass/bush, staying put");
        return std::nullopt;
    }
    std::optional<Position> nearest;
    for (int row = 0; row < board_layout::kBoardSize; ++row) {
        for (int col = 0; col < board_layout::kBoardSize; ++col) {
            const Position cell{row, col};
            const Tile* tile = state.getTile(cell);
            // Occupied bushes are passed over, so the unit does not head for a place it could not
            // enter.
            if (!tile || !tile->blocksVision() || state.getUnitAt(cell))
                continue;
            // Equal distances keep the bush found first, the one with the lower row, then the
            // lower column.
            if (!nearest || unit.position.distanceTo(cell) < unit.position.distanceTo(*nearest))
                nearest = cell;
        }
    }
    if (!nearest)
        return findRandomMove(unit, state);
    // The bush may lie beyond the move square; the unit then takes the free cell nearest to it and
    // goes on from there on a later turn.
    return findBestMoveToward(unit, *nearest, state);
}

bool BerserkSystem::canMoveTo(Position cell, const GameState& state) {
    // A cell without a tile is refused, which also covers positions outside the board.
    const Tile* tile = state.getTile(cell);
    return tile && tile->type != TileType::blocked && !state.getUnitAt(cell);
}

}  // namespace quorvane
