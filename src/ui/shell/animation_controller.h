#pragma once

#include <QElapsedTimer>
#include <QObject>

#include "foundation/clock.h"

namespace quorvane {

// A view animation's 0..1 value over a duration, advanced by the shared frame ticker (about 60 times a
// second). Runs once forward, repeats (jumping from 1 back to 0) or ping-pongs (1 back to 0 and forward
// again). Each advance emits ticked(); views repaint on it. The shared ticker runs only while some
// controller runs.
class AnimationController : public QObject {
    Q_OBJECT

public:
    enum class Mode { once, repeat, pingPong };

    AnimationController(int durationMs, QObject* parent = nullptr);
    ~AnimationController() override;

    int durationMs() const { return durationMs_; }
    double value() const { return value_; }
    bool isRunning() const { return running_; }

    // Starts from 0 (or from the current value for once) in the given mode.
    void start(Mode mode);
    void stop();

    // Tests and paused screens: set the value directly (stops the controller).
    void setValue(double value);

    // Runs a once-forward animation to its end at once (value 1, ticked(), finished()).
    void jumpToEnd();

    // Whether the shared frame ticker is running (some controller runs).
    static bool isTicking();

    // The value `elapsedMs` after starting from 0 in `mode`.
    static double valueAt(Mode mode, double elapsedMs, int durationMs);

    // Tests that replay a match on the screen: the controllers started from now on measure and tick on
    // the process-wide clock (a virtual one steps them with the match) instead of the wall clock.
    static void followProcessClockForTesting(bool on);

Q_SIGNALS:
    void ticked();
    void finished();

private:
    void advance();

    int durationMs_;
    double value_ = 0.0;
    double startValue_ = 0.0;
    bool running_ = false;
    Mode mode_ = Mode::once;
    QElapsedTimer elapsed_;
    QMetaObject::Connection tick_;
    // On the process-wide clock (see followProcessClockForTesting): when it started and its frame timer.
    std::int64_t startedAtMs_ = 0;
    ScopedTimer clockTick_;
};

}  // namespace quorvane
