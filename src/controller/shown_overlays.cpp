#include "controller/shown_overlays.h"

#include "controller/match_view.h"

namespace quorvane {

ShownOverlays::ShownOverlays(const UnifiedGameController& controller) : controller_(controller) {}

const OverlayQueue::Completion& ShownOverlays::wait(OverlayQueue::Kind kind) const {
    return controller_.overlays().completion(kind);
}

bool ShownOverlays::showingPreBattleIntro() const {
    return controller_.overlays().showingPreBattleIntro();
}

const std::optional<GamePhase>& ShownOverlays::announcingPhase() const {
    return controller_.overlays().announcingPhase();
}

const std::optional<std::string>& ShownOverlays::announcingPlayerName() const {
    return controller_.overlays().announcingPlayerName();
}

const std::optional<bool>& ShownOverlays::showingLumenarShift() const {
    return controller_.overlays().showingLumenarShift();
}

bool ShownOverlays::relicActivationActive() const {
    return controller_.overlays().relicActivationActive();
}

const std::optional<DrawVfxInfo>& ShownOverlays::activeDrawNotification() const {
    return controller_.overlays().activeDrawNotification();
}

const std::optional<std::string>& ShownOverlays::drawNotificationPlayerName() const {
    return controller_.overlays().drawNotificationPlayerName();
}

bool ShownOverlays::activationOverlayShown() const {
    return controller_.overlays().showActivationOverlay();
}

const CardActivation* ShownOverlays::shownActivation() const {
    return controller_.overlays().showActivationOverlay() && controller_.overlays().currentActivation()
               ? &*controller_.overlays().currentActivation()
               : nullptr;
}

std::optional<CardActivationDisplayInfo> ShownOverlays::shownActivationInfo() const {
    const MatchView view(controller_);
    if (!shownActivation() || !view.hasMatch())
        return std::nullopt;
    return controller_.match().getActivationDisplayInfo(view.personsSeat());
}

const std::optional<PokerGambitState>& ShownOverlays::pendingPokerGambit() const {
    return controller_.dialogs().pendingPokerGambit();
}

}  // namespace quorvane
