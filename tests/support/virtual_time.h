#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>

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
    const VirtualClock& clock() const { return *clock_; }

private:
    std::shared_ptr<VirtualClock> clock_;
    std::shared_ptr<Clock> previous_;
};

namespace detail {
// Ends normally whatever the task does, keeping its error: waiting on a task that throws would never
// return.
template <typename T>
QCoro::Task<std::optional<T>> captured(QCoro::Task<T> task, std::exception_ptr& error) {
    try {
        co_return std::optional<T>(co_await std::move(task));
    } catch (...) {
        error = std::current_exception();
    }
    co_return std::nullopt;
}

inline QCoro::Task<bool> capturedVoid(QCoro::Task<void> task, std::exception_ptr& error) {
    try {
        co_await std::move(task);
    } catch (...) {
        error = std::current_exception();
    }
    co_return true;
}
}  // namespace detail

// Runs the event loop until the task finishes and returns its result, or throws its error (virtual
// timers jump ahead whenever the loop is idle).
template <typename T>
T runTask(QCoro::Task<T> task) {
    std::exception_ptr error;
    if constexpr (std::is_void_v<T>) {
        QCoro::waitFor(detail::capturedVoid(std::move(task), error));
        if (error)
            std::rethrow_exception(error);
    } else {
        std::optional<T> result = QCoro::waitFor(detail::captured(std::move(task), error));
        if (error)
            std::rethrow_exception(error);
        return std::move(*result);
    }
}

}  // namespace quorvane::testing
