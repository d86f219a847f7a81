#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

namespace quorvane {

using TimerId = std::uint64_t;

// Everything that waits (pauses, animation waits, timeouts, polls, pings, back-offs, debounced saves) goes
// through a Clock, so that tests can run in virtual time. Callbacks always run from the event loop.
class Clock {
public:
    virtual ~Clock() = default;

    // Microseconds since the Unix epoch.
    virtual std::int64_t nowMicros() const = 0;
    std::int64_t nowMs() const { return nowMicros() / 1000; }

    // Runs `callback` once after `ms` milliseconds (0 or less: on the next turn of the event loop).
    virtual TimerId singleShot(std::int64_t ms, std::function<void()> callback) = 0;
    // Runs `callback` every `ms` milliseconds (at least 1) until cancelled.
    virtual TimerId periodic(std::int64_t ms, std::function<void()> callback) = 0;
    // Cancels a pending timer; unknown or finished ids are ignored.
    virtual void cancel(TimerId id) = 0;

    // A delay never leaves its coroutine parked for good: when its timer is dropped without firing (the
    // wait was cancelled, or the clock destroyed), the coroutine resumes on a later turn of the event loop
    // and the await throws TaskCancelled.
    class DelayAwaiter {
    public:
        struct Wait;

        DelayAwaiter(Clock& clock, std::int64_t ms) : clock_(&clock), ms_(ms) {}
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle);
        void await_resume() const;
        // Stops waiting: the timer is cancelled and the coroutine resumes later, as cancelled.
        void cancelWait();

    private:
        Clock* clock_;
        std::int64_t ms_;
        std::shared_ptr<Wait> wait_;
    };

    // `co_await clock.delay(200);` resumes on a later turn of the event loop after 200 ms.
    DelayAwaiter delay(std::int64_t ms) { return DelayAwaiter(*this, ms); }

    // The process-wide clock: Qt timers unless a test installed another one.
    static Clock& instance();
    // Installs a clock (tests install a VirtualClock); returns the previous one. Null restores Qt timers.
    static std::shared_ptr<Clock> setInstance(std::shared_ptr<Clock> clock);
};

// A timer owned by an object: cancelled when the object goes away or the timer is replaced.
class ScopedTimer {
public:
    ScopedTimer() = default;
    explicit ScopedTimer(Clock& clock) : clock_(&clock) {}
    ScopedTimer(const ScopedTimer&) = delete;
    ScopedTimer& operator=(const ScopedTimer&) = delete;
    ~ScopedTimer() { cancel(); }

    void startSingleShot(std::int64_t ms, std::function<void()> callback);
    void startPeriodic(std::int64_t ms, std::function<void()> callback);
    void cancel();
    bool isActive() const { return active_; }

private:
    Clock& clock() const { return clock_ ? *clock_ : Clock::instance(); }

    Clock* clock_ = nullptr;
    Clock* startedOn_ = nullptr;
    TimerId id_ = 0;
    bool active_ = false;
};

}  // namespace quorvane
