/*
 * Checks how an avatar is cropped, fitted and layered. The first test follows the geometry from
 * source rectangle to target rectangle. The second builds two renderers from one loadout and looks
 * at the decode count, the layers and the hidden slots.
 */
#include <gtest/gtest.h>

#include <QPainter>

#include "ui/game/avatar_renderer.h"
#include "ui/ui_test_fixture.h"

namespace quorvane::testing {
namespace {

class AvatarRendererTest : public UiTest {};

TEST_F(AvatarRendererTest, APortraitShowsTheTopOfTheCanvasFittedAndCentred) {
    const AvatarConfig config;  // 512 x 1024, portrait fraction 0.4
    const QRectF source = AvatarRenderer::sourceRect(AvatarDisplayMode::portrait, config, std::nullopt);
    EXPECT_DOUBLE_EQ(source.height(), 409.6);
    // The scale is the smaller of 200 / 512 and 200 / 409.6, so 0.390625: the height becomes 160,
    // and the 40 left over is split into 20 above and 20 below.
    const QRectF drawn = AvatarRenderer::targetRect(source, QRectF(0, 0, 200, 200));
    EXPECT_DOUBLE_EQ(drawn.width(), 200);
    EXPECT_DOUBLE_EQ(drawn.height(), 160);
    EXPECT_DOUBLE_EQ(drawn.top(), 20);
    // A crop whose right edge is not right of its left edge draws nothing.
    const AvatarCropRect backwards{0.6, 0, 0.4, 1};
    EXPECT_TRUE(AvatarRenderer::targetRect(AvatarRenderer::sourceRect(AvatarDisplayMode::customCrop, config, backwards),
                                           QRectF(0, 0, 200, 200))
                    .isEmpty());
}

TEST_F(AvatarRendererTest, EachPictureIsDecodedOnceAndHiddenSlotsAreNotDrawn) {
    AvatarConfig config;
    AvatarBodyConfig body;
    body.bodyType = AvatarBodyType::male;
    body.assetPath = "assets/avatar/body/male.png";
    config.bodyTypes.push_back(body);
    AvatarItem hat;
    hat.id = "hat";
    hat.slot = AvatarSlot::hair;
    hat.assetPath = "assets/avatar/body/female.png";
    hat.hideSlots = std::vector<AvatarSlot>{AvatarSlot::eyes};
    AvatarItem eyes;
    eyes.id = "eyes";
    eyes.slot = AvatarSlot::eyes;
    eyes.assetPath = "assets/avatar/body/female.png";
    AvatarItemRegistry items;
    items["hat"] = hat;
    items["eyes"] = eyes;
    AvatarLoadout loadout;
    loadout.equipped["hair"] = "hat";
    loadout.equipped["eyes"] = "eyes";
    loadout.equipped["top"] = "not registered";
    // The image cache is shared by the whole process, so the test measures a difference and allows
    // at most 2 for the two distinct paths; pictures already cached add nothing.
    const int before = AvatarImageCache::instance().decodes();
    const AvatarRenderer first(loadout, items, config, AvatarDisplayMode::portrait);
    const AvatarRenderer second(loadout, items, config, AvatarDisplayMode::fullBody);
    EXPECT_LE(AvatarImageCache::instance().decodes() - before, 2);
    // The body and the hat remain: the hat hides the eyes, and the id without a registry entry
    // gives no layer.
    EXPECT_EQ(first.layers().size(), 2u);
    EXPECT_TRUE(first.hiddenSlots().count(AvatarSlot::eyes));
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    first.paint(painter, QRectF(0, 0, 100, 100));
}

}  // namespace
}  // namespace quorvane::testing
