#pragma once

#include <vector>

#include <QPointer>
#include <QRegion>
#include <QWidget>

#include "presentation/unit_overlay_controller.h"
#include "ui/game/board_geometry.h"
#include "ui/game/vfx/overlay_paint_cache.h"
#include "ui/game/vfx/unit_overlay_painter.h"
#include "ui/shell/animation_controller.h"

namespace quorvane {

// A unit whose overlays the layer may draw, where the board draws it now.
struct OverlayUnit {
    std::string instanceId;
    OverlayUnitPlace place;
};

// The board's layer of persistent unit overlays. The board hands it the units the viewer may see with
// their places (a moving unit where it is drawn now); it collects their overlays from the controller on
// every change of either and runs frames only while it shows at least one, each repainting only the area
// the overlays covered and cover now. Lets the pointer through.
class UnitOverlayRenderer : public QWidget {
    Q_OBJECT

public:
    UnitOverlayRenderer(UnitOverlayController& controller, QWidget* parent = nullptr);

    void setUnits(std::vector<OverlayUnit> units, QSizeF cellSize);

    // One displayed frame.
    void frame();

    bool isRunningFrames() const { return ticker_.isRunning(); }
    // What the next frame draws.
    const UnitOverlayFrame& content() const { return content_; }
    const QRegion& lastRepaint() const { return lastRepaint_; }
    const OverlayPaintCache& cache() const { return cache_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void collect();

    QPointer<UnitOverlayController> controller_;
    std::vector<OverlayUnit> units_;
    UnitOverlayFrame content_;
    OverlayPaintCache cache_;
    QRect covered_;
    QRegion lastRepaint_;
    AnimationController ticker_{10000, this};
};

}  // namespace quorvane
