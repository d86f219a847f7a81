/*
 * Checks the pieces that let coroutines wait and stop: a Completer hands one value or error to its
 * waiters, a TaskGuard ends tasks parked in an await when their owner goes, and detached tasks are
 * counted and have their errors logged. Waiters resume on a later turn of the Qt event loop and
 * not inside complete() or dispose(), so the tests run processEvents() before they look at the
 * effects. The clock and the log hook are shared by the whole process, so a test that swaps them
 * puts the previous ones back.
 */
#include "foundation/completer.h"

#include <gtest/gtest.h>
#include <QCoreApplication>

#include "foundation/log.h"
#include "foundation/task_guard.h"
#include "foundation/virtual_clock.h"
#include "support/virtual_time.h"

namespace quorvane {
namespace {

// The name is taken by value because the coroutine outlives the caller's temporary. The completer
// and the trace are references and must stay alive until the task has ended.
QCoro::Task<void> awaitInto(const Completer<int>& completer, std::vector<std::string>& trace, std::string name) {
    int value = co_await completer.future();
    trace.push_back(name + "=" + std::to_string(value));
}

TEST(Completer, WaitersResumeOnALaterTurnInTheOrderTheyWaited) {
    std::vector<std::string> trace;
    Completer<int> completer;
    // A QCoro task runs at once up to its first suspension, so "a" is waiting before "b" starts,
    // and that fixes the order in which they resume.
    auto first = awaitInto(completer, trace, "a");
    auto second = awaitInto(completer, trace, "b");

    EXPECT_TRUE(completer.complete(7));
    // This entry comes before both waiters in the trace, which shows that complete() returned
    // before either of them ran.
    trace.push_back("completed");
    EXPECT_FALSE(completer.complete(8));  // refused, no effect
    EXPECT_FALSE(completer.fail("late"));
    QCoreApplication::processEvents();

    EXPECT_EQ(trace, (std::vector<std::string>{"completed", "a=7", "b=7"}));
    // Awaiting after completion gives the same value at once.
    EXPECT_EQ(testing::runTask([&]() -> QCoro::Task<int> { co_return co_await completer.future(); }()), 7);
}

TEST(Completer, FailureAndAbandonmentReachEveryWaiter) {
    Completer<void> failing;
    // The failure is set before anyone waits, so it has to be kept for a later waiter.
    failing.fail("no peer");
    auto awaitVoid = [](const Completer<void>& c) -> QCoro::Task<std::string> {
        try {
            co_await c.future();
            co_return "ok";
        } catch (const std::exception& error) {
            co_return error.what();
        }
    };
    EXPECT_EQ(testing::runTask(awaitVoid(failing)), "no peer");

    std::string seen;
    auto abandoned = std::make_unique<Completer<void>>();
    // The completer and the output are parameters and not captures: the lambda is a temporary that
    // is gone after this statement, while its coroutine is still waiting.
    auto waiter = [](const Completer<void>& c, std::string& out) -> QCoro::Task<void> {
        try {
            co_await c.future();
        } catch (const CompleterAbandoned& error) {
            out = error.what();
        }
    }(*abandoned, seen);
    // Destroying the completer must wake its waiter with an error, or the task would stay parked
    // for good. The waiter hears of it only on the next turn, after the completer is gone.
    abandoned.reset();
    QCoreApplication::processEvents();
    EXPECT_NE(seen.find("abandoned"), std::string::npos);
}

TEST(TaskGuard, ContinuationsStopOnceTheOwnerIsGone) {
    testing::VirtualTime time;
    int steps = 0;
    auto guard = std::make_unique<TaskGuard>();
    auto body = [](TaskGuard& g, int& counter) -> QCoro::Task<void> {
        for (int i = 0; i < 5; ++i) {
            co_await g(Clock::instance().delay(100));
            ++counter;
        }
    };
    std::vector<std::string> printed;
    auto previousHook = Log::setCaptureHook([&](const std::string& line) { printed.push_back(line); });
    spawnDetached(body(*guard, steps), "Test");
    // The delays end at 100 and 200, which makes two steps; the third, due at 300, is still
    // pending when the guard goes.
    time.clock().advance(250);
    EXPECT_EQ(steps, 2);
    guard.reset();
    // Without the guard this would be time enough for the three remaining steps.
    time.clock().advance(1000);
    QCoreApplication::processEvents();
    EXPECT_EQ(steps, 2);
    EXPECT_TRUE(printed.empty());  // a cancelled task ends quietly

    spawnDetached(
        []() -> QCoro::Task<void> {
            // The co_return after the throw makes this lambda a coroutine. Without it the
            // exception would leave the call itself before spawnDetached had a task to watch.
            throw std::runtime_error("boom");
            co_return;
        }(),
        "Test");
    Log::setCaptureHook(previousHook);
    EXPECT_EQ(printed, (std::vector<std::string>{"[Test] Unhandled error: boom"}));
}

// Sets its flag when the coroutine frame that holds it goes away.
struct EndMarker {
    bool& ended;
    ~EndMarker() { ended = true; }
};

QCoro::Task<void> parkOnGuardedDelay(const TaskGuard& guard, bool& ended) {
    // The destructor runs whether the wait ends in an exception or the suspended frame is
    // destroyed, so the flag covers both ways for a task to end.
    EndMarker marker{ended};
    co_await guard(Clock::instance().delay(60000));
}

QCoro::Task<void> parkOnGuardedFuture(const TaskGuard& guard, const Completer<void>& completer, bool& ended) {
    EndMarker marker{ended};
    co_await guard(completer.future());
}

QCoro::Task<void> parkOnDelay(bool& ended) {
    EndMarker marker{ended};
    co_await Clock::instance().delay(60000);
}

TEST(TaskGuard, ParkedTasksEndWhenTheOwnerIsDisposedOrTheClockGoes) {
    // Time moves only when told to: nothing here may wait for a timer to fire.
    auto clock = std::make_shared<VirtualClock>(1767225600000000LL, false);
    auto previousClock = Clock::setInstance(clock);
    std::vector<std::string> printed;
    auto previousHook = Log::setCaptureHook([&](const std::string& line) { printed.push_back(line); });

    TaskGuard guard;
    Completer<void> neverCompleted;
    bool delayEnded = false, futureEnded = false, plainEnded = false;
    // The count spans the process and may include tasks from earlier tests, so the checks below
    // compare against this starting value.
    const std::size_t alreadyRunning = liveDetachedTasks();
    spawnDetached(parkOnGuardedDelay(guard, delayEnded), "Test");
    spawnDetached(parkOnGuardedFuture(guard, neverCompleted, futureEnded), "Test");
    spawnDetached(parkOnDelay(plainEnded), "Test");
    // Only the two delays need a timer; the task waiting on the completer has none, which makes
    // two timers for three tasks.
    EXPECT_EQ(clock->pendingTimers(), 2u);
    EXPECT_EQ(liveDetachedTasks(), alreadyRunning + 3);

    guard.dispose();
    EXPECT_EQ(clock->pendingTimers(), 1u);  // the guarded delay's timer went with it
    EXPECT_FALSE(delayEnded);               // the tasks end on a later turn, not inside dispose()
    QCoreApplication::processEvents();
    EXPECT_TRUE(delayEnded);
    EXPECT_TRUE(futureEnded);
    EXPECT_FALSE(plainEnded);
    EXPECT_EQ(liveDetachedTasks(), alreadyRunning + 1);

    // Both the installed instance and the local variable hold the clock, so both must let go
    // before it is destroyed and the last parked task can end.
    Clock::setInstance(previousClock);
    clock.reset();  // a task still waits on it
    QCoreApplication::processEvents();
    EXPECT_TRUE(plainEnded);
    EXPECT_EQ(liveDetachedTasks(), alreadyRunning);
    Log::setCaptureHook(previousHook);
    EXPECT_TRUE(printed.empty());  // every one of them ended quietly
}

}  // namespace
}  // namespace quorvane

