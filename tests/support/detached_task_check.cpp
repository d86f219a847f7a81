#include "support/detached_task_check.h"

#include <cstddef>
#include <cstdio>

#include <gtest/gtest.h>
#include <QCoreApplication>

#include "foundation/later_queue.h"
#include "foundation/task_guard.h"

namespace quorvane::testing {
namespace {

// Enough for any chain of work that ends; a chain that queues itself for ever stops here.
constexpr int kDrainTurns = 10'000;

void drainLaterWork() {
    QCoreApplication::sendPostedEvents(nullptr, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    LaterQueue::runUntilEmpty(kDrainTurns);
}

class DetachedTaskListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { before_ = liveDetachedTasks(); }

    // Runs before the printer reports the test (end events reach the listeners in reverse order), so a
    // failure added here counts for the test.
    void OnTestEnd(const ::testing::TestInfo&) override {
        drainLaterWork();
        const std::size_t after = liveDetachedTasks();
        if (after > before_)
            ADD_FAILURE() << (after - before_) << " detached task(s) still running after the test";
    }

    std::size_t before_ = 0;
};

}  // namespace

void installDetachedTaskCheck() {
    ::testing::UnitTest::GetInstance()->listeners().Append(new DetachedTaskListener);
}

int finishDetachedTaskCheck(int testsResult) {
    drainLaterWork();
    if (const std::size_t left = liveDetachedTasks(); left > 0) {
        std::fprintf(stderr, "%zu detached task(s) still running at the end of the tests\n", left);
        return 1;
    }
    return testsResult;
}

}  // namespace quorvane::testing
