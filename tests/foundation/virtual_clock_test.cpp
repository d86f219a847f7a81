#include "foundation/virtual_clock.h"

#include <chrono>
#include <functional>

#include <gtest/gtest.h>
#include <QCoreApplication>

#include "foundation/completer.h"
#include "foundation/in_process_run.h"
#include "foundation/later_queue.h"
#include "support/virtual_time.h"

namespace quorvane {
namespace {

TEST(VirtualClock, SixtyVirtualSecondsOfTimersRunAtOnceInTimeOrder) {
    testing::VirtualTime time;
    Clock& clock = Clock::instance();
    std::vector<std::string> trace;
    const std::int64_t start = clock.nowMs();

    auto chain = [&]() -> QCoro::Task<void> {
        for (int i = 0; i < 60; ++i)
            co_await clock.delay(1000);
        trace.push_back("chain@" + std::to_string(clock.nowMs() - start));
    };
    clock.singleShot(30000, [&] { trace.push_back("single@" + std::to_string(clock.nowMs() - start)); });
    clock.singleShot(30000, [&] { trace.push_back("same-time@" + std::to_string(clock.nowMs() - start)); });
    int ticks = 0;
    TimerId periodic = clock.periodic(7000, [&] { ++ticks; });
    TimerId cancelled = clock.singleShot(10, [&] { trace.push_back("cancelled"); });
    clock.cancel(cancelled);

    auto wallStart = std::chrono::steady_clock::now();
    testing::runTask(chain());
    auto wall = std::chrono::steady_clock::now() - wallStart;
    clock.cancel(periodic);

    EXPECT_EQ(trace, (std::vector<std::string>{"single@30000", "same-time@30000", "chain@60000"}));
    EXPECT_EQ(ticks, 8);  // 7, 14, ..., 56 s
    // Nothing waited on the wall clock: timers spanning 60 s that waited for it would take 60 s whatever the
    // machine's load, and running them at once takes a small part of that on any machine.
    EXPECT_LT(wall, std::chrono::seconds(60));
}

// Steps of a busy periodic timer that start nothing run back to back, but never past a step that
// resumed a waiter or queued work: the woken side runs before time moves on.
TEST(VirtualClock, QuietStepsNeverOvertakeWhatAStepWoke) {
    testing::VirtualTime time;
    Clock& clock = Clock::instance();
    const std::int64_t start = clock.nowMs();
    int ticks = 0;
    const TimerId ticker = clock.periodic(50, [&] { ++ticks; });
    Completer<void> done;
    clock.singleShot(1025, [&] { done.complete(); });
    std::vector<std::string> trace;

    auto waiter = [&]() -> QCoro::Task<void> {
        co_await clock.delay(600);
        trace.push_back("delay@" + std::to_string(clock.nowMs() - start) + " ticks " + std::to_string(ticks));
        co_await done.future();
        trace.push_back("completed@" + std::to_string(clock.nowMs() - start) + " ticks " + std::to_string(ticks));
    };
    testing::runTask(waiter());
    clock.cancel(ticker);

    // The tick due at 600 ms was started after the delay, so it runs after the waiter.
    EXPECT_EQ(trace, (std::vector<std::string>{"delay@600 ticks 11", "completed@1025 ticks 20"}));
}

// Later work, delays, timers and a completion mixed: driven in-process the program runs in the same order
// as on the event loop; work still queued when the drive ends goes on on the loop, and an event from
// outside the queue and the clock (here one posted to the application) still arrives while driving.
TEST(VirtualClock, DrivenInProcessRunsInTheEventLoopsOrder) {
    const auto play = [](bool inProcess) {
        testing::VirtualTime time;
        Clock& clock = Clock::instance();
        const std::int64_t start = clock.nowMs();
        std::vector<std::string> trace;
        const auto note = [&](const std::string& what) {
            trace.push_back(what + "@" + std::to_string(clock.nowMs() - start));
        };
        Completer<void> done;
        const TimerId ticker = clock.periodic(40, [&] { note("tick"); });
        clock.singleShot(90, [&] {
            note("timer");
            LaterQueue::post([&] {
                note("later");
                done.complete();
            });
        });
        auto waiter = [&]() -> QCoro::Task<int> {
            co_await clock.delay(50);
            note("delay");
            LaterQueue::post([&] { note("queued"); });
            co_await done.future();
            note("done");
            LaterQueue::post([&] { note("after"); });
            co_return 7;
        };
        const int answer = inProcess ? runInProcess(time.clock(), waiter()) : testing::runTask(waiter());
        clock.cancel(ticker);
        LaterQueue::runUntilEmpty(10);
        note(std::to_string(answer));
        return trace;
    };
    const std::vector<std::string> onLoop = play(false);
    EXPECT_EQ(onLoop, (std::vector<std::string>{"tick@40", "delay@50", "queued@50", "tick@80", "timer@90", "later@90",
                                                "done@90", "after@90", "7@90"}));
    EXPECT_EQ(play(true), onLoop);

    testing::VirtualTime time;
    bool posted = false;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&] { posted = true; }, Qt::QueuedConnection);
    time.clock().runUntil([&] { return posted; });
    EXPECT_TRUE(posted);

