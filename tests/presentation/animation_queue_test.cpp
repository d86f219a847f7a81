/*
 * Tests the registry that lets game flow wait for running animations, using virtual time so that
 * long waits cost nothing. A test registers labels, completes or fails the returned registrations,
 * and checks the wait through the clock, the active labels and the log lines. Completion and
 * removal are separate steps: an entry leaves the registry when the event loop next runs, which is
 * why runFor(0) stands before checks of the registry.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "presentation/animation_queue.h"
#include "presentation_test_support.h"

namespace quorvane {
namespace {

using testing::runFor;
using testing::runTask;

class AnimationQueueTest : public ::testing::Test {
protected:
    AnimationQueueTest() {
        queue.setLogCallback([this](const std::string& line) { lines.push_back(line); });
    }

    testing::VirtualTime time;
    AnimationQueue queue;
    std::vector<std::string> lines;
};

TEST_F(AnimationQueueTest, WaitOnEmptyRegistryReturnsAtOnce) {
    std::int64_t start = time.clock().nowMs();
    runTask(queue.waitForAllAnimations());
    // Virtual time has not moved at all, so an empty registry costs the caller no delay.
    EXPECT_EQ(time.clock().nowMs(), start);
    EXPECT_EQ(lines, std::vector<std::string>{"[AnimationQueue] waitForAllAnimations: No active animations"});
    EXPECT_FALSE(queue.hasActiveAnimations());
    EXPECT_TRUE(queue.activeLabels().empty());
}

TEST_F(AnimationQueueTest, SameLabelCountsTwiceAndEntriesLeaveAfterTheirCompletionRuns) {
    auto first = queue.registerAnimation("attack");
    auto second = queue.registerAnimation("attack");
    // Labels are not unique keys: two animations of the same name are two entries, and completing
    // one must leave the other.
    EXPECT_EQ(queue.activeLabels(), (std::vector<std::string>{"attack", "attack"}));
    EXPECT_EQ(lines.back(), "[AnimationQueue] Animation registered: attack (active: 2)");

    first->complete();
    // The removal runs on the event loop; right after completing, the entry is still counted.
    EXPECT_EQ(queue.activeLabels().size(), 2u);
    runFor(0);
    EXPECT_EQ(queue.activeLabels(), std::vector<std::string>{"attack"});
    EXPECT_EQ(lines.back(), "[AnimationQueue] Animation completed: attack (remaining: 1)");

    second->complete();
    runFor(0);
    EXPECT_FALSE(queue.hasActiveAnimations());
}

TEST_F(AnimationQueueTest, WaitCoversOnlyAnimationsRegisteredBeforeIt) {
    auto summon = queue.registerAnimation("summon");
    AnimationQueue::Registration late;
    bool waited = false;
    auto waiter = [&]() -> QCoro::Task<void> {
        co_await queue.waitForAllAnimations();
        waited = true;
    };
    auto driver = [&]() -> QCoro::Task<void> {
        // A QCoro task starts running when it is called, so the wait has already taken its list of
        // animations when "death" is registered on the next line.
        auto task = waiter();
        late = queue.registerAnimation("death");
        co_await Clock::instance().delay(300);
        summon->complete();
        co_await std::move(task);
    };
    runTask(driver());
    EXPECT_TRUE(waited);
    EXPECT_FALSE(std::any_of(lines.begin(), lines.end(),
                             [](const std::string& line) { return line.find("timed out") != std::string::npos; }));
    // "death" was never completed, yet the wait ended after "summon" did, without running into the
    // timeout.
    EXPECT_EQ(queue.activeLabels(), std::vector<std::string>{"death"});
    // Index 0 holds the registration line of "summon", so the wait's own lines start at 1.
    EXPECT_EQ(lines[1], "[AnimationQueue] waitForAllAnimations: Waiting for 1 animations...");
    EXPECT_EQ(lines[2], "[AnimationQueue]   Active: summon");
    EXPECT_EQ(lines.back(), "[AnimationQueue] waitForAllAnimations: Complete");
}

TEST_F(AnimationQueueTest, UnfinishedAnimationHoldsTheWaitForTenSecondsThenIsCompleted) {
    auto stuck = queue.registerAnimation("summon_fx");
    auto done = queue.registerAnimation("move");
    // Completed before the wait begins, though its removal has not run yet; the timeout warning
    // must therefore name "summon_fx" alone.
    done->complete();
    std::int64_t start = time.clock().nowMs();
    runTask(queue.waitForAllAnimations());
    // Exactly the limit in virtual milliseconds: the finished "move" neither shortens nor extends
    // the wait for the stuck one.
    EXPECT_EQ(time.clock().nowMs() - start, 10000);
    EXPECT_TRUE(std::find(lines.begin(), lines.end(),
                          "[AnimationQueue] WARNING: Animation wait timed out! Remaining: summon_fx") != lines.end());
    EXPECT_EQ(lines.back(), "[AnimationQueue] waitForAllAnimations: Complete");
    // The timeout completes the stuck entry on its owner's behalf, and its removal too needs a
    // turn of the event loop.
    runFor(0);
    EXPECT_FALSE(queue.hasActiveAnimations());
    EXPECT_TRUE(stuck->isCompleted());
    EXPECT_FALSE(stuck->complete());  // the owner's late completion does nothing
}

TEST_F(AnimationQueueTest, FailedAnimationEndsTheWaitWithoutThrowing) {
    auto broken = queue.registerAnimation("projectile");
    auto fine = queue.registerAnimation("impact");
    auto driver = [&]() -> QCoro::Task<void> {
        auto task = queue.waitForAllAnimations();
        // The wait is already running when the failure comes at 100 ms, and "impact" finishes at
        // 200 ms, so the test can tell whether the wait stops at the first failure.
        co_await Clock::instance().delay(100);
        broken->fail("sprite missing");
        co_await Clock::instance().delay(100);
        fine->complete();
        co_await std::move(task);
    };
    // The failure reaches the log but not the waiting caller, so one broken animation cannot abort
    // the flow that waits for it.
    EXPECT_NO_THROW(runTask(driver()));
    EXPECT_TRUE(std::find(lines.begin(), lines.end(),
                          "[AnimationQueue] Animation error: projectile - sprite missing (remaining: 1)") !=
                lines.end());
    // The error is reported only once every animation of the wait has settled.
    auto impactDone =
        std::find(lines.begin(), lines.end(), "[AnimationQueue] Animation completed: impact (remaining: 0)");
    auto waitError = std::find(lines.begin(), lines.end(), "[AnimationQueue] Animation wait error: sprite missing");
    ASSERT_NE(waitError, lines.end());
    // Both iterators point into the same vector, so comparing them compares the order in which the
    // lines were logged.
    EXPECT_LT(impactDone, waitError);
    EXPECT_EQ(lines.back(), "[AnimationQueue] waitForAllAnimations: Complete");
}

}  // namespace
}  // namespace quorvane
