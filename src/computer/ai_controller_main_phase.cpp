/*
 * Drives one main phase as a chain of awaited steps, each finished before the next begins, so
 * later steps work on the board the earlier ones left. Steps change the match through act, can ask
 * doorTakes first whether an action would be accepted, and use resolveShownActivation to complete
 * an activation that is on display. Walls come first: a breadth-first search tests whether each
 * mobile unit in the deployment zone can get to the gate, and own walls are taken down one at a
 * time until it can.
 */
#include <algorithm>
#include <cstdlib>
#include <deque>
#include <exception>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "ai/ai_decision_logger.h"
#include "ai/ai_personality.h"
#include "computer/ai_controller.h"
#include "match/game_manager.h"
#include "model/board_layout.h"
#include "model/footprint.h"
#include "rules/wall_demolition.h"

// The computer player's main phase: the fixed run of steps, and freeing units that their own walls shut
// inside the base.
namespace quorvane {
namespace {

// Shared by the gate cells and the wall ordering. The column sweep in tryDemolishWalls, 5 to 9, is
// centred on it, so the two have to change together.
constexpr int kGateColumn = 7;
constexpr const char* kWallCardId = "token_wall";

bool isOnMainPhaseBoard(Position cell) {
    return board_layout::isOnBoard(cell);
}

Position gateCellOf(Player seat) {
    return seat == Player::player1 ? Position{11, kGateColumn} : Position{3, kGateColumn};
}

// The same rows as in gateCellOf; the sweep along the wall line relies on the gate lying in this
// row.
int wallRowOf(Player seat) {
    return seat == Player::player1 ? 11 : 3;
}

// An empty cell yields a null unit and counts as free, as does a cell whose unit does not block
// movement.
bool blocksMovementAt(const GameState& state, Position cell) {
    const UnitRef& unit = state.getUnitAt(cell);
    return unit && unit->blocksMovement;
}

// Accepts a null unit, so callers can pass the content of an empty cell. The owner is compared
// because the card id alone does not tell whose wall it is.
bool isOwnWall(const UnitRef& unit, Player seat) {
    return unit && unit->card->id == kWallCardId && unit->owner == seat;
}

}  // namespace

// When post is set, the action goes there in place of the game manager. Both ways give an
// ActionResult, so callers need not know which one was taken.
ActionResult AIController::act(const GameAction& action) {
    return post ? post(action) : gameManager.apply(action);
}

// Only asks and logs the reason for a refusal; the action itself still has to be sent through act.
bool AIController::doorTakes(const GameAction& action) const {
    const std::optional<ActionRefusal> refusal = gameManager.check(action);
    if (refusal)
        log("  -> Not taken now: " + refusal->reason);
    return !refusal;
}

// Completes an activation that act has started; callers count the play as done only on true. The
// order matters: the display ends first, then a short pause, then the resolve action. The error is
// held back until the play effects have ended, so even after a failed resolve the next play does
// not start among running effects.
QCoro::Task<bool> AIController::resolveShownActivation() {
    co_await lifetime(gameManager.waitForActivationDisplay());
    co_await delay(200);
    const std::optional<std::string> error = act(game_action::ResolveActivation{aiPlayer}).error();
    // A spell's effects may go on with pauses (resolved here or by the screen's display): the next play waits
    // for their end.
    co_await lifetime(gameManager.waitForPlayEffects());
    if (error) {
        log("  -> Resolution failed: " + *error);
        co_return false;
    }
    co_return true;
}

// Passive mode ends after a single delay, before goals are updated or any step runs. An exception
// that escapes a step ends the remaining steps and is logged, while cancellation is passed on to
// the caller.
QCoro::Task<> AIController::processMainPhaseActions() {
    try {
        AIDecisionLogger::logPhaseStart("Main Phase Actions");
        if (runSettings.mode == AIMode::passive) {
            log("Passive mode - doing nothing");
            co_await delay(runSettings.actionDelayMs);
            co_return;
        }
        goalManager.updateGoals(aiPlayer, personality(), state());
        const PlayerState& playerState = state().getPlayerState(aiPlayer);
        AIDecisionLogger::logHandContents(playerState.hand);

        // Done before summoning, so the search for trapped units covers those already on the board
        // and not the ones this phase adds.
        co_await tryDemolishWalls();
        AIDecisionLogger::logPhaseStart("Summon Phase");
        co_await trySummonUnits(playerState);
        AIDecisionLogger::logPhaseStart("Spell Phase");
        co_await tryCastSpells(playerState);
        AIDecisionLogger::logPhaseStart("Item Phase");
        co_await tryPlayItems(playerState);
        AIDecisionLogger::logPhaseStart("Trap Phase");
        co_await tryPlaceTraps(playerState);
        AIDecisionLogger::logPhaseStart("Socket Phase");
        co_await trySocketCards(playerState);
        AIDecisionLogger::logPhaseStart("Activated Ability Phase");
        co_await tryActivatedAbilities(playerState);
        AIDecisionLogger::logPhaseEnd();
    } catch (const TaskCancelled&) {
        throw;
    } catch (const std::exception& error) {
        logError("Exception during main phase actions", error.what());
    }
}

QCoro::Task<> AIController::tryDemolishWalls() {
    if (state().phase != GamePhase::mainPhase)
        co_return;

    // Holds its own references, because demolishing walls changes the board while the loop below
    // is still running.
    std::vector<UnitRef> candidates;
    for (const UnitRef& unit : state().getPlayerUnits(aiPlayer)) {
        // Units without stats or a move value count as 0 and are left out: no route would help a
        // unit that cannot move.
        const int move = unit->card->stats ? unit->card->stats->move.value_or(0) : 0;
        if (isInDeploymentZone(unit->position, aiPlayer) && move >= 1 && unit->category != UnitCategory::building)
            candidates.push_back(unit);
    }
    // Larger pieces first, then the dearer card; stable so that equal ones keep the board's order.
    std::stable_sort(candidates.begin(), candidates.end(), [](const UnitRef& a, const UnitRef& b) {
        const bool aLarge = a->width > 1 || a->height > 1;
        const bool bLarge = b->width > 1 || b->height > 1;
        if (aLarge != bLarge)
            return aLarge;
        return a->card->cost > b->card->cost;
    });

    const Position gate = gateCellOf(aiPlayer);
    for (const UnitRef& unit : candidates) {
        const int height = static_cast<int>(unit->height);
        const int width = static_cast<int>(unit->width);
        // Searched on the current board, so a wall removed for an earlier unit may already have
        // freed this one.
        if (canReachPosition(unit->position, gate, state(), height, width))
            continue;
        log("[AI] Unit " + unit->card->name + " at " + unit->position.toString() + " is trapped in deployment zone");

        std::vector<Position> wallCells;
        // The scan around the unit and the sweep along the wall row can meet the same wall, which
        // should be listed once.
        auto addWallCell = [&](Position cell) {
            if (std::find(wallCells.begin(), wallCells.end(), cell) == wallCells.end())
                wallCells.push_back(cell);
        };
        const std::vector<Position> footprint = unit->getOccupiedPositions();
        for (const Position& cell : footprint)
            for (const Position& neighbour : cell.allNeighbors()) {
                if (std::find(footprint.begin(), footprint.end(), neighbour) != footprint.end())
                    continue;
                if (isOwnWall(state().getUnitAt(neighbour), aiPlayer))
                    addWallCell(neighbour);
            }
        // Adds own walls up to two columns either side of the gate even when they do not touch the
        // unit, since they can close the way further on.
        for (int col = 5; col <= 9; ++col) {
            const Position cell{wallRowOf(aiPlayer), col};
            if (isOwnWall(state().getUnitAt(cell), aiPlayer))
                addWallCell(cell);
        }
        // Walls nearest the gate column go first: column 7, then 6 and 8, then 5 and 9. On equal
        // distance, walls beside the unit stay ahead of those added by the row sweep.
        std::stable_sort(wallCells.begin(), wallCells.end(), [](Position a, Position b) {
            return std::abs(a.col - kGateColumn) < std::abs(b.col - kGateColumn);
        });

        for (const Position& cell : wallCells) {
            // Tested again before each removal, so no further wall falls once the way is open.
            if (canReachPosition(unit->position, gate, state(), height, width))
                break;
            // The list holds cells, not units, and the loop waits between removals, so a wall may
            // be gone by the time its cell comes up.
            const UnitRef wall = state().getUnitAt(cell);
            if (!wall)
                continue;
            const game_action::DemolishWall demolish{aiPlayer, wall->instanceId};
            if (!doorTakes(demolish) || !act(demolish).applied())
                continue;
            log("[AI] Demolished wall at " + cell.toString() + " to free trapped unit " + unit->card->name);
            co_await delay(runSettings.actionDelayMs);
        }
    }
}

// Breadth-first search that tells only whether a route exists; how far the unit may move in a turn
// plays no part. The starting cell is not tested for blocking, as the unit itself stands there.
// Take care with the arguments: height comes before width here, but computeFootprint is called
// with width first, and both are plain ints.
bool AIController::canReachPosition(Position from, Position goal, const GameState& state, int height, int width) {
    if (from == goal)
        return true;
    const bool large = width >= 2 || height >= 2;
    std::unordered_set<Position, PositionHash> visited{from};
    std::deque<Position> queue{from};
    while (!queue.empty()) {
        const Position current = queue.front();
        queue.pop_front();
        for (const Position& neighbour : current.allNeighbors()) {
            if (visited.contains(neighbour) || !isOnMainPhaseBoard(neighbour))
                continue;
            // Marked before the blocking test, so a blocked cell is examined once and not again
            // from each neighbour.
            visited.insert(neighbour);
            if (large) {
                const std::vector<Position> cells = computeFootprint(neighbour, width, height);
                // A large piece fits only if its whole footprint, anchored at this cell, lies on
                // the board and is free.
                const bool blocked = std::any_of(cells.begin(), cells.end(), [&](Position cell) {
                    return !isOnMainPhaseBoard(cell) || blocksMovementAt(state, cell);
                });
                if (blocked)
                    continue;
            } else if (blocksMovementAt(state, neighbour)) {
                continue;
            }
            if (neighbour == goal)
                return true;
            queue.push_back(neighbour);
        }
    }
    return false;
}

}  // namespace quorvane
