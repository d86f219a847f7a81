#include "rules/builder_placement.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/match_fixture.h"

namespace quorvane {
namespace {

using testing::makeEffect;
using testing::MatchFixture;
using Cells = std::vector<Position>;

class BuilderPlacement : public ::testing::Test {
protected:
    // A builder of `materials` for player 2, with its four neighbours seen by player 2 and laid as grass.
    UnitRef builderAt(Position at, std::vector<std::string> materials = {"wood"}, std::string trigger = "passive") {
        auto unit = match.place({.card = {.effects = {makeEffect(trigger, "builder", Json{{"materials", materials}})}},
                                 .owner = Player::player2,
                                 .at = at});
        for (Position cell : at.orthogonalNeighbors())
            if (Tile* tile = match->getTile(cell)) {
                tile->type = TileType::grass;
                tile->upgrade.reset();
                match.sees(Player::player2, {cell});
            }
        return unit;
    }

    Cells cellsFor(std::optional<std::string> material = "wood",
                   std::optional<std::vector<std::string>> terrain = std::nullopt) {
        return getBuilderPlacementPositions(Player::player2, match.state(), material, terrain);
    }

    MatchFixture match;
};

TEST_F(BuilderPlacement, FreeSeenNeighboursWithATileInOrderUpDownLeftRight) {
    builderAt({7, 7});
    EXPECT_EQ(cellsFor(), (Cells{{6, 7}, {8, 7}, {7, 6}, {7, 8}}));
    EXPECT_EQ(cellsFor(std::nullopt), Cells{});
    EXPECT_EQ(cellsFor("stone"), Cells{});

    match.place({.owner = Player::player1, .at = {6, 7}});  // occupied
    match->visiblePositions[Player::player2].clear();       // (8, 7) out of sight
    match.sees(Player::player2, {{6, 7}, {7, 6}, {7, 8}});
    match->tiles.erase(Position{7, 6});  // no tile
    EXPECT_EQ(cellsFor(), (Cells{{7, 8}}));
}

TEST_F(BuilderPlacement, EdgesSharedCellsAndOtherEffects) {
    builderAt({0, 7});
    EXPECT_EQ(cellsFor(), (Cells{{1, 7}, {0, 6}, {0, 8}}));

    builderAt({2, 7}, {"stone", "wood"});  // shares (1, 7)
    EXPECT_EQ(cellsFor(), (Cells{{1, 7}, {0, 6}, {0, 8}, {3, 7}, {2, 6}, {2, 8}}));

    builderAt({10, 3}, {"wood"}, "on_play");  // not a passive builder
    EXPECT_EQ(cellsFor().size(), 6u);
}

TEST_F(BuilderPlacement, TerrainRules) {
    builderAt({7, 7});
    auto lay = [this](Position cell, TileType type, bool bridge = false) {
        Tile& tile = *match->getTile(cell);
        tile.type = type;
        if (bridge)
            tile.upgrade = TileUpgrade::woodBridge();
    };
    // Without a terrain list water is refused, bridged or not; a coast is land enough.
    lay({6, 7}, TileType::river, true);
    lay({8, 7}, TileType::ocean);
    lay({7, 6}, TileType::riverOcean);
    lay({7, 8}, TileType::coast);
    EXPECT_EQ(cellsFor(), (Cells{{7, 8}}));

    // With one only the listed types count, and never under a wood bridge.
    lay({8, 7}, TileType::river);
    EXPECT_EQ(cellsFor("wood", std::vector<std::string>{"river", "riverOcean"}), (Cells{{8, 7}, {7, 6}}));
}

}  // namespace
}  // namespace quorvane
