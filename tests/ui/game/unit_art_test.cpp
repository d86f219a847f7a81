/*
 * Follows a unit's picture from its flags to its pixels. The first test feeds flags to markOf and
 * the mark to frameOf, with no match needed. The fixture tests place cards in a match, build a
 * board view model and read the look each cell holds, or paint hand-made looks and sample single
 * pixels. The last one fills the sprite store past its limit. Looks are plain values, so they can
 * be built by hand or taken from a board.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "controller/controller_fixture.h"
#include "model/builtin_cards.h"
#include "model/card_model.h"
#include "support/unit_fixtures.h"
#include "ui/game/board_view_model.h"
#include "ui/game/unit_art_painter.h"
#include "ui/ui_test_fixture.h"

namespace quorvane::testing {
namespace {

TEST(UnitArtMarkTest, TheHighestFlagInThePriorityOrderGivesTheOneHighlight) {
    // One combination of flags with the mark, frame colour and frame width it must give. The
    // initialisers are positional, so the order of the flags here must match every row below.
    struct Row {
        const char* name;
        UnitForm form;
        bool active, moving, tributeSelected, tributeTarget, swapSelected, swapTarget, attackTarget, effectTarget,
            ready;
        UnitMark mark;
        quint32 frame;
        double width;
    };
    // Rows raise lower flags beside the expected one to prove the order. The third sets
    // tributeSelected, tributeTarget and attackTarget together and must come out as
    // tributeSelected, 0xFFF44336 at width 3. The wall row raises six flags and must still give no
    // mark.
    const std::vector<Row> rows{
        {"active over attack target", UnitForm::unit, true, false, false, false, false, false, true, true, true,
         UnitMark::activeUnit, 0xFFFFC107, 3},
        {"moving", UnitForm::unit, false, true, false, false, false, false, true, false, false, UnitMark::moving,
         0xFF18FFFF, 2},
        {"tribute chosen over candidate", UnitForm::unit, false, false, true, true, false, false, true, false, false,
         UnitMark::tributeSelected, 0xFFF44336, 3},
        {"tribute candidate over attack", UnitForm::unit, false, false, false, true, false, false, true, false, false,
         UnitMark::tributeTarget, 0xFFFF5252, 2},
        {"swap chosen over candidate and attack", UnitForm::unit, false, false, false, false, true, true, true, false,
         false, UnitMark::swapSelected, 0xFF64FFDA, 3},
        {"swap candidate over attack", UnitForm::unit, false, false, false, false, false, true, true, false, false,
         UnitMark::swapTarget, 0xFF1DE9B6, 2},
        {"attack target over effect target", UnitForm::unit, false, false, false, false, false, false, true, true, true,
         UnitMark::attackTarget, 0xFFFFEB3B, 3},
        {"effect target over ready", UnitForm::unit, false, false, false, false, false, false, false, true, true,
         UnitMark::effectTarget, 0xFFE040FB, 3},
        {"ready", UnitForm::unit, false, false, false, false, false, false, false, false, true, UnitMark::readyAction,
         0xFF69F0AE, 2},
        {"nothing: the owner's colour", UnitForm::unit, false, false, false, false, false, false, false, false, false,
         UnitMark::none, 0xFFF44336, 1},
        {"castle as attack target", UnitForm::castle, false, false, false, false, false, false, true, false, false,
         UnitMark::attackTarget, 0xFFFFEB3B, 3},
        {"a wall never shows one", UnitForm::building, true, false, true, true, false, false, true, true, true,
         UnitMark::none, 0xFFF44336, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        UnitLook look;
        // Player 2's own frame colour is the same 0xFFF44336 as the chosen tribute's, so in those
        // rows the mark and the width, 1 against 3, tell them apart.
        look.owner = Player::player2;
        look.form = row.form;
        look.isActiveUnit = row.active;
        look.isMoving = row.moving;
        look.isTributeSelected = row.tributeSelected;
        look.isTributeTarget = row.tributeTarget;
        look.isSwapSelected = row.swapSelected;
        look.isSwapTarget = row.swapTarget;
        look.isAttackTarget = row.attackTarget;
        look.isEffectTarget = row.effectTarget;
        look.hasReadyAction = row.ready;
        const UnitMark mark = UnitArtPainter::markOf(look);
        EXPECT_EQ(mark, row.mark);
        const UnitArtPainter::Frame frame = UnitArtPainter::frameOf(mark, look.owner);
        EXPECT_EQ(frame.color, row.frame);
        EXPECT_DOUBLE_EQ(frame.width, row.width);
        // A glow goes with a mark: the plain owner's frame has none, and each marked frame has at
        // least one.
        EXPECT_EQ(frame.glow.empty(), mark == UnitMark::none);
    }
}

class UnitArtTest : public UiTest {
protected:
    UnitArtTest() : match(time.clock()) {}

    UnitRef place(UnitCardRecipe recipe, Position at, Player owner = Player::player1) {
        return match.harness.place(makeUnitCard(recipe), owner, at);
    }
    const UnitLook& lookAt(const BoardViewModel& board, Position at) {
        EXPECT_TRUE(board.at(at).unit.has_value());
        // The check above does not stop the test, so an empty cell yields this default look
        // instead of a read through an empty optional. It is static because the result is a
        // reference. For a filled cell the reference points into the board, which must outlive it.
        static const UnitLook none;
        return board.at(at).unit ? *board.at(at).unit : none;
    }

    PersonMainPhase match;
};

TEST_F(UnitArtTest, EachOccupantShowsItsNumbersInItsForm) {
    UnitCardRecipe fighter;
    fighter.id = "fighter_test";
    fighter.hp = 7;
    fighter.basicAttackManifests = {"slash", "fire"};
    // The second attack is the stronger one, so "3/7" shows that the list's order decides; taking
    // the highest would give "5/7".
    fighter.manifestAtk = {{"slash", 3}, {"fire", 5}};
    place(fighter, {9, 1});

    // Names no basic attack, so its text is the hit points alone.
    UnitCardRecipe unarmed;
    unarmed.id = "unarmed_test";
    unarmed.hp = 7;
    place(unarmed, {9, 2});

    UnitCardRecipe pacifist = fighter;
    pacifist.id = "pacifist_test";
    // An attack of 0 counts as no attack: the text is "7" and not "0/7". Both the map and the list
    // are replaced, since the copied recipe still holds the fighter's slash and fire.
    pacifist.manifestAtk = {{"slash", 0}};
    pacifist.basicAttackManifests = {"slash"};
    place(pacifist, {10, 1});

    UnitCardRecipe hero = fighter;
    hero.id = "hero_test";
    const UnitRef champion = place(hero, {10, 2});
    // The category is changed on the placed unit itself, and this has to happen before the view
    // model is built. The hero's recipe differs from the fighter's only in its id, so the star
    // comes from the category.
    champion->category = UnitCategory::champion;

    UnitCardRecipe keep;
    keep.id = "keep_test";
    keep.hp = 20;
    // The castle and the wall below are both given the building category, yet their forms must
    // differ, so the category alone does not decide the form.
    keep.isCastle = true;
    keep.isStructure = true;
    const UnitRef castle = place(keep, {11, 1});
    castle->category = UnitCategory::building;

    const UnitRef wall = match.harness.place(builtinWallCard(), Player::player1, {13, 0});
    wall->category = UnitCategory::building;

    match.harness.controller->match().arrangeState().player1.flow = 10;
    match.see();
    const BoardViewModel board = makeBoardViewModel(*match.harness);

    const UnitLook& first = lookAt(board, {9, 1});
    EXPECT_EQ(first.form, UnitForm::unit);
    EXPECT_FALSE(first.star);
    EXPECT_EQ(UnitArtPainter::statsText(first), QStringLiteral("3/7"));  // the first attack kind's ATK
    EXPECT_EQ(UnitArtPainter::statsText(lookAt(board, {9, 2})), QStringLiteral("7"));
    EXPECT_EQ(UnitArtPainter::statsText(lookAt(board, {10, 1})), QStringLiteral("7"));
    EXPECT_TRUE(lookAt(board, {10, 2}).star);
    EXPECT_EQ(lookAt(board, {11, 1}).form, UnitForm::castle);
    EXPECT_EQ(lookAt(board, {13, 0}).form, UnitForm::building);
}

TEST_F(UnitArtTest, AStartingUnitCarriesTheStar) {
    UnitCardRecipe recipe;
    recipe.id = "starter_test";
    // Here the star comes from the card's flag, with no category set on the unit.
    const auto card = makeUnitCard(recipe, [](CardModel& model) { model.isStartingUnit = true; });
    match.harness.place(card, Player::player1, {9, 1});
    match.see();
    EXPECT_TRUE(lookAt(makeBoardViewModel(*match.harness), {9, 1}).star);
}

// What a box of 60 by 60 shows at a point, drawn over black.
QColor pixelOf(const UnitLook& look, QPointF at) {
    QImage image(60, 60, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the translucent fills need a known background to
    // give repeatable colours.
    image.fill(Qt::black);
    {
        // The inner block ends the painter before the image is read.
        QPainter painter(&image);
        UnitArtPainter::paint(painter, QRectF(0, 0, 60, 60), look);
    }
    return image.pixelColor(at.toPoint());
}

TEST_F(UnitArtTest, WithoutArtAUnitIsTheOwnersColourAndACastleItsBoxAndAWallBrown) {
    UnitLook unit;
    unit.owner = Player::player1;
    unit.hp = 7;
    // Upper left inside the frame: owner blue at 0.7 under a light tint, over black.
    const QColor unitFill = pixelOf(unit, {12, 12});
    EXPECT_GT(unitFill.blue(), 140);
    EXPECT_LT(unitFill.red(), 60);

    UnitLook castle = unit;
    castle.owner = Player::player2;
    castle.form = UnitForm::castle;
    // Sampled near the left edge at half height, inside the frame and away from the middle of the
    // box.
    const QColor castleFill = pixelOf(castle, {8, 30});
    EXPECT_GT(castleFill.red(), 170);
    EXPECT_LT(castleFill.blue(), 80);

    UnitLook wall = unit;
    wall.form = UnitForm::building;
    wall.isAttackTarget = true;
    const QColor wallFill = pixelOf(wall, {8, 30});
    // The wall is copied from a player 1 unit, so an exact match with the brown shows that the
    // owner's blue does not tint it.
    EXPECT_EQ(wallFill.rgb(), QColor(0x8B, 0x73, 0x55).rgb());
    // No yellow ring around an attacked wall: its edge stays the structure's frame.
    EXPECT_EQ(pixelOf(wall, {30, 1}).rgb(), QColor(0x5C, 0x4A, 0x3D).rgb());
}

// Every hit gives a unit a new look: the sprites drawn for them stay within their bound, the latest kept
// and handed out again rather than drawn anew.
TEST_F(UnitArtTest, TheSpritesKeptStayWithinTheirBound) {
    UnitLook look;
    look.owner = Player::player1;
    const QSize size(96, 96);
    // Four bytes a pixel: 96 x 96 x 4 is 36864 bytes a sprite.
    const std::int64_t each = std::int64_t{size.width()} * size.height() * 4;
    // Enough looks to pass twice the limit. With a limit of 1048576 bytes, 2097152 / 36864 rounds
    // down to 56, and the one added makes 57 sprites, or 2101248 bytes.
    const int looks = static_cast<int>(2 * UnitArtPainter::kMaxSpriteBytes / each) + 1;
    for (int hp = 1; hp <= looks; ++hp) {
        // Only the hit points change, which is enough to make each look a new one.
        look.hp = hp;
        UnitArtPainter::sprite(look, size);
        // Checked after each sprite, so a brief overshoot fails at the look that caused it and not
        // just at the end.
        ASSERT_LE(UnitArtPainter::keptSpriteBytes(), UnitArtPainter::kMaxSpriteBytes) << hp;
    }
    // A store that kept nothing would also stay under the limit; this lower bound requires it to
    // remain more than half full.
    EXPECT_GT(UnitArtPainter::keptSpriteBytes(), UnitArtPainter::kMaxSpriteBytes / 2);
    // The look still holds the last hit points of the loop. A cache key identifies one picture's
    // contents, and a fresh drawing would get another key, so equal keys mean the kept sprite was
    // returned.
    const qint64 latest = UnitArtPainter::sprite(look, size).cacheKey();
    EXPECT_EQ(UnitArtPainter::sprite(look, size).cacheKey(), latest);
}

}  // namespace
}  // namespace quorvane::testing
