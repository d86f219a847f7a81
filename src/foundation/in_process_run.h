#pragma once

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

#include <QCoro/QCoroTask>

#include "foundation/virtual_clock.h"

namespace quorvane {

namespace detail {
template <typename T>
QCoro::Task<void> runToSlot(QCoro::Task<T> task, std::optional<T>& result, std::exception_ptr& error, bool& done) {
    try {
        result.emplace(co_await std::move(task));
    } catch (...) {
        error = std::current_exception();
    }
    done = true;
}

inline QCoro::Task<void> runVoidToSlot(QCoro::Task<void> task, std::exception_ptr& error, bool& done) {
    try {
        co_await std::move(task);
    } catch (...) {
        error = std::current_exception();
    }
    done = true;
}
}  // namespace detail

// Runs `task` to its end on `clock` (VirtualClock::runUntil) and returns its result, or throws its error:
// a headless match in virtual time, with no wake-up of the event loop per step.
template <typename T>
T runInProcess(VirtualClock& clock, QCoro::Task<T> task) {
    std::exception_ptr error;
    bool done = false;
    if constexpr (std::is_void_v<T>) {
        auto runner = detail::runVoidToSlot(std::move(task), error, done);
        clock.runUntil([&done] { return done; });
        if (error)
            std::rethrow_exception(error);
    } else {
        std::optional<T> result;
        auto runner = detail::runToSlot(std::move(task), result, error, done);
        clock.runUntil([&done] { return done; });
        if (error)
            std::rethrow_exception(error);
        return std::move(*result);
    }
}

}  // namespace quorvane
