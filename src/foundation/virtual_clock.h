#pragma once

#include <map>
#include <unordered_map>
#include <utility>

#include <QObject>

#include "foundation/clock.h"

namespace quorvane {

// A clock for tests. Time stands still until the event loop has nothing else to do; then the clock jumps
// to the earliest due timer and runs it (timers due at the same moment run in the order they were
// started). A whole match or a minute-long timeout thus runs in milliseconds, in the same order as real
// time would give. With auto-advance off, only advance() moves time.
class VirtualClock : public QObject, public Clock {
    Q_OBJECT

public:
    // Starts at the given time (microseconds since the epoch); the default is 2026-01-01T00:00:00Z.
    explicit VirtualClock(std::int64_t startMicros = 1767225600000000LL, bool autoAdvance = true);
    ~VirtualClock() override;

    std::int64_t nowMicros() const override { return now_; }
    TimerId singleShot(std::int64_t ms, std::function<void()> callback) override;
    TimerId periodic(std::int64_t ms, std::function<void()> callback) override;
    void cancel(TimerId id) override;

    // Moves time forward by `ms`, running every timer that falls due on the way, in order.
    void advance(std::int64_t ms);
    // Runs the earliest pending timer, if any; returns whether one ran.
    bool runNext();
    std::size_t pendingTimers() const { return queue_.size(); }
    void setAutoAdvance(bool on);
    // While this answers true the loop's idle moments do not step the clock: the loop is waiting for work
    // from outside it (a message still in flight between two sockets of the process), not for a timer.
    void setHoldWhile(std::function<bool()> busy) { holdWhile_ = std::move(busy); }
    // Drives the program in-process until `done` answers true: the turns of the later-work queue and the
    // steps of this clock run in the order the event loop would give them, without asking the operating
    // system for a wake-up per step. Only when neither has work (or the hold is on) does it let the event
    // loop wait for something from outside. For headless matches; see runInProcess.
    void runUntil(const std::function<bool()>& done);

private:
    struct Timer {
        std::int64_t intervalMicros;
        bool repeat;
        std::function<void()> callback;
    };
    using Key = std::pair<std::int64_t, std::uint64_t>;  // due time, sequence

    TimerId schedule(std::int64_t ms, bool repeat, std::function<void()> callback);
    void onIdle();
    void stepWhileQuiet();

    static constexpr int kQuietStepLimit = 64;
    void fire(Key key);

    std::int64_t now_;
    std::uint64_t sequence_ = 0;
    TimerId nextId_ = 1;
    std::map<Key, TimerId> queue_;
    std::unordered_map<TimerId, std::pair<Key, Timer>> timers_;
    bool autoAdvance_;
    std::function<bool()> holdWhile_;
    bool advanceScheduled_ = false;
    QMetaObject::Connection idleConnection_;
};

}  // namespace quorvane
