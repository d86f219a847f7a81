#pragma once

#include <algorithm>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace quorvane {

// The error a waiter receives when its completer is destroyed before completing.
class CompleterAbandoned : public std::runtime_error {
public:
    CompleterAbandoned() : std::runtime_error("The awaited operation was abandoned before it completed") {}
};

// The error of a failed completer that was given only a message.
class CompletionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace detail {

// Resumes a suspended coroutine on a later turn of the event loop.
void resumeLater(std::coroutine_handle<> handle);

template <typename T>
struct CompleterState {
    using Stored = std::conditional_t<std::is_void_v<T>, bool, T>;
    std::optional<Stored> value;
    std::exception_ptr error;
    std::vector<std::coroutine_handle<>> waiters;

    bool done() const { return value.has_value() || error != nullptr; }

    void wakeAll() {
        auto pending = std::move(waiters);
        waiters.clear();
        for (auto handle : pending)
            resumeLater(handle);
    }
};

template <typename T>
class CompleterAwaiter {
public:
    explicit CompleterAwaiter(std::shared_ptr<CompleterState<T>> state) : state_(std::move(state)) {}

    bool await_ready() const noexcept { return state_->done(); }
    void await_suspend(std::coroutine_handle<> handle) {
        handle_ = handle;
        state_->waiters.push_back(handle);
    }
    // Stops waiting (a guard was disposed): the coroutine resumes on a later turn of the event loop
    // whether or not the completer ever completes.
    void cancelWait() {
        auto found = std::find(state_->waiters.begin(), state_->waiters.end(), handle_);
        if (found == state_->waiters.end())
            return;  // already woken
        state_->waiters.erase(found);
        resumeLater(handle_);
    }
    T await_resume() const {
        if (state_->error)
            std::rethrow_exception(state_->error);
        if constexpr (!std::is_void_v<T>)
            return *state_->value;
    }

private:
    std::shared_ptr<CompleterState<T>> state_;
    std::coroutine_handle<> handle_;
};

}  // namespace detail

// A one-shot completion: one side completes it (with a value or an error) once; any number of
// coroutines await `future()`, before or after it completes. A waiter that was suspended resumes on a
// later turn of the event loop, never inside complete() or fail(). Completing again is refused without
// effect. Destroying a completer that was never completed fails its waiters with CompleterAbandoned.
template <typename T = void>
class Completer {
public:
    Completer() : state_(std::make_shared<detail::CompleterState<T>>()) {}
    Completer(const Completer&) = delete;
    Completer& operator=(const Completer&) = delete;
    Completer(Completer&& other) noexcept = default;
    Completer& operator=(Completer&& other) noexcept {
        if (this != &other) {
            abandon();
            state_ = std::move(other.state_);
        }
        return *this;
    }
    ~Completer() { abandon(); }

    // Returns false (and changes nothing) when already completed.
    template <typename U = T>
    requires(!std::is_void_v<U>) bool complete(U value) {
        if (!state_ || state_->done())
            return false;
        state_->value.emplace(std::move(value));
        state_->wakeAll();
        return true;
    }

    template <typename U = T>
    requires std::is_void_v<U>
    bool complete() {
        if (!state_ || state_->done())
            return false;
        state_->value.emplace(true);
        state_->wakeAll();
        return true;
    }

    bool fail(std::exception_ptr error) {
        if (!state_ || state_->done() || !error)
            return false;
        state_->error = std::move(error);
        state_->wakeAll();
        return true;
    }
    bool fail(const std::string& message) { return fail(std::make_exception_ptr(CompletionError(message))); }

    bool isCompleted() const { return state_ && state_->done(); }

    // An awaitable of the result: `T value = co_await completer.future();`. It does not keep the
    // completer alive.
    using Future = detail::CompleterAwaiter<T>;
    Future future() const { return Future(state_); }

private:
    void abandon() {
        if (state_ && !state_->done() && !state_->waiters.empty()) {
            state_->error = std::make_exception_ptr(CompleterAbandoned());
            state_->wakeAll();
        }
    }

    std::shared_ptr<detail::CompleterState<T>> state_;
};

}  // namespace quorvane
