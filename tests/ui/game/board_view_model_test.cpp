/*
 * Checks what the board shows one viewer, from game state through the view model to painted
 * pixels. Tests place units, adjust the state or the input mode directly, then build a model and
 * read its cells, large units and marks. Visibility must be brought up to date before the model is
 * built, which look() does; tests that set visibility by hand build the model themselves. Several
 * tests also ask shownUnitAt about the same cells, so that the picture and the lookup by cell
 * cannot drift apart.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "controller/controller_fixture.h"
#include "model/footprint.h"
#include "model/tile.h"
#include "support/game_manager_probe.h"
#include "support/match_fixture.h"
#include "support/packaged_cards.h"
#include "support/unit_fixtures.h"
#include "ui/game/board_view_model.h"
#include "ui/game/game_board_widget.h"
#include "ui/game/unit_art_painter.h"
#include "ui/ui_test_fixture.h"

namespace quorvane::testing {
namespace {

// A person's main phase (seat 1) on a board with no units yet; each test places its own and looks.
class BoardViewModelTest : public UiTest {
protected:
    BoardViewModelTest() : match(time.clock()) {}

    // Puts a square unit of size x size cells on the board straight through the harness, without
    // playing a card. The fixed numbers (move 2, attack 3, range 1) keep units alike, so a test
    // varies just owner, place, size and id.
    UnitRef place(Player owner, Position at, int size = 1, const std::string& id = "unit_test",
                  std::vector<std::string> manifests = {}) {
        UnitCardRecipe recipe;
        recipe.id = id;
        recipe.width = size;
        recipe.height = size;
        recipe.move = 2;
        recipe.atk = 3;
        recipe.attackRange = 1;
        recipe.basicAttackManifests = std::move(manifests);
        // Reads the list from the recipe because the parameter has been moved from by now.
        for (const std::string& kind : recipe.basicAttackManifests)
            recipe.manifestAtk[kind] = 3;
        return match.harness.place(makeUnitCard(recipe), owner, at);
    }
    // Recomputes what is seen before building the model. A test that edits visiblePositions itself
    // must not come through here, or its edit is overwritten.
    BoardViewModel look() {
        match.see();
        return makeBoardViewModel(*match.harness);
    }
    void bush(Position at) { match.state().getTile(at)->upgrade = TileUpgrade::bush(); }

    PersonMainPhase match;
};

// Covers three ways of not being shown: out of sight, in a bush, and stealthed over several cells.
// Each must be missing both from the model and from shownUnitAt.
TEST_F(BoardViewModelTest, AHiddenOrConcealedEnemyIsNeverShownNorReportedByATap) {
    // Concealment lifts next to a unit of the viewer: the bushes stand two cells away from any.
    place(Player::player1, {13, 0});
    const UnitRef far = place(Player::player2, {0, 14});                    // out of sight
    const UnitRef hiding = place(Player::player2, {11, 1});                 // in sight, in a bush
    const UnitRef large = place(Player::player2, {9, 1}, 2, "large_test");  // in sight, stealthed
    bush({11, 1});
    large->addStatusEffect("Stealthed");
    const BoardViewModel board = look();

    // The visibility asserts here and below pin down the reason for the missing unit: this cell is
    // fogged, while the bush cell is in sight and hides its unit by concealment.
    ASSERT_FALSE(board.at({0, 14}).visible);
    EXPECT_FALSE(board.at({0, 14}).unit);
    EXPECT_DOUBLE_EQ(board.at({0, 14}).fog, 0.85);
    EXPECT_EQ(shownUnitAt(*match.harness, {0, 14}), nullptr);

    ASSERT_TRUE(board.at({11, 1}).visible);
    EXPECT_FALSE(board.at({11, 1}).unit) << "concealed by the bush";
    EXPECT_EQ(shownUnitAt(*match.harness, {11, 1}), nullptr);

    const std::vector<Position> footprint = large->getOccupiedPositions();
    // At least one cell of the large unit must be in sight; otherwise an empty largeUnits would
    // prove fog and say nothing about stealth.
    ASSERT_TRUE(std::any_of(footprint.begin(), footprint.end(), [&](Position cell) { return board.at(cell).visible; }));
    EXPECT_TRUE(board.largeUnits.empty()) << "a concealed unit covering several cells is not drawn either";
    for (const Position& cell : large->getOccupiedPositions())
        EXPECT_EQ(shownUnitAt(*match.harness, cell), nullptr);

    // Out of the bush, both are seen again.
    match.state().getTile({11, 1})->upgrade.reset();
    large->statusEffects.clear();
    const BoardViewModel open = look();
    EXPECT_TRUE(open.at({11, 1}).unit);
    EXPECT_EQ(shownUnitAt(*match.harness, {11, 1}), hiding);
    // A unit of 2 x 2 cells is listed once, not once for each of its four cells.
    EXPECT_EQ(open.largeUnits.size(), 1u);
    EXPECT_EQ(shownUnitAt(*match.harness, {9, 1}), large);
}

// The units a swap may take wear a frame of their own (the cell's tint lies under the unit's art): the
// candidates one, the one already taken a stronger one; a unit that is no candidate wears none.
TEST_F(BoardViewModelTest, SwapCandidatesAndTheChosenUnitAreMarkedOnTheUnitItself) {
    const UnitRef first = place(Player::player1, {13, 3});
    const UnitRef second = place(Player::player1, {13, 5});
    // Left out of the candidate list below, so that an ordinary unit of the same owner is there to
    // compare with.
    place(Player::player1, {13, 7});
    // Starts the mode directly with two candidates and nothing picked yet, instead of playing the
    // spell.
    match.input().start(
        input_mode::SwapTargeting{packagedCard("minor_arcana/spell_neutral_planar_swap"), {first, second}, {}});
    BoardViewModel board = look();
    ASSERT_TRUE(board.at({13, 3}).unit && board.at({13, 7}).unit);
    EXPECT_EQ(UnitArtPainter::markOf(*board.at({13, 3}).unit), UnitMark::swapTarget);
    EXPECT_EQ(UnitArtPainter::markOf(*board.at({13, 7}).unit), UnitMark::none);
    // Picking one candidate must change that unit's mark alone; the model is built again because
    // look() returns it by value.
    match.input().togglePick(first);
    board = look();
    EXPECT_EQ(UnitArtPainter::markOf(*board.at({13, 3}).unit), UnitMark::swapSelected);
    EXPECT_EQ(UnitArtPainter::markOf(*board.at({13, 5}).unit), UnitMark::swapTarget);
}

// Compares pictures rather than model fields: the cell is grabbed with the concealed enemy in it
// and again after the enemy is removed. Any trace of the unit, such as a shadow or a bar, would
// make the two differ.
TEST_F(BoardViewModelTest, AConcealedEnemyLeavesNoPixelOnTheBoard) {
    place(Player::player1, {13, 0});
    const UnitRef hiding = place(Player::player2, {11, 1});
    bush({11, 1});
    GameBoardWidget board(*match.harness, match.harness->personInput());
    board.resize(930, 780);
    // The widget is refreshed without look(), so visibility has to be brought up to date by hand
    // first.
    match.see();
    board.refresh();
    const QImage withEnemy = board.grab().toImage();
    // Only the unit goes; the bush stays and visibility is not recomputed, so the unit is the one
    // difference between the two grabs.
    match.state().removeUnit(hiding);
    board.refresh();
    const QImage without = board.grab().toImage();
    // toAlignedRect() rounds outwards, so pixels the cell covers only in part are compared too.
    const QRect cell = board.geometry().cellRect({11, 1}).toAlignedRect();
    EXPECT_EQ(withEnemy.copy(cell), without.copy(cell));
}

TEST_F(BoardViewModelTest, TheViewersOwnUnitShowsUnderFogAndARememberedBuildingOnlyWhereAUnitStands) {
    const UnitRef own = place(Player::player1, {12, 2});
    const BoardViewModel first = look();
    EXPECT_TRUE(first.at({12, 2}).unit);

    // An enemy building seen once, then hidden: its cell shows it as remembered, without fog, shaded.
    const UnitRef wall = place(Player::player2, {10, 2}, 1, "wall_test");
    // The recipe makes an ordinary unit; the category is changed afterwards because the memory of
    // hidden cells concerns buildings.
    wall->category = UnitCategory::building;
    // Writes the memory by hand, so this test does not depend on how sightings are recorded.
    match.state().lastKnownBuildings[{10, 2}] = wall;
    match.state().visiblePositions[Player::player1].clear();
    // Built without look(), which would recompute the visibility just cleared.
    const BoardViewModel hidden = makeBoardViewModel(*match.harness);
    ASSERT_FALSE(hidden.at({10, 2}).visible);
    ASSERT_TRUE(match.state().isBuildingFogged({10, 2}, Player::player1));
    ASSERT_TRUE(hidden.at({10, 2}).unit);
    EXPECT_TRUE(hidden.at({10, 2}).unit->remembered);
    EXPECT_DOUBLE_EQ(hidden.at({10, 2}).fog, 0.0);
    EXPECT_TRUE(hidden.at({10, 2}).memoryShade);
    // The lookup gives the live unit itself, although the cell shows it as remembered.
    EXPECT_EQ(shownUnitAt(*match.harness, {10, 2}), wall);
    EXPECT_TRUE(hidden.at({12, 2}).unit) << "own unit on a hidden cell";
    EXPECT_DOUBLE_EQ(hidden.at({12, 2}).fog, 0.85);

    // The building gone, an empty hidden cell shows nothing even though it is remembered.
    match.state().removeUnit(wall);
    const BoardViewModel empty = makeBoardViewModel(*match.harness);
    EXPECT_FALSE(empty.at({10, 2}).unit);
    EXPECT_EQ(shownUnitAt(*match.harness, {10, 2}), nullptr);
}

// Here the memory is not written by hand: it has to arise from the first look, while the scout
// stands two rows away. The category is therefore set before that look.
TEST_F(BoardViewModelTest, ARememberedBuildingIsDrawnAsItWasLastSeen) {
    const UnitRef scout = place(Player::player1, {12, 2});
    const UnitRef wall = place(Player::player2, {10, 2}, 1, "wall_test");
    wall->category = UnitCategory::building;
    const BoardViewModel seen = look();
    ASSERT_TRUE(seen.at({10, 2}).unit);
    // The number is copied out now, since the wall itself is changed below.
    const std::int64_t seenHp = seen.at({10, 2}).unit->hp;

    // The scout leaves; out of sight the building is damaged.
    match.state().removeUnit(scout);
    // Damages the live unit only. If the model read the live unit, it would report seenHp - 4
    // instead of seenHp.
    wall->currentHp = seenHp - 4;
    // With the scout gone, the recomputed visibility no longer reaches the wall.
    const BoardViewModel hidden = look();
    ASSERT_FALSE(hidden.at({10, 2}).visible);
    ASSERT_TRUE(hidden.at({10, 2}).unit);
    EXPECT_TRUE(hidden.at({10, 2}).unit->remembered);
    EXPECT_EQ(hidden.at({10, 2}).unit->hp, seenHp);
}

// Valid moves are given as anchors, but the board must tint every cell the unit would cover from
// any of them. The test works out that union itself and compares it with the model cell by cell.
TEST_F(BoardViewModelTest, ASelectedLargeUnitIsYellowAndItsMoveCellsAreTheUnionOfCandidateFootprints) {
    match.state().phase = GamePhase::battlePhase;
    const UnitRef unit = place(Player::player1, {9, 2}, 2, "large_test");
    // The unit was placed without going through a turn, so it is arranged for battle before it is
    // selected.
    match.harness->match().arrangeBattleUnit(unit);
    match.input().selectUnit(unit);
    const BoardViewModel selected = look();
    for (const Position& cell : unit->getOccupiedPositions())
        EXPECT_EQ(selected.at(cell).highlight, CellHighlight::selection);
    EXPECT_EQ(selected.selectedCells.size(), 4u);

    match.input().toggleMoves();
    const BoardViewModel moving = look();
    const std::vector<Position> anchors = match.harness->match().getValidMovePositions(unit);
    ASSERT_FALSE(anchors.empty());
    for (int row = 0; row < 15; ++row) {
        for (int col = 0; col < 15; ++col) {
            const Position cell{row, col};
            const bool covered = std::any_of(anchors.begin(), anchors.end(),
                                             [&](Position anchor) { return isInFootprint(cell, anchor, 2, 2); });
            // The unit's own cells come first: a 2 x 2 unit moving by one cell overlaps its old
            // place, and the shared cells must stay yellow rather than turn into move targets.
            const CellHighlight expected = unit->occupiesPosition(cell) ? CellHighlight::selection
                                           : covered                    ? CellHighlight::moveTarget
                                                                        : CellHighlight::none;
            EXPECT_EQ(moving.at(cell).highlight, expected) << row << "," << col;
        }
    }
}

// A unit of the person's is marked ready while it has an activated ability it may use; once the ability
// has been used as often as the turn allows (twice here), the mark goes.
TEST_F(BoardViewModelTest, TheReadyMarkGoesOnceTheUnitsAbilityIsSpentForTheTurn) {
    const Position at{12, 2};
    const UnitRef unit = match.harness.place(packagedCard("minor_arcana/unit_black_049"), Player::player1, at);
    std::vector<std::shared_ptr<const CardModel>>& hand = match.state().player1.hand;
    // A reference into the state, so its size follows each card the ability takes. Three cards are
    // dealt for two uses: one is still held in the last round, so the refusal cannot come from an
    // empty hand.
    hand = {makeSpellCard(1, "neutral", "spare_a"), makeSpellCard(2, "neutral", "spare_b"),
            makeSpellCard(3, "neutral", "spare_c")};
    // Each round reads the mark first and then tries the ability. The hand goes 3, 2, 1 and stays
    // at 1, and the single error appears in the third round.
    for (const bool ready : {true, true, false}) {
        const BoardViewModel board = look();
        ASSERT_TRUE(board.at(at).unit);
        EXPECT_EQ(board.at(at).unit->hasReadyAction, ready) << hand.size() << " cards in hand";
        const std::size_t held = hand.size();
        match.harness->actions().onUseUnitAbility(unit, 0, hand.front());
        EXPECT_EQ(hand.size(), ready ? held - 1 : held) << "the ability is used only while it may be";
        EXPECT_EQ(match.harness.errors.size(), ready ? 0u : 1u);
    }
}

// Compares the preview with rectangles computed from the castle's own size, so the test holds
// whatever size the card has.
TEST_F(BoardViewModelTest, InSetUpTheHoveredCastleRectangleIsWhiteOverTheCyanCandidates) {
    GameState& game = match.state();
    game.phase = GamePhase::setup;
    // Sets the sub-phase directly, without playing the earlier steps of set-up.
    GameManagerProbe::setSetupSubPhase(match.harness->match(), SetupSubPhase::placeCastle);
    const std::vector<Position> candidates = match.harness->match().validCastlePositions();
    ASSERT_FALSE(candidates.empty());
    const auto castle = game.getCastleCardForPlayer(game.currentPlayer);
    // A castle card without stats counts as one cell.
    const int width = castle->stats ? castle->stats->width : 1;
    const int height = castle->stats ? castle->stats->height : 1;
    match.input().setHoveredPosition(candidates.front());
    const BoardViewModel board = look();
    int previewed = 0;
    for (const BoardCellModel& cell : board.cells) {
        const bool inside = isInFootprint(cell.position, candidates.front(), width, height);
        // A castle of several cells may be previewed from an anchor other than the hovered cell,
        // so the expected rectangle is searched for in list order; for a single cell, the hovered
        // cell is the rectangle.
        if (width * height > 1) {
            // The first candidate covering the hovered cell gives the rectangle.
            const Position* first = nullptr;
            for (const Position& anchor : candidates)
                if (isInFootprint(candidates.front(), anchor, width, height)) {
                    first = &anchor;
                    break;
                }
            EXPECT_EQ(cell.hoverPreview, isInFootprint(cell.position, *first, width, height));
        } else {
            EXPECT_EQ(cell.hoverPreview, inside);
        }
        previewed += cell.hoverPreview ? 1 : 0;
    }
    // The count catches a preview that is cut short or drawn twice: a 2 x 3 castle, for instance,
    // must mark exactly 6 cells.
    EXPECT_EQ(previewed, width * height);
    EXPECT_EQ(board.at(candidates.back()).highlight, CellHighlight::placementTarget);

    // Hidden set-up banner: no cyan, the preview stays.
    const BoardViewModel hidden = makeBoardViewModel(*match.harness, true);
    EXPECT_EQ(hidden.at(candidates.back()).highlight, CellHighlight::none);
    EXPECT_TRUE(hidden.at(candidates.front()).hoverPreview);
}

// Between the models only the turn number changes, so the different fill at {13, 7} comes from the
// turn. The last check shows that the two zones also differ from each other on the same turn.
TEST_F(BoardViewModelTest, BaseZonesAreTintedBySunAndMoon) {
    match.state().turnNumber = 1;
    EXPECT_EQ(look().at({13, 7}).fill, 0x80FFD54Fu);
    match.state().turnNumber = 4;
    const BoardViewModel moon = look();
    EXPECT_EQ(moon.at({13, 7}).fill, 0x4DFFE082u);
    EXPECT_EQ(moon.at({1, 7}).fill, 0x807986CBu);
}

}  // namespace
}  // namespace quorvane::testing
