#pragma once

#include <functional>

#include <QWidget>

#include "ui/shell/animation_controller.h"

namespace quorvane {

// A self-timed overlay: one animation controller runs once forward over the overlay's duration, each tick
// repaints, and the completion is called exactly once: when the run ends, or when the overlay goes before
// that (removed early, or its screen closing). Whoever hands in the completion guards what it reaches: the
// overlay may be torn down after the controller it reports to is gone.
class TimedOverlay : public QWidget {
    Q_OBJECT

public:
    TimedOverlay(int durationMs, std::function<void()> onComplete, QWidget* parent);
    ~TimedOverlay() override;

    int durationMs() const { return animation_.durationMs(); }
    // The animation value (0 to 1).
    double progress() const { return animation_.value(); }
    bool isRunning() const { return animation_.isRunning(); }
    bool isCompleted() const { return completed_; }
    // Starts the run (once; a second call does nothing).
    void start();
    // Shows the overlay at a point of its run and stops it there (screenshots and tests).
    void freezeAt(double progress);
    // Runs to the end at once, completing.
    void finishNow();

protected:
    void complete();

private:
    AnimationController animation_;
    std::function<void()> onComplete_;
    bool started_ = false;
    bool completed_ = false;
};

}  // namespace quorvane
