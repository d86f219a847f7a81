/*
 * Checks how overlays on units are painted: first the numbers behind the picture (orb counts,
 * shield strength, icon choice), then the pixels. The helpers form one path: overlays and a place
 * go through frameOf() into a frame, and paintFrame() paints that frame with a given cache onto a
 * transparent image. The pixel tests hold the clock still and set a frame's time relative to an
 * overlay's lastUpdatedMicros, so that an age in milliseconds picks the same moment on each run.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>

#include "support/virtual_time.h"
#include "ui/game/vfx/buff_icon_registry.h"
#include "ui/game/vfx/unit_overlay_painter.h"
#include "ui/image_difference.h"

namespace quorvane::testing {
namespace {

UnitOverlay killStackOf(std::int64_t stacks, std::optional<Position> source = std::nullopt) {
    return UnitOverlay::killStack(KillStackOverlayConfig{}, "blade", 20, source, stacks, "u1");
}

// Origin and cell are fixed; width and height count cells, so 2 by 2 stands for a large unit.
OverlayUnitPlace placeOf(int width = 1, int height = 1) {
    return {QPointF(100, 80), Position{5, 5}, width, height};
}

// The image starts fully transparent, so a pixel with alpha above zero was painted by an overlay.
// Painting beyond `size` is cut off and leaves no trace for a test to find.
QImage paintFrame(const UnitOverlayFrame& frame, OverlayPaintCache& cache, QSize size = {300, 260}) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    MultiUnitOverlayPainter(cache).paint(painter, frame);
    return image;
}

// Places one unit under the key "u1", so the overlays passed in must belong to that id.
UnitOverlayFrame frameOf(std::vector<UnitOverlay> overlays, OverlayUnitPlace place, std::int64_t nowMicros) {
    UnitOverlayFrame frame;
    frame.overlays = std::move(overlays);
    frame.units["u1"] = place;
    frame.nowMicros = nowMicros;
    // The integer division drops what is below a millisecond: 1234567 becomes 1234 and then 1.234
    // s.
    frame.timeSeconds = static_cast<double>(nowMicros / 1000) / 1000.0;
    frame.cellSize = QSizeF(60, 50);
    return frame;
}

TEST(UnitOverlayPainterTest, KillStacksShowUpToTenOrbsAndABadgeFromFive) {
    struct Case {
        std::int64_t stacks;
        int orbs;
        QString badge;
    };
    // Fifteen stacks cap both the orbs and the number on the badge at ten. Radius and orb size do
    // not depend on the count.
    for (const Case& c : std::vector<Case>{{4, 4, ""}, {5, 5, "x5"}, {15, 10, "x10"}, {0, 0, ""}}) {
        const auto look = MultiUnitOverlayPainter::killStackLook(killStackOf(c.stacks), placeOf());
        EXPECT_EQ(look.orbs, c.orbs) << c.stacks;
        EXPECT_EQ(look.badge, c.badge) << c.stacks;
        EXPECT_DOUBLE_EQ(look.orbitRadius, 22);
        EXPECT_DOUBLE_EQ(look.orbSize, 6);
    }
    // Both measures double for a unit of two by two cells.
    const auto large = MultiUnitOverlayPainter::killStackLook(killStackOf(3), placeOf(2, 2));
    EXPECT_DOUBLE_EQ(large.orbitRadius, 44);
    EXPECT_DOUBLE_EQ(large.orbSize, 12);
}

TEST(UnitOverlayPainterTest, ShieldStrengthFollowsItsFill) {
    struct Case {
        std::int64_t value, max;
        double intensity;
    };
    // The strength is 0.4 + 0.6 * value / max: 2 of 8 gives 0.4 + 0.15 = 0.55. A max of 0 counts
    // as full instead of being divided by, and 12 of 8 is held at 1. Note that shield() takes the
    // max before the value.
    for (const Case& c : std::vector<Case>{{8, 8, 1.0}, {2, 8, 0.55}, {0, 8, 0.4}, {5, 0, 1.0}, {12, 8, 1.0}})
        EXPECT_NEAR(MultiUnitOverlayPainter::shieldIntensity(UnitOverlay::shield(c.max, "s", c.value, "u1")),
                    c.intensity, 1e-12)
            << c.value << "/" << c.max;
}

TEST(UnitOverlayPainterTest, BadgeIconsFallBackToTheCategoryThenToNone) {
    // An icon of its own wins over the category, here given as poison.
    EXPECT_EQ(BuffIconRegistry::getIconOrCategoryFallback("debuff_bleed", "poison")->color, 0xFFE53935u);
    const auto poison = BuffIconRegistry::getIconOrCategoryFallback("debuff_unknown", "poison");
    ASSERT_TRUE(poison);
    EXPECT_EQ(poison->icon, BuffIconRegistry::getIconOrCategoryFallback("debuff_poison", std::nullopt)->icon);
    EXPECT_FALSE(BuffIconRegistry::getIconOrCategoryFallback("debuff_unknown", std::nullopt));
    EXPECT_FALSE(BuffIconRegistry::getIconOrCategoryFallback(std::nullopt, "nothing"));
}

// The area an overlay reports is what its frame repaints: nothing it draws may lie outside, at any moment of
// the absorption or the orbit.
TEST(UnitOverlayPainterTest, EverythingAnOverlayDrawsLiesWithinItsReportedArea) {
    VirtualTime time;
    time.clock().setAutoAdvance(false);
    OverlayPaintCache cache;
    std::vector<UnitOverlay> overlays{
        killStackOf(7, Position{5, 9}),
        UnitOverlay::shield(10, "s", 4, "u1"),
        UnitOverlay::buff("b", "physical", std::nullopt, 3, 2, "u1"),
        UnitOverlay::buff("f", "magical", std::string("buff_flame_aura"), 3, 3, "u1"),
        UnitOverlay::debuff("poison", "p", true, std::string("debuff_poison"), 3, 2, "u1"),
    };
    for (const OverlayUnitPlace& place : {placeOf(), placeOf(2, 2)}) {
        for (const UnitOverlay& overlay : overlays) {
            for (std::int64_t ms : {0, 100, 300, 550, 790, 2000}) {
                const UnitOverlayFrame frame = frameOf({overlay}, place, overlay.lastUpdatedMicros + ms * 1000);
                const QRect area = MultiUnitOverlayPainter::bounds(overlay, place, frame).toAlignedRect();
                // The kill stack's source lies four columns right of the unit and reaches to about
                // x = 400, past the default picture; the larger size keeps strays there in view.
                const QImage image = paintFrame(frame, cache, {420, 400});
                for (int y = 0; y < image.height(); ++y)
                    for (int x = 0; x < image.width(); ++x)
                        if (qAlpha(image.pixel(x, y)) != 0) {
                            // One pixel of slack is granted on each side. ASSERT ends the test at
                            // the first stray pixel instead of reporting each one.
                            ASSERT_TRUE(area.adjusted(-1, -1, 1, 1).contains(x, y))
                                << overlay.id << " at " << ms << " ms, pixel " << x << "," << y;
                        }
            }
        }
    }
}

TEST(UnitOverlayPainterTest, TextsAndGradientsAreMadeOncePerLook) {
    VirtualTime time;
    time.clock().setAutoAdvance(false);
    OverlayPaintCache cache;
    const std::vector<UnitOverlay> overlays{killStackOf(6), UnitOverlay::shield(10, "s", 10, "u1")};
    const std::int64_t start = overlays[0].lastUpdatedMicros + 1'000'000;  // the absorption is over
    paintFrame(frameOf(overlays, placeOf(), start), cache);
    // The counts after the first frame are the yardstick. If a cache key held the time or the
    // orbit's angle, the 29 later frames, 16 ms apart, would add entries.
    const std::size_t texts = cache.texts(), gradients = cache.gradients();
    EXPECT_GT(texts, 0u);
    EXPECT_GT(gradients, 0u);
    for (int frame = 1; frame < 30; ++frame)
        paintFrame(frameOf(overlays, placeOf(), start + frame * 16'000), cache);
    EXPECT_EQ(cache.texts(), texts);
    EXPECT_EQ(cache.gradients(), gradients);
}

// Frames at fixed times compared with stored pictures (written anew when QUORVANE_UPDATE_GOLDEN is set).
TEST(UnitOverlayPainterTest, DrawsAsTheStoredPictures) {
    VirtualTime time;
    time.clock().setAutoAdvance(false);
    struct Case {
        const char* name;
        std::vector<UnitOverlay> overlays;
        OverlayUnitPlace place;
        std::int64_t ageMs;
    };
    // Made after the clock is stopped, so the overlays of one case share their update time and the
    // first can stand for them all.
    const std::vector<Case> cases{
        {"kill_stack_absorbing", {killStackOf(3, Position{5, 7})}, placeOf(), 400},
        {"kill_stack_orbit_large", {killStackOf(6)}, placeOf(2, 2), 1500},
        {"shield_and_badges",
         {UnitOverlay::shield(10, "s", 10, "u1"), UnitOverlay::buff("b", "physical", std::nullopt, 3, 1, "u1"),
          UnitOverlay::debuff("curse", "c", false, std::nullopt, 3, 1, "u1")},
         placeOf(),
         1500},
        {"flame_ring",
         {UnitOverlay::buff("f", "magical", std::string("buff_flame_aura"), 3, 1, "u1")},
         placeOf(),
         1500},
    };
    const QString folder = QStringLiteral(QUORVANE_TEST_DATA_DIR "/ui/overlays");
    const bool update = qEnvironmentVariableIsSet("QUORVANE_UPDATE_GOLDEN");
    for (const Case& c : cases) {
        // A new cache for each case, so that no picture depends on the cases before it.
        OverlayPaintCache cache;
        const UnitOverlayFrame frame =
            frameOf(c.overlays, c.place, c.overlays.front().lastUpdatedMicros + c.ageMs * 1000);
        // PNG keeps colours not multiplied by alpha, so both pictures are brought to that form
        // before they are compared.
        const QImage drawn = paintFrame(frame, cache).convertToFormat(QImage::Format_ARGB32);
        const QString file = QDir(folder).filePath(QString::fromUtf8(c.name) + ".png");
        if (update) {
            // This path skips the comparison, so a run with the variable set checks nothing
            // against the earlier pictures.
            QDir().mkpath(folder);
            ASSERT_TRUE(drawn.save(file));
            continue;
        }
        const QImage stored = QImage(file).convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(stored.isNull()) << file.toStdString();
        ASSERT_EQ(stored.size(), drawn.size());
        EXPECT_LE(largestChannelDifference(drawn, stored), 24) << c.name;
    }
}

}  // namespace
}  // namespace quorvane::testing
