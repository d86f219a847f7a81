/*
 * Checks the splash picture in two stages: the scene data generated from a random source, and the
 * painters that turn this data into poses and pixels. Scenes come from fixed seeds, so a run
 * repeats exactly. The pose functions are checked by their numbers. The painters are checked by
 * painting one thing in two ways into images and bounding the largest channel difference, which
 * allows for rounding but not for a visible change.
 */
#include <QImage>
#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include <gtest/gtest.h>

#include "foundation/random.h"
#include "image_difference.h"
#include "ui/splash/constellation_data.h"
#include "ui/splash/splash_painters.h"
#include "ui/splash/splash_scene.h"

namespace quorvane {
namespace {

TEST(SplashSceneTest, GeneratesTheFixedCountsWithDysnomiaLastAndTheShuffledSpeeds) {
    Random random(7);
    SplashScene scene = SplashScene::generate(random);
    EXPECT_EQ(scene.stars.size(), 100u);
    EXPECT_EQ(scene.shootingStars.size(), 3u);
    EXPECT_EQ(scene.nebulae.size(), 3u);
    EXPECT_EQ(scene.clusters.size(), 5u);
    ASSERT_EQ(scene.moons.size(), 23u);
    ASSERT_EQ(scene.constellations.size(), 12u);

    // The last moon stands apart from the numbered ones: it has no numeral, and its speed is
    // negative where the other speeds are 1, 2 or 3.
    const SplashMoon& dysnomia = scene.moons.back();
    EXPECT_EQ(dysnomia.index, kDysnomiaIndex);
    EXPECT_TRUE(dysnomia.numeral.empty());
    EXPECT_EQ(dysnomia.speed, -3.0);
    EXPECT_EQ(dysnomia.orbitRadius, 0.35);
    EXPECT_EQ(dysnomia.color, QColor::fromRgba(0xFF8B0000));

    // The speeds are shuffled among the moons, so they are counted and not compared in order: 7 +
    // 8 + 7 makes the 22 moons before the last.
    std::multiset<double> speeds;
    for (int i = 0; i < kDysnomiaIndex; ++i)
        speeds.insert(scene.moons[static_cast<std::size_t>(i)].speed);
    EXPECT_EQ(speeds.count(1.0), 7u);
    EXPECT_EQ(speeds.count(2.0), 8u);
    EXPECT_EQ(speeds.count(3.0), 7u);
    EXPECT_EQ(scene.moons[13].numeral, "XIII");
    EXPECT_EQ(scene.moons[13].color, QColor::fromRgba(0xFF000000));
    for (const SplashShootingStar& star : scene.shootingStars) {
        // The lower end belongs to the range and the upper one does not, unlike the star counts
        // below, where both 10 and 24 may occur.
        EXPECT_GE(star.angle, 0.3);
        EXPECT_LT(star.angle, 0.8);
    }
    for (const SplashStarCluster& cluster : scene.clusters) {
        EXPECT_GE(cluster.starCount, 10);
        EXPECT_LE(cluster.starCount, 24);
    }
}

TEST(SplashSceneTest, TwoVisitsDifferInTheirRandomPartsAndAgreeOnTheFixedOnes) {
    // Two fixed seeds make the inequalities below repeatable; with seeds drawn at run time they
    // could fail by chance.
    Random first(1), second(2);
    SplashScene a = SplashScene::generate(first);
    SplashScene b = SplashScene::generate(second);
    EXPECT_NE(a.stars[0].x, b.stars[0].x);
    EXPECT_NE(a.constellations[0].scale, b.constellations[0].scale);
    EXPECT_NE(a.moons[0].size, b.moons[0].size);
    for (std::size_t i = 0; i < a.moons.size(); ++i) {
        EXPECT_EQ(a.moons[i].orbitRadius, b.moons[i].orbitRadius);
        EXPECT_EQ(a.moons[i].startAngle, b.moons[i].startAngle);
        EXPECT_EQ(a.moons[i].tilt, b.moons[i].tilt);
    }
    for (std::size_t i = 0; i < a.constellations.size(); ++i) {
        EXPECT_EQ(a.constellations[i].key, b.constellations[i].key);
        EXPECT_EQ(a.constellations[i].x, b.constellations[i].x);
    }
    // (3 - √5)·π is about 2.4 radians, or 137.5 degrees.
    EXPECT_NEAR(a.moons[1].startAngle, (3.0 - std::sqrt(5.0)) * M_PI, 1e-12);  // the golden angle
}

TEST(ConstellationDataTest, EveryPlacementHasAFigureWhoseLinesJoinItsOwnStars) {
    const auto& patterns = constellationPatterns();
    EXPECT_EQ(patterns.size(), 12u);
    for (const ConstellationPlacement& placement : constellationPlacements()) {
        auto it = patterns.find(placement.key);
        // Stops the test for a missing figure, since the lines below read through the iterator.
        ASSERT_NE(it, patterns.end()) << placement.key;
        int stars = static_cast<int>(it->second.stars.size());
        for (const StarConnection& line : it->second.connections) {
            // Lines name stars by an index counted from zero, so a figure of five stars allows 0
            // to 4. The extra stars are not part of that count, and no line may point at them.
            EXPECT_LT(line.from, stars) << placement.key;
            EXPECT_LT(line.to, stars) << placement.key;
        }
    }
    EXPECT_EQ(patterns.at("taurus").extraStars.size(), 7u);
    EXPECT_EQ(patterns.at("cancer").extraStars.size(), 1u);
}

TEST(ConstellationDataTest, SpectralColoursGoByTheFirstLetter) {
    struct Case {
        const char* spectralClass;
        quint32 color;
    };
    // The digit after the letter plays no part, and a class may come without one. An unlisted
    // letter and an empty class share one fallback colour.
    for (Case c : {Case{"O5", 0xFF9BB0FF}, Case{"B7", 0xFFAABFFF}, Case{"A", 0xFFCAD7FF}, Case{"K5", 0xFFFFD2A1},
                   Case{"M", 0xFFFFCC6F}, Case{"X1", 0xFFF8F7FF}, Case{"", 0xFFF8F7FF}}) {
        EXPECT_EQ(spectralColor(c.spectralClass), QColor::fromRgba(c.color)) << c.spectralClass;
    }
}

TEST(SplashPaintersTest, AShootingStarShowsOnlyInsideItsWindowTakenModuloThePeriod) {
    SplashShootingStar star{0.5, 0.2, 0.5, 0.2, 0.5, 2.0 / 3.0, 1.0};
    QSizeF size(1000, 500);
    struct Case {
        double t;
        bool visible;
    };
    // Counted from the window's start at 2/3 and wrapped at the period of 1, the time 0.1 lies
    // 0.433 into the window and still shows, while 0.2 lies 0.533 into it and no longer does. The
    // window thus runs on across the end of the period.
    for (Case c : {Case{0.7, true}, Case{0.95, true}, Case{0.1, true}, Case{0.2, false}, Case{0.5, false}}) {
        EXPECT_EQ(splash::shootingStarPose(star, size, c.t).has_value(), c.visible) << c.t;
    }
    // Fading in at the start of its window, and the streak shortens as it travels.
    auto early = splash::shootingStarPose(star, size, 2.0 / 3.0 + 0.01);
    auto late = splash::shootingStarPose(star, size, 2.0 / 3.0 + 0.3);
    // Both poses are optional and are read below, so a missing one must end the test here.
    ASSERT_TRUE(early && late);
    EXPECT_LT(early->opacity, 0.5);
    auto length = [](const splash::ShootingStarPose& p) {
        return std::hypot(p.head.x() - p.tail.x(), p.head.y() - p.tail.y());
    };
    EXPECT_GT(length(*early), length(*late));
}

TEST(SplashPaintersTest, MoonsSwitchLayersPastSineOfPointThreeAndGrowOnTheNearSide) {
    SplashMoon moon{0, "0", QColor::fromRgba(0xFF9B59B6), 0.5, 0.0, 1.0, 0.0, 0.02};
    QSizeF size(1280, 720);
    // At orbit value o the angle is 2π·o; sin(angle) > 0.3 is behind the planet.
    splash::MoonPose front = splash::moonPose(moon, size, 0.75);   // angle 3π/2: sin = -1
    splash::MoonPose behind = splash::moonPose(moon, size, 0.25);  // angle π/2: sin = 1
    EXPECT_FALSE(front.behind);
    EXPECT_TRUE(behind.behind);
    EXPECT_GT(front.radius, behind.radius);
    EXPECT_TRUE(behind.offCanvas);  // below the bottom edge, around the hidden half of the planet
    // The arcsine turns a wanted sine back into an orbit value. Sines of 0.29 and 0.31 enclose the
    // limit closely from both sides without testing the limit itself, where rounding would decide.
    EXPECT_FALSE(splash::moonPose(moon, size, std::asin(0.29) / (2 * M_PI)).behind);
    EXPECT_TRUE(splash::moonPose(moon, size, std::asin(0.31) / (2 * M_PI)).behind);
}

TEST(SplashPaintersTest, NumeralFontShrinksWithLength) {
    struct Case {
        int length;
        double scale;
    };
    // The scale falls in steps: up to three letters keep the full size, and XIII with its four
    // letters is drawn at 0.85.
    for (Case c : {Case{1, 1.0}, Case{3, 1.0}, Case{4, 0.85}, Case{6, 0.7}, Case{9, 0.55}, Case{12, 0.45}}) {
        EXPECT_EQ(splash::numeralFontScale(c.length), c.scale) << c.length;
    }
}

TEST(SplashPaintersTest, ThePlanetLightsTheLowerLeftCornerAndOnlyThere) {
    QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    splash::paintPlanet(painter, image.size(), 0.25);  // full day face
    // Ends the painting before the pixels are read, so that the image is complete.
    painter.end();
    // Image rows count downwards, so (20, 295) is near the lower left corner of the 400 by 300
    // picture and (390, 10) near the upper right, which must stay as black as it was filled.
    EXPECT_GT(QColor(image.pixel(20, 295)).lightness(), 120);
    EXPECT_LT(QColor(image.pixel(390, 10)).lightness(), 10);
}

// Paints on a transparent picture of the given size with antialiasing.
QImage paintedPicture(QSize size, const std::function<void(QPainter&)>& paint) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A transparent ground leaves just what was painted, so that the tests can lay one picture
    // over another like layers.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter);
    return image;
}

TEST(SplashPaintersTest, APlainConstellationsHalosAndFigureScaleWithItsEmphasisAlone) {
    Random random(11);
    SplashScene scene = SplashScene::generate(random);
    const QSize size(640, 360);
    for (const SplashConstellation& placement : scene.constellations) {
        // Accented constellations have glows of their own besides the figure, so the rule tested
        // here is claimed for the plain ones alone.
        if (splash::isAccented(placement))
            continue;
        // The twinkle at which the emphasis reaches its peak of 0.35. A picture painted there can
        // be dimmed to match any other twinkle, while a dimmer one could not be brightened by
        // opacity.
        const double brightest = splash::brightestTwinkle(placement);
        EXPECT_NEAR(splash::constellationEmphasis(placement, brightest), 0.35, 1e-9) << placement.key;
        for (splash::PaintPass pass : {splash::PaintPass::soft, splash::PaintPass::crisp}) {
            auto painted = [&](double twinkle, double planet) {
                return paintedPicture(size, [&](QPainter& painter) {
                    splash::paintConstellations(painter, size, {placement}, twinkle, planet, pass);
                });
            };
            // At any twinkle and any light of the planet: the brightest picture with the emphasis as opacity.
            const double twinkle = brightest + 0.4, planet = 0.7;
            const QImage scaled = paintedPicture(size, [&](QPainter& painter) {
                // Dividing by the peak turns the emphasis into an opacity between 0 and 1: an
                // emphasis of 0.21 would give 0.6.
                painter.setOpacity(splash::constellationEmphasis(placement, twinkle) / 0.35);
                // The reference is painted with no light from the planet and the picture compared
                // with it at 0.7, so a plain constellation that reacted to the planet would fail
                // here.
                painter.drawImage(0, 0, painted(brightest, 0.0));
            });
            // Overlapping parts compose a little differently once scaled together: a few steps at most.
            EXPECT_LE(largestChannelDifference(painted(twinkle, planet), scaled), 6) << placement.key;
        }
    }
}

TEST(SplashPaintersTest, PartsPaintedApartComposeToTheWhole) {
    Random random(5);
    SplashScene scene = SplashScene::generate(random);
    const QSize size(640, 360);
    std::vector<SplashConstellation> accented;
    for (const SplashConstellation& placement : scene.constellations) {
        if (splash::isAccented(placement))
            accented.push_back(placement);
    }
    // Without this check an empty list would go on into the comparison of pictures with nothing to
    // compare.
    ASSERT_EQ(accented.size(), 2u);
    using Parts = splash::ConstellationParts;
    struct Case {
        const char* name;
        std::function<void(QPainter&)> whole, first, second;
    };
    // Each case gives the whole and its two parts in painting order, the lower part first: glows
    // under figures, and the planet's soft pass under its crisp one.
    const std::vector<Case> cases = {
        {"accented constellations",
         [&](QPainter& p) { splash::paintConstellations(p, size, accented, 0.3, 0.1, splash::PaintPass::soft); },
         [&](QPainter& p) {
             splash::paintConstellations(p, size, accented, 0.3, 0.1, splash::PaintPass::soft, Parts::accentGlows);
         },
         [&](QPainter& p) {
             splash::paintConstellations(p, size, accented, 0.3, 0.1, splash::PaintPass::soft, Parts::figures);
         }},
        {"planet", [&](QPainter& p) { splash::paintPlanet(p, size, 0.4); },
         [&](QPainter& p) { splash::paintPlanet(p, size, 0.4, splash::PaintPass::soft); },
         [&](QPainter& p) { splash::paintPlanet(p, size, 0.4, splash::PaintPass::crisp); }},
    };
    for (const Case& c : cases) {
        const QImage whole = paintedPicture(size, c.whole);
        const QImage first = paintedPicture(size, c.first), second = paintedPicture(size, c.second);
        const QImage composed = paintedPicture(size, [&](QPainter& painter) {
            // Painting over is associative, so two layers made apart and then stacked in the same
            // order give the whole, except for the rounding of 8-bit channels in the extra step.
            // Swapping these two lines would put the lower part on top.
            painter.drawImage(0, 0, first);
            painter.drawImage(0, 0, second);
        });
        const QImage nothing = paintedPicture(size, [](QPainter&) {});
        EXPECT_GT(largestChannelDifference(first, nothing), 0) << c.name;  // each part paints something
        EXPECT_GT(largestChannelDifference(second, nothing), 0) << c.name;
        EXPECT_LE(largestChannelDifference(whole, composed), 3) << c.name;
    }
}

TEST(SplashPaintersTest, AGradientDiscFillsLikeAnAntialiasedEllipseUnderAnyScaleAndComposition) {
    // The gradient's centre lies about 4.9 away from the disc's centre used below, and its radius
    // is 30 against 31.3. The far rim of the disc therefore reaches some 36 from the gradient's
    // centre, past the last stop, where Qt goes on with the final colour. The fractional positions
    // put the edges between pixels, where antialiasing matters.
    QRadialGradient gradient(QPointF(41.3, 37.8), 30);
    gradient.setColorAt(0.0, QColor(255, 240, 200));
    gradient.setColorAt(0.6, QColor(40, 120, 255, 200));
    gradient.setColorAt(1.0, QColor(120, 20, 60, 90));
    struct Case {
        double scale;
        QPainter::CompositionMode mode;
    };
    for (Case c : {Case{1.0, QPainter::CompositionMode_SourceOver}, Case{0.5, QPainter::CompositionMode_SourceOver},
                   Case{1.0, QPainter::CompositionMode_SourceAtop}}) {
        // Both ways of painting get the same scale, composition mode and opacity from the painter,
        // so the disc has to honour each of them just as drawEllipse does.
        auto paint = [&](bool asEllipse) {
            QImage image(120, 100, QImage::Format_ARGB32_Premultiplied);
            // The ground is opaque because SourceAtop paints only where the destination already
            // has some alpha; on a transparent image both pictures would stay empty and agree for
            // no good reason.
            image.fill(QColor(10, 30, 20));
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.scale(c.scale, c.scale);
            painter.setCompositionMode(c.mode);
            painter.setOpacity(0.8);
            painter.setPen(Qt::NoPen);
            if (asEllipse) {
                painter.setBrush(gradient);
                painter.drawEllipse(QPointF(45.6, 40.2), 31.3, 31.3);
            } else {
                splash::paintGradientDisc(painter, QPointF(45.6, 40.2), 31.3, gradient);
            }
            return image;
        };
        // Two steps in a channel are allowed for rounding; a shifted edge or a lost opacity would
        // differ by far more.
        EXPECT_LE(largestChannelDifference(paint(false), paint(true)), 2) << c.scale << " " << c.mode;
    }
}

}  // namespace
}  // namespace quorvane
