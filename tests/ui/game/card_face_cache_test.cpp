/*
 * Checks that card faces copied from the cache look like faces painted directly, and that the
 * cache neither repaints a known face nor grows past its limit. Both ways of painting go onto
 * equal backgrounds and are compared channel by channel, while facesPainted() tells a copy from a
 * fresh painting.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "model/card_art.h"
#include "support/unit_fixtures.h"
#include "ui/game/card_face_cache.h"
#include "ui/image_difference.h"
#include "ui/ui_test_fixture.h"

namespace quorvane::testing {
namespace {

// A fresh, opaque background each time, so translucent faces blend with the same colour in both
// pictures.
QImage strip() {
    QImage image(180, 220, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0xFF424242));
    return image;
}

class CardFaceCacheTest : public UiTest {};

// A copied face gives the pixels of a face painted in place, wherever it lies within a pixel and at the
// strip's strengths; each state is painted once.
TEST_F(CardFaceCacheTest, CopiesGiveThePaintedPixelsAndEachStateIsPaintedOnce) {
    const auto card = makeUnitCard({.name = "Lantern Acolyte"}, [](CardModel& c) {
        c.art.emplace();
        c.art->imagePath = "assets/card_art/major_arcana/major_00_the_fool.png";
    });
    struct Case {
        QRectF box;
        double opacity;
        CardFaceLook look;
    };
    const std::vector<Case> cases{
        {QRectF(20, 16, 120, 170), 1.0, {}},
        {QRectF(20.37, 16.5, 101.6, 143.1), 1.0, {.highlight = 0xFFF44336}},
        {QRectF(33.8, 10.25, 101.6, 143.1), 0.6, {.dimmed = true}},
        {QRectF(12.5, 30, 40, 55), 0.6, {.cover = 0xB3B71C1C}},
    };
    CardFaceCache cache;
    // The second round repeats every case: 8 paints through the cache, but just 4 faces painted.
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases) {
            QImage direct = strip(), copied = strip();
            {
                // The inner scope ends the painter before the image is compared.
                QPainter painter(&direct);
                painter.setOpacity(c.opacity);
                paintCardFace(painter, c.box, *card, c.look);
            }
            {
                QPainter painter(&copied);
                painter.setOpacity(c.opacity);
                cache.paint(painter, c.box, card, c.look);
            }
            // A difference of up to 2 per channel is let through as rounding.
            EXPECT_LE(largestChannelDifference(direct, copied), 2) << c.box.x() << "," << c.box.y();
        }
    }
    EXPECT_EQ(cache.facesPainted(), static_cast<int>(cases.size()));

    // A face moved by whole pixels is the same picture.
    QImage moved = strip();
    QPainter painter(&moved);
    // Moving the box from (20, 16) to (13, 19) keeps its size and its position within a pixel, so
    // the stored face is used again.
    cache.paint(painter, cases[0].box.translated(-7, 3), card, cases[0].look);
    EXPECT_EQ(cache.facesPainted(), static_cast<int>(cases.size()));
}

TEST_F(CardFaceCacheTest, KeepsAtMostItsCapacity) {
    const auto card = makeUnitCard();
    CardFaceCache cache;
    QImage image = strip();
    QPainter painter(&image);
    // Each width from 41 upwards is a new size and needs its own painting. The last five exceed
    // the capacity, so older faces must give way.
    for (std::size_t width = 1; width <= CardFaceCache::kCapacity + 5; ++width)
        cache.paint(painter, QRectF(0, 0, 40 + static_cast<double>(width), 60), card, {});
    EXPECT_LE(cache.size(), CardFaceCache::kCapacity);
    EXPECT_EQ(cache.facesPainted(), static_cast<int>(CardFaceCache::kCapacity + 5));
}

}  // namespace
}  // namespace quorvane::testing
