/*
 * Tests two movement rules: whether one tile can take a unit, and which status a unit gains or
 * loses once it has moved. Both tests walk a table of labelled cases. The first rule is given only
 * the tile, its occupant and the mover, so path and distance play no part. The second is given the
 * anchor tile and the whole board, because a large unit also stands on cells beyond its anchor.
 */
#include "rules/movement_system.h"

#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "model/card_model.h"
#include "support/unit_fixtures.h"

namespace quorvane {
namespace {

using testing::makeEffect;
using testing::makeUnit;
using testing::makeUnitCard;
using testing::UnitCardRecipe;

// A bridge is an upgrade on the tile and leaves its type alone, so a bridged river is still a
// river, and the rule has to look at both.
Tile tileAt(Position cell, TileType type, bool bridged = false) {
    Tile tile(cell, type);
    if (bridged)
        tile.upgrade = TileUpgrade::woodBridge();
    return tile;
}

TEST(MovementSystem, ValidateMoveToTileLooksOnlyAtTheCell) {
    const UnitOnBoard mover = makeUnit();
    const UnitOnBoard other = makeUnit({}, "u2", Player::player2, {3, 3});
    struct Case {
        const char* label;
        Tile tile;
        const UnitOnBoard* occupant;
        bool valid;
    };
    // Rows and columns run from 0 to 14, so row 15 is the first one outside. Water is no obstacle
    // here; its effect comes as a status after the move. The mover counts as an occupant too, so a
    // unit cannot move onto its own cell.
    const std::vector<Case> cases{
        {"empty grass", tileAt({3, 3}, TileType::grass), nullptr, true},
        {"empty water", tileAt({3, 3}, TileType::river), nullptr, true},
        {"blocked", tileAt({3, 3}, TileType::blocked), nullptr, false},
        {"occupied", tileAt({3, 3}, TileType::grass), &other, false},
        {"its own cell", tileAt({7, 7}, TileType::grass), &mover, false},
        {"off the board", tileAt({15, 3}, TileType::grass), nullptr, false},
        {"negative column", tileAt({3, -1}, TileType::grass), nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(validateMoveToTile(c.tile, c.occupant, mover).isValid, c.valid);
    }
}

TEST(MovementSystem, WaterloggedAfterAMove) {
    BoardTiles tiles;
    // Grass everywhere, so that only the two river cells set below can make a unit wet through the
    // board map.
    for (int row = 0; row < 15; ++row)
        for (int col = 0; col < 15; ++col)
            tiles.insert({Position{row, col}, tileAt({row, col}, TileType::grass)});
    tiles[{4, 5}] = tileAt({4, 5}, TileType::river);
    // A 2 by 2 unit anchored at (7,7) covers rows and columns 7 and 8. This river touches that
    // area only at its corner, so it must not count.
    tiles[{9, 9}] = tileAt({9, 9}, TileType::river);

    // Adds river to the unit's own movement terrain, which spares it the status without flight or
    // hover.
    const auto swimmer = [](CardModel& card) { card.stats->movementTerrain = std::vector<std::string>{"river"}; };
    struct Case {
        const char* label;
        Tile anchorTile;
        UnitCardRecipe recipe;
        std::function<void(CardModel&)> adjust;
        const char* status;  // granted by an item, a buff, ...
        bool waterlogged;
    };
    // The anchor's terrain is taken from the tile passed in, not from the map: the map holds grass
    // at (2,2), yet the walker there is expected to get wet. The map matters for the other cells,
    // as with the large walker whose anchor is dry but whose cell (4,5) is river.
    const std::vector<Case> cases{
        {"walker on a river", tileAt({2, 2}, TileType::river), {}, {}, nullptr, true},
        {"walker on coast", tileAt({2, 2}, TileType::coast), {}, {}, nullptr, true},
        {"walker on a bridge", tileAt({2, 2}, TileType::river, true), {}, {}, nullptr, false},
        {"walker on grass", tileAt({2, 2}, TileType::grass), {}, {}, nullptr, false},
        {"flyer on a river", tileAt({2, 2}, TileType::river), {}, {}, "flying", false},
        {"hoverer on a river", tileAt({2, 2}, TileType::river), {}, {}, "hover", false},
        {"passive flyer on a river",
         tileAt({2, 2}, TileType::river),
         {.effects = {makeEffect("passive", "flying")}},
         {},
         nullptr,
         false},
        {"swimmer on a river", tileAt({2, 2}, TileType::river), {}, swimmer, nullptr, false},
        // A 2 by 2 unit anchored at (3,4) covers (3,4), (3,5), (4,4) and (4,5).
        {"large walker with a wet corner",
         tileAt({3, 4}, TileType::grass),
         {.width = 2, .height = 2},
         {},
         nullptr,
         true},
        {"large walker on dry cells", tileAt({7, 7}, TileType::grass), {.width = 2, .height = 2}, {}, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The unit is placed at the anchor tile's position, so the cells it covers agree with the
        // tile handed to the rule.
        UnitOnBoard unit(makeUnitCard(c.recipe, c.adjust), "u1", Player::player1, c.anchorTile.position);
        if (c.status)
            unit.addStatusEffect(c.status);
        const StatusUpdate update = getStatusUpdateAfterMove(unit, c.anchorTile, tiles);
        const std::vector<std::string> waterlogged{"waterlogged"};
        // Exactly one of the two lists names the status. A dry unit is told to drop it even though
        // it never had it, so callers must accept the removal of an absent status.
        EXPECT_EQ(update.statusesToAdd, c.waterlogged ? waterlogged : std::vector<std::string>{});
        EXPECT_EQ(update.statusesToRemove, c.waterlogged ? std::vector<std::string>{} : waterlogged);
    }
}

}  // namespace
}  // namespace quorvane
