/*
 * Checks a layer that paints a picture at full, half or quarter resolution, keeps it and draws it
 * enlarged, with QPainter's own smooth scaling as the reference. An update repaints when the
 * canvas size or the two-number key changes, and the bounds of the pixels with alpha then decide
 * what there is to draw. The static steps, such as enlarging and finding the bounds, are also
 * tested on their own. Compared pictures may differ by 2 or 3 levels per channel.
 */
#include "ui/splash/splash_soft_layer.h"

#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>
#include "image_difference.h"

namespace quorvane {
namespace {

// A new QImage holds uninitialised memory, so the fill must come before anything is blended onto
// it or read from it.
QImage transparentImage(QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

TEST(SplashSoftLayerTest, UpscalingMatchesSmoothScalingAcrossTheWholePictureAndAnyPartOfIt) {
    // Translucent detail in every channel, up to the picture's edges.
    QImage half = transparentImage({23, 17});
    {
        // The inner block ends this painter before the picture is read below.
        QPainter painter(&half);
        painter.setRenderHint(QPainter::Antialiasing);
        QRadialGradient glow(QPointF(6, 5), 9);
        glow.setColorAt(0, QColor(255, 200, 40, 230));
        glow.setColorAt(1, QColor(20, 60, 255, 40));
        painter.fillRect(half.rect(), glow);
        painter.setBrush(QColor(0, 255, 128, 200));
        painter.drawEllipse(QPointF(20, 14), 4, 3);
    }
    QImage smooth = transparentImage({46, 34});
    {
        QPainter painter(&smooth);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(0, 0, 46, 34), half);
    }
    // The whole picture, an inner part and the very last pixel. The last two start at odd
    // coordinates, on the second of the two pixels that one source pixel covers.
    for (QRect target : {QRect(0, 0, 46, 34), QRect(7, 3, 20, 25), QRect(45, 33, 1, 1)}) {
        QImage up = transparentImage({46, 34});
        SplashSoftLayer::upscaleTwice(half, target, up);
        EXPECT_LE(largestChannelDifference(up.copy(target), smooth.copy(target)), 2) << target.x() << "," << target.y();
        if (!target.contains(0, 0)) {
            EXPECT_EQ(up.pixel(0, 0), 0u);  // nothing written outside the target
        }
    }
}

TEST(SplashSoftLayerTest, KeepsThePaintedPartAndDrawsLikeTheWholeLayer) {
    const QSize canvas(640, 360);
    SplashSoftLayer layer;
    auto paintTwoGlows = [](QPainter& painter) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(120, 80, 255, 90));
        painter.drawEllipse(QPointF(40, 40), 20, 20);
        painter.drawEllipse(QPointF(600, 320), 25, 15);
    };
    // update() tells whether it painted: true for the first key, false when size and key both
    // match the call before.
    ASSERT_TRUE(layer.update(canvas, {0.5, 0}, paintTwoGlows));
    EXPECT_FALSE(layer.update(canvas, {0.5, 0}, paintTwoGlows));  // same key: kept
    ASSERT_FALSE(layer.image().isNull());

    QImage half;
    SplashSoftLayer::paintHalf(canvas, paintTwoGlows, half);
    const QRect painted = SplashSoftLayer::paintedBounds(half);
    // The layer's bounds are in canvas pixels, twice those of the half picture. They have to
    // contain the painted part but need not equal it, since smooth enlarging spreads a pixel a
    // little beyond its own two by two block.
    EXPECT_TRUE(
        layer.bounds().contains(QRect(2 * painted.x(), 2 * painted.y(), 2 * painted.width(), 2 * painted.height())));

    // Drawn, it gives what the whole half-resolution layer smoothly enlarged gives.
    QImage drawn(canvas, QImage::Format_RGB32);
    drawn.fill(QColor(3, 3, 8));
    QImage whole = drawn.copy();
    {
        QPainter painter(&drawn);
        layer.draw(painter);
    }
    {
        QPainter painter(&whole);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(QPointF(0, 0), QSizeF(canvas)), half);
    }
    EXPECT_LE(largestChannelDifference(drawn, whole), 2);
}

