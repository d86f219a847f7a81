/*
 * Exercises the board state a match runs on: placing and removing units, tile lookup, starting
 * walls, instance ids and seat queries. placeUnit fills two indexes, one by cell and one by id,
 * and removeUnit clears both, so the tests read a unit back through each or check that a refusal
 * left both alone. Each test gets its own MatchFixture and works on the state inside it, through
 * the fixture's helpers or by calling the state directly.
 */
#include "model/game_state.h"

#include <gtest/gtest.h>

#include "foundation/log.h"
#include "model/builtin_cards.h"
#include "support/match_fixture.h"

namespace quorvane {
namespace {

using testing::MatchFixture;
using testing::PlacedUnit;
using testing::UnitCardRecipe;

// Builds a unit that is not on the board yet; its anchor of 0,0 is only a start value that
// placeUnit replaces.
UnitRef makeRef(UnitCardRecipe recipe, std::string id, Player owner = Player::player1, UnitPlacement placement = {}) {
    return std::make_shared<UnitOnBoard>(testing::makeUnitCard(recipe), std::move(id), owner, Position{0, 0},
                                         placement);
}

class GameStateTest : public ::testing::Test {
protected:
    // Must be declared before state, which is a reference obtained from this object while the
    // members are initialised in declaration order.
    MatchFixture match;
    GameState& state = match.state();
};

TEST_F(GameStateTest, FreshStateStartsInMulliganOnTheBuiltInBoard) {
    // 15 rows times 15 columns, so 15 is the first row index without a tile.
    EXPECT_EQ(state.tiles.size(), 225u);
    EXPECT_EQ(state.phase, GamePhase::mulligan);
    EXPECT_EQ(state.turnNumber, 1);
    EXPECT_EQ(state.currentPlayer, Player::player1);
    EXPECT_TRUE(state.unitsById.empty());
    EXPECT_EQ(state.getTile({15, 0}), nullptr);
    ASSERT_NE(state.getTile({7, 7}), nullptr);
    EXPECT_TRUE(state.getTile({7, 7})->hasBridge());
}

TEST_F(GameStateTest, PlacedUnitIsIndexedByEveryFootprintCellAndById) {
    auto giant = makeRef({.width = 2, .height = 2}, "giant");
    // The footprint grows from the anchor towards higher rows and columns: 2x2 at 5,5 covers 5,5,
    // 5,6, 6,5 and 6,6, so 4,4 stays empty.
    ASSERT_TRUE(state.placeUnit(giant, {5, 5}));
    for (Position cell : giant->getOccupiedPositions())
        EXPECT_EQ(state.getUnitAt(cell), giant) << cell;
    EXPECT_EQ(giant->getOccupiedPositions().size(), 4u);
    EXPECT_EQ(state.getUnitById("giant"), giant);
    EXPECT_EQ(state.getUnitAt({4, 4}), nullptr);
    EXPECT_EQ(state.getUnitById("nobody"), nullptr);
}

TEST_F(GameStateTest, RefusedPlacementsIndexNothingButKeepTheNewAnchor) {
    match.place({.at = {4, 4}, .id = "occupant"});
    // Two different obstacles: this cell keeps a tile that no unit may enter, while the next one
    // loses its tile altogether.
    state.getTile({2, 2})->type = TileType::blocked;
    state.tiles.erase(Position{3, 3});

    struct Case {
        const char* name;
        UnitCardRecipe card;
        Position at;
    };
    // The 2x2 at 3,4 reaches row 4 and so hits the occupant at 4,4 though its own anchor is free;
    // the one at 14,14 would need row and column 15.
    const Case cases[] = {
        {"2x2 past the corner", {.width = 2, .height = 2}, {14, 14}},
        {"onto another unit", {}, {4, 4}},
        {"2x2 overlapping another unit", {.width = 2, .height = 2}, {3, 4}},
        {"onto a blocked tile", {}, {2, 2}},
        {"onto a cell without tile", {}, {3, 3}},
        {"off the board", {}, {-1, 0}},
    };
    // A new unit per case, all with the same id: had any of them been indexed, the id lookup would
    // find it.
    for (const Case& c : cases) {
        auto unit = makeRef(c.card, "refused");
        EXPECT_FALSE(state.placeUnit(unit, c.at)) << c.name;
        // A refused unit still carries the position it was refused at, so its position alone does
        // not prove that it stands there.
        EXPECT_EQ(unit->position, c.at) << c.name;
        EXPECT_EQ(state.getUnitById("refused"), nullptr) << c.name;
    }
    // Only the occupant is left in both indexes.
    EXPECT_EQ(state.unitsById.size(), 1u);
    EXPECT_EQ(state.unitsByPosition.size(), 1u);
}

// Placing a unit that stands on the board again must not leave its old cells pointing at it.
TEST_F(GameStateTest, PlacingAUnitAlreadyOnTheBoardIsRefused) {
    auto knight = match.place({.at = {5, 5}, .id = "knight"});
    // Unlike the refusals above, this one leaves the anchor alone, since the unit still stands at
    // 5,5 and is indexed there.
    EXPECT_FALSE(state.placeUnit(knight, {9, 9}));
    EXPECT_EQ(knight->position, (Position{5, 5}));
    EXPECT_EQ(state.getUnitAt({9, 9}), nullptr);
    // Another object with the same id: accepting it would make the id lookup lose the first
    // knight.
    auto twin = makeRef({}, "knight");
    EXPECT_FALSE(state.placeUnit(twin, {9, 9})) << "an id in use";
    EXPECT_EQ(state.getUnitById("knight"), knight);

    state.removeUnit(knight);
    EXPECT_TRUE(state.unitsByPosition.empty());
    EXPECT_TRUE(state.unitsById.empty());
    EXPECT_TRUE(state.placeUnit(knight, {9, 9})) << "off the board it may be placed again";
}

// The board is rows and columns 0 to 14, whatever cells a map file listed.
TEST_F(GameStateTest, CellsBeyondTheBoardHaveNoTile) {
    // Written straight into the map, so a tile does exist under each key and getTile has to refuse
    // by coordinate rather than by a failed lookup.
    for (Position cell : {Position{15, 3}, Position{3, -1}, Position{-1, -1}})
        state.tiles.insert_or_assign(cell, Tile(cell, TileType::grass));
    // The const view picks the const overload of getTile, which must keep to the same bounds.
    const GameState& view = state;
    for (Position cell : {Position{15, 3}, Position{3, -1}, Position{-1, -1}}) {
        EXPECT_EQ(state.getTile(cell), nullptr) << cell;
        EXPECT_EQ(view.getTile(cell), nullptr) << cell;
    }
}

TEST_F(GameStateTest, PlacementDiagnosticsGoToTheMatchsLogSlotOnly) {
    std::vector<std::string> printed;
    // setCaptureHook returns the hook it replaces. That one is put back before the checks, because
    // this lambda refers to a local vector that dies with the test.
    auto previous = Log::setCaptureHook([&](const std::string& line) { printed.push_back(line); });
    // Placed before this test fills the diagnostics slot, so its lines must show up neither on the
    // console nor in the list.
    match.place({.card = {.name = "Quiet"}, .at = {9, 9}});
    std::vector<std::string> lines;
    match.context().diagnostics = [&](const std::string& line) { lines.push_back(line); };
    match.place(
        {.card = {.name = "Archer", .attackRange = 2, .manifestAtk = {{"stab", 3}}, .basicAttackManifests = {"stab"}}});
    Log::setCaptureHook(previous);
    EXPECT_TRUE(printed.empty()) << "a match prints nothing on the console";
    const std::vector<std::string> expected = {
        "[GameState] === ATTACK CAPABILITY DEBUG ===",
        "[GameState] Placed unit: Archer",
        "[GameState]   attackRange: 2",
        "[GameState]   basicAttackManifests: [stab]",
        "[GameState]   hasManifestStats: true",
        "[GameState]   currentManifestAtk: {stab: 3}",
        "[GameState]   Manifest ATK values:",
        "[GameState]     - stab: 3",
        "[GameState]   ✓ canDeclareAttacks: true",
        "[GameState] === END DEBUG ===",
    };
    // The whole list is compared, so the order, the indentation and the absence of lines for the
    // first unit are checked together.
    EXPECT_EQ(lines, expected);
}

// Every card a deck dealt goes to its owner's scrap pile when its unit leaves the board, a structure
// (a building on the board) included; the starting walls and the castles belong to no deck.
TEST_F(GameStateTest, RemoveUnitScrapsEveryDeckCardButWallsAndCastles) {
    state.placeStartingWalls();
    // Wall numbers run on across the seats: player 1 has 0 to 11, so 12 is player 2's first.
    const UnitRef wall = state.getUnitById("player2_wall_12");
    ASSERT_NE(wall, nullptr);
    const struct {
        const char* what;
        UnitRef unit;
        bool scrapped;
    } cases[] = {
        {"unit", match.place({.owner = Player::player2, .at = {5, 5}}), true},
        {"champion", match.placeChampion(Player::player2, {3, 3}), true},
        {"deck structure",
         match.place({.card = {.name = "Rolling Bulwark", .isStructure = true},
                      .owner = Player::player2,
                      .at = {6, 6},
                      .placement = {.category = UnitCategory::building, .blocksMovement = true}}),
         true},
        {"wall", wall, false},
        {"castle", match.placeCastle(Player::player2, {1, 7}), false},
        // A castle card the pool left without its flag is still the seat's castle.
        {"unflagged castle",
         match.place({.card = {.name = "Keep", .isStructure = true},
                      .owner = Player::player1,
                      .at = {13, 7},
                      .placement = {.category = UnitCategory::building}}),
         false},
    };
    // Entry 5 is the castle card without its flag; being recorded as the seat's castle is what
    // keeps it out of the scrap pile. Reordering the cases would break this index.
    state.player1.castle = cases[5].unit;
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        auto& scrap = state.getPlayerState(entry.unit->owner).scrapPile;
        // Several entries share an owner, so the pile is emptied first and can hold at most this
        // unit's card.
        scrap.clear();
        // The table keeps its own reference, so the unit can still be read after it has left the
        // board.
        state.removeUnit(entry.unit);
        EXPECT_EQ(state.getUnitById(entry.unit->instanceId), nullptr);
        EXPECT_EQ(state.getUnitAt(entry.unit->position), nullptr);
        // Compares pointers: the pile must hold the very card object the unit was made from.
        EXPECT_EQ(scrap,
                  entry.scrapped ? std::vector{entry.unit->card} : std::vector<std::shared_ptr<const CardModel>>{});
    }
}

TEST_F(GameStateTest, StartingWallsAreNamedAndIndexedPlayer1First) {
    state.placeStartingWalls();
    EXPECT_EQ(state.unitsById.size(), 24u);
    // As many cells as units, since each wall fills one cell: 12 per seat.
    EXPECT_EQ(state.unitsByPosition.size(), 24u);
    std::vector<std::string> ids;
    for (const UnitRef& unit : state.allUnits())
        ids.push_back(unit->instanceId);
    EXPECT_EQ(ids.front(), "player1_wall_0");
    EXPECT_EQ(ids[11], "player1_wall_11");
    EXPECT_EQ(ids[12], "player2_wall_12");
    EXPECT_EQ(ids.back(), "player2_wall_23");

    const UnitRef& wall = state.getUnitAt({12, 4});
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->instanceId, "player1_wall_0");
    EXPECT_EQ(wall->card->id, "token_wall");
    EXPECT_EQ(wall->category, UnitCategory::building);
    EXPECT_EQ(wall->zIndex, 5);
    EXPECT_TRUE(wall->blocksMovement);
    EXPECT_TRUE(wall->blocksVision);
    EXPECT_EQ(wall->visionRange, 1);
    EXPECT_EQ(state.getPlayerUnits(Player::player2).size(), 12u);
}

