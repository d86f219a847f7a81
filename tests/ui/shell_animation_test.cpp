/*
 * Checks the arithmetic behind the interface's movement: easing curves, the windows in which they
 * run, the opacity and scale of the page fade, and the mapping from elapsed time to an animation's
 * value. These are plain functions called with fixed inputs. The last test runs a live controller
 * on the virtual clock to see when its frames fall and when it ends.
 */
#include <gtest/gtest.h>

#include "support/virtual_time.h"
#include "ui/shell/animation_controller.h"
#include "ui/shell/cosmic_fade_transition.h"
#include "ui/shell/easing.h"

namespace quorvane {
namespace {

TEST(EasingTest, CurvesRunFromZeroToOneAndKeepTheirShape) {
    for (const CubicBezier* curve : {&easing::easeOut, &easing::easeIn, &easing::easeInOut, &easing::easeOutCubic,
                                     &easing::easeOutQuart, &easing::easeOutBack}) {
        EXPECT_DOUBLE_EQ((*curve)(0.0), 0.0);
        EXPECT_DOUBLE_EQ((*curve)(1.0), 1.0);
    }
    EXPECT_NEAR(easing::easeInOut(0.5), 0.5, 1e-6);  // symmetric
    EXPECT_GT(easing::easeOut(0.5), 0.5);
    EXPECT_LT(easing::easeIn(0.5), 0.5);
    // Ease-out-back overshoots before settling.
    double peak = 0.0;
    for (int i = 1; i < 100; ++i)
        peak = std::max(peak, easing::easeOutBack(i / 100.0));
    EXPECT_GT(peak, 1.0);
}

TEST(EasingTest, IntervalHoldsOutsideItsWindowAndEasesInside) {
    struct Case {
        double t, expected;
    };
    // The window's edges count as outside: 0.2 gives exactly 0 and 0.6 exactly 1, so the value
    // does not jump on entering or leaving.
    for (Case c : {Case{0.0, 0.0}, Case{0.2, 0.0}, Case{0.6, 1.0}, Case{0.9, 1.0}}) {
        EXPECT_DOUBLE_EQ(intervalValue(c.t, 0.2, 0.6, easing::easeOut), c.expected) << c.t;
    }
    EXPECT_NEAR(intervalValue(0.4, 0.2, 0.6, easing::linear), 0.5, 1e-6);
    // Halfway through the window, (0.4 - 0.2) / (0.6 - 0.2) = 0.5, a tween from 1 down to 0 also
    // stands at 0.5.
    EXPECT_NEAR(tweenValue(0.4, 1.0, 0.0, 0.2, 0.6, easing::linear), 0.5, 1e-6);
}

TEST(CosmicFadeTest, FadesInOverTheFirstSixtyPercentAndGrowsFromTwoHundredMilliseconds) {
    EXPECT_DOUBLE_EQ(CosmicFadePageRoute::opacityAt(0.0), 0.0);
    EXPECT_DOUBLE_EQ(CosmicFadePageRoute::opacityAt(0.6), 1.0);
    EXPECT_GT(CosmicFadePageRoute::opacityAt(0.3), 0.5);  // ease-out is ahead of linear
    EXPECT_DOUBLE_EQ(CosmicFadePageRoute::scaleAt(0.0), 0.97);
    EXPECT_DOUBLE_EQ(CosmicFadePageRoute::scaleAt(0.2), 0.97);  // growth starts at 200 ms of 1000
    EXPECT_GT(CosmicFadePageRoute::scaleAt(0.3), 0.97);
    EXPECT_DOUBLE_EQ(CosmicFadePageRoute::scaleAt(1.0), 1.0);
}

TEST(AnimationControllerTest, ModesMapElapsedTimeToValues) {
    using Mode = AnimationController::Mode;
    struct Case {
        Mode mode;
        double elapsed, expected;
    };
    // With a period of 1000, once stops at 1 however late it is. At 1250 repeat is 250 into its
    // second round, while pingPong is 250 into its way back and so at 0.75; at 2250 it is going
    // forward again.
    for (Case c : {Case{Mode::once, 500, 0.5}, Case{Mode::once, 2500, 1.0}, Case{Mode::repeat, 1250, 0.25},
                   Case{Mode::pingPong, 1250, 0.75}, Case{Mode::pingPong, 2250, 0.25}}) {
        EXPECT_NEAR(AnimationController::valueAt(c.mode, c.elapsed, 1000), c.expected, 1e-9) << c.elapsed;
    }
}

// A test that replays a match on the screen runs the animations on its virtual clock: they move and end
// only as that clock moves, a frame at a time.
TEST(AnimationControllerTest, OnTheProcessClockAnAnimationMovesAndEndsWithThatClock) {
    testing::VirtualTime time;
    // This switch is shared by the whole process, so it is turned off again at the end. The checks
    // in between are EXPECTs, which do not leave the test early, so that line is reached.
    AnimationController::followProcessClockForTesting(true);
    AnimationController animation(100);
    int finished = 0;
    QObject::connect(&animation, &AnimationController::finished, [&finished] { ++finished; });
    animation.start(AnimationController::Mode::once);
    EXPECT_TRUE(AnimationController::isTicking());

    time.clock().advance(50);  // frames at 16, 32 and 48 ms
    // The value is that of the last frame, 48 of 100 ms, and not that of the clock, which stands
    // at 50.
    EXPECT_DOUBLE_EQ(animation.value(), 0.48);
    EXPECT_EQ(finished, 0);
    time.clock().advance(70);  // the frame at 112 ms ends it
    EXPECT_EQ(finished, 1);
    EXPECT_DOUBLE_EQ(animation.value(), 1.0);
    EXPECT_FALSE(AnimationController::isTicking());
    AnimationController::followProcessClockForTesting(false);
}

}  // namespace
}  // namespace quorvane
