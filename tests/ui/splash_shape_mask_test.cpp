/*
 * Checks that a shape kept once as a mask and then filled with changing brushes looks like the
 * same outline filled directly, within two levels per colour channel. Both ways paint onto equal
 * canvases, which are then compared pixel by pixel. The end of the test covers the cases the mask
 * declines, where the canvas must stay untouched so that a caller can still paint the outline
 * itself.
 */
#include "ui/splash/splash_shape_mask.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cstdlib>

#include <gtest/gtest.h>

namespace quorvane {
namespace {

// Gives the largest gap in red, green or blue, from 0 to 255. Alpha is not compared, and b must be
// at least as large as a because the loops follow a's size.
int largestShapeMaskDifference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max(
                {largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return largest;
}

TEST(SplashShapeMaskTest, FillsThroughTheKeptShapeAsFillingTheOutlineDoesAndDeclinesUnderAScale) {
    // A shape at a fractional place with a gradient that changes from frame to frame, at half opacity.
    QFont font;
    font.setPixelSize(40);
    font.setBold(true);
    QPainterPath outline;
    outline.addText(12.4, 61.7, font, QStringLiteral("ORBIT"));
    outline.addEllipse(QPointF(150.3, 40.6), 22.2, 17.9);
    const QRectF box = outline.boundingRect();
    SplashShapeMask mask;
    mask.keep(box, [&](QPainter& painter) { painter.fillPath(outline, Qt::white); });
    auto canvas = [] {
        QImage image(200, 100, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(3, 3, 8));
        return image;
    };
    for (double frame : {0.0, 0.5, 1.0}) {
        QLinearGradient shimmer(box.topLeft(), box.topRight());
        shimmer.setColorAt(0.0, QColor(225, 190, 231));
        // At frame 0 this replaces the first stop, and at frame 1 the stop set next replaces it,
        // so the three frames still give three different gradients.
        shimmer.setColorAt(frame, Qt::white);
        shimmer.setColorAt(1.0, QColor(120, 80, 200, 160));
        QImage kept = canvas(), filled = canvas();
        {
            QPainter painter(&kept);
            painter.setOpacity(0.5);
            painter.translate(3, -2);  // whole pixels: the kept shape follows
            ASSERT_TRUE(mask.fill(painter, box, shimmer));
        }
        {
            QPainter painter(&filled);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setOpacity(0.5);
            painter.translate(3, -2);
            painter.fillPath(outline, shimmer);
        }
        EXPECT_LE(largestShapeMaskDifference(kept, filled), 2) << frame;
    }

    QImage scaled = canvas();
    QPainter painter(&scaled);
    painter.scale(1.05, 1.05);
    EXPECT_FALSE(mask.fill(painter, box, QColor(Qt::white)));
    painter.resetTransform();
    // With the scale reset, the moved box alone is the reason to decline.
    EXPECT_FALSE(mask.fill(painter, box.translated(1, 0), QColor(Qt::white)));  // another box: not kept
    painter.end();
    EXPECT_EQ(largestShapeMaskDifference(scaled, canvas()), 0);  // nothing painted
}

}  // namespace
}  // namespace quorvane
