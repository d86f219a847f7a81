/*
 * Runs timed overlays as coroutines that take turns in a lane per kind. The lane's completion
 * passes the turn on: whichever of timer, screen report or shutdown completes it ends both the
 * overlay's own wait and the waits of those queued behind it.
 */
#include "controller/overlay_queue.h"

#include <utility>

namespace quorvane {

OverlayQueue::OverlayQueue(Clock& clock, const TaskGuard& guard, std::function<void()> changed)
    : clock_(clock), guard_(guard), changed_(std::move(changed)) {}

QCoro::Task<void> OverlayQueue::run(Kind kind, std::int64_t durationMs, std::function<void()> show,
                                    std::function<void()> clear) {
    Lane& lane = lanes_[index(kind)];
    // Each waiter that wakes finds the next one showing and waits on.
    while (lane.completion && !lane.completion->isCompleted()) {
        Completion showing = lane.completion;
        co_await guard_(showing->future());
    }
    guard_.check();
    auto completion = std::make_shared<Completer<void>>();
    lane.completion = completion;
    show();
    changed_();
    lane.timer = std::make_unique<ScopedTimer>(clock_);
    // The timer holds its own overlay's completion instead of looking in the lane, so it can only
    // end the overlay it was started for.
    lane.timer->startSingleShot(durationMs, [completion] { completion->complete(); });
    co_await guard_(completion->future());
    // A queued overlay may have resumed first and put its own completion in the lane.
    if (lane.completion == completion) {
        clear();
        changed_();
    }
}

void OverlayQueue::complete(Kind kind) {
    if (const Completion& completion = lanes_[index(kind)].completion)
        completion->complete();
}

void OverlayQueue::endAll() {
    for (Lane& lane : lanes_)
        lane.timer.reset();
    for (Lane& lane : lanes_)
        if (lane.completion)
            lane.completion->complete();
}

}  // namespace quorvane
