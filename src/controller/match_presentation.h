#pragma once

#include <memory>

#include "model/match_event.h"
#include "presentation/hitsplat_controller.h"
#include "presentation/socket_notification_controller.h"

namespace quorvane {

class Clock;
class GameActionLog;
class MatchEventSink;

// The board's presentation of one controller's matches: the channels the game screen and its painters
// follow (floating numbers, socket pop-ups), fed from the match's typed events. The match knows none of
// them; a match without a controller presents nothing.
class MatchPresentation {
public:
    // The channels run on the match's clock.
    explicit MatchPresentation(Clock& clock) : hitsplats_(clock), socketNotifications_(clock) {}
    MatchPresentation(const MatchPresentation&) = delete;
    MatchPresentation& operator=(const MatchPresentation&) = delete;

    HitsplatController& hitsplats() { return hitsplats_; }
    SocketNotificationController& socketNotifications() { return socketNotifications_; }

    // Shows the event on every channel it concerns.
    void present(const MatchEvent& event);

    // The match's one sink: it words the events into `log`, as the action log shows them, then presents
    // them here. Events that arrive after the presentation is gone are only worded.
    static std::shared_ptr<MatchEventSink> sinkFor(GameActionLog* log, std::weak_ptr<MatchPresentation> presentation);

private:
    HitsplatController hitsplats_;
    SocketNotificationController socketNotifications_;
};

}  // namespace quorvane
