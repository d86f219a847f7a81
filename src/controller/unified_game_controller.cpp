#include "controller/unified_game_controller.h"

#include <cmath>

#include "content/app_mode_config.h"
#include "content/map_loader.h"
#include "foundation/log.h"
#include "foundation/random.h"
#include "model/match_context.h"

namespace quorvane {

namespace {

QCoro::Task<void> relayToCompleter(QCoro::Task<void> task, std::shared_ptr<Completer<void>> done) {
    try {
        co_await std::move(task);
        done->complete();
    } catch (...) {
        done->fail(std::current_exception());
    }
}

std::shared_ptr<MatchContext> defaultControllerContext() {
    // The match is built on the board map loaded at start-up (the built-in board when none was).
    auto context =
        std::make_shared<MatchContext>(Clock::instance(), std::make_shared<Random>(), MapLoader::instance().mapData());
    context->diagnostics = [](const std::string& line) { Log::text(line); };
    return context;
}

}  // namespace

UnifiedGameController::UnifiedGameController(GameModeConfig modeConfig, std::shared_ptr<MatchContext> matchContext)
    : config(std::move(modeConfig)),
      context(matchContext ? std::move(matchContext) : defaultControllerContext()),
      matchHooks_(std::make_unique<ControllerMatchHooks>(*this)),
      session_(context, matchHooks_.get()),
      debugAidsEnabled(AppModeConfig::showDebugSection()),
      pokerRevealTimer(context->clock),
      activationDisplayTimer(context->clock),
      socketBannerTimer(context->clock),
      autoRestartTimer(context->clock) {
    session_.createSeats(*this, false);
    resetInteractionState(Player::player1);
}

UnifiedGameController::~UnifiedGameController() {
    dispose();
}

QCoro::Task<void> UnifiedGameController::awaitGuarded(QCoro::Task<void> task) {
    auto done = std::make_shared<Completer<void>>();
    spawnDetached(relayToCompleter(std::move(task), done), "UnifiedGameController");
    co_await guarded(done->future());
}

void UnifiedGameController::resetInteractionState(Player humanSeat) {
    state = std::make_unique<BoardInteraction>(
        match(), [this] { notify(); }, humanSeat);
}

void UnifiedGameController::notify() {
    if (!disposed)
        Q_EMIT changed();
}

void UnifiedGameController::dispose() {
    if (disposed)
        return;
    endTurnQueued = false;
    cancelAutoRestartCountdown();
    if (movementAnimator)
        movementAnimator->cleanup();
    pokerRevealTimer.cancel();
    activationDisplayTimer.cancel();
    socketBannerTimer.cancel();
    if (audio.stopMusic)
        audio.stopMusic();
    // Nothing of the disposed match reaches the controller any more: the loop ends, every guarded wait
    // of the controller ends without resuming its rest, and the screen's callbacks are dropped.
    match().stopLoop();
    lifetime.dispose();
    disposed = true;
    onError = nullptr;
    mirror_.setSender(nullptr);
    tapFilter = nullptr;
    onAutoRestart = nullptr;
    audio = {};
    // A computer turn still running ends at its next wait and touches nothing after.
    session_.stopSeats();
    // A computer turn waiting for the shown play's display (capped only on the match's clock, which no
    // one turns once the match is gone) wakes now and ends at its stopped guard.
    match().signalActivationDisplayComplete();
    // Completions the screen still holds wake their waiters (the loop has ended; they end quietly).
    discardCompleter.reset();
    pokerGambitCompleter.reset();
    disconnect(this, &UnifiedGameController::changed, nullptr, nullptr);
    // An overlay that shows ends now, once: whoever waits on it (the story screen waits on the intro)
    // goes on, while the controller's own waits end quietly through the disposed guard.
    overlays_.endAll();
}

Player UnifiedGameController::localSeat() const {
    if (config.isNetworked())
        return seatOf(config.localPlayerNumber);
    const bool seat2 = config.player2IsHuman && !config.player1IsHuman;
    return seat2 ? Player::player2 : Player::player1;
}

Player UnifiedGameController::personsSeat() const {
    if (!config.isNetworked() && config.player1IsHuman && config.player2IsHuman && match().hasMatch())
        return match().state().currentPlayer;
    return state->humanPlayer();
}

std::optional<std::string> UnifiedGameController::playFromHand(const CardRef& card, CardActivationTargets targets) {
    const Player seat = personsSeat();
    if (card && card->isUnit())
        return match().apply(game_action::Summon{seat, card, std::move(targets)}).error();
    if (card && card->isItem())
        return match().apply(game_action::Equip{seat, card, std::move(targets)}).error();
    return match().apply(game_action::CastSpell{seat, card, std::move(targets)}).error();
}

const PlayerState& UnifiedGameController::localPlayerState() const {
    return match().state().getPlayerState(localSeat());
}

void UnifiedGameController::reportActionError(const std::string& text, Player actor) {
    if (config.isComputerSeat(seatNumber(actor)) || config.isRemoteSeat(seatNumber(actor))) {
        log("Action of " + std::string(enumName(actor)) + " refused: " + text);
        return;
    }
    if (onError)
        onError(text);
}

void UnifiedGameController::playSpot(const std::string& spot) const {
    if (audio.playSpot)
        audio.playSpot(spot);
}

void UnifiedGameController::log(const std::string& line) const {
    context->diagnose("UnifiedGameController", line);
}

void UnifiedGameController::logAs(std::string_view component, const std::string& line) const {
    context->diagnose(component, line);
}

void UnifiedGameController::answerDiscard(bool discarded) {
    pendingDiscardPlayer = nullptr;
    // Back in the main phase: the peer hears of its end with the next END TURN.
    if (!discarded)
        endPhaseAfterDiscard = false;
    if (discardCompleter)
        discardCompleter->complete(discarded);
}

void UnifiedGameController::discardToHandLimit(const CardRef& card) {
    if (pendingDiscardPlayer)
        match().apply(game_action::Discard{pendingDiscardPlayer->player, {card}});
    notify();
}

void UnifiedGameController::answerPokerGambit(PokerGambitDialogResult result) {
    pendingPokerGambit.reset();
    pokerRevealTimer.cancel();
    if (pokerGambitCompleter)
        pokerGambitCompleter->complete(std::move(result));
}

std::int64_t UnifiedGameController::overlayDurationMs(std::int64_t baseMs) const {
    return std::lround(static_cast<double>(baseMs) / config.speedFactor);
}

}  // namespace quorvane
