#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <QPointer>
#include <QRegion>
#include <QWidget>

#include "presentation/hitsplat_controller.h"
#include "ui/game/board_geometry.h"
#include "ui/game/vfx/board_sight.h"
#include "ui/game/vfx/overlay_paint_cache.h"
#include "ui/shell/animation_controller.h"

namespace quorvane {

// A floating number's look at progress p (0 to 1) of its display time: it pops with an overshoot, holds,
// rises 40 px and fades.
struct HitsplatMotion {
    double scale = 0;
    double rise = 0;  // vertical shift in px, negative is up
    double opacity = 0;

    static HitsplatMotion at(double p);
};

// The board's layer of floating combat numbers. It follows the controller's two signals (numbers added
// before it started are not shown); a number over a cell the viewer cannot see, or over a unit hidden
// from the viewer, is not drawn unless it belongs to the viewer's own unit. Numbers of one unit stack
// 20 px apart. It runs frames only while a number lives, each repainting only the numbers' boxes. Lets
// the pointer through.
class HitsplatOverlay : public QWidget {
    Q_OBJECT

public:
    HitsplatOverlay(HitsplatController& controller, QWidget* parent = nullptr);

    void setBoard(const BoardGeometry& geometry, const BoardSight& sight);

    void frame();

    struct Shown {
        HitsplatEvent event;
        QString text;
        int stackIndex = 0;
        std::int64_t shownMicros = 0;  // when the layer received it: the animation's start
        std::int64_t durationMs = 0;
    };
    const std::vector<Shown>& numbers() const { return numbers_; }
    // The number's motion now.
    HitsplatMotion motionOf(const Shown& number) const;
    bool isRunningFrames() const { return ticker_.isRunning(); }
    const QRegion& lastRepaint() const { return lastRepaint_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void added(const HitsplatEvent& event);
    void removed(const std::string& id);
    QRectF boxOf(const Shown& number) const;

    QPointer<HitsplatController> controller_;
    BoardGeometry geometry_;
    BoardSight sight_;
    std::vector<Shown> numbers_;
    OverlayPaintCache cache_;
    QRect covered_;
    QRegion lastRepaint_;
    AnimationController ticker_{1000, this};
};

}  // namespace quorvane
