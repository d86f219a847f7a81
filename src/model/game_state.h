#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <ranges>
#include <string>
#include <unordered_map>
#include <vector>

#include <tsl/ordered_map.h>

#include "model/board_layout.h"
#include "model/card_model.h"
#include "model/fog_memory.h"
#include "model/game_enums.h"
#include "model/match_context.h"
#include "model/player_state.h"
#include "model/position.h"
#include "model/seat_occupancy_memo.h"
#include "model/tile.h"
#include "model/unit_on_board.h"
#include "model/vision_position_set.h"
#include "model/vision_rules.h"

namespace quorvane {

using UnitRef = std::shared_ptr<UnitOnBoard>;

// The whole mutable state of one match: the board, every unit on it (indexed by each cell it covers and
// by instance id), both seats, whose turn it is, the phase, the cycle counter, the match's text log,
// vision and fog memory, and the match's context (clock, generator, ids, sinks).
//
// The rules, the executors, the turn loop, the computer player and the views read and change it in
// place; there is one per match and it is never copied. Units are shared with the player states (champion
// and castle) and with whoever holds a reference to them, so a unit taken off the board can still be
// asked about.
//
// It holds the data, its indexes and its queries (game_state.cpp, and game_state_vision.cpp for vision
// and fog memory); what resolves lives in the rules: the attack (rules/attack_resolution.h), moves
// (rules/unit_move.h), vision passes (rules/vision_pass.h), costs (rules/cost_rules.h), wall demolition
// (rules/wall_demolition.h) and game over (rules/win_condition.h).
class GameState {
public:
    using UnitsById = tsl::ordered_map<std::string, UnitRef>;
    using UnitsByPosition = std::unordered_map<Position, UnitRef, PositionHash>;

    PlayerState player1;
    PlayerState player2;
    Player currentPlayer = Player::player1;
    BoardTiles tiles;
    UnitsByPosition unitsByPosition;  // every cell a unit's footprint covers
    UnitsById unitsById;              // insertion order is the order of allUnits()
    GamePhase phase = GamePhase::mulligan;
    int turnNumber = 1;  // the counted turn: both seats' turns and the shared battle phase after them
    std::vector<std::string> log;
    // The match's clock, seeded generator, id source, action sink and board map; never null.
    std::shared_ptr<MatchContext> context;
    // The cells each seat sees as of its last vision pass; empty until one ran.
    std::unordered_map<Player, PositionSet> visiblePositions;
    // ---- Vision and fog memory (game_state_vision.cpp) ----
    // The bush cells each seat sees into because one of its units stands in the same bush patch.
    std::unordered_map<Player, PositionSet> bushVision;
    // The building last seen on each cell (the live unit), as the opponent saw it; only ever added to.
    std::unordered_map<Position, UnitRef, PositionHash> lastKnownBuildings;
    // A fog copy of each unit from the last time its opponent saw a cell of it; only ever replaced.
    std::unordered_map<std::string, std::shared_ptr<const UnitOnBoard>> lastKnownUnitStates;
    // Per seat and unit id, the turn at which the seat last saw the unit (not concealed).
    std::unordered_map<Player, std::unordered_map<std::string, int>> lastSeenTurns;
    // Per unit id, its anchor when its opponent last saw it.
    std::unordered_map<std::string, Position> lastKnownPositions;
    // What each seat's last vision pass computed its cells from (rules/vision_pass.cpp).
    std::unordered_map<Player, VisionPassMemo> visionMemo;

    // Builds the board from the context's board map (the built-in board when it has none).
    GameState(std::shared_ptr<MatchContext> matchContext, PlayerState player1State, PlayerState player2State);
    GameState(const GameState&) = delete;
    GameState& operator=(const GameState&) = delete;

    // ---- Queries ----

    // None off the board (rows and columns 0 to 14) or where the board has no tile.
    const Tile* getTile(Position position) const;
    // The same for changing the tile: it gives the board a new stamp (model/board_tiles.h), so the next
    // vision pass builds its blockers anew. Read through the const one to keep them.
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

    // Whether the counted turn is one of Sun: (turnNumber - 1) mod 6 < 3.
    bool isSunCycle() const;

    // Whether the cell is among those the seat saw in its last vision pass.
    bool isVisibleTo(Position position, Player seat) const;

    // ---- Vision, fog memory and concealment (game_state_vision.cpp) ----
    // As of the last vision pass (rules/vision_pass.h); nothing here recomputes them.

