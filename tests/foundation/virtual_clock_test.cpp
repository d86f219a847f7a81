#include "foundation/virtual_clock.h"

#include <chrono>

#include <gtest/gtest.h>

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
    EXPECT_LT(wall, std::chrono::seconds(1));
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
