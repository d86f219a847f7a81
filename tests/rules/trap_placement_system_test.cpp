/*
 * Checks where a player may put a trap, from the rule for a single tile up to the list of cells
 * for the whole board. The single check looks at the tile, the unit on it, the traps on it and the
 * phase, and reports the first rule broken. A separate check compares the tile type with the types
 * a trap allows. The board listing has to respect both and keep the order in which the tiles are
 * iterated.
 */
#include "rules/trap_placement_system.h"

#include <memory>
#include <unordered_map>
#include <vector>

#include <gtest/gtest.h>

#include "support/unit_fixtures.h"

namespace quorvane {
namespace {

using testing::makeUnit;

// Puts one trap on the tile for each owner given, in that order, so a test can place the player's
// own trap behind an opponent's.
Tile tileWithTraps(TileType type, std::vector<Player> trapOwners = {}) {
    Tile tile({5, 5}, type);
    for (Player owner : trapOwners) {
        TileTrap trap;
        trap.id = "trap_" + std::string(enumName(owner));
        trap.owner = owner;
        tile.addTrap(trap);
    }
    return tile;
}

TEST(TrapPlacement, ChecksInTheirOrder) {
    const auto me = Player::player1;
    const auto enemy = Player::player2;
    const auto main = GamePhase::mainPhase;
    const auto battle = GamePhase::battlePhase;
    struct Case {
        const char* label;
        GamePhase phase;
        std::optional<Player> occupant;
        Tile tile;
        TrapPlacementResult expected;
    };
    // The cases that break two rules fix the order: blocked tile, enemy unit, own trap, then
    // phase. The own trap case lists the opponent's trap first, so looking at the first trap alone
    // would miss it.
    const std::vector<Case> cases{
        {"free grass", main, {}, tileWithTraps(TileType::grass), TrapPlacementResult::valid()},
        {"own unit", main, me, tileWithTraps(TileType::grass), TrapPlacementResult::valid()},
        {"enemy unit", main, enemy, tileWithTraps(TileType::grass), TrapPlacementResult::enemyUnit()},
        {"blocked beats enemy unit", main, enemy, tileWithTraps(TileType::blocked), TrapPlacementResult::blockedTile()},
        {"opponent's trap", main, {}, tileWithTraps(TileType::grass, {enemy}), TrapPlacementResult::valid()},
        {"own trap", main, {}, tileWithTraps(TileType::grass, {enemy, me}), TrapPlacementResult::ownTrapPresent()},
        {"enemy unit beats own trap", main, enemy, tileWithTraps(TileType::grass, {me}),
         TrapPlacementResult::enemyUnit()},
        {"battle phase", battle, {}, tileWithTraps(TileType::grass), TrapPlacementResult::wrongPhase()},
        {"own trap beats phase",
         battle,
         {},
         tileWithTraps(TileType::grass, {me}),
         TrapPlacementResult::ownTrapPresent()},
        {"blocked beats phase", battle, {}, tileWithTraps(TileType::blocked), TrapPlacementResult::blockedTile()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(validateTrapPlacement(c.phase, c.occupant, me, c.tile), c.expected);
    }
    // The message is optional, so it is dereferenced here on a result known to be a refusal.
    EXPECT_EQ(*TrapPlacementResult::wrongPhase().errorMessage, "Can only place traps during main phase");
}

TEST(TrapPlacement, TileTypeRestriction) {
    const AllowedTrapTiles riverOnly = std::vector<TileType>{TileType::river};
    EXPECT_EQ(validateTileTypeRestriction(riverOnly, TileType::grass), TrapPlacementResult::tileTypeNotAllowed());
    EXPECT_EQ(*TrapPlacementResult::tileTypeNotAllowed().errorMessage, "This trap cannot be placed on this tile type");
    EXPECT_TRUE(validateTileTypeRestriction(riverOnly, TileType::river).isValid);
    // Without a list the type check accepts every type, blocked included. Refusing blocked tiles
    // is left to the placement check above.
    for (TileType type : allEnumValues<TileType>())
        EXPECT_TRUE(validateTileTypeRestriction(std::nullopt, type).isValid);
}

TEST(TrapPlacement, ValidPositionsWalkTheBoardInOrder) {
    // The expected lists are collected from the same map in the same loop order, so the
    // comparisons below test the order of the cells as well as their choice.
    BoardTiles tiles = createBoardTiles();
    std::vector<Position> openCells;
    std::vector<Position> riverCells;
    for (const auto& [cell, tile] : tiles) {
        if (tile.type != TileType::blocked)
            openCells.push_back(cell);
        if (tile.type == TileType::river)
            riverCells.push_back(cell);
    }
    // Without a river cell the comparison for river traps would hold for two empty lists and prove
    // nothing.
    ASSERT_FALSE(riverCells.empty());
    std::unordered_map<Position, std::unique_ptr<UnitOnBoard>> units;
    EXPECT_EQ(getValidTrapPositions(std::nullopt, units, GamePhase::mainPhase, Player::player1, tiles), openCells);
    EXPECT_EQ(getValidTrapPositions(std::vector<TileType>{TileType::river}, units, GamePhase::mainPhase,
                                    Player::player1, tiles),
              riverCells);
    // The phase rule applies to every cell, so in the wrong phase the list is empty and not an
    // error.
    EXPECT_TRUE(getValidTrapPositions(std::nullopt, units, GamePhase::drawPhase, Player::player1, tiles).empty());

    // An enemy unit and an own trap take their cells away; an own unit does not.
    const Position enemyCell = openCells[0];
    const Position trapCell = openCells[1];
    const Position friendCell = openCells[2];
    // The map key and the unit's own position have to name the same cell, hence the cell is passed
    // twice.
    units[enemyCell] = std::make_unique<UnitOnBoard>(makeUnit({}, "e", Player::player2, enemyCell));
    units[friendCell] = std::make_unique<UnitOnBoard>(makeUnit({}, "f", Player::player1, friendCell));
    TileTrap trap;
    trap.owner = Player::player1;
    tiles[trapCell].addTrap(trap);
    const auto cells = getValidTrapPositions(std::nullopt, units, GamePhase::mainPhase, Player::player1, tiles);
    // The first two open cells drop out, one for the enemy unit and one for the trap. The third,
    // with the player's own unit, moves to the front.
    EXPECT_EQ(cells.size(), openCells.size() - 2);
    EXPECT_EQ(cells.front(), friendCell);
    // For the other seat the trap is no obstacle, the unit at the first cell is its own, the third an enemy.
    const auto theirs = getValidTrapPositions(std::nullopt, units, GamePhase::mainPhase, Player::player2, tiles);
    ASSERT_EQ(theirs.size(), openCells.size() - 1);
    EXPECT_EQ(theirs[0], enemyCell);
    EXPECT_EQ(theirs[1], trapCell);
    // Only the third open cell is missing for this seat, so index 2 already holds the fourth one.
    EXPECT_EQ(theirs[2], openCells[3]);
}

}  // namespace
}  // namespace quorvane
