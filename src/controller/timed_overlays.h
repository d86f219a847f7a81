#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <QCoro/QCoroTask>

#include "controller/overlay_queue.h"
#include "match/game_manager.h"
#include "model/card_activation.h"
#include "model/game_enums.h"
#include "rules/game_start_system.h"

namespace quorvane {

// The timed overlays of one game screen and what they show: the phase announcement, the Lumenar shift,
// the relic activation, the pre-battle intro, the draw notification and the card activation on show. Each
// timed kind runs through its lane of the `OverlayQueue` for its base duration divided by the speed
// factor; the screens read what shows and report the ends of the overlays they draw.
class TimedOverlays {
public:
    using Kind = OverlayQueue::Kind;

    // Base durations, each divided by the speed factor.
    static constexpr std::int64_t kPhaseAnnouncementMs = 2000;
    static constexpr std::int64_t kLumenarShiftMs = 1500;
    static constexpr std::int64_t kRelicActivationMs = 2000;
    static constexpr std::int64_t kPreBattleIntroMs = 6800;

    // `speedFactor` is read at each show; the players' names and relics are read from `match`; `changed`
    // is told after each show and clear.
    TimedOverlays(Clock& clock, const TaskGuard& guard, const double& speedFactor, const GameManager& match,
                  std::function<void()> changed);

    // round(base ÷ speed factor), halves away from zero.
    std::int64_t durationMs(std::int64_t baseMs) const;

    // The announcement of `phase` for the current player; the draw, standby, end and combat-step phases
    // and the phase already announced show nothing, nor does any before the match is set up.
    QCoro::Task<void> showPhaseAnnouncement(GamePhase phase);
    QCoro::Task<void> showLumenarShift(bool isSun);
    // Only when either seat has a relic.
    QCoro::Task<void> showRelicActivation();
    QCoro::Task<void> showPreBattleIntro();
    QCoro::Task<void> showDrawNotification(DrawVfxInfo info, Player seat);

    // The screen's reports that the overlay it drew has ended; nothing when none shows.
    void onAnnouncementComplete() { queue_.complete(Kind::phaseAnnouncement); }
    void onPreBattleIntroComplete() { queue_.complete(Kind::preBattleIntro); }
    void onDrawNotificationComplete() { queue_.complete(Kind::drawNotification); }
    // The completion of the kind's latest overlay (null before the first): screens key their display on it.
    OverlayQueue::Completion& completion(Kind kind) { return queue_.completion(kind); }
    const OverlayQueue::Completion& completion(Kind kind) const { return queue_.completion(kind); }
    // Stops every timer and ends each showing overlay once.
    void endAll() { queue_.endAll(); }

    const std::optional<GamePhase>& announcingPhase() const { return announcingPhase_; }
    void setAnnouncingPhase(std::optional<GamePhase> value) { announcingPhase_ = value; }
    const std::optional<std::string>& announcingPlayerName() const { return announcingPlayerName_; }
    void setAnnouncingPlayerName(std::optional<std::string> value) { announcingPlayerName_ = std::move(value); }
    const std::optional<bool>& showingLumenarShift() const { return showingLumenarShift_; }
    void setShowingLumenarShift(std::optional<bool> value) { showingLumenarShift_ = value; }
    bool showingPreBattleIntro() const { return showingPreBattleIntro_; }
    bool relicActivationActive() const { return relicActivationActive_; }
    void setRelicActivationActive(bool value) { relicActivationActive_ = value; }
    const std::optional<DrawVfxInfo>& activeDrawNotification() const { return activeDrawNotification_; }
    void setActiveDrawNotification(std::optional<DrawVfxInfo> value) { activeDrawNotification_ = std::move(value); }
    const std::optional<std::string>& drawNotificationPlayerName() const { return drawNotificationPlayerName_; }
    void setDrawNotificationPlayerName(std::optional<std::string> value) {
        drawNotificationPlayerName_ = std::move(value);
    }
    // The activation (or face-up socket banner) the activation overlay shows, and whether it shows.
    const std::optional<CardActivation>& currentActivation() const { return currentActivation_; }
    void setCurrentActivation(std::optional<CardActivation> value) { currentActivation_ = std::move(value); }
    bool showActivationOverlay() const { return showActivationOverlay_; }
    void setShowActivationOverlay(bool value) { showActivationOverlay_ = value; }

private:
    const double& speedFactor_;
    const GameManager& match_;
    OverlayQueue queue_;
    std::optional<GamePhase> announcingPhase_;
    std::optional<std::string> announcingPlayerName_;
    std::optional<bool> showingLumenarShift_;
    bool showingPreBattleIntro_ = false;
    bool relicActivationActive_ = false;
    std::optional<DrawVfxInfo> activeDrawNotification_;
    std::optional<std::string> drawNotificationPlayerName_;
    std::optional<CardActivation> currentActivation_;
    bool showActivationOverlay_ = false;
};

}  // namespace quorvane
