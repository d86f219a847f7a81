#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <tsl/ordered_map.h>
#include <QCoro/QCoroTask>

#include "foundation/completer.h"
#include "foundation/log.h"
#include "foundation/task_guard.h"

namespace quorvane {

// The registry of presentation animations running in one match. Whoever starts an animation that the
// match flow must not overtake registers it under a label and completes the returned completion when
// the animation has ended; whoever must wait for the board to settle awaits waitForAllAnimations().
// The queue never cancels an animation: it records, waits and, after 10 s, stops waiting.
class AnimationQueue {
public:
    using Registration = std::shared_ptr<Completer<void>>;

    // A wait gives up after this long, whatever the animation speed.
    static constexpr std::int64_t kWaitCapMs = 10000;

    AnimationQueue() = default;
    AnimationQueue(const AnimationQueue&) = delete;
    AnimationQueue& operator=(const AnimationQueue&) = delete;

    // The caller completes the registration when its animation has ended. A wait that reaches its cap
    // completes every open registration, so a late complete() simply returns false.
    Registration registerAnimation(std::string label);

    // Returns once every animation registered at the moment of the call has ended, or after 10 s.
    // Never throws for a failed animation; only TaskCancelled when the queue itself is gone.
    QCoro::Task<void> waitForAllAnimations();

    bool hasActiveAnimations() const { return !entries_.empty(); }
    // The labels of the registered animations, in registration order.
    std::vector<std::string> activeLabels() const;

    // Receives "[AnimationQueue] ..." diagnostic lines; the queue is silent without it.
    void setLogCallback(LogCallback callback) { logCallback_ = std::move(callback); }

private:
    struct Entry {
        Registration completion;
        std::string label;
    };

    QCoro::Task<void> watch(std::uint64_t key, Registration completion);
    void log(const std::string& line) const;
    std::string joinedLabels() const;

    tsl::ordered_map<std::uint64_t, Entry> entries_;
    std::uint64_t nextKey_ = 0;
    LogCallback logCallback_;
    TaskGuard guard_;
};

}  // namespace quorvane
