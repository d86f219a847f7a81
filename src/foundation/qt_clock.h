#pragma once

#include <memory>
#include <unordered_map>

#include "foundation/clock.h"

namespace quorvane {

// The production clock: wall time and Qt timers on the event loop of the thread that made it.
//
// Starting, firing and cancelling a timer posts no event and deletes no object later: a cancel only stops
// the timer and drops its callback. So a clock's user may cancel its timers from anywhere, even from a
// destructor that runs while Qt is throwing away the events still queued at the end of the program.
class QtClock : public Clock {
public:
    QtClock();
    ~QtClock() override;
    QtClock(const QtClock&) = delete;
    QtClock& operator=(const QtClock&) = delete;

    std::int64_t nowMicros() const override;
    TimerId singleShot(std::int64_t ms, std::function<void()> callback) override;
    TimerId periodic(std::int64_t ms, std::function<void()> callback) override;
    void cancel(TimerId id) override;

    // How many timers are waiting to fire.
    std::size_t pendingTimers() const { return timers_.size(); }

private:
    class TimerHost;
    struct Timer {
        int qtTimerId;
        bool repeat;
        std::shared_ptr<std::function<void()>> callback;
    };

    TimerId start(std::int64_t ms, bool repeat, std::function<void()> callback);
    void fire(int qtTimerId);

    std::unique_ptr<TimerHost> host_;
    TimerId nextId_ = 1;
    std::unordered_map<TimerId, Timer> timers_;
    std::unordered_map<int, TimerId> byQtTimer_;
};

}  // namespace quorvane
