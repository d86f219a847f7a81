#pragma once

#include <functional>
#include <tuple>

#include <QPointer>
#include <QWidget>

#include "controller/game_screen_actions.h"
#include "controller/match_view.h"
#include "ui/shell/animation_controller.h"

namespace quorvane {

class CardActivationAnnouncement;
class CardDrawNotificationOverlay;
class GameBoardWidget;
class PhaseAnnouncementOverlay;
class PreBattleOverlay;

// The self-timed overlays of the game screen, made from what the match view announces: the pre-battle
// intro over the whole body, the phase card and the card activation over the game area, the draw notice
// over the board. Each overlay wait of the match gets its own overlay, which reports its end through the
// screen's actions once; an overlay the match no longer shows is removed. The reports check that the
// match is still there (the view's guard) and not disposed, so an overlay torn down with its screen never
// reaches a match that went first. After the intro the panels fade in from black over 1040 ms.
class GameScreenOverlays : public QObject {
    Q_OBJECT

public:
    GameScreenOverlays(MatchView view, GameScreenActions& actions, QWidget& body, GameBoardWidget& board);
    ~GameScreenOverlays() override;

    // Adds, keeps or removes each overlay as the match view now tells; raises those that show.
    void refresh();
    // Lays the overlays over the body's and the board's areas.
    void place();
    // Stacks the shown overlays above the body's other children.
    void raise();

    PreBattleOverlay* intro() const;
    PhaseAnnouncementOverlay* phase() const;
    CardActivationAnnouncement* activation() const;
    CardDrawNotificationOverlay* draw() const;
    // The panels' fade-in after the intro (0 to 1; 1 when none runs).
    double contentOpacity() const;
    bool isFadingIn() const { return fadeIn_.isRunning(); }
    int fadeInMs() const { return fadeIn_.durationMs(); }
    // How many fade-ins were started (one per end of the intro).
    int fadeIns() const { return fadeIns_; }
    // Whether the body showed the intro at the last refresh.
    bool wasShowingIntro() const { return wasShowingIntro_; }

private:
    void refreshIntro();
    void refreshPhase();
    void refreshActivation();
    void refreshDraw();
    // The report of an overlay's end: `end` is called when the match is still there and the overlay's wait
    // is still the latest of its kind.
    std::function<void()> reportEnd(OverlayQueue::Kind kind, void (GameScreenActions::*end)()) const;

    const MatchView view_;
    GameScreenActions& actions_;
    QPointer<const QObject> alive_;
    QWidget& body_;
    GameBoardWidget& board_;
    QPointer<PreBattleOverlay> intro_;
    QPointer<PhaseAnnouncementOverlay> phase_;
    QPointer<CardActivationAnnouncement> activation_;
    QPointer<CardDrawNotificationOverlay> draw_;
    // Which overlay wait of the match each overlay belongs to.
    const void* introKey_ = nullptr;
    const void* phaseKey_ = nullptr;
    std::tuple<const void*, int, int> activationKey_{nullptr, -1, -1};
    const void* drawKey_ = nullptr;
    bool wasShowingIntro_ = false;
    int fadeIns_ = 0;
    AnimationController fadeIn_{1040, this};
    QPointer<QWidget> veil_;
};

}  // namespace quorvane
