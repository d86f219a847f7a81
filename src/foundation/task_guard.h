#pragma once

#include <coroutine>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <QCoro/QCoroTask>

namespace quorvane {

// Thrown out of a guarded await when its owner is gone; detached tasks end quietly on it.
class TaskCancelled : public std::runtime_error {
public:
    TaskCancelled() : std::runtime_error("The task's owner is gone") {}
};

// An awaiter that can stop waiting: after cancelWait() the coroutine no longer resumes when the awaited
// thing happens; it resumes on a later turn of the event loop instead (and the guard that asked throws
// TaskCancelled there). Clock delays and completer futures are such awaiters.
template <typename Awaiter>
concept CancellableAwaiter = requires(Awaiter& awaiter) {
    awaiter.cancelWait();
};

// Owned by an object whose coroutines must not outlive it (a match, a screen). Awaiting through the
// guard — `co_await guard(clock.delay(200));` — throws TaskCancelled instead of resuming the rest of the
// coroutine once the guard was disposed (explicitly or by its destruction), so no continuation touches
// a disposed owner. A coroutine parked on a delay or a completer through the guard does not wait for it
// any longer: disposing the guard wakes it on a later turn of the event loop, so that it ends.
class TaskGuard {
    // A guarded wait that disposing the guard can cut short.
    class PendingWait {
    public:
        virtual void cancel() = 0;

    protected:
        ~PendingWait() = default;
    };

    struct State {
        bool alive = true;
        std::vector<PendingWait*> waiting;

        void remove(PendingWait* wait) { std::erase(waiting, wait); }
    };

public:
    TaskGuard() : state_(std::make_shared<State>()) {}
    TaskGuard(const TaskGuard&) = delete;
    TaskGuard& operator=(const TaskGuard&) = delete;
    ~TaskGuard() { dispose(); }

    void dispose() {
        if (!state_->alive)
            return;
        state_->alive = false;
        std::vector<PendingWait*> waiting = std::move(state_->waiting);
        state_->waiting.clear();
        for (PendingWait* wait : waiting)
            wait->cancel();
    }
    bool isDisposed() const { return !state_->alive; }

    // A token a coroutine can keep to check by hand.
    std::weak_ptr<bool> token() const { return std::shared_ptr<bool>(state_, &state_->alive); }

    template <typename Awaitable>
    auto operator()(Awaitable&& awaitable) const {
        return Guarded<Awaitable>(std::forward<Awaitable>(awaitable), state_);
    }

    // Throws TaskCancelled when the guard was disposed.
    void check() const {
        if (!state_->alive)
            throw TaskCancelled();
    }

private:
    // Holds the awaited object (a task must outlive its awaiter) and the awaiter it yields.
    template <typename Awaitable>
    class Guarded final : PendingWait {
        using Stored = std::remove_cvref_t<Awaitable>;
        static auto& awaiterOf(Stored& inner) { return inner; }
        static auto awaiterOf(Stored& inner) requires requires { inner.operator co_await(); }
        { return inner.operator co_await(); }
        using Awaiter = std::remove_reference_t<decltype(awaiterOf(std::declval<Stored&>()))>;

    public:
        Guarded(Awaitable&& inner, std::shared_ptr<State> state)
            : inner_(std::forward<Awaitable>(inner)), awaiter_(awaiterOf(inner_)), state_(std::move(state)) {}
        // Moved (by the compiler, into the coroutine frame) only before it suspends and is listed.
        Guarded(Guarded&& other) noexcept
            : inner_(std::move(other.inner_)), awaiter_(std::move(other.awaiter_)), state_(other.state_) {}
        Guarded& operator=(const Guarded&) = delete;
        ~Guarded() { state_->remove(this); }

        bool await_ready() { return !state_->alive || awaiter_.await_ready(); }
        auto await_suspend(std::coroutine_handle<> handle) {
            if constexpr (CancellableAwaiter<Awaiter>)
                state_->waiting.push_back(this);
            return awaiter_.await_suspend(handle);
        }
        decltype(auto) await_resume() {
            state_->remove(this);
            if (!state_->alive)
                throw TaskCancelled();
            return awaiter_.await_resume();
        }

    private:
        void cancel() override {
            if constexpr (CancellableAwaiter<Awaiter>)
                awaiter_.cancelWait();
        }

        Stored inner_;
        Awaiter awaiter_;
        std::shared_ptr<State> state_;
    };

    std::shared_ptr<State> state_;
};

// Runs a task to its end without anyone awaiting it. A TaskCancelled end is quiet; any other error is
// printed as "[component] Unhandled error: ..." instead of being lost.
void spawnDetached(QCoro::Task<void> task, std::string component);
// How many detached tasks have started and not yet ended. At the end of the program (and of a test
// program) it is 0 once the later-work queue ran empty; a frame still counted there is parked for good.
std::size_t liveDetachedTasks();

// Counts the detached tasks started on this thread while it is open, until each has ended: the work one
// call set going, apart from whatever else the program runs meanwhile (another match of the process, a
// server's copy). Tallies nest; a task started inside several is counted by each.
class DetachedTaskTally {
public:
    // Opens the tally.
    DetachedTaskTally();
    ~DetachedTaskTally();
    DetachedTaskTally(const DetachedTaskTally&) = delete;
    DetachedTaskTally& operator=(const DetachedTaskTally&) = delete;

    // Tasks started from now on are not counted; those counted stay counted until they end.
    void close();
    // How many of the counted tasks have not ended.
    std::size_t live() const { return *live_; }

private:
    std::shared_ptr<std::size_t> live_;
    bool open_ = true;
};

}  // namespace quorvane
