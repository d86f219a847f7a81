#pragma once

#include <coroutine>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include <QCoro/QCoroTask>

namespace quorvane {

// Thrown out of a guarded await when its owner is gone; detached tasks end quietly on it.
class TaskCancelled : public std::runtime_error {
public:
    TaskCancelled() : std::runtime_error("The task's owner is gone") {}
};

// Owned by an object whose coroutines must not outlive it (a match, a screen). Awaiting through the
// guard — `co_await guard(clock.delay(200));` — throws TaskCancelled instead of resuming the rest of the
// coroutine once the guard was disposed (explicitly or by its destruction), so no continuation touches
// a disposed owner.
class TaskGuard {
public:
    TaskGuard() : alive_(std::make_shared<bool>(true)) {}
    TaskGuard(const TaskGuard&) = delete;
    TaskGuard& operator=(const TaskGuard&) = delete;
    ~TaskGuard() { dispose(); }

    void dispose() { *alive_ = false; }
    bool isDisposed() const { return !*alive_; }

    // A token a coroutine can keep to check by hand.
    std::weak_ptr<bool> token() const { return alive_; }

    template <typename Awaitable>
    auto operator()(Awaitable&& awaitable) const {
        return Guarded<Awaitable>(std::forward<Awaitable>(awaitable), alive_);
    }

    // Throws TaskCancelled when the guard was disposed.
    void check() const {
        if (!*alive_) throw TaskCancelled();
    }

private:
    // Holds the awaited object (a task must outlive its awaiter) and the awaiter it yields.
    template <typename Awaitable>
    class Guarded {
        using Stored = std::remove_cvref_t<Awaitable>;
        static auto& awaiterOf(Stored& inner) { return inner; }
        static auto awaiterOf(Stored& inner)
            requires requires { inner.operator co_await(); }
        {
            return inner.operator co_await();
        }
        using Awaiter = std::remove_reference_t<decltype(awaiterOf(std::declval<Stored&>()))>;

    public:
        Guarded(Awaitable&& inner, std::shared_ptr<bool> alive)
            : inner_(std::forward<Awaitable>(inner)), awaiter_(awaiterOf(inner_)), alive_(std::move(alive)) {}

        bool await_ready() { return !*alive_ || awaiter_.await_ready(); }
        auto await_suspend(std::coroutine_handle<> handle) { return awaiter_.await_suspend(handle); }
        decltype(auto) await_resume() {
            if (!*alive_) throw TaskCancelled();
            return awaiter_.await_resume();
        }

    private:
        Stored inner_;
        Awaiter awaiter_;
        std::shared_ptr<bool> alive_;
    };

    std::shared_ptr<bool> alive_;
};

// Runs a task to its end without anyone awaiting it. A TaskCancelled end is quiet; any other error is
// printed as "[component] Unhandled error: ..." instead of being lost.
void spawnDetached(QCoro::Task<void> task, std::string component);

}  // namespace quorvane
