#pragma once

#include <memory>

#include <QCoro/QCoroTask>

#include "foundation/clock.h"
#include "foundation/virtual_clock.h"

namespace quorvane::testing {

// Installs a VirtualClock as the process-wide clock for the life of the fixture.
class VirtualTime {
public:
    VirtualTime() : clock_(std::make_shared<VirtualClock>()), previous_(Clock::setInstance(clock_)) {}
    ~VirtualTime() { Clock::setInstance(previous_); }

    VirtualClock& clock() { return *clock_; }

private:
    std::shared_ptr<VirtualClock> clock_;
    std::shared_ptr<Clock> previous_;
};

// Runs the event loop until the task finishes and returns its result (virtual timers jump ahead
// whenever the loop is idle).
template <typename T>
T runTask(QCoro::Task<T> task) {
    return QCoro::waitFor(std::move(task));
}

}  // namespace quorvane::testing
