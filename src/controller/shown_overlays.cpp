/*
 * Gives a screen read access to what is shown over the board. Nearly all calls pass straight to
 * the timed overlays, while the poker gambit comes from the dialogs and the activation's display
 * details from the match. No state is kept here, so each call reads the current one.
 */
#include "controller/shown_overlays.h"

#include "controller/dialog_requests.h"
#include "controller/match_view.h"
#include "controller/match_view_parts.h"
#include "controller/timed_overlays.h"
#include "match/game_manager.h"

namespace quorvane {

ShownOverlays::ShownOverlays(const MatchViewParts& parts) : parts_(parts) {}

// Hands on a reference, so a caller that compares with a later wait needs its own copy.
const OverlayQueue::Completion& ShownOverlays::wait(OverlayQueue::Kind kind) const {
    return parts_.overlays.completion(kind);
}

bool ShownOverlays::showingPreBattleIntro() const {
    return parts_.overlays.showingPreBattleIntro();
}

const std::optional<GamePhase>& ShownOverlays::announcingPhase() const {
    return parts_.overlays.announcingPhase();
}

const std::optional<std::string>& ShownOverlays::announcingPlayerName() const {
    return parts_.overlays.announcingPlayerName();
}

const std::optional<bool>& ShownOverlays::showingLumenarShift() const {
    return parts_.overlays.showingLumenarShift();
}

bool ShownOverlays::relicActivationActive() const {
    return parts_.overlays.relicActivationActive();
}

const std::optional<DrawVfxInfo>& ShownOverlays::activeDrawNotification() const {
    return parts_.overlays.activeDrawNotification();
}

const std::optional<std::string>& ShownOverlays::drawNotificationPlayerName() const {
    return parts_.overlays.drawNotificationPlayerName();
}

bool ShownOverlays::activationOverlayShown() const {
    return parts_.overlays.showActivationOverlay();
}

// Needs both the shown flag and a stored activation; either one missing gives null. The pointer
// leads into the overlays' own optional, so use it at once rather than keep it.
const CardActivation* ShownOverlays::shownActivation() const {
    return parts_.overlays.showActivationOverlay() && parts_.overlays.currentActivation()
               ? &*parts_.overlays.currentActivation()
               : nullptr;
}

std::optional<CardActivationDisplayInfo> ShownOverlays::shownActivationInfo() const {
    const MatchView view(parts_);
    // Both tests come before the match is asked for the details.
    if (!shownActivation() || !view.hasMatch())
        return std::nullopt;
    return parts_.match.getActivationDisplayInfo(view.personsSeat());
}

const std::optional<PokerGambitState>& ShownOverlays::pendingPokerGambit() const {
    return parts_.dialogs.pendingPokerGambit();
}

}  // namespace quorvane