namespace quorvane {
namespace {

QCoro::Task<void> awaitCompleter(Completer<void>& completer) {
    co_await completer.future();
}

QCoro::Task<void> startAnother(Completer<void>& completer) {
    // The inner task starts while the outer one is already running, so completing "during" ends
    // two tasks.
    spawnDetached(awaitCompleter(completer), "Test");
    co_await completer.future();
}

// A tally counts the tasks started while it is open, those they start meanwhile included, until each ends;
// tasks started before it opened or after it closed are not its own.
TEST(DetachedTaskTally, CountsOnlyTheTasksStartedWhileItIsOpen) {
    Completer<void> before, during, after;
    spawnDetached(awaitCompleter(before), "Test");
    DetachedTaskTally outer;
    DetachedTaskTally tally;
    spawnDetached(startAnother(during), "Test");
    tally.close();
    spawnDetached(awaitCompleter(after), "Test");
    // The tally holds the two tasks waiting on "during". The outer one is still open and also
    // counts the task on "after", while the task on "before" is older than both.
    EXPECT_EQ(tally.live(), 2u);
    EXPECT_EQ(outer.live(), 3u);
    before.complete();
    after.complete();
    QCoreApplication::processEvents();
    EXPECT_EQ(tally.live(), 2u);
    EXPECT_EQ(outer.live(), 2u);
    during.complete();
    QCoreApplication::processEvents();
    EXPECT_EQ(tally.live(), 0u);
    EXPECT_EQ(outer.live(), 0u);
}

TEST(RunTask, ATaskThatThrowsHandsItsErrorToTheCaller) {
    // One task throws before its first suspension and the other after being resumed; the caller
    // must get the error either way.
    auto failsAtOnce = []() -> QCoro::Task<int> {
        throw std::runtime_error("at once");
        co_return 0;
    };
    auto failsLater = []() -> QCoro::Task<void> {
        co_await Clock::instance().delay(10);
        throw std::runtime_error("later");
    };
    testing::VirtualTime time;
    EXPECT_THROW(testing::runTask(failsAtOnce()), std::runtime_error);
    EXPECT_THROW(testing::runTask(failsLater()), std::runtime_error);
}

}  // namespace
}  // namespace quorvane
