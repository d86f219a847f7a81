/*
 * Finds the cells where a unit card may stand, judges a chosen cell and puts the built unit on the
 * board. getValidPlacementPositions offers cells, validateUnitPosition answers for one cell, and
 * placeUnitAfterCast runs that check and then summonUnit, which itself asks no zone or builder
 * rule. Offers rest on what a seat sees, while the final check also meets units hidden from it, so
 * an offered cell can still be refused. The chain and socket systems are told of a unit only after
 * it stands on the board.
 */
#include "match/summon_executor.h"

#include <algorithm>
#include <sstream>

#include "chain/chain_controller.h"
#include "chain/continuous_socket_system.h"
#include "foundation/enum_names.h"
#include "match/executor_support.h"
#include "model/board_layout.h"
#include "model/footprint.h"
#include "model/match_event_sink.h"
#include "model/seat_sight.h"
#include "rules/builder_placement.h"
#include "rules/game_start_system.h"
#include "rules/placement_room.h"
#include "rules/vision_pass.h"

namespace quorvane {
namespace {

// The board is 15 by 15 with indices from 0: (14, 14) is on it, (15, 0) and (-1, 3) are not.
// Footprints need this test because a large unit anchored near an edge can reach past it.
bool cellOnBoard(Position cell) {
    return cell.row >= 0 && cell.row <= 14 && cell.col >= 0 && cell.col <= 14;
}

std::string bracketedCells(const std::vector<std::string>& entries) {
    return "[" + executor_support::joined(entries, ", ") + "]";
}

}  // namespace

// The context is read here when no callback is given, so the state must already have one. The
// hooks are kept by reference and must outlive the executor; a null pointer selects the shared
// object that answers nothing.
SummonExecutor::SummonExecutor(GameState& gameState, ChainController& chainController,
                               ContinuousSocketSystem& continuousSocketSystem, LogCallback logCallback,
                               ExecutorHooks* hooks)
    : gameState(gameState),
      chainController(chainController),
      continuousSocketSystem(continuousSocketSystem),
      logCallback(logCallback ? std::move(logCallback) : gameState.context->diagnostics),
      hooks_(hooks ? *hooks : unansweredExecutorHooks()) {}

void SummonExecutor::log(const std::string& line) const {
    if (logCallback)
        logCallback(line);
}

std::string SummonExecutor::playerName(Player seat) const {
    return hooks_.playerName(seat).value_or(gameState.getPlayerState(seat).name);
}

// Scans the board row by row for one seat and judges occupancy by that seat's sight. A cell
// holding a unit the seat cannot see is therefore offered like a free one, and only
// validateUnitPosition, judging on the board, refuses it.
std::vector<Position> SummonExecutor::getValidPlacementPositions(const CardModel& card, std::optional<Player> player,
                                                                 const std::vector<UnitRef>& leaving) const {
    const Player seat = player.value_or(gameState.currentPlayer);
    if (card.stats && card.stats->hasPlacementTerrain())
        return getBuilderPlacementPositions(seat, gameState, card.material, card.stats->placementTerrain);

    const int width = card.stats ? card.stats->width : 1;
    const int height = card.stats ? card.stats->height : 1;
    const bool single = width == 1 && height == 1;
    // The free cells as the seat sees them: a unit it cannot see leaves no hole.
    const SeatSight sight(gameState, seat);
    // Gives the visible unit that would still be in the way, or null when the cell counts as free.
    // Leaving units are matched by object identity, so another unit of the same card still blocks.
    const auto standsThere = [&sight, &leaving](Position cell) -> const UnitOnBoard* {
        const UnitOnBoard* unit = sight.occupantAt(cell).unit;
        const bool leaves = unit && std::any_of(leaving.begin(), leaving.end(),
                                                [unit](const UnitRef& gone) { return gone.get() == unit; });
        return leaves ? nullptr : unit;
    };
    std::vector<Position> cells;
    std::vector<std::string> occupied;
    for (int row = 0; row <= 14; ++row) {
        for (int col = 0; col <= 14; ++col) {
            const Position anchor{row, col};
            if (!isInDeploymentZone(anchor, seat))
                continue;
            // A 1x1 unit covers just its anchor, which has passed the zone test above, so
            // occupancy is all that is left to ask. Only this branch collects occupants for the
            // log line; for larger units that list stays empty.
            if (single) {
                if (const UnitOnBoard* unit = standsThere(anchor)) {
                    occupied.push_back("(" + std::to_string(row) + ", " + std::to_string(col) +
                                       ")=" + unit->card->name);
                    continue;
                }
                cells.push_back(anchor);
                continue;
            }
            const std::vector<Position> footprint = computeFootprint(anchor, width, height);
            // The order of the tests matters: the board test comes first, so the zone and sight
            // lookups are not asked about a cell off the board. One bad cell rules out the anchor.
            if (std::all_of(footprint.begin(), footprint.end(), [&](Position cell) {
                    return cellOnBoard(cell) && isInDeploymentZone(cell, seat) && !standsThere(cell);
                }))
                cells.push_back(anchor);
        }
    }
    std::vector<std::string> cellTexts;
    for (const Position cell : cells)
        cellTexts.push_back(cell.toString());
    log("[SummonExecutor] getValidPlacementPositions: player=" + std::string(enumName(seat)) + ", multiTile=" +
        std::to_string(width) + "x" + std::to_string(height) + ", zone occupied: " + bracketedCells(occupied) +
        ", valid: " + std::to_string(cells.size()) + " positions: " + bracketedCells(cellTexts));
    return cells;
}

// Judges for the current player, whereas getValidPlacementPositions can be asked about either
// seat. An empty result means the cell will do; otherwise the text is the first refusal met, in
// the order board, zone or terrain, occupants.
std::optional<std::string> SummonExecutor::validateUnitPosition(Position cell, const CardModel& card,
                                                                const std::vector<const UnitOnBoard*>& leaving,
                                                                Judged judged) const {
    if (!cellOnBoard(cell))
        return "Invalid position";
    const Player seat = gameState.currentPlayer;
    const int width = card.stats ? card.stats->width : 1;
    const int height = card.stats ? card.stats->height : 1;
    const std::vector<Position> footprint = computeFootprint(cell, width, height);
    // Where the unit may stand is asked before whether something stands there: a cell outside the zone is
    // refused for that, whatever stands on it.
    if (!card.stats || !card.stats->hasPlacementTerrain()) {
        // An empty footprint has to be refused explicitly, because all_of is true for an empty
        // range and would let it pass.
        if (footprint.empty() || !std::all_of(footprint.begin(), footprint.end(), [seat](Position covered) {
                return cellOnBoard(covered) && isInDeploymentZone(covered, seat);
            }))
            return "Can only place units in your deployment zone";
    } else {
        const std::vector<std::string>& terrain = *card.stats->placementTerrain;
        const Tile* tile = gameState.getTile(cell);
        // Terrain names are compared exactly with the tile type's value name, and a missing tile
        // is refused in the same words.
        if (!tile || std::find(terrain.begin(), terrain.end(), std::string(enumName(tile->type))) == terrain.end())
            return "Must place on a valid water tile";
        if (tile->hasBridge())
            return "Cannot place on a bridge";
        // Uses the same call as getValidPlacementPositions, so the cells offered for a terrain
        // card and the cells accepted here follow one rule.
        const std::vector<Position> builderCells =
            getBuilderPlacementPositions(seat, gameState, card.material, card.stats->placementTerrain);
        if (std::find(builderCells.begin(), builderCells.end(), cell) == builderCells.end())
            return "Must place adjacent to a builder unit";
    }
    // A unit the seat could not see is met by the act alone, in words that do not tell what stands there.
    switch (placementRoom(gameState, seat, footprint, leaving)) {
        case PlacementRoom::blocked:
            return "Position occupied";
        case PlacementRoom::unseen:
            // When judged as the seat knows the board, the hidden unit is passed over and the cell
            // is accepted. Refusing it there would tell the player about a unit out of sight
            // before anything was played.
            if (judged == Judged::onTheBoard)
                return std::string(kUnseenOccupantRefusal);
            break;
        case PlacementRoom::free:
            break;
    }
    return std::nullopt;
}

// Checks with the defaults, so hidden units block and no unit counts as leaving. Here too an empty
// result means success.
std::optional<std::string> SummonExecutor::placeUnitAfterCast(const std::shared_ptr<const CardModel>& card,
                                                              Position cell) {
    if (auto refusal = validateUnitPosition(cell, *card))
        return refusal;
    if (!summonUnit(card, gameState.currentPlayer, cell, "placed"))
        return "Failed to place unit";
    return std::nullopt;
}

// The order of steps carries the meaning: the unit is finished before it is placed, sight is asked
// before it is placed, and everything that announces or reacts to it waits until the board has
// accepted it.
UnitRef SummonExecutor::summonUnit(const std::shared_ptr<const CardModel>& card, Player owner, Position cell,
                                   const std::string& verb) {
    // A structure becomes a building that blocks movement, while blocking sight is asked of the
    // stats separately. A card without stats gives a plain unit that blocks neither.
    const bool structure = card->stats && card->stats->isStructure;
    auto unit = std::make_shared<UnitOnBoard>(
        card, gameState.generateInstanceId(std::string(enumName(owner)) + "_unit"), owner, cell,
        UnitPlacement{.category = structure ? UnitCategory::building : UnitCategory::unit,
                      .blocksMovement = structure,
                      .blocksVision = card->stats && card->stats->structureBlocksVision()});
    unit->applyCardPassives();
    applySummonBonusHp(*unit, cell);
    // The other seat learns the cell of a summon only when it sees that cell, as the activation shows it.
    const auto& events = gameState.context->events;
    const std::optional<Player> viewer = events ? events->viewingSeat() : std::nullopt;
    // Asked before placeUnit and the vision passes, so the answer describes what the opponent saw
    // before the new unit could change it.
    const bool seenByOpponent = SeatSight(gameState, opponentOf(owner)).sees(cell);
    // The cell is left out of the log text only if a seat is viewing, the summon is the other
    // seat's and that seat's opponent did not see the cell. With player 1 viewing, a summon by
    // player 2 in the dark reads without "at"; with no event sink there is no viewer and the cell
    // is written.
    const bool cellHidden = viewer && owner != *viewer && !seenByOpponent;
    if (!gameState.placeUnit(unit, cell))
        return nullptr;

    hooks_.showSummon(card, cell);
    // Both seats are recalculated, since a new unit can open sight for its owner and a structure
    // can close it for either side.
    calculateVision(gameState, Player::player1);
    calculateVision(gameState, Player::player2);
    gameState.log.push_back(playerName(owner) + " " + verb + " " + card->name +
                            (cellHidden ? std::string() : " at " + cell.toString()));
    if (events) {
        gameState.context->report(match_events::Summoned{.unitId = unit->instanceId,
                                                         .card = card,
                                                         .seat = owner,
                                                         .cell = cell,
                                                         .seenByOpponent = seenByOpponent,
                                                         .cardShown = true});
    } else {
        // Without an event sink the summon goes unreported, so the warning carries the address of
        // the state to tell which match it was.
        std::ostringstream identity;
        identity << static_cast<const void*>(&gameState);
        log("[SummonExecutor] WARNING: structuredLog is NULL when summoning " + card->name +
            "! (gameState hash: " + identity.str() + ")");
    }
    // These run last because they work on a board that already holds the unit; the auras come
    // after the passive modifiers.
    chainController.onUnitSummoned(unit, card);
    continuousSocketSystem.applyPassiveModifiers();
    hooks_.recalculateAuras();
    return unit;
}

void SummonExecutor::applySummonBonusHp(UnitOnBoard& unit, Position cell) {
    executor_support::applySummonBonusHp(gameState, unit, cell, [this](const std::string& line) { log(line); });
}

}  // namespace quorvane
