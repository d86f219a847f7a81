#pragma once

#include <optional>
#include <vector>

#include <QPointer>
#include <QRegion>
#include <QWidget>

#include "presentation/vfx_controller.h"
#include "ui/game/board_geometry.h"
#include "ui/game/vfx/board_sight.h"
#include "ui/game/vfx/vfx_painter.h"
#include "ui/shell/animation_controller.h"

namespace quorvane {

// The board's layer of visual effects. It follows one effect controller: a started effect is placed on the
// centres of its cells (an effect whose cells the viewer cannot see is not drawn, one from a hidden cell
// starts at its target), an ended one is dropped, and a screen effect's flash fades over the board. It
// runs frames only while an effect or a screen effect runs, and each frame repaints only the area its
// effects covered and cover now. Lets the pointer through.
class VfxRenderer : public QWidget {
    Q_OBJECT

public:
    static constexpr double kScreenStep = 0.016;  // seconds a screen effect advances per frame

    VfxRenderer(VfxController& controller, QWidget* parent = nullptr);

    void setBoard(const BoardGeometry& geometry, const BoardSight& sight);

    // One displayed frame: advances the effects and the screen effect and repaints what changed.
    void frame();

    bool isRunningFrames() const { return ticker_.isRunning(); }
    const std::vector<VfxEffectState>& effects() const { return effects_; }
    const std::optional<VfxScreenConfig>& screenEffect() const { return screen_; }
    // The flash's opacity now; 0 without a flash.
    double flashOpacity() const;
    // What the last frame asked to repaint.
    const QRegion& lastRepaint() const { return lastRepaint_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void started(const VfxInstance& instance);
    void ended(const std::string& id);
    void screenEffectFired(const VfxScreenConfig& config);
    void runFrames();
    std::optional<QPointF> centreOf(const std::optional<Position>& cell) const;

    QPointer<VfxController> controller_;
    BoardGeometry geometry_;
    BoardSight sight_;
    std::vector<VfxEffectState> effects_;
    std::optional<VfxScreenConfig> screen_;
    double screenTime_ = 0;
    QRect covered_;
    QRegion lastRepaint_;
    AnimationController ticker_{1000, this};
};

}  // namespace quorvane
