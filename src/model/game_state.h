#pragma once

#include <memory>
#include <optional>
#include <ranges>
#include <string>
#include <unordered_map>
#include <vector>

#include <QPointer>
#include <tsl/ordered_map.h>
#include <tsl/ordered_set.h>

#include "model/board_layout.h"
#include "model/card_model.h"
#include "model/game_enums.h"
#include "model/player_state.h"
#include "model/position.h"
#include "model/tile.h"
#include "model/unit_on_board.h"
#include "rules/win_condition.h"

namespace quorvane {

class GameActionLog;
class Random;

using UnitRef = std::shared_ptr<UnitOnBoard>;

// The whole mutable state of one match: the board, every unit on it (indexed by each cell it covers and
// by instance id), both seats, whose turn it is, the phase, the cycle counter, the match's text log and
// its random generator.
//
// The rules, the executors, the turn loop, the computer player and the views read and change it in
// place; there is one per match and it is never copied. Units are shared with the player states (champion
// and castle) and with whoever holds a reference to them, so a unit taken off the board can still be
// asked about.
//
// The members are spread over game_state.cpp (board and units), game_state_combat.cpp (the plain attack
// and wall demolition) and game_state_costs.cpp (costs, castles, items, game over).
class GameState {
public:
    using UnitsById = tsl::ordered_map<std::string, UnitRef>;
    using UnitsByPosition = std::unordered_map<Position, UnitRef, PositionHash>;
    using PositionSet = tsl::ordered_set<Position, PositionHash>;

    PlayerState player1;
    PlayerState player2;
    Player currentPlayer = Player::player1;
    BoardTiles tiles;
    UnitsByPosition unitsByPosition;  // every cell a unit's footprint covers
    UnitsById unitsById;              // insertion order is the order of allUnits()
    GamePhase phase = GamePhase::mulligan;
    int turnNumber = 1;  // counts cycles: both seats' turns and the shared battle phases
    std::vector<std::string> log;
    std::shared_ptr<Random> random;  // never null; the match replaces it by its own seeded generator
    // The match's action log, while the match controller has one; entries are written only while set.
    QPointer<GameActionLog> structuredLog;
    // The cells each seat sees as of its last vision pass; empty until one ran.
    std::unordered_map<Player, PositionSet> visiblePositions;

    // Builds the board from the board map loaded at start-up (the built-in board when none was loaded).
    GameState(PlayerState player1State, PlayerState player2State);
    GameState(const GameState&) = delete;
    GameState& operator=(const GameState&) = delete;

    // ---- Queries ----

    const Tile* getTile(Position position) const;
    Tile* getTile(Position position);
    // The units of `unitsById` in order, as a live view: do not add or remove units while walking it.
    auto allUnits() const { return unitsById | std::views::values; }
    // A new list of the seat's units in allUnits() order, dead ones still on the board included.
    std::vector<UnitRef> getPlayerUnits(Player seat) const;
    PlayerState& getPlayerState(Player seat) { return seat == Player::player1 ? player1 : player2; }
    const PlayerState& getPlayerState(Player seat) const { return seat == Player::player1 ? player1 : player2; }
    PlayerState& getCurrentPlayerState() { return getPlayerState(currentPlayer); }
    const PlayerState& getCurrentPlayerState() const { return getPlayerState(currentPlayer); }
    // The unit covering the cell, or null.
    const UnitRef& getUnitAt(Position position) const;
    // The unit with that instance id, or null.
    const UnitRef& getUnitById(const std::string& instanceId) const;

    std::vector<Position> getWallPositions(Player seat) const { return quorvane::getWallPositions(seat); }
    bool isValidSetupPosition(Position position, Player seat) const;
    bool isInStartingBase(int row, int col, Player seat) const;

    // A Sun cycle: (turnNumber - 1) mod 6 < 3.
    bool isSunCycle() const;

    // Whether the cell is among those the seat saw in its last vision pass.
    bool isVisibleTo(Position position, Player seat) const;

    // The seat's chosen castle card, or a new default castle card for the seat.
    std::shared_ptr<const CardModel> getCastleCardForPlayer(Player seat) const;
    // The card's Flow cost for the seat after the cost reductions of the seat's living units.
    int getEffectiveCost(const CardModel& card, Player seat) const;
    // Some unit of the seat carries a possessed item with that card id.
    bool isPossessedItemEquipped(const std::string& cardId, Player seat) const;

    bool isGameOver() const;
    std::optional<Player> getWinner() const;
    std::optional<std::string> getGameOverReason() const;
    GameOverResult checkGameOver() const;

    // ---- Changes ----

    // Sets the unit's anchor to `position` (also when refused), then indexes it when every cell of its
    // footprint lies on the board, has an enterable tile and is free.
    bool placeUnit(const UnitRef& unit, Position position);
    // Moves a unit that has not moved yet and has move left; checks neither path, distance, phase, turn
    // nor owner. Updates the "waterlogged" status for the new cell.
    bool moveUnit(const UnitRef& unit, Position position);
    // Takes the unit off the board; its card goes to its owner's scrap pile unless it is a building.
    void removeUnit(const UnitRef& unit);
    // The plain resolution of one attack: damage, shields, counter-attack, first and double strike, and
    // the removal of the fallen. False (and no change) when the attack is not allowed. `manifest` picks
    // the damage kind; none lets the basic attack choose.
    bool attack(const UnitRef& attacker, const UnitRef& defender,
                const std::optional<std::string>& manifest = std::nullopt);
    // None on success, else the player-facing reason.
    std::optional<std::string> demolishWall(const UnitRef& wall, Player seat);
    // Both seats' 12 walls, without the placement tests. A null card uses the built-in wall.
    void placeStartingWalls(std::shared_ptr<const CardModel> wallCard = nullptr);
    // Rebuilds the item bonus layer of every unit that carries items, for the current Sun or Moon.
    void recalculateAllUnitBonuses();
    // "<prefix>_<n>" with one counter for every prefix of the match.
    std::string generateInstanceId(const std::string& prefix);

private:
    void indexUnit(const UnitRef& unit);
    void unindexUnit(const UnitOnBoard& unit);
    bool cellsAreFree(const std::vector<Position>& cells, const std::string* ignoredId) const;

    int instanceCounter_ = 0;
};

}  // namespace quorvane
