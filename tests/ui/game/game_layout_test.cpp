/*
 * Pins the arithmetic behind the game screen with plain function calls and no widgets: how a
 * window is split into panels, how a board size becomes cell boxes and a point becomes a cell, and
 * which size or colour a card, cycle or tile gets. Many expectations are literal pixel values, so
 * a changed margin, gap or share fails here.
 */
#include <gtest/gtest.h>

#include "model/tile.h"
#include "ui/game/board_geometry.h"
#include "ui/game/board_view_model.h"
#include "ui/game/game_screen_layout.h"

namespace quorvane::testing {
namespace {

// The setting is cut to a quarter of the window and then raised to at least 80, in that order:
// 1000 / 4 = 250 replaces a setting of 300, while 300 / 4 = 75 ends at 80.
TEST(GameScreenLayout, TheActionPanelKeepsItsSettingUntilAQuarterOfTheWindowIsNarrowerAndNeverGoesBelow80) {
    struct Case {
        double window;
        double setting;
        double width;
    };
    for (const Case& c :
         {Case{1280, 300, 300}, Case{1000, 300, 250}, Case{300, 300, 80}, Case{1920, 200, 200}, Case{100, 120, 80}}) {
        EXPECT_DOUBLE_EQ(effectiveActionPanelWidth(c.setting, c.window), c.width) << c.window << " " << c.setting;
        const GameScreenLayout layout =
            GameScreenLayout::compute(QSizeF(c.window, 700), c.setting, 175, 500, 175, 840, 160);
        EXPECT_DOUBLE_EQ(layout.actionPanel.width(), c.width);
        EXPECT_DOUBLE_EQ(layout.actionPanel.right(), c.window);
    }
}

// The numbers after the setting are shares, not pixels: 175 to 500 to 175 across the info panel,
// board and player panel.
TEST(GameScreenLayout, PanelsShareTheLeftRegionByTheirFlexWith2PxSeparators) {
    const GameScreenLayout layout = GameScreenLayout::compute(QSizeF(1280, 720), 200, 175, 500, 175, 840, 160);
    EXPECT_DOUBLE_EQ(layout.handArea.top(), layout.infoPanel.bottom() + 4);  // the inset and the separator
    EXPECT_DOUBLE_EQ(layout.handArea.bottom(), 720);
    EXPECT_DOUBLE_EQ(layout.board.left(), layout.infoPanel.right() + 2);
    EXPECT_DOUBLE_EQ(layout.playerPanel.left(), layout.board.right() + 2);
    EXPECT_NEAR(layout.board.width() / layout.infoPanel.width(), 500.0 / 175.0, 1e-9);
    EXPECT_DOUBLE_EQ(layout.actionPanel.left(), layout.handArea.right() + 2);
}

TEST(BoardGeometry, CellsAndUnitBoxesOfA930By780Board) {
    // 15 cells of 60, 14 gaps of 1 and two margins of 8 make 930; 780 works the same way with 50.
    // Column 3 therefore starts at 8 + 3 × 61 = 191 and row 2 at 8 + 2 × 51 = 110.
    const BoardGeometry board(QSizeF(930, 780));
    EXPECT_DOUBLE_EQ(board.cellWidth(), 60);
    EXPECT_DOUBLE_EQ(board.cellHeight(), 50);
    EXPECT_EQ(board.cellRect({2, 3}), QRectF(191, 110, 60, 50));
    EXPECT_EQ(board.numberAnchor({2, 3}), QPointF(213, 117));
    // A 2 x 2 footprint has {5, 5} as its top left cell: 8 + 5 × 61 = 313, width 2 × 60 + 1. The 3
    // x 3 one is centred on that cell and starts one earlier, at 8 + 4 × 61 = 252.
    EXPECT_EQ(board.footprintRect({5, 5}, 2, 2), QRectF(313, 263, 121, 101));
    EXPECT_EQ(board.footprintRect({5, 5}, 3, 3), QRectF(252, 212, 182, 152));
    // A moving unit at a whole cell lines up with its footprint.
    EXPECT_EQ(board.movingRect(5, 5, 3, 3), board.footprintRect({5, 5}, 3, 3));
}

TEST(BoardGeometry, APointFindsItsCellAndGapsAndMarginsFindNone) {
    const BoardGeometry board(QSizeF(930, 780));
    EXPECT_EQ(board.cellAt(QPointF(191, 110)), Position(2, 3));
    EXPECT_EQ(board.cellAt(QPointF(250.5, 159.5)), Position(2, 3));
    EXPECT_EQ(board.cellAt(QPointF(251.5, 120)), std::nullopt) << "the 1 px gap";
    EXPECT_EQ(board.cellAt(QPointF(4, 4)), std::nullopt) << "the margin";
    EXPECT_EQ(board.cellAt(QPointF(925, 775)), std::nullopt);
    EXPECT_EQ(board.cellAt(QPointF(921, 771)), Position(14, 14));
    // The box ends at x = 251, short of column 4 at 252, so a cell's own box gives back that cell
    // alone.
    const BoardGeometry::CellRange range = board.cellsIn(board.cellRect({2, 3}));
    EXPECT_EQ(range.firstRow, 2);
    EXPECT_EQ(range.lastRow, 2);
    EXPECT_EQ(range.firstCol, 3);
    EXPECT_EQ(range.lastCol, 3);
}

TEST(HandStripLayout, CardSizesFollowTheStripHeight) {
    EXPECT_EQ(handCardSize(142), QSizeF(120, 142));
    EXPECT_EQ(handCardSize(34), QSizeF(40, 55));
}

// The frames repeat every six cycles: 7 looks like 1, and 0 like 6.
TEST(GameScreenFrames, CyclesOneToThreeAreSunAndFourToSixMoon) {
    struct Case {
        int cycle;
        quint32 frame;
    };
    for (const Case& c : {Case{1, 0xFFFFB300}, Case{3, 0xFFFFB300}, Case{4, 0xFF42A5F5}, Case{6, 0xFF42A5F5},
                          Case{7, 0xFFFFB300}, Case{0, 0xFF42A5F5}})
        EXPECT_EQ(cycleFrameColor(c.cycle), c.frame) << c.cycle;
}

// An upgrade overrides the colour of the type. A null tile is accepted and has a grey of its own.
TEST(GameColors, TilesAreColouredByUpgradeThenType) {
    Tile river({0, 0}, TileType::river);
    EXPECT_EQ(tileColor(&river), 0xFF4A90C2u);
    river.upgrade = TileUpgrade::woodBridge();
    EXPECT_EQ(tileColor(&river), 0xFF8B4789u);
    const Tile mouth({0, 0}, TileType::riverOcean);
    EXPECT_EQ(tileColor(&mouth), 0xFF2E7D9Au);
    EXPECT_EQ(tileIcon(&mouth), tileIcon(nullptr)) << "help-outline";
    EXPECT_EQ(tileColor(nullptr), 0xFF9E9E9Eu);
}

}  // namespace
}  // namespace quorvane::testing
