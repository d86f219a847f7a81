/*
 * Checks the layers drawn over the game board (effects, rising numbers, socket pop-ups, unit
 * overlays) on two points: when they run and stop their frames, and what a given viewer gets to
 * see. Most tests emit a controller's signal into a layer built on it, move the stopped clock by
 * hand, call frame() and read the layer's state back. The card test renders a pop-up card to an
 * image, and the last test drives a whole board with a match. Geometry and sight are shared
 * through kBoard and halfSight().
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "controller/controller_fixture.h"
#include "model/card_model.h"
#include "rules/vision_pass.h"
#include "support/unit_fixtures.h"
#include "ui/game/game_board_widget.h"
#include "ui/game/vfx/hitsplat_overlay.h"
#include "ui/game/vfx/socket_notification_overlay.h"
#include "ui/game/vfx/socket_popup_card.h"
#include "ui/game/vfx/unit_overlay_renderer.h"
#include "ui/game/vfx/vfx_renderer.h"
#include "ui/ui_test_fixture.h"

namespace quorvane::testing {
namespace {

// Fifteen columns at a pitch of 61 and fifteen rows at a pitch of 51, with the first cell at (8,
// 8): a cell's origin is (8 + col * 61, 8 + row * 51). The tests write expected pixels out in
// these numbers.
const BoardGeometry kBoard(QSizeF(930, 780));  // cells of 60 by 50

// The viewer (seat 1) sees rows 8 to 14 only and has a unit "own" at (3, 3), on a cell it does not see.
BoardSight halfSight() {
    BoardSight sight;
    sight.viewer = Player::player1;
    for (int row = 8; row < 15; ++row)
        for (int col = 0; col < 15; ++col)
            sight.seen[BoardSight::index({row, col})] = true;
    sight.ownUnits.insert("own");
    // Marked as an own cell while its seen flag stays unset, so a test can tell the own-cell rule
    // from plain sight.
    sight.ownCells[BoardSight::index({3, 3})] = true;
    // Concealment goes by unit id, so this unit can stand on a seen cell and still be withheld.
    sight.concealedUnits.insert("hidden");
    return sight;
}

class PresentationLayersTest : public UiTest {
protected:
    // With auto-advance off, time moves where a test advances it, which makes the ages and motion
    // values below exact.
    PresentationLayersTest() { time.clock().setAutoAdvance(false); }
};

// Builds an effect of one impact layer that starts at the present clock time. Source and target
// are cells; the pixel offsets stay unset, because deriving them from the board and the viewer's
// sight is the renderer's part and is what the tests check.
VfxInstance instanceOf(std::string id, std::optional<Position> source, std::optional<Position> target) {
    auto definition = std::make_shared<VfxDefinition>();
    VfxLayer layer;
    layer.category = VfxCategory::impact;
    definition->layers = {layer};
    VfxInstance instance;
    instance.id = std::move(id);
    instance.definition = definition;
    instance.startMicros = Clock::instance().nowMicros();
    instance.source = source;
    instance.target = target;
    return instance;
}

TEST_F(PresentationLayersTest, TheFlashFadesByTheSeventhFrameAndTheScreenEffectEndsOnTheNineteenth) {
    VfxController controller;
    // Built on the controller and declared after it, so that it is destroyed first.
    VfxRenderer layer(controller);
    layer.resize(930, 780);
    layer.setBoard(kBoard, BoardSight::everything());
    EXPECT_FALSE(layer.isRunningFrames());
    VfxScreenConfig config;
    config.flash = true;
    config.flashIntensity = 0.3;
    config.flashDuration = 0.1;
    config.shakeDuration = 0.2;
    Q_EMIT controller.onScreenEffect(config);
    EXPECT_TRUE(layer.isRunningFrames());
    EXPECT_DOUBLE_EQ(layer.flashOpacity(), 0.3);
    // The clock stands still here; the effect ages by calls to frame(). The counts fit 16 ms a
    // frame: six make 96 ms, short of the 100 ms flash, and seven make 112. Flash and shake add up
    // to 300 ms, which 18 frames (288 ms) do not reach and 19 (304 ms) do.
    for (int frame = 1; frame <= 19; ++frame) {
        layer.frame();
        if (frame == 6) {
            EXPECT_GT(layer.flashOpacity(), 0);
        }
        if (frame == 7) {
            EXPECT_EQ(layer.flashOpacity(), 0);
        }
        if (frame == 18) {
            EXPECT_TRUE(layer.screenEffect());
        }
    }
    EXPECT_FALSE(layer.screenEffect());
    EXPECT_FALSE(layer.isRunningFrames());

    // A flash without a duration draws nothing and ends after its shake.
    config.flashDuration = 0;
    Q_EMIT controller.onScreenEffect(config);
    EXPECT_EQ(layer.flashOpacity(), 0);
    // With no flash time, the 200 ms shake is left: 13 frames of 16 ms make 208 ms.
    for (int frame = 1; frame <= 13; ++frame)
        layer.frame();
    EXPECT_FALSE(layer.screenEffect());
}

TEST_F(PresentationLayersTest, TheEffectLayerRunsFramesOnlyWhileAnEffectRunsAndRepaintsOnlyItsArea) {
    VfxController controller;
    VfxRenderer layer(controller);
    layer.resize(930, 780);
    layer.setBoard(kBoard, BoardSight::everything());
    // The end of an effect the layer does not hold must not start the frames.
    Q_EMIT controller.onEffectEnded("vfx_unknown");
    EXPECT_FALSE(layer.isRunningFrames());
    Q_EMIT controller.onEffectStarted(instanceOf("vfx_0", Position{2, 3}, Position{4, 5}));
    ASSERT_EQ(layer.effects().size(), 1u);
    // Positions are row first, so {4, 5} puts column 5 in x and row 4 in y; adding 30 and 25 gives
    // the middle of the cell, (343, 237).
    EXPECT_EQ(layer.effects()[0].instance.targetOffset, QPointF(8 + 5 * 61 + 30, 8 + 4 * 51 + 25));
    EXPECT_EQ(layer.effects()[0].instance.sourceOffset, QPointF(8 + 3 * 61 + 30, 8 + 2 * 51 + 25));
    EXPECT_TRUE(layer.isRunningFrames());
    time.clock().advance(100);
    layer.frame();
    const QRect repainted = layer.lastRepaint().boundingRect();
    EXPECT_FALSE(repainted.isEmpty());
    // A twentieth of the board is 36270 square pixels, about twelve cells.
    EXPECT_LT(repainted.width() * repainted.height(), 930 * 780 / 20);
    EXPECT_TRUE(repainted.contains(QPoint(8 + 5 * 61 + 30, 8 + 4 * 51 + 25)));
    Q_EMIT controller.onEffectEnded("vfx_0");
    // The effect has ended, but its last picture still has to be wiped: one more frame repaints
    // the old area before the frames stop.
    layer.frame();
    EXPECT_TRUE(layer.lastRepaint().boundingRect().contains(QPoint(8 + 5 * 61 + 30, 8 + 4 * 51 + 25)));  // erased
    EXPECT_FALSE(layer.isRunningFrames());
}

TEST_F(PresentationLayersTest, EffectsAreDrawnOnlyWhereTheViewerSees) {
    VfxController controller;
    VfxRenderer layer(controller);
    layer.resize(930, 780);
    layer.setBoard(kBoard, halfSight());
    // The target decides: its cell in row 2 is unseen, so the effect is dropped although its
    // source is in view. The id is the effect's and has nothing to do with the concealed unit of
    // the same name.
    Q_EMIT controller.onEffectStarted(instanceOf("hidden", Position{9, 3}, Position{2, 3}));
    EXPECT_TRUE(layer.effects().empty());
    Q_EMIT controller.onEffectStarted(instanceOf("from_fog", Position{2, 3}, Position{9, 3}));
    ASSERT_EQ(layer.effects().size(), 1u);
    EXPECT_FALSE(layer.effects()[0].instance.sourceOffset);  // it starts at its target
    EXPECT_TRUE(layer.effects()[0].instance.targetOffset);
    // Cell (3, 3) is unseen but counts as the viewer's own, which is enough.
    Q_EMIT controller.onEffectStarted(instanceOf("at_own_unit", std::nullopt, Position{3, 3}));
    EXPECT_EQ(layer.effects().size(), 2u);
}

TEST_F(PresentationLayersTest, NumbersPopRiseAndFadeOnTheirDisplayTime) {
    // For 1200 ms: the pop peaks at 180 ms, the rise starts after 420 ms, the fade after 780 ms.
    struct Case {
        double ms;
        double scale, rise, opacity;
    };
    // A scale or rise of -1 means that the value is not checked in that row. The guards differ
    // because real rises are negative (-40 at the end). at() takes the share of the display time:
    // 180 ms of 1200 is 0.15, 420 is 0.35 and 780 is 0.65.
    for (const Case& c : std::vector<Case>{{0, 0, 0, 0},
                                           {120, -1, 0, 1},
                                           {180, 1.3, 0, 1},
                                           {420, 1.0, 0, 1},
                                           {780, 1.0, -1, 1},
                                           {1200, 0.8, -40, 0}}) {
        const HitsplatMotion motion = HitsplatMotion::at(c.ms / 1200);
        if (c.scale >= 0) {
            EXPECT_NEAR(motion.scale, c.scale, 1e-9) << c.ms;
        }
        if (c.rise != -1) {
            EXPECT_NEAR(motion.rise, c.rise, 1e-9) << c.ms;
        }
        EXPECT_NEAR(motion.opacity, c.opacity, 1e-9) << c.ms;
    }
    // Close to each turning point the value must already differ; the table alone would also pass
    // for a rise or fade that starts late.
    EXPECT_LT(HitsplatMotion::at(430.0 / 1200).rise, 0);
    EXPECT_LT(HitsplatMotion::at(790.0 / 1200).opacity, 1);
    EXPECT_LT(HitsplatMotion::at(170.0 / 1200).scale, 1.3);

    HitsplatController controller;
    HitsplatOverlay layer(controller);
    layer.resize(930, 780);
    layer.setBoard(kBoard, BoardSight::everything());
    Q_EMIT controller.hitsplatStream(HitsplatEvent::goldGain(5, Position{9, 9}, "u1"));
    ASSERT_EQ(layer.numbers().size(), 1u);
    EXPECT_EQ(layer.numbers()[0].durationMs, 1500);
    // The phases scale with the display time: 0.15 of 1500 ms.
    time.clock().advance(225);  // a gold number's pop peaks at 225 ms
    EXPECT_NEAR(layer.motionOf(layer.numbers()[0]).scale, 1.3, 1e-9);
}

TEST_F(PresentationLayersTest, NumbersStackPerUnitAndShowOnlyWhereTheViewerSees) {
    HitsplatController controller;
    HitsplatOverlay layer(controller);
    layer.resize(930, 780);
    layer.setBoard(kBoard, halfSight());
    Q_EMIT controller.hitsplatStream(HitsplatEvent::damage(3, Position{2, 2}, "enemy"));   // unseen cell
    Q_EMIT controller.hitsplatStream(HitsplatEvent::damage(3, Position{9, 2}, "hidden"));  // concealed unit
    EXPECT_TRUE(layer.numbers().empty());
    Q_EMIT controller.hitsplatStream(HitsplatEvent::damage(3, Position{3, 3}, "own"));  // own unit, unseen
    auto second = HitsplatEvent::healing(2, Position{3, 3}, "own");
    // Removal goes by event id, so the two numbers need different ids to be taken away one by one.
    second.id += "#2";
    Q_EMIT controller.hitsplatStream(second);
    ASSERT_EQ(layer.numbers().size(), 2u);
    EXPECT_EQ(layer.numbers()[0].stackIndex, 0);
    EXPECT_EQ(layer.numbers()[1].stackIndex, 1);
    EXPECT_TRUE(layer.isRunningFrames());
    Q_EMIT controller.removalStream("not_shown");
    EXPECT_EQ(layer.numbers().size(), 2u);
    Q_EMIT controller.removalStream(layer.numbers()[0].event.id);
    Q_EMIT controller.removalStream(second.id);
    EXPECT_TRUE(layer.numbers().empty());
    EXPECT_FALSE(layer.isRunningFrames());
}

TEST_F(PresentationLayersTest, SocketPopUpsShownBeforeTheBoardAppearAtOnceAndNewOnesEnter) {
    SocketNotificationController controller;
    // Both are shown before the overlay exists, so no signal can tell it of them; it has to take
    // them from the controller itself.
    controller.showNotification(nullptr, "Ember Sigil", std::string("Deals 2 damage"), "white", Position{9, 4});
    controller.showNotification(nullptr, "Shade Sigil", std::nullopt, "black", Position{2, 4});
    SocketNotificationOverlay layer(controller);
    layer.resize(930, 780);
    layer.setBoard(kBoard, halfSight());
    ASSERT_EQ(layer.popups().size(), 1u);  // the one at the unseen cell is not drawn
    EXPECT_DOUBLE_EQ(layer.entranceOf(layer.popups()[0]).opacity, 1.0);
    EXPECT_FALSE(layer.isRunningFrames());
    // The box is centred on the cell and starts 180 above it: row 9 begins at 8 + 9 * 51 = 467, so
    // the top is at 287. The height includes the description part because this notification has a
    // text.
    const QRectF rest = layer.restingBox(layer.popups()[0]);
    EXPECT_NEAR(rest.center().x(), kBoard.cellRect({9, 4}).center().x(), 1e-9);
    EXPECT_NEAR(rest.top(), kBoard.cellRect({9, 4}).top() - 180, 1e-9);
    EXPECT_EQ(rest.height(),
              SocketPopupCard::kBannerHeight + SocketPopupCard::kPreviewHeight + SocketPopupCard::kDescriptionHeight);

    // Near the top edge the pop-up goes below its cell.
    SocketNotificationEvent top;
    top.id = "top";
    top.cardName = "Top";
    top.karma = "neutral";
    // Row 1 begins at 59, so a box starting 180 higher would leave the widget. Column 14 has its
    // middle at x = 892, which puts the right edge to the test as well.
    top.position = Position{1, 14};
    // Sight now covers the whole board, yet the two pop-ups counted below are the old one and the
    // new one: the one withheld earlier at (2, 4) does not come back.
    layer.setBoard(kBoard, BoardSight::everything());
    Q_EMIT controller.notificationStream(top);
    ASSERT_EQ(layer.popups().size(), 2u);
    const SocketNotificationOverlay::Shown& entering = layer.popups()[1];
    EXPECT_GT(layer.restingBox(entering).top(), kBoard.cellRect({1, 14}).bottom());
    EXPECT_LE(layer.restingBox(entering).right(), 930);
    EXPECT_DOUBLE_EQ(layer.entranceOf(entering).opacity, 0);
    EXPECT_DOUBLE_EQ(layer.entranceOf(entering).scale, 0.6);
    EXPECT_TRUE(layer.isRunningFrames());
    time.clock().advance(400);
    // The entrance is over by 400 ms, and this frame lets the layer stop its frames.
    layer.frame();
    EXPECT_DOUBLE_EQ(layer.entranceOf(entering).opacity, 1);
    EXPECT_NEAR(layer.entranceOf(entering).scale, 1, 1e-9);
    EXPECT_FALSE(layer.isRunningFrames());
}

TEST_F(PresentationLayersTest, APopUpCardShowsTheKarmaGradientWithoutACardAndFallbackArtForMissingArt) {
    SocketNotificationEvent event;
    event.cardName = "Ember Sigil";
    event.karma = "white";
    const QImage bare = SocketPopupCard::render(event);
    EXPECT_EQ(bare.height(), SocketPopupCard::kBannerHeight + SocketPopupCard::kPreviewHeight);
    // Upper part of the preview: the karma's gold at 30 % over the dark fill.
    const QColor karmaTop = bare.pixelColor(70, SocketPopupCard::kBannerHeight + 10);
    // Gold has far more red than blue; the margin of 20 keeps a plain grey fill from passing.
    EXPECT_GT(karmaTop.red(), karmaTop.blue() + 20);

    auto card = std::make_shared<CardModel>();
    card->name = "Ember Sigil";
    card->type = "unit";
    card->art = CardArt{"assets/card_art/nowhere/missing.png", false, std::nullopt, std::nullopt};
    event.card = card;
    const QImage missing = SocketPopupCard::render(event);
    const QColor fallback = missing.pixelColor(12, SocketPopupCard::kBannerHeight + 50);
    // The fallback is told by its colour, a grey with equal red and blue, within 16 of 0x42 (50 to
    // 82).
    EXPECT_EQ(fallback.red(), fallback.blue());
    EXPECT_NEAR(fallback.red(), 0x42, 0x10);
    // Without a card the pop-up counts as a spell's; a unit card shows another icon.
    auto spell = std::make_shared<CardModel>();
    spell->type = "spell";
    // Copied while the event holds the unit card and then cleared, so the two events differ in
    // their card alone.
    SocketNotificationEvent bareEvent = event;
    bareEvent.card = nullptr;
    event.card = spell;
    EXPECT_EQ(SocketPopupCard::typeIcon(bareEvent), SocketPopupCard::typeIcon(event));
    event.card = card;
    EXPECT_NE(SocketPopupCard::typeIcon(bareEvent), SocketPopupCard::typeIcon(event));
}

// The board's overlay layer, with a match: whose overlays the viewer sees, and a moving unit's overlays
// travel with it.
TEST_F(PresentationLayersTest, TheBoardShowsOverlaysOfUnitsTheViewerMaySee) {
    time.clock().setAutoAdvance(true);
    PersonMainPhase match(time.clock());
    UnitOverlayController& overlays = match.harness->presentation().overlays();
    const UnitRef own = match.harness.place(makeUnitCard(), Player::player1, {10, 1});
    const UnitRef near = match.harness.place(makeUnitCard(), Player::player2, {9, 1});
    const UnitRef far = match.harness.place(makeUnitCard(), Player::player2, {1, 13});
    // Right beside the viewer's own unit, so distance cannot be why it is missing from the drawn
    // units.
    const UnitRef invisible = match.harness.place(makeUnitCard(), Player::player2, {10, 2});
    invisible->addStatusEffect("Invisible");
    match.see();
    // Each unit gets an overlay, so one that is missing below was filtered out. The same buff id
    // on four units must not merge them.
    for (const UnitRef& unit : {own, near, far, invisible})
        overlays.updateBuffOverlay("b", "physical", 3, 1, unit->instanceId);

    GameBoardWidget board(*match.harness, match.harness->personInput());
    board.resize(930, 780);
    MatchPresentation& channels = match.harness->presentation();
    board.showPresentation({overlays, channels.effects(), channels.hitsplats(), channels.socketNotifications()});
    board.refresh();
    const UnitOverlayFrame& drawn = board.presentation()->overlays()->content();
    EXPECT_TRUE(drawn.units.contains(own->instanceId));
    EXPECT_TRUE(drawn.units.contains(near->instanceId));
    EXPECT_FALSE(drawn.units.contains(far->instanceId));
    EXPECT_FALSE(drawn.units.contains(invisible->instanceId));
    EXPECT_EQ(drawn.overlays.size(), 2u);
    EXPECT_EQ(drawn.units.at(own->instanceId).origin, kBoard.cellOrigin(10, 1));

    // The drawn positions are the movement animator's to write; the test stands in for it.
    auto& moving = const_cast<std::map<std::string, VisualPosition>&>(match.harness->focus().animatingPositions());
    // Half a row above its cell: the origin's y becomes 8 + 9.5 * 51 = 492.5 while the unit still
    // stands in row 10.
    moving[own->instanceId] = VisualPosition{9.5, 1.0};
    board.refresh();
    EXPECT_EQ(board.presentation()->overlays()->content().units.at(own->instanceId).origin,
              QPointF(8 + 1 * 61, 8 + 9.5 * 51));
    moving.clear();

    // A removed overlay goes at once.
    overlays.removeAllForUnit(near->instanceId);
    EXPECT_FALSE(board.presentation()->overlays()->content().units.contains(near->instanceId));
}

}  // namespace
}  // namespace quorvane::testing
