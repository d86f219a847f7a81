#include "ui/game/announce/timed_overlay.h"

#include <algorithm>

namespace quorvane {

TimedOverlay::TimedOverlay(int durationMs, std::function<void()> onComplete, QWidget* parent)
    : QWidget(parent), animation_(std::max(1, durationMs), this), onComplete_(std::move(onComplete)) {
    connect(&animation_, &AnimationController::ticked, this, [this] { update(); });
    connect(&animation_, &AnimationController::finished, this, [this] { complete(); });
}

TimedOverlay::~TimedOverlay() {
    animation_.stop();
    complete();
}

void TimedOverlay::start() {
    if (started_)
        return;
    started_ = true;
    animation_.start(AnimationController::Mode::once);
}

void TimedOverlay::freezeAt(double progress) {
    started_ = true;
    animation_.setValue(std::clamp(progress, 0.0, 1.0));
    update();
}

void TimedOverlay::finishNow() {
    started_ = true;
    animation_.jumpToEnd();
    complete();
}

void TimedOverlay::complete() {
    if (completed_)
        return;
    completed_ = true;
    // Taken out first: the completion may remove this overlay.
    std::function<void()> onComplete = std::move(onComplete_);
    onComplete_ = nullptr;
    if (onComplete)
        onComplete();
}

}  // namespace quorvane
