#pragma once

#include <array>
#include <functional>
#include <optional>

#include <QPixmap>
#include <QRect>
#include <QWidget>

#include "ui/shell/animation_controller.h"

namespace quorvane {

// A self-timed overlay: one animation controller runs once forward over the overlay's duration, a tick
// repaints what its frame changed (see frameAt), and the completion is called exactly once: when the run ends, or when
// the overlay goes before that (removed early, or its screen closing). Whoever hands in the completion guards what it
// reaches: the overlay may be torn down after the controller it reports to is gone.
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

    // What the frame at an animation value shows: the rectangle it paints (this overlay's coordinates), the
    // animated values it is drawn from, and the strength of a fill over the whole overlay (0: none).
    struct Frame {
        QRect area;
        std::array<double, 3> values{};
        double backdrop = 0;
        bool operator==(const Frame&) const = default;
    };
    // A tick whose frame equals the one last shown repaints nothing; otherwise the last frame's area and
    // the new one are repainted, or the whole overlay when the backdrop changed. The default frame covers
    // the whole overlay and changes with every value.
    virtual Frame frameAt(double progress) const;

protected:
    void complete();
    // The pixels `box` covers once scaled by `scale` about `centre` and moved by `shift`, with a pixel
    // more on every side for antialiasing.
    static QRect transformedArea(const QRectF& box, QPointF centre, double scale, QPointF shift = {});
    // Fills `area` with `dim` over what lies below the overlay. While a frame has a backdrop, what lies
    // below is a picture taken when the backdrop appeared, and the overlay paints it itself: a tick that
    // changes the dimming repaints the overlay alone, not every widget under it.
    void paintBackdrop(QPainter& painter, const QRect& area, const QColor& dim) const;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void repaintChangedFrame();
    void takeBackdropPicture();
    void dropBackdropPicture();

    AnimationController animation_;
    std::optional<Frame> shown_;
    QPixmap below_;  // what lies below, while a frame has a backdrop
    bool takingPicture_ = false;
    std::function<void()> onComplete_;
    bool started_ = false;
    bool completed_ = false;
};

}  // namespace quorvane
