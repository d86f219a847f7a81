#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include "presentation/socket_notification_controller.h"
#include "ui/game/board_geometry.h"
#include "ui/game/vfx/board_sight.h"
#include "ui/shell/animation_controller.h"

namespace quorvane {

// The board's layer of socket pop-ups. It shows the pop-ups already live when it starts at once, then
// follows the controller's two signals; a pop-up at a cell the viewer cannot see is not drawn. Each
// pop-up is centred over its cell 180 px above it (below it when it would leave the board), kept on the
// board, and enters over 400 ms (fade, slide up from half its height, scale from 0.6). Frames run only
// while an entrance plays. Lets the pointer through.
class SocketNotificationOverlay : public QWidget {
    Q_OBJECT

public:
    static constexpr std::int64_t kEntranceMs = 400;
    static constexpr double kLift = 180;

    SocketNotificationOverlay(SocketNotificationController& controller, QWidget* parent = nullptr);

    void setBoard(const BoardGeometry& geometry, const BoardSight& sight);

    void frame();

    struct Shown {
        SocketNotificationEvent event;
        QImage card;  // drawn once
        std::int64_t shownMicros = 0;
    };
    const std::vector<Shown>& popups() const { return popups_; }
    // Where the pop-up rests once it has entered.
    QRectF restingBox(const Shown& popup) const;
    // Its entrance now: opacity, scale and slide (a share of its height, down).
    struct Entrance {
        double opacity = 1, scale = 1, slide = 0;
    };
    Entrance entranceOf(const Shown& popup) const;
    bool isRunningFrames() const { return ticker_.isRunning(); }
    const QRegion& lastRepaint() const { return lastRepaint_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void added(const SocketNotificationEvent& event);
    void removed(const std::string& id);
    QRectF drawnBox(const Shown& popup) const;

    QPointer<SocketNotificationController> controller_;
    BoardGeometry geometry_;
    BoardSight sight_;
    std::vector<Shown> popups_;
    bool started_ = false;
    QRect covered_;
    QRegion lastRepaint_;
    AnimationController ticker_{1000, this};
};

}  // namespace quorvane