    bool leftOver = false;
    time.clock().runUntil([&] {
        LaterQueue::post([&] { leftOver = true; });
        return true;
    });
    EXPECT_FALSE(leftOver);
    QCoreApplication::processEvents();
    EXPECT_TRUE(leftOver);
}

// Work queued in one turn of the loop runs in the next, in order; what it queues waits one more turn.
TEST(LaterQueue, RunsEachTurnsWorkInOrderAndDefersWhatItQueues) {
    std::vector<std::string> trace;
    LaterQueue::post([&] {
        trace.push_back("a");
        LaterQueue::post([&] { trace.push_back("c"); });
    });
    LaterQueue::post([&] { trace.push_back("b"); });
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(LaterQueue::hasPending());
    QCoreApplication::processEvents();
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "b"}));
    QCoreApplication::processEvents();
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_FALSE(LaterQueue::hasPending());
}

// Running the queue until empty runs the work that queued work queues, without the event loop, and stops
// at its bound when the work goes on queueing.
TEST(LaterQueue, RunsUntilEmptyWithinItsBound) {
    int runs = 0;
    std::function<void()> requeue = [&] {
        if (++runs < 5)
            LaterQueue::post(requeue);
    };
    LaterQueue::post(requeue);
    EXPECT_FALSE(LaterQueue::runUntilEmpty(3));
    EXPECT_EQ(runs, 3);
    EXPECT_TRUE(LaterQueue::runUntilEmpty(10));
    EXPECT_EQ(runs, 5);
    EXPECT_FALSE(LaterQueue::hasPending());
    QCoreApplication::processEvents();  // the turn posted to the loop finds nothing left
    EXPECT_EQ(runs, 5);
}

TEST(VirtualClock, ManualAdvanceRunsOnlyWhatFallsDue) {
    VirtualClock clock(0, /*autoAdvance=*/false);
    std::vector<int> fired;
    clock.singleShot(50, [&] { fired.push_back(50); });
    clock.singleShot(20, [&] {
        fired.push_back(20);
        clock.singleShot(20, [&] { fired.push_back(40); });  // scheduled from a callback, due at 40
    });
    clock.advance(45);
    EXPECT_EQ(fired, (std::vector<int>{20, 40}));
    EXPECT_EQ(clock.nowMs(), 45);
    EXPECT_EQ(clock.pendingTimers(), 1u);
}

TEST(ScopedTimer, CancelsItsTimerWhenDestroyed) {
    VirtualClock clock(0, false);
    int fired = 0;
    {
        ScopedTimer timer(clock);
        timer.startPeriodic(10, [&] { ++fired; });
        clock.advance(25);
    }
    clock.advance(100);
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(clock.pendingTimers(), 0u);
}

}  // namespace
}  // namespace quorvane