TEST_F(GameStateTest, StartingWallsUseTheGivenWallCard) {
    auto card = testing::makeUnitCard({.id = "token_wall", .name = "Pool Wall", .hp = 12});
    state.placeStartingWalls(card);
    // Compared by pointer, on the last wall placed, so the given card has to be shared by the
    // walls rather than copied.
    EXPECT_EQ(state.getUnitById("player2_wall_23")->card, card);
}

TEST_F(GameStateTest, InstanceIdsShareOneCounterAcrossPrefixes) {
    // The prefix only labels the id; the number comes from one counter, so the second trap is
    // trap_3 and not trap_2.
    EXPECT_EQ(state.generateInstanceId("trap"), "trap_1");
    EXPECT_EQ(state.generateInstanceId("player1_unit"), "player1_unit_2");
    EXPECT_EQ(state.generateInstanceId("trap"), "trap_3");
}

TEST_F(GameStateTest, PlayerUnitsIsACopyInBoardOrderWithTheDead) {
    auto a = match.place({.owner = Player::player2, .at = {1, 1}});
    match.place({.owner = Player::player1, .at = {1, 2}});
    auto b = match.place({.owner = Player::player2, .at = {1, 3}});
    // Set directly, so nothing removes the unit: it is dead but still on the board and must still
    // be listed.
    b->currentHp = 0;
    auto units = state.getPlayerUnits(Player::player2);
    EXPECT_EQ(units, (std::vector<UnitRef>{a, b}));
    for (const UnitRef& unit : units)
        state.removeUnit(unit);  // changing the board while walking the copy is allowed
    EXPECT_EQ(state.unitsById.size(), 1u);
}

TEST_F(GameStateTest, SeatLookupsAndSetupQueries) {
    match.current(Player::player2);
    EXPECT_EQ(&state.getCurrentPlayerState(), &state.player2);
    EXPECT_EQ(&state.getPlayerState(Player::player1), &state.player1);
    EXPECT_EQ(state.getWallPositions(Player::player1).size(), 12u);
    EXPECT_TRUE(state.isInStartingBase(13, 7, Player::player1));
    EXPECT_FALSE(state.isInStartingBase(13, 7, Player::player2));
    // A setup cell is valid until a unit stands on it; 7,7, at the middle of the board, is refused
    // although it is empty.
    EXPECT_TRUE(state.isValidSetupPosition({1, 7}, Player::player2));
    match.place({.owner = Player::player2, .at = {1, 7}});
    EXPECT_FALSE(state.isValidSetupPosition({1, 7}, Player::player2));
    EXPECT_FALSE(state.isValidSetupPosition({7, 7}, Player::player2));
}

}  // namespace
}  // namespace quorvane