TEST(SplashSoftLayerTest, RepaintsOnANewKeyOrSizeAndKeepsNothingWhenNothingIsPainted) {
    SplashSoftLayer layer(SplashSoftLayer::Resolution::full);
    int paints = 0;
    auto dot = [&](QPainter& painter) {
        ++paints;
        painter.fillRect(QRect(5, 6, 3, 2), Qt::white);
    };
    layer.update({100, 50}, {0, 0}, dot);
    layer.update({100, 50}, {0, 0}, dot);
    layer.update({100, 50}, {0, 1}, dot);
    layer.update({101, 50}, {0, 1}, dot);
    // The second call repeats the first and paints nothing, the third has a new key and the fourth
    // a new width, which makes three.
    EXPECT_EQ(paints, 3);
    EXPECT_EQ(layer.bounds(), QRect(5, 6, 3, 2));  // full resolution: exactly the painted pixels

    // A layer that paints nothing keeps and draws nothing, though its picture still holds the old pixels.
    for (SplashSoftLayer::Resolution resolution :
         {SplashSoftLayer::Resolution::full, SplashSoftLayer::Resolution::half}) {
        SplashSoftLayer emptied(resolution);
        emptied.update({100, 50}, {0, 0}, dot);
        // The key must differ from the one before, or the empty painting would not run and the old
        // dot would stay.
        emptied.update({100, 50}, {1, 1}, [](QPainter&) {});
        EXPECT_TRUE(emptied.bounds().isEmpty());
        QImage canvas(100, 50, QImage::Format_RGB32);
        canvas.fill(Qt::black);
        {
            QPainter painter(&canvas);
            emptied.draw(painter);
        }
        // This pixel lies inside the old dot, which covers x 5 to 7 and y 6 to 7, so a leftover
        // would show as white.
        EXPECT_EQ(canvas.pixel(6, 7), QColor(Qt::black).rgb());
    }
}

TEST(SplashSoftLayerTest, PaintedBoundsFindEveryPixelWithAlphaWhereverItLies) {
    // Pixels about the edges of four-pixel groups and of the rows; only alpha counts.
    struct Case {
        std::vector<QPoint> pixels;
        QRect bounds;
    };
    // The width of 18 leaves two columns past the last full group of four, and x 16 and 17 test
    // them. In the case of three pixels, x runs from 2 to 12 and y from 1 to 3, which gives 11 by
    // 3.
    const std::vector<Case> cases = {
        {{}, QRect()},
        {{{0, 0}}, QRect(0, 0, 1, 1)},
        {{{3, 2}}, QRect(3, 2, 1, 1)},
        {{{4, 5}}, QRect(4, 5, 1, 1)},
        {{{17, 6}}, QRect(17, 6, 1, 1)},
        {{{10, 1}, {2, 3}, {12, 3}}, QRect(2, 1, 11, 3)},  // a later row widens both sides
        {{{9, 0}, {9, 4}, {16, 4}, {1, 6}}, QRect(1, 0, 16, 7)},
    };
    for (const Case& c : cases) {
        QImage image(18, 7, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        // Black with alpha 1 has zero in its colour channels, so a search that looked at colour
        // would miss it.
        for (QPoint at : c.pixels)
            image.setPixel(at, qRgba(0, 0, 0, 1));
        EXPECT_EQ(SplashSoftLayer::paintedBounds(image), c.bounds) << c.pixels.size();
    }
}

TEST(SplashSoftLayerTest, AQuarterLayerDrawsLikeItsPictureSmoothlyEnlargedAndFollowsAGrowingPainting) {
    const QSize canvas(320, 180);
    SplashSoftLayer layer(SplashSoftLayer::Resolution::quarter);
    // Soft round glows, as the layer is for, and then a larger one: the kept picture grows with it.
    auto glows = [](double spread) {
        // spread is captured by value because the returned function outlives this call.
        return [spread](QPainter& painter) {
            // The first glow stays while the second moves right. The painted part spans x 20 to
            // 120 for spread 20 and x 20 to 280 for spread 180.
            for (QPointF at : {QPointF(60, 50), QPointF(60 + spread, 110)}) {
                QRadialGradient glow(at, 40);
                glow.setColorAt(0, QColor(120, 80, 255, 160));
                glow.setColorAt(1, Qt::transparent);
                painter.setPen(Qt::NoPen);
                painter.setBrush(glow);
                painter.drawEllipse(at, 40, 40);
            }
        };
    };
    for (double spread : {20.0, 180.0}) {
        ASSERT_TRUE(layer.update(canvas, {spread, 0}, glows(spread)));
        QImage quarter;
        SplashSoftLayer::paintReduced(canvas, 4, glows(spread), quarter);
        QImage drawn(canvas, QImage::Format_RGB32), whole(canvas, QImage::Format_RGB32);
        drawn.fill(QColor(3, 3, 8));
        whole.fill(QColor(3, 3, 8));
        {
            QPainter painter(&drawn);
            // The second argument acts as an opacity, matched by setOpacity(0.5) on the reference
            // painter.
            layer.draw(painter, 0.5);
        }
        {
            QPainter painter(&whole);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.setOpacity(0.5);
            painter.drawImage(QRectF(QPointF(0, 0), QSizeF(canvas)), quarter);
        }
        EXPECT_LE(largestChannelDifference(drawn, whole), 3) << spread;
    }
}

}  // namespace
}  // namespace quorvane
