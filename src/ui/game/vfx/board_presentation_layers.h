#pragma once

#include <QRect>

#include "ui/game/board_geometry.h"
#include "ui/game/vfx/board_sight.h"

class QWidget;

namespace quorvane {

class HitsplatController;
class HitsplatOverlay;
class SocketNotificationController;
class SocketNotificationOverlay;
class MatchView;
class UnitOverlayController;
class UnitOverlayRenderer;
class VfxController;
class VfxRenderer;

// The match's presentation channels the board draws: unit overlays, visual effects, floating numbers and
// socket pop-ups. They must outlive the board.
struct PresentationChannels {
    UnitOverlayController& unitOverlays;
    VfxController& effects;
    HitsplatController& numbers;
    SocketNotificationController& socketPopups;
};

// The board's layers above its units, lowest first: the unit overlays, the visual effects, the floating
// numbers and the socket pop-ups. Each fills the board and lets the pointer through; the board hands them
// its geometry and whose eyes it is drawn with on every refresh.
class BoardPresentationLayers {
public:
    BoardPresentationLayers(const PresentationChannels& channels, QWidget* board);

    void setGeometry(const QRect& rect);
    // Reads the viewer's sight and the units' places from the view (moving units where they are drawn).
    void refresh(const MatchView& view, const BoardGeometry& geometry);
    void refresh(const BoardGeometry& geometry, const BoardSight& sight, const MatchView* view);

    UnitOverlayRenderer* overlays() const { return overlays_; }
    VfxRenderer* effects() const { return effects_; }
    HitsplatOverlay* numbers() const { return numbers_; }
    SocketNotificationOverlay* socketPopups() const { return socketPopups_; }

    // The viewer's sight of the match now (everything without a match).
    static BoardSight sightOf(const MatchView& view);

private:
    UnitOverlayRenderer* overlays_;
    VfxRenderer* effects_;
    HitsplatOverlay* numbers_;
    SocketNotificationOverlay* socketPopups_;
};

}  // namespace quorvane
