/*
 * Checks the painting of effects at three levels: plain functions of time (easing, projectile
 * path, frame step, suit phase), whole effects painted to an image, and the particle system on its
 * own. Image tests build layers with layerOf(), wrap them into a state with effectOf(), paint it
 * with paintedImage() and count or locate the painted pixels with paintedOnlyWithin(). The time of
 * the last frame step is shared by all painting, so tests that advance it reset it before and
 * after.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <QImage>
#include <QPainter>

#include "support/virtual_time.h"
#include "ui/game/vfx/vfx_easing.h"
#include "ui/game/vfx/vfx_painter.h"

namespace quorvane::testing {
namespace {

// One opaque orange, linear easing and plain blending, so that what a test sees comes from the
// category and the fields it sets itself.
VfxLayer layerOf(VfxCategory category) {
    VfxLayer layer;
    layer.category = category;
    layer.blend = VfxBlend::normal;
    layer.easing = VfxEasing::linear;
    layer.colors = {VfxColor{0xFFFF8800, 0}};
    return layer;
}

// Sets the pixel offsets directly, with no board or sight involved. The effect starts at the
// present clock time, so a test that counts on exact ages has to stop the clock before calling
// this.
VfxEffectState effectOf(std::vector<VfxLayer> layers, std::optional<QPointF> source, std::optional<QPointF> target) {
    auto definition = std::make_shared<VfxDefinition>();
    definition->layers = std::move(layers);
    VfxEffectState state;
    state.instance.id = "vfx_0";
    state.instance.definition = definition;
    state.instance.startMicros = Clock::instance().nowMicros();
    state.instance.sourceOffset = source;
    state.instance.targetOffset = target;
    return state;
}

QImage paintedImage(std::span<const VfxEffectState> states) {
    QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    VfxPainter::paint(painter, states);
    return image;
}

// Every painted pixel lies in `area`; true also when nothing was painted.
bool paintedOnlyWithin(const QImage& image, const QRect& area, int* painted = nullptr) {
    int count = 0;
    bool inside = true;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0) {
                ++count;
                inside = inside && area.contains(x, y);
            }
    // The count is overwritten, not added to, so one variable can serve several calls. Callers
    // that want just the count pass an empty rectangle and ignore the result.
    if (painted)
        *painted = count;
    return inside;
}

TEST(VfxPainterTest, EasingCurvesMeetTheirKnownValues) {
    struct Case {
        VfxEasing easing;
        double x;
        double expected;
    };
    // The ease curves are quadratic: in gives 0.5² = 0.25, out 1 - 0.5² = 0.75, in-out 2 * 0.25² =
    // 0.125 in the first half and 1 - 2 * 0.25² = 0.875 in the second. Elastic and back leave the
    // range from 0 to 1 on the way, so whatever uses them must bear values such as -0.016 and
    // 1.046.
    for (const Case& c : std::vector<Case>{{VfxEasing::linear, 0.3, 0.3},
                                           {VfxEasing::easeIn, 0.5, 0.25},
                                           {VfxEasing::easeOut, 0.5, 0.75},
                                           {VfxEasing::easeInOut, 0.25, 0.125},
                                           {VfxEasing::easeInOut, 0.75, 0.875},
                                           {VfxEasing::bounce, 1.0, 1.0},
                                           {VfxEasing::elastic, 0.5, -0.015625},
                                           {VfxEasing::elastic, 0.0, 0.0},
                                           {VfxEasing::elastic, 1.0, 1.0},
                                           {VfxEasing::back, 0.8, 1.0464512}})
        EXPECT_NEAR(applyVfxEasing(c.easing, c.x), c.expected, 1e-6) << static_cast<int>(c.easing) << " " << c.x;
}

TEST(VfxPainterTest, AProjectileArcsAboveItsLineAndWithoutSourceStaysAtTheTarget) {
    VfxLayer layer = layerOf(VfxCategory::projectile);
    layer.projectileArc = 40;
    // Screen y grows downwards: half way along, the whole arc of 40 is taken off the line's 100,
    // leaving 60.
    const QPointF mid = VfxPainter::projectilePosition(layer, QPointF(0, 100), QPointF(200, 100), 0.5);
    EXPECT_NEAR(mid.x(), 100, 1e-9);
    EXPECT_NEAR(mid.y(), 60, 1e-9);
    EXPECT_EQ(VfxPainter::projectilePosition(layer, QPointF(0, 100), QPointF(200, 100), 1.0), QPointF(200, 100));
    EXPECT_EQ(VfxPainter::projectilePosition(layer, std::nullopt, QPointF(50, 70), 0.5), QPointF(50, 70));
    layer.projectileArc = -40;  // a downward arc is not drawn
    EXPECT_NEAR(VfxPainter::projectilePosition(layer, QPointF(0, 100), QPointF(200, 100), 0.5).y(), 100, 1e-9);
}

TEST(VfxPainterTest, TheFrameStepStartsAt16MsAndIsCappedAtATenth) {
    // A time left over from another test would change the first step, which has no earlier frame
    // to measure from.
    VfxPainter::resetFrameStepForTesting();
    EXPECT_DOUBLE_EQ(VfxPainter::frameStep(1000.0), 0.016);
    // Half a second has passed, but the step stops at 0.1 s, so nothing leaps after a pause. The
    // next call measures from 1000.5, the real time of this one, and gives 0.02 s.
    EXPECT_NEAR(VfxPainter::frameStep(1000.5), 0.1, 1e-12);
    EXPECT_NEAR(VfxPainter::frameStep(1000.52), 0.02, 1e-9);
    EXPECT_DOUBLE_EQ(VfxPainter::frameStep(1000.0), 0.0);  // a clock that went back moves nothing
    VfxPainter::resetFrameStepForTesting();
}

TEST(VfxPainterTest, LayersShowOnlyWithinTheirTimeAndBeamsNeedBothEnds) {
    VirtualTime time;
    time.clock().setAutoAdvance(false);
    VfxLayer impact = layerOf(VfxCategory::impact);
    impact.delay = 0.5;
    impact.duration = 1.0;
    VfxEffectState state = effectOf({impact}, std::nullopt, QPointF(200, 150));
    struct Case {
        std::int64_t elapsedMs;
        bool loop;
        bool drawn;
    };
    // The layer shows from 500 to 1500 ms after the start, so 400 is early, 1000 inside and 1600
    // late. advance() takes a step and not a time, hence `at`, which keeps the time reached.
    std::int64_t at = 0;
    for (const Case& c : std::vector<Case>{{400, false, false}, {1000, false, true}, {1600, false, false}}) {
        time.clock().advance(c.elapsedMs - at);
        at = c.elapsedMs;
        int painted = 0;
        paintedOnlyWithin(paintedImage({&state, 1}), QRect(), &painted);
        EXPECT_EQ(painted > 0, c.drawn) << c.elapsedMs;
    }
    // Looping, the layer comes back at 1.6 s.
    auto looping = std::make_shared<VfxDefinition>(*state.instance.definition);
    looping->layers[0].loop = true;
    // The effect keeps its start, so its age is still 1600 ms, where the layer without a loop has
    // just drawn nothing.
    state.instance.definition = looping;
    int painted = 0;
    paintedOnlyWithin(paintedImage({&state, 1}), QRect(), &painted);
    EXPECT_GT(painted, 0);

    // The beam starts now and is checked at age zero; the source is the one thing that changes
    // between its two paintings.
    VfxEffectState beam = effectOf({layerOf(VfxCategory::beam)}, std::nullopt, QPointF(200, 150));
    paintedOnlyWithin(paintedImage({&beam, 1}), QRect(), &painted);
    EXPECT_EQ(painted, 0);
    beam.instance.sourceOffset = QPointF(20, 20);
    paintedOnlyWithin(paintedImage({&beam, 1}), QRect(), &painted);
    EXPECT_GT(painted, 0);
}

// The area an effect reports is what its frame repaints: nothing it draws may lie outside.
TEST(VfxPainterTest, EverythingAnEffectDrawsLiesWithinItsReportedArea) {
    VirtualTime time;
    time.clock().setAutoAdvance(false);
    VfxPainter::resetFrameStepForTesting();
    std::vector<VfxLayer> layers;
    for (VfxCategory category :
         {VfxCategory::projectile, VfxCategory::impact, VfxCategory::aura, VfxCategory::trail, VfxCategory::beam}) {
        VfxLayer layer = layerOf(category);
        // A larger scale, a raised arc and a pulse push the drawing outward, where an area
        // reckoned too small would show.
        layer.scale = 1.5;
        layer.projectileArc = 40;
        layer.auraPulse = 2;
        layers.push_back(layer);
    }
    VfxLayer sparks = layerOf(VfxCategory::impact);
    sparks.opacity = 0;
    sparks.particles = VfxParticleConfig{};
    // Thirty particles at speed 200 from a circle of radius 20 spread quickly, so the reported
    // area has to grow with them from frame to frame.
    sparks.particles->count = 30;
    sparks.particles->speed = 200;
    sparks.particles->emitShape = VfxShape::circle;
    sparks.particles->emitRadius = 20;
    layers.push_back(sparks);
    std::vector<VfxEffectState> states{effectOf(layers, QPointF(60, 200), QPointF(300, 120))};
    states[0].instance.suit = "hearts";
    // Particles live in the effect's state and not in its definition, so the system is added by
    // hand with the config and colours of the sparks layer.
    states[0].particleSystems.emplace_back(*sparks.particles, sparks.gradientColors(), 0, 7);
    for (int frame = 0; frame < 40; ++frame) {
        time.clock().advance(16);
        // Advance first, then paint: the call moves the particles on and returns the area for the
        // state about to be painted. Forty frames of 16 ms cover the first 640 ms. What falls
        // outside the 400 by 300 image is cut off and goes unnoticed.
        const QRectF area = VfxPainter::advance(states, time.clock().nowMs() / 1000.0);
        EXPECT_TRUE(paintedOnlyWithin(paintedImage(states), area.toAlignedRect().adjusted(-1, -1, 1, 1))) << frame;
    }
    VfxPainter::resetFrameStepForTesting();
}

TEST(VfxPainterTest, SuitSymbolsFollowTheSuitAndFadeAtBothEnds) {
    // Upper and lower case make no difference, and an unknown suit gets a grey question mark.
    EXPECT_EQ(VfxPainter::suitLook("SPADES").symbol, QStringLiteral("\u2660"));
    EXPECT_EQ(VfxPainter::suitLook("SPADES").color, 0xFF7E57C2u);
    EXPECT_EQ(VfxPainter::suitLook("hearts").color, 0xFFE91E63u);
    EXPECT_EQ(VfxPainter::suitLook("stars").symbol, QStringLiteral("?"));
    EXPECT_EQ(VfxPainter::suitLook("stars").color, 0xFF9E9E9Eu);
    EXPECT_DOUBLE_EQ(VfxPainter::suitPhase(0).opacity, 0);
    // The shift runs from 25 at the start to -20 at the end, so the symbol travels 45 while it
    // fades in and out.
    EXPECT_DOUBLE_EQ(VfxPainter::suitPhase(0).shift, 25);
    EXPECT_DOUBLE_EQ(VfxPainter::suitPhase(0.5).opacity, 0.85);
    EXPECT_NEAR(VfxPainter::suitPhase(1).opacity, 0, 1e-12);
    EXPECT_NEAR(VfxPainter::suitPhase(1).shift, -20, 1e-12);
}

TEST(VfxParticleSystemTest, SpawnShapesDragGravityAndDeadParticles) {
    VfxParticleConfig config;
    config.count = 50;
    config.emitRadius = 20;
    config.emitShape = VfxShape::circle;
    VfxParticleSystem circle(config, {}, 0, 1);
    circle.initialize(QPointF(100, 100), 10.0);
    // Had this call placed the particles anew, they would lie around (0, 0), about 141 from the
    // centre measured below, and the check would fail.
    circle.initialize(QPointF(0, 0), 10.0);  // once only
    ASSERT_EQ(circle.particles().size(), 50u);
    for (const auto& particle : circle.particles()) {
        EXPECT_LE(std::hypot(particle.position.x() - 100, particle.position.y() - 100), 20 + 1e-9);
        // An empty colour list falls back to white.
        EXPECT_EQ(particle.color, kWhite);
    }
    config.emitShape = VfxShape::ring;
    VfxParticleSystem ring(config, {}, 0, 2);
    ring.initialize(QPointF(100, 100), 10.0);
    // A ring puts its particles on the edge, at exactly the radius, where a circle also fills the
    // inside.
    for (const auto& particle : ring.particles())
        EXPECT_NEAR(std::hypot(particle.position.x() - 100, particle.position.y() - 100), 20, 1e-9);

    // Drag slows the horizontal motion only; the vertical speed stays.
    config = VfxParticleConfig{};
    config.count = 1;
    config.drag = 1;
    config.emitAngle = 45;
    config.emitSpread = 0;
    config.speedVariance = 0;
    VfxParticleSystem dragged(config, {0xFF00FF00}, 0, 3);
    dragged.initialize(QPointF(0, 0), 10.0);
    // Taken by value, because update() changes the particle's motion in place.
    const QPointF before = dragged.particles()[0].velocity;
    // A drag of 1 over a step of 0.1 s takes off a tenth: 1 - 1 * 0.1 = 0.9. Reading particle 0
    // afterwards needs it to be alive still, half a second after its birth at 10.0.
    dragged.update(10.5, 0.1);
    const QPointF after = dragged.particles()[0].velocity;
    EXPECT_NEAR(after.x(), before.x() * 0.9, 1e-9);
    EXPECT_NEAR(after.y(), before.y(), 1e-9);
    EXPECT_EQ(dragged.particles()[0].color, 0xFF00FF00u);

    // A particle born with no life is gone at the first update.
    config.lifetime = 0;
    config.lifetimeVariance = 0;
    VfxParticleSystem stillborn(config, {}, 0, 4);
    stillborn.initialize(QPointF(0, 0), 10.0);
    // Dead particles are taken out by update(), so the list is read after it.
    stillborn.update(11.0, 0.016);
    EXPECT_TRUE(stillborn.particles().empty());
}

}  // namespace
}  // namespace quorvane::testing
