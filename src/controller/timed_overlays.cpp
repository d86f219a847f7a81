/*
 * Turns each request for a timed overlay into a pair of closures, one that sets the fields the
 * screens read and one that resets them, and awaits the queue with both and a scaled duration.
 * Requests with nothing to show return before reaching the queue, so their caller does not wait.
 * Names and card data are captured when the request is made, not when the closure runs. The
 * closures write through `this`, so the object must outlive any run still pending.
 */
#include "controller/timed_overlays.h"

#include <cmath>
#include <utility>

namespace quorvane {

namespace {

// Phases are announced unless listed here, so a newly added phase is announced by default.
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

// Without a popup config the default one supplies the times. For example, fades of 300 and a hold
// of 1000 give 300 + 1000 + 300 + 200 = 1800 before speed scaling.
std::int64_t drawNotificationBaseMs(const DrawVfxInfo& info) {
    const NotificationPopupConfig popup = info.popupConfig.value_or(NotificationPopupConfig{});
    return popup.fadeInMs + popup.holdMs + popup.fadeOutMs + 200;
}

}  // namespace

TimedOverlays::TimedOverlays(Clock& clock, const TaskGuard& guard, const double& speedFactor, const GameManager& match,
                             std::function<void()> changed)
    : speedFactor_(speedFactor), match_(match), queue_(clock, guard, std::move(changed)) {}

// Needs a factor above zero. At factor 1.5 a base of 2000 gives 1333.
std::int64_t TimedOverlays::durationMs(std::int64_t baseMs) const {
    return std::lround(static_cast<double>(baseMs) / speedFactor_);
}

// The display steps are named locals: a lambda made inside the awaited call would be a temporary of
// the co_await expression, which the coroutine frame does not keep reliably.
QCoro::Task<void> TimedOverlays::showPhaseAnnouncement(GamePhase phase) {
    // The match test must come before the state is read below.
    if (!isAnnouncedPhase(phase) || announcingPhase_ == phase || !match_.hasMatch())
        co_return;
    const std::string playerName = match_.state().getCurrentPlayerState().name;
    std::function<void()> show = [this, phase, playerName] {
        announcingPlayerName_ = playerName;
        announcingPhase_ = phase;
    };
    // Resetting the phase also lets the same phase be announced again.
    std::function<void()> clear = [this] {
        announcingPhase_.reset();
        announcingPlayerName_.reset();
    };
    co_await queue_.run(Kind::phaseAnnouncement, durationMs(kPhaseAnnouncementMs), std::move(show), std::move(clear));
}

QCoro::Task<void> TimedOverlays::showLumenarShift(bool isSun) {
    // False is a shown value too; only the empty optional means no shift is showing.
    std::function<void()> show = [this, isSun] { showingLumenarShift_ = isSun; };
    std::function<void()> clear = [this] { showingLumenarShift_.reset(); };
    co_await queue_.run(Kind::lumenarShift, durationMs(kLumenarShiftMs), std::move(show), std::move(clear));
}

QCoro::Task<void> TimedOverlays::showRelicActivation() {
    // The null pointer keeps the relic test from reading state before a match exists.
    const GameState* state = match_.hasMatch() ? &match_.state() : nullptr;
    if (!state || (!state->player1.relicCard && !state->player2.relicCard))
        co_return;
    std::function<void()> show = [this] { relicActivationActive_ = true; };
    std::function<void()> clear = [this] { relicActivationActive_ = false; };
    co_await queue_.run(Kind::relicActivation, durationMs(kRelicActivationMs), std::move(show), std::move(clear));
}

QCoro::Task<void> TimedOverlays::showPreBattleIntro() {
    std::function<void()> show = [this] { showingPreBattleIntro_ = true; };
    std::function<void()> clear = [this] { showingPreBattleIntro_ = false; };
    co_await queue_.run(Kind::preBattleIntro, durationMs(kPreBattleIntroMs), std::move(show), std::move(clear));
}

QCoro::Task<void> TimedOverlays::showDrawNotification(DrawVfxInfo info, Player seat) {
    const std::int64_t shownMs = durationMs(drawNotificationBaseMs(info));
    // Without a match the notification still runs, with an empty name.
    const std::string playerName = match_.hasMatch() ? match_.getPlayerName(seat) : std::string();
    std::function<void()> show = [this, info, playerName] {
        activeDrawNotification_ = info;
        drawNotificationPlayerName_ = playerName;
    };
    std::function<void()> clear = [this] {
        activeDrawNotification_.reset();
        drawNotificationPlayerName_.reset();
    };
    co_await queue_.run(Kind::drawNotification, shownMs, std::move(show), std::move(clear));
}

}  // namespace quorvane
