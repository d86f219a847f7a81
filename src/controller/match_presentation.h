#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QCoro/QCoroTask>

#include "foundation/log.h"
#include "match/match_hooks.h"
#include "model/match_event.h"
#include "presentation/game_animation_helper.h"
#include "presentation/hitsplat_controller.h"
#include "presentation/socket_notification_controller.h"
#include "presentation/unit_overlay_controller.h"
#include "presentation/vfx_controller.h"

namespace quorvane {

class Clock;
class GameActionLog;
class MatchEventSink;

// The board's presentation of one controller's matches: the channels the game screen and its painters
// follow (visual effects, unit overlays, floating numbers, socket pop-ups) and the animations the match
// waits for, fed from the match's typed events and its hooks. The match knows none of them; a match
// without a controller presents nothing and waits for nothing.
class MatchPresentation {
public:
    // The channels and animations run on the match's clock; `diagnostics` receives the effects' and
    // animations' "[VfxController] ..." and "[GameAnimationHelper] ..." lines.
    explicit MatchPresentation(Clock& clock, LogCallback diagnostics = {});
    MatchPresentation(const MatchPresentation&) = delete;
    MatchPresentation& operator=(const MatchPresentation&) = delete;

    HitsplatController& hitsplats() { return hitsplats_; }
    SocketNotificationController& socketNotifications() { return socketNotifications_; }
    VfxController& effects() { return effects_; }
    UnitOverlayController& overlays() { return overlays_; }
    GameAnimationHelper& animations() { return animations_; }

    // Shows the event on every channel it concerns.
    void present(const MatchEvent& event);

    // ---- The moments the match waits for ----

    // `hit` runs exactly once, at the moment of impact.
    QCoro::Task<void> showAttack(UnitRef attacker, std::optional<std::string> kind, std::function<void()> hit,
                                 UnitRef defender);
    // `removal` runs when the death effect has played.
    QCoro::Task<void> showDeath(UnitRef unit, std::function<void()> removal);
    QCoro::Task<void> showAbility(AbilityShown ability);
    // Every registered animation has ended.
    QCoro::Task<void> settled();

    // The match's one sink: it words the events into `log`, as the action log shows them, then presents
    // them here. Events that arrive after the presentation is gone are only worded.
    static std::shared_ptr<MatchEventSink> sinkFor(GameActionLog* log, std::weak_ptr<MatchPresentation> presentation);

private:
    HitsplatController hitsplats_;
    SocketNotificationController socketNotifications_;
    VfxController effects_;
    UnitOverlayController overlays_;
    GameAnimationHelper animations_;
};

}  // namespace quorvane
