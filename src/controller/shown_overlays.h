#pragma once

#include <optional>
#include <string>

#include "controller/overlay_queue.h"
#include "model/card_activation.h"
#include "model/game_enums.h"
#include "model/poker_hand.h"
#include "rules/game_start_system.h"

namespace quorvane {

struct MatchViewParts;

// The timed overlays a game screen shows over the board (`MatchView::overlays()`): the announcements,
// the draw notice, the activation on show and the poker gambit waiting for an answer.
// Holds the view's parts, as the view does, so it outlives the view it was taken from.
class ShownOverlays {
public:
    explicit ShownOverlays(const MatchViewParts& parts);

    // The wait of the kind's latest overlay (null before the first): a screen keys its display on it and
    // reports the end only while it is still the latest.
    const OverlayQueue::Completion& wait(OverlayQueue::Kind kind) const;

    bool showingPreBattleIntro() const;
    const std::optional<GamePhase>& announcingPhase() const;
    const std::optional<std::string>& announcingPlayerName() const;
    const std::optional<bool>& showingLumenarShift() const;
    bool relicActivationActive() const;
    const std::optional<DrawVfxInfo>& activeDrawNotification() const;
    const std::optional<std::string>& drawNotificationPlayerName() const;
    // A played card is on show until it resolves: casting, setting and socketing wait for it.
    bool activationOverlayShown() const;
    // The activation the overlay shows, when it shows one, and what the person's seat is shown of it.
    const CardActivation* shownActivation() const;
    std::optional<CardActivationDisplayInfo> shownActivationInfo() const;
    const std::optional<PokerGambitState>& pendingPokerGambit() const;

private:
    const MatchViewParts& parts_;
};

}  // namespace quorvane