    // The seat's visible cells; empty before its first vision pass.
    const PositionSet& getVisiblePositions(Player seat) const;
    // Hidden from the seat by stealth, invisibility or a bush, although its cell may be visible.
    bool isUnitConcealed(const UnitOnBoard& unit, Player seat) const;
    // A stealthed or invisible unit is currently spotted by its opponent.
    bool isStealthOrInvisibilityRevealed(const UnitOnBoard& unit) const;
    // The opponent's units whose anchor the seat sees and that are not concealed, in allUnits() order.
    std::vector<UnitRef> getVisibleEnemyUnits(Player seat) const;
    UnitVisibilityState getUnitVisibilityState(const UnitOnBoard& unit, Player seat) const;
    bool hasLastKnownState(const std::string& instanceId) const;
    // The unit's fog copy, or null.
    std::shared_ptr<const UnitOnBoard> getLastKnownUnitState(const std::string& instanceId) const;
    // The building remembered on the cell, or null.
    UnitRef getLastKnownBuilding(Position position) const;
    // A building of the other seat is remembered on the cell and the seat does not see the cell now.
    bool isBuildingFogged(Position position, Player seat) const;
    // The opponent's living champion when the seat sees its anchor and it is not concealed; else null.
    UnitRef getVisibleEnemyChampion(Player seat) const;
    // The opponent's standing castle when the seat sees its anchor (castles do not hide); else null.
    UnitRef getVisibleEnemyCastle(Player seat) const;
    // The fog copy of the opponent's champion (castle) while it is not visible; else null.
    std::shared_ptr<const UnitOnBoard> getLastKnownEnemyChampion(Player seat) const;
    std::shared_ptr<const UnitOnBoard> getLastKnownEnemyCastle(Player seat) const;
    std::optional<int> getUnitLastSeenTurn(const std::string& instanceId, Player seat) const;
    // 0 when the seat never saw the unit; otherwise fading with the turns since it last did.
    double getFoggedUnitConfidence(const std::string& instanceId, Player seat) const;
    // The enemy units the computer player of the seat knows of: those it sees, then remembered ones.
    std::vector<AIUnitMemory> getKnownEnemyUnitsForAI(Player seat) const;

    // The seat's chosen castle card, or a new default castle card for the seat.
    std::shared_ptr<const CardModel> getCastleCardForPlayer(Player seat) const;
    // Some unit of the seat carries a possessed item with that card id.
    bool isPossessedItemEquipped(const std::string& cardId, Player seat) const;

    // ---- Changes ----

    // Refuses a unit that is already on the board (or whose id is); otherwise sets the unit's anchor to
    // `position` (also when refused), then indexes it when every cell of its footprint lies on the
    // board, has an enterable tile and is free.
    bool placeUnit(const UnitRef& unit, Position position);
    // Takes the unit off the board; its card goes to its owner's scrap pile unless the unit is a castle
    // or a wall, which no deck holds.
    void removeUnit(const UnitRef& unit);
    // Whether the unit's card goes to the scrap pile when the unit leaves the board: every unit's,
    // champion's, token's and structure's but a castle's (its "is_castle" card or the seat's castle)
    // and a wall's (the wall card).
    bool scrapsCardOnRemoval(const UnitOnBoard& unit) const;
    // Both seats' 12 walls, without the placement tests. A null card uses the built-in wall.
    void placeStartingWalls(std::shared_ptr<const CardModel> wallCard = nullptr);
    // Rebuilds the item bonus layer of every unit that carries items, for the current Sun or Moon.
    void recalculateAllUnitBonuses();
    // "<prefix>_<n>" with one counter for every prefix of the match.
    std::string generateInstanceId(const std::string& prefix);

    // Counts the changes of what a seat's knowledge of the board is built from: the cell index
    // (`unitsByPosition`), the seats' visible cells and bush sight, and the remembered buildings. What is
    // derived from them may be kept while the count stands still. The state's own changes count
    // themselves; code that changes those members in place calls noteChange().
    std::uint64_t changeCount() const { return changeCount_; }
    void noteChange() { ++changeCount_; }

    // ---- Index upkeep, for the rules that move units ----

    // Every cell lies on the board, has an enterable tile and is free (or held by the unit `ignoredId`).
    bool cellsAreFree(const std::vector<Position>& cells, const std::string* ignoredId) const;
    // Takes the unit out of both indexes, with no scrap pile.
    void unindexUnit(const UnitOnBoard& unit);

private:
    void indexUnit(const UnitRef& unit);

    int instanceCounter_ = 0;
    std::uint64_t changeCount_ = 0;
    // SeatSight's known occupancy of each seat (and of none), kept while changeCount() stands still.
    friend class SeatSight;
    mutable std::array<SeatOccupancyMemo, 3> seatOccupancy_;
};

}  // namespace quorvane
