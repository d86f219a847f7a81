/*
 * Turns elapsed time into a 0..1 value and tells listeners on each frame. start() notes the time
 * and hooks the controller to a tick source: the shared QTimer, or its own timer on the
 * process-wide Clock when that is switched on. Each tick runs advance(), which computes the value
 * afresh from the total time run, so late frames cause no drift. The two static counts must match
 * the hooked controllers, so start() counts only a new hook and stop() only a removed one.
 */
#include "ui/shell/animation_controller.h"

#include <QTimer>
#include <algorithm>
#include <cmath>

namespace quorvane {
namespace {

constexpr int kAnimationFrameMs = 16;

// One timer for every running view animation, so that all of them advance in the same frame.
QTimer& frameTicker() {
    // Held by a pointer and never deleted, so a controller destroyed late during exit can still
    // reach it in stop().
    static QTimer* ticker = [] {
        auto* timer = new QTimer();
        timer->setInterval(kAnimationFrameMs);
        timer->setTimerType(Qt::PreciseTimer);
        return timer;
    }();
    return *ticker;
}

// How many controllers are running: the ticker stops when the last one stops, so that nothing ticks while
// nothing moves.
int& runningControllers() {
    static int count = 0;
    return count;
}

bool& followsProcessClock() {
    static bool follows = false;
    return follows;
}

int& clockTickingControllers() {
    static int count = 0;
    return count;
}

}  // namespace

AnimationController::AnimationController(int durationMs, QObject* parent)
    : QObject(parent), durationMs_(std::max(1, durationMs)) {}

AnimationController::~AnimationController() {
    stop();
}

bool AnimationController::isTicking() {
    return frameTicker().isActive() || clockTickingControllers() > 0;
}

void AnimationController::followProcessClockForTesting(bool on) {
    followsProcessClock() = on;
}

// In pingPong with 1000 ms, 1500 ms gives phase 1.5 and so 0.5 on the way back. Negative times
// count as 0, and a duration below 1 as 1, which avoids a division by zero.
double AnimationController::valueAt(Mode mode, double elapsedMs, int durationMs) {
    double periods = std::max(0.0, elapsedMs) / std::max(1, durationMs);
    switch (mode) {
        case Mode::once:
            return std::min(1.0, periods);
        case Mode::repeat:
            return periods - std::floor(periods);
        case Mode::pingPong: {
            double phase = std::fmod(periods, 2.0);
            return phase <= 1.0 ? phase : 2.0 - phase;
        }
    }
    return 0.0;
}

void AnimationController::start(Mode mode) {
    mode_ = mode;
    // A once run resumes: from 0.4 over 1000 ms, advance() adds 400 ms, so 600 ms remain. From 1
    // it finishes on the first tick, so a replay needs setValue(0) first.
    startValue_ = mode == Mode::once ? value_ : 0.0;
    running_ = true;
    elapsed_.start();
    if (followsProcessClock()) {
        startedAtMs_ = Clock::instance().nowMs();
        if (!clockTick_.isActive()) {
            clockTick_.startPeriodic(kAnimationFrameMs, [this] { advance(); });
            ++clockTickingControllers();
        }
        return;
    }
    if (!tick_) {
        tick_ = connect(&frameTicker(), &QTimer::timeout, this, &AnimationController::advance);
        ++runningControllers();
    }
    if (!frameTicker().isActive())
        frameTicker().start();
}

void AnimationController::stop() {
    running_ = false;
    if (clockTick_.isActive()) {
        clockTick_.cancel();
        --clockTickingControllers();
    }
    if (!tick_)
        return;
    QObject::disconnect(tick_);
    tick_ = {};
    if (--runningControllers() == 0)
        frameTicker().stop();
}

void AnimationController::setValue(double value) {
    stop();
    value_ = std::clamp(value, 0.0, 1.0);
    Q_EMIT ticked();
}

void AnimationController::jumpToEnd() {
    stop();
    value_ = 1.0;
    Q_EMIT ticked();
    Q_EMIT finished();
}

void AnimationController::advance() {
    if (!running_)
        return;
    const std::int64_t ranMs = clockTick_.isActive() ? Clock::instance().nowMs() - startedAtMs_ : elapsed_.elapsed();
    double elapsedMs = static_cast<double>(ranMs) + startValue_ * durationMs_;
    value_ = valueAt(mode_, elapsedMs, durationMs_);
    Q_EMIT ticked();
    if (mode_ == Mode::once && value_ >= 1.0) {
        // Stopped before finished() goes out, so that a handler may call start() again without
        // this stop undoing it.
        stop();
        Q_EMIT finished();
    }
}

}  // namespace quorvane
