/*
 * Keeps a registry of running animations and lets a caller wait until those present at the call
 * have ended. registerAnimation() hands out a completion for its caller to complete, and a
 * detached watch() task then removes the entry. waitForAllAnimations() starts its own settle()
 * tasks beside these watchers; they count down a shared WaitState, while a timer ends the wait at
 * the cap.
 */
#include "presentation/animation_queue.h"

#include <exception>

#include "foundation/clock.h"

namespace quorvane {
namespace {

// An exception_ptr gives no direct access to its message, so the error is rethrown and caught by
// type.
std::string errorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

// Shared between one wait, its watchers and its cap timer, any of which may outlive the others.
struct WaitState {
    Completer<void> done;
    std::size_t pending = 0;
    std::exception_ptr firstError;
    bool timedOut = false;
};

// Holds only the completion's future, not the completion itself: a registration nobody completes is then
// abandoned once the queue and its caller let go of it, and this watcher ends instead of keeping it alive.
QCoro::Task<void> settle(std::shared_ptr<WaitState> state, Completer<void>::Future completion) {
    try {
        co_await completion;
    } catch (...) {
        // Only the first error is kept. A failed animation still counts as finished below, so it
        // cannot hold up the wait.
        if (!state->firstError)
            state->firstError = std::current_exception();
    }
    if (--state->pending == 0)
        state->done.complete();
}

}  // namespace

AnimationQueue::Registration AnimationQueue::registerAnimation(std::string label) {
    auto completion = std::make_shared<Completer<void>>();
    // A running number is the key, so two animations with the same label stay separate entries.
    std::uint64_t key = nextKey_++;
    // The entry goes in before watch() starts, because the watcher looks the key up again when the
    // completion ends.
    entries_.insert({key, Entry{completion, label}});
    log("Animation registered: " + label + " (active: " + std::to_string(entries_.size()) + ")");
    spawnDetached(watch(key, completion), "AnimationQueue");
    return completion;
}

QCoro::Task<void> AnimationQueue::watch(std::uint64_t key, Registration completion) {
    std::string error;
    try {
        co_await guard_(completion->future());
    } catch (const TaskCancelled&) {
        // Cancellation leaves before entries_ is touched; the handler below would otherwise log it
        // as an animation error.
        throw;
    } catch (...) {
        error = errorText(std::current_exception());
    }
    auto it = entries_.find(key);
    if (it == entries_.end())
        co_return;
    std::string label = std::move(it->second.label);
    entries_.erase(it);
    std::string remaining = " (remaining: " + std::to_string(entries_.size()) + ")";
    if (error.empty())
        log("Animation completed: " + label + remaining);
    else
        log("Animation error: " + label + " - " + error + remaining);
}

QCoro::Task<void> AnimationQueue::waitForAllAnimations() {
    if (entries_.empty()) {
        log("waitForAllAnimations: No active animations");
        co_return;
    }
    log("waitForAllAnimations: Waiting for " + std::to_string(entries_.size()) + " animations...");
    log("  Active: " + joinedLabels());

    auto state = std::make_shared<WaitState>();
    // The full count is set before the first settle() starts. Counting up inside the loop would
    // let an already finished first animation bring it back to 0 and end the wait early.
    state->pending = entries_.size();
    for (const auto& [key, entry] : entries_)
        spawnDetached(settle(state, entry.completion->future()), "AnimationQueue");

    Clock& clock = Clock::instance();
    // The weak pointer keeps the timer from holding the state alive, and a wait that is already
    // done is left alone.
    TimerId cap = clock.singleShot(kWaitCapMs, [weak = std::weak_ptr<WaitState>(state)] {
        if (auto live = weak.lock(); live && !live->done.isCompleted()) {
            live->timedOut = true;
            live->done.complete();
        }
    });
    co_await guard_(state->done.future());
    clock.cancel(cap);

    if (state->timedOut) {
        log("WARNING: Animation wait timed out! Remaining: " + joinedLabels());
        // Completing the stragglers lets their entries leave the registry through their watchers.
        std::vector<Registration> open;
        // Collected first, because completing one may resume its watcher, which erases from
        // entries_ and would break this loop. Entries registered during the wait are included.
        for (const auto& [key, entry] : entries_)
            if (!entry.completion->isCompleted())
                open.push_back(entry.completion);
        for (const Registration& completion : open)
            completion->complete();
    } else if (state->firstError) {
        // The error is logged, not rethrown, so the caller continues as after a normal wait.
        log("Animation wait error: " + errorText(state->firstError));
    }
    log("waitForAllAnimations: Complete");
}

std::vector<std::string> AnimationQueue::activeLabels() const {
    std::vector<std::string> labels;
    labels.reserve(entries_.size());
    for (const auto& [key, entry] : entries_)
        labels.push_back(entry.label);
    return labels;
}

std::string AnimationQueue::joinedLabels() const {
    std::string joined;
    for (const auto& [key, entry] : entries_) {
        if (!joined.empty())
            joined += ", ";
        joined += entry.label;
    }
    return joined;
}

void AnimationQueue::log(const std::string& line) const {
    if (logCallback_)
        logCallback_("[AnimationQueue] " + line);
}

}  // namespace quorvane
