/*
 * Shows the timed overlays of a match: phase banners, the Lumenar shift, relic activation, the
 * pre-battle intro and draw notifications. A show method prepares one closure that sets the
 * controller's display fields and one that empties them, then awaits the overlay queue with a kind
 * and a duration. The completion callbacks at the end report to the same queue by kind, so a kind
 * must match between the two sides.
 */
#include "controller/unified_game_controller.h"

namespace quorvane {

namespace {

// Phases are announced by default: one added to the enum gets a banner unless it is listed here.
bool isAnnouncedPhase(GamePhase phase) {
    switch (phase) {
        case GamePhase::drawPhase:
        case GamePhase::standbyPhase:
        case GamePhase::endPhase:
        case GamePhase::preCombatPhase:
        case GamePhase::postCombatPhase:
            return false;
        default:
            return true;
    }
}

// Without a popup config the default timings count. The sum carries 200 ms on top of the popup's
// own run: 300 in, 1500 hold and 300 out give 2300 ms.
std::int64_t drawNotificationBaseMs(const DrawVfxInfo& info) {
    const NotificationPopupConfig popup = info.popupConfig.value_or(NotificationPopupConfig{});
    return popup.fadeInMs + popup.holdMs + popup.fadeOutMs + 200;
}

}  // namespace

// The display steps are named locals: a lambda made inside the awaited call would be a temporary of
// the co_await expression, which the coroutine frame does not keep reliably.
QCoro::Task<void> UnifiedGameController::showPhaseAnnouncement(GamePhase phase) {
    // announcingPhase_ is filled by show and emptied by clear, so a phase whose banner is up is
    // not announced a second time.
    if (!isAnnouncedPhase(phase) || announcingPhase_ == phase || !match().hasMatch())
        co_return;
    // Copied now, so the banner names the player whose turn it was at the request, even if the
    // turn has passed on when show runs.
    const std::string playerName = match().state().getCurrentPlayerState().name;
    std::function<void()> show = [this, phase, playerName] {
        announcingPlayerName_ = playerName;
        announcingPhase_ = phase;
    };
    std::function<void()> clear = [this] {
        announcingPhase_.reset();
        announcingPlayerName_.reset();
    };
    co_await overlays_.run(OverlayQueue::Kind::phaseAnnouncement, overlayDurationMs(kPhaseAnnouncementMs),
                           std::move(show), std::move(clear));
}

QCoro::Task<void> UnifiedGameController::showLumenarShift(bool isSun) {
    // The optional carries two facts: empty means no shift is on screen, while false means a shift
    // with isSun false is being shown.
    std::function<void()> show = [this, isSun] { showingLumenarShift_ = isSun; };
    std::function<void()> clear = [this] { showingLumenarShift_.reset(); };
    co_await overlays_.run(OverlayQueue::Kind::lumenarShift, overlayDurationMs(kLumenarShiftMs), std::move(show),
                           std::move(clear));
}

QCoro::Task<void> UnifiedGameController::showRelicActivation() {
    const GameState* state = match().hasMatch() ? &match().state() : nullptr;
    // One relic card on either side is enough for the overlay; with no match or no relic there is
    // nothing to wait for.
    if (!state || (!state->player1.relicCard && !state->player2.relicCard))
        co_return;
    std::function<void()> show = [this] { relicActivationActive_ = true; };
    std::function<void()> clear = [this] { relicActivationActive_ = false; };
    co_await overlays_.run(OverlayQueue::Kind::relicActivation, overlayDurationMs(kRelicActivationMs), std::move(show),
                           std::move(clear));
}

QCoro::Task<void> UnifiedGameController::showPreBattleIntro() {
    std::function<void()> show = [this] { showingPreBattleIntro_ = true; };
    std::function<void()> clear = [this] { showingPreBattleIntro_ = false; };
    co_await overlays_.run(OverlayQueue::Kind::preBattleIntro, overlayDurationMs(kPreBattleIntroMs), std::move(show),
                           std::move(clear));
}

QCoro::Task<void> UnifiedGameController::showDrawNotification(DrawVfxInfo info, Player seat) {
    const std::int64_t durationMs = overlayDurationMs(drawNotificationBaseMs(info));
    const std::string playerName = match().hasMatch() ? match().getPlayerName(seat) : std::string();
    // info and the name are captured by value, as show may run after the caller's data has
    // changed. Without a match the name is an empty string.
    std::function<void()> show = [this, info, playerName] {
        activeDrawNotification_ = info;
        drawNotificationPlayerName_ = playerName;
    };
    std::function<void()> clear = [this] {
        activeDrawNotification_.reset();
        drawNotificationPlayerName_.reset();
    };
    co_await overlays_.run(OverlayQueue::Kind::drawNotification, durationMs, std::move(show), std::move(clear));
}

void UnifiedGameController::onAnnouncementComplete() {
    overlays_.complete(OverlayQueue::Kind::phaseAnnouncement);
}

void UnifiedGameController::onPreBattleIntroComplete() {
    overlays_.complete(OverlayQueue::Kind::preBattleIntro);
}

void UnifiedGameController::onDrawNotificationComplete() {
    overlays_.complete(OverlayQueue::Kind::drawNotification);
}

}  // namespace quorvane
