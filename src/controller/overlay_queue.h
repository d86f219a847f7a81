#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include <QCoro/QCoroTask>

#include "foundation/clock.h"
#include "foundation/completer.h"
#include "foundation/task_guard.h"

namespace quorvane {

// The timed overlays of one controller, one lane per kind. Overlays of one kind never overlap: a new one
// waits behind the one showing, then shows until its time is up or the screen reports its end; a newer
// overlay of the kind replaces the display, and the older one's end then clears nothing. Each overlay
// completes once: by its timer, by `complete` or by `endAll`.
class OverlayQueue {
public:
    enum class Kind { phaseAnnouncement, lumenarShift, preBattleIntro, relicActivation, drawNotification };
    static constexpr std::size_t kKinds = 5;
    using Completion = std::shared_ptr<Completer<void>>;

    // `guard` ends the waits of a disposed owner; `changed` is told after each show and clear.
    OverlayQueue(Clock& clock, const TaskGuard& guard, std::function<void()> changed);
    OverlayQueue(const OverlayQueue&) = delete;
    OverlayQueue& operator=(const OverlayQueue&) = delete;

    // Shows one overlay of the kind for `durationMs` (see above); `show` sets the display, `clear` empties it.
    QCoro::Task<void> run(Kind kind, std::int64_t durationMs, std::function<void()> show, std::function<void()> clear);
    // The screen's report that the kind's overlay has ended; nothing when none shows.
    void complete(Kind kind);
    // The completion of the kind's latest overlay (null before the first): screens key their display on
    // it and wait on it.
    Completion& completion(Kind kind) { return lanes_[index(kind)].completion; }
    const Completion& completion(Kind kind) const { return lanes_[index(kind)].completion; }
    // Stops every timer and ends each showing overlay once: its waiters go on.
    void endAll();

private:
    struct Lane {
        Completion completion;
        std::unique_ptr<ScopedTimer> timer;
    };
    static std::size_t index(Kind kind) { return static_cast<std::size_t>(kind); }

    Clock& clock_;
    const TaskGuard& guard_;
    std::function<void()> changed_;
    std::array<Lane, kKinds> lanes_;
};

}  // namespace quorvane
