#include "foundation/clock.h"

#include "foundation/qt_clock.h"

namespace quorvane {
namespace {
std::shared_ptr<Clock>& sharedClock() {
    static std::shared_ptr<Clock> clock;
    return clock;
}
}  // namespace

Clock& Clock::instance() {
    auto& clock = sharedClock();
    if (!clock) clock = std::make_shared<QtClock>();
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
    if (active_ && startedOn_) startedOn_->cancel(id_);
    active_ = false;
}

}  // namespace quorvane
