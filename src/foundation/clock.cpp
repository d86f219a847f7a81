#include "foundation/clock.h"

#include "foundation/completer.h"
#include "foundation/later_queue.h"
#include "foundation/qt_clock.h"
#include "foundation/task_guard.h"

namespace quorvane {
namespace {
std::shared_ptr<Clock>& sharedClock() {
    static std::shared_ptr<Clock> clock;
    return clock;
}
}  // namespace

struct Clock::DelayAwaiter::Wait {
    std::coroutine_handle<> handle;
    TimerId timer = 0;
    bool resumed = false;  // by the timer, or scheduled to resume as cancelled
    bool cancelled = false;
};

namespace {

// Held by a delay's timer callback: resumes the coroutine when the timer fires. When the callback is
// dropped without having run, the coroutine would wait for ever; it resumes later as cancelled instead.
class Waker {
public:
    explicit Waker(std::shared_ptr<Clock::DelayAwaiter::Wait> wait) : wait_(std::move(wait)) {}
    Waker(const Waker&) = delete;
    Waker& operator=(const Waker&) = delete;
    ~Waker() {
        if (wait_->resumed)
            return;
        wait_->resumed = true;
        wait_->cancelled = true;
        detail::resumeLater(wait_->handle);
    }

    void fire() {
        if (wait_->resumed)
            return;
        wait_->resumed = true;
        LaterQueue::noteResume();
        wait_->handle.resume();
    }

private:
    std::shared_ptr<Clock::DelayAwaiter::Wait> wait_;
};

}  // namespace

void Clock::DelayAwaiter::await_suspend(std::coroutine_handle<> handle) {
    wait_ = std::make_shared<Wait>();
    wait_->handle = handle;
    auto waker = std::make_shared<Waker>(wait_);
    wait_->timer = clock_->singleShot(ms_, [waker] { waker->fire(); });
}

void Clock::DelayAwaiter::await_resume() const {
    if (wait_ && wait_->cancelled)
        throw TaskCancelled();
}

void Clock::DelayAwaiter::cancelWait() {
    // Once resumed (or its clock gone) there is nothing to cancel, and the clock must not be touched.
    if (wait_ && !wait_->resumed)
        clock_->cancel(wait_->timer);
}

Clock& Clock::instance() {
    auto& clock = sharedClock();
    if (!clock)
        clock = std::make_shared<QtClock>();
    return *clock;
}

std::shared_ptr<Clock> Clock::setInstance(std::shared_ptr<Clock> clock) {
    auto previous = std::move(sharedClock());
    sharedClock() = std::move(clock);
    return previous;
}

void ScopedTimer::startSingleShot(std::int64_t ms, std::function<void()> callback) {
    cancel();
    active_ = true;
    startedOn_ = &clock();
    id_ = startedOn_->singleShot(ms, [this, callback = std::move(callback)] {
        active_ = false;
        callback();
    });
}

void ScopedTimer::startPeriodic(std::int64_t ms, std::function<void()> callback) {
    cancel();
    active_ = true;
    startedOn_ = &clock();
    id_ = startedOn_->periodic(ms, std::move(callback));
}

void ScopedTimer::cancel() {
    if (active_ && startedOn_)
        startedOn_->cancel(id_);
    active_ = false;
}

}  // namespace quorvane
