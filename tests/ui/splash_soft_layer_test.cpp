#include "ui/splash/splash_soft_layer.h"

#include <QPainter>
#include <algorithm>
#include <cstdlib>

#include <gtest/gtest.h>

namespace quorvane {
namespace {

int largestChannelDifference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    }
    return largest;
}

QImage transparentImage(QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

TEST(SplashSoftLayerTest, UpscalingMatchesSmoothScalingAcrossTheWholePictureAndAnyPartOfIt) {
    // Translucent detail in every channel, up to the picture's edges.
    QImage half = transparentImage({23, 17});
    {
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
    ASSERT_TRUE(layer.update(canvas, {0.5, 0}, paintTwoGlows));
    EXPECT_FALSE(layer.update(canvas, {0.5, 0}, paintTwoGlows));  // same key: kept
    ASSERT_FALSE(layer.image().isNull());

    QImage half;
    SplashSoftLayer::paintHalf(canvas, paintTwoGlows, half);
    const QRect painted = SplashSoftLayer::paintedBounds(half);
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
    EXPECT_EQ(paints, 3);
    EXPECT_EQ(layer.bounds(), QRect(5, 6, 3, 2));  // full resolution: exactly the painted pixels

    // A layer that paints nothing keeps and draws nothing, though its picture still holds the old pixels.
    for (SplashSoftLayer::Resolution resolution :
         {SplashSoftLayer::Resolution::full, SplashSoftLayer::Resolution::half}) {
        SplashSoftLayer emptied(resolution);
        emptied.update({100, 50}, {0, 0}, dot);
        emptied.update({100, 50}, {1, 1}, [](QPainter&) {});
        EXPECT_TRUE(emptied.bounds().isEmpty());
        QImage canvas(100, 50, QImage::Format_RGB32);
        canvas.fill(Qt::black);
        {
            QPainter painter(&canvas);
            emptied.draw(painter);
        }
        EXPECT_EQ(canvas.pixel(6, 7), QColor(Qt::black).rgb());
    }
}

}  // namespace
}  // namespace quorvane
