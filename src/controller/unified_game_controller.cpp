#include "controller/unified_game_controller.h"

#include "controller/cast_plan.h"

#include "controller/match_screen.h"

#include <cmath>
#include <type_traits>
#include <variant>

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
    auto context_ =
        std::make_shared<MatchContext>(Clock::instance(), std::make_shared<Random>(), MapLoader::instance().mapData());
    context_->diagnostics = [](const std::string& line) { Log::text(line); };
    return context_;
}

}  // namespace

UnifiedGameController::UnifiedGameController(GameModeConfig modeConfig, std::shared_ptr<MatchContext> matchContext)
    : config_(std::move(modeConfig)),
      context_(matchContext ? std::move(matchContext) : defaultControllerContext()),
      matchHooks_(std::make_unique<ControllerMatchHooks>(*this)),
      session_(context_, matchHooks_.get()),
      pokerRevealTimer(context_->clock),
      activationDisplayTimer(context_->clock) {
    status_.setDebugAidsEnabled(AppModeConfig::showDebugSection());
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
    state_ = std::make_unique<BoardInteraction>(
        match(), [this] { notify(); }, humanSeat);
}

void UnifiedGameController::notify() {
    if (disposed)
        return;
    // A hand card played, discarded or drawn meanwhile moves the person's hand selection with its card.
    if (state_)
        state_->followSelectedCard();
    if (gameOver_.resultSoundDue(session_.result().shown()))
        soundShownResult();
    followResponseHold();
    Q_EMIT changed();
    changes_.notify();
}

void UnifiedGameController::dispose() {
    if (disposed)
        return;
    status_.setEndTurnQueued(false);
    gameOver_.cancelAutoRestartCountdown();
    if (movementAnimator_)
        movementAnimator_->cleanup();
    pokerRevealTimer.cancel();
    activationDisplayTimer.cancel();
    mirror_.silence().stop();
    if (hooks_.audio.stopMusic)
        hooks_.audio.stopMusic();
    // Nothing of the disposed match reaches the controller any more: the loop ends, every guarded wait
    // of the controller ends without resuming its rest, and the screen's callbacks are dropped.
    match().stopLoop();
    lifetime.dispose();
    disposed = true;
    hooks_.onError = nullptr;
    mirror_.setSender(nullptr);
    hooks_.tapFilter = nullptr;
    hooks_.onAutoRestart = nullptr;
    hooks_.audio = {};
    // A computer turn still running ends at its next wait and touches nothing after.
    session_.stopSeats();
    // A computer turn waiting for the shown play's display (capped only on the match's clock, which no
    // one turns once the match is gone) wakes now and ends at its stopped guard.
    match().signalActivationDisplayComplete();
    // Completions the screen still holds wake their waiters (the loop has ended; they end quietly).
    discardCompleter.reset();
    pokerGambitCompleter.reset();
    disconnect(this, &UnifiedGameController::changed, nullptr, nullptr);
    QObject::disconnect(&changes_, &MatchChanges::changed, nullptr, nullptr);
    // An overlay that shows ends now, once: whoever waits on it (the story screen waits on the intro)
    // goes on, while the controller's own waits end quietly through the disposed guard.
    overlays_.endAll();
}

Player UnifiedGameController::localSeat() const {
    if (config_.isNetworked())
        return seatOf(config_.localPlayerNumber);
    const bool seat2 = config_.player2IsHuman && !config_.player1IsHuman;
    return seat2 ? Player::player2 : Player::player1;
}

Player UnifiedGameController::personsSeat() const {
    if (!config_.isNetworked() && config_.player1IsHuman && config_.player2IsHuman && match().hasMatch())
        return match().state().currentPlayer;
    return state_->humanPlayer();
}

std::optional<std::string> UnifiedGameController::playFromHand(const CardRef& card, CardActivationTargets targets) {
    return posting_.postByPerson(handPlay(personsSeat(), card, std::move(targets))).error();
}

const PlayerState& UnifiedGameController::localPlayerState() const {
    return match().state().getPlayerState(localSeat());
}

void UnifiedGameController::reportActionError(const std::string& text, Player actor) {
    if (config_.isComputerSeat(seatNumber(actor)) || config_.isRemoteSeat(seatNumber(actor))) {
        log("Action of " + std::string(enumName(actor)) + " refused: " + text);
        return;
    }
    if (hooks_.onError)
        hooks_.onError(text);
}

void UnifiedGameController::playSpot(const std::string& spot) const {
    if (hooks_.audio.playSpot)
        hooks_.audio.playSpot(spot);
}

void UnifiedGameController::log(const std::string& line) const {
    context_->diagnose("UnifiedGameController", line);
}

void UnifiedGameController::logAs(std::string_view component, const std::string& line) const {
    context_->diagnose(component, line);
}

void UnifiedGameController::answerDiscard(bool discarded) {
    dialogs_.setPendingDiscardPlayer(nullptr);
    // Back in the main phase: the peer hears of its end with the next END TURN.
    if (!discarded)
        posting_.dropHeld();
    if (discardCompleter)
        discardCompleter->complete(discarded);
}

void UnifiedGameController::releaseEndPhaseHeldForDiscard(Player /*seat*/) {
    posting_.releaseHeld();
}

void UnifiedGameController::discardToHandLimit(const CardRef& card) {
    if (dialogs_.pendingDiscardPlayer())
        posting_.postByPerson(game_action::Discard{dialogs_.pendingDiscardPlayer()->player, {card}});
    notify();
}

void UnifiedGameController::answerPokerGambit(PokerGambitDialogResult result) {
    dialogs_.setPendingPokerGambit(std::nullopt);
    pokerRevealTimer.cancel();
    if (pokerGambitCompleter)
        pokerGambitCompleter->complete(std::move(result));
}

void UnifiedGameController::closeSelectionPopup() {
    focus_.setSelectedElementRect({});
    notify();
}

void UnifiedGameController::clearSelection() {
    if (state_)
        state_->clearSelection();
}

MatchScreen UnifiedGameController::screen() {
    return MatchScreen{*this,        actions(),    personInput_, personInput_,  personInput_,
                       personInput_, personInput_, personInput_, *presentation_};
}

std::unique_ptr<OwnedMatch> OwnedMatch::create(GameModeConfig config, std::shared_ptr<MatchContext> context) {
    return std::make_unique<UnifiedGameController>(std::move(config), std::move(context));
}

MatchView OwnedMatch::view() const {
    return MatchView(viewParts());
}

void UnifiedGameController::enableSpectatorMode() {
    if (state_)
        state_->enableSpectatorMode();
}

void UnifiedGameController::selectUnit(const UnitRef& unit) {
    if (state_)
        state_->selectUnit(unit, false);
}

void UnifiedGameController::viewCard(CardRef card, std::optional<std::string> label) {
    if (state_)
        state_->setViewingCard(std::move(card), std::move(label));
}

void UnifiedGameController::setVisionMode(SpectatorVisionMode mode) {
    if (state_)
        state_->setVisionMode(mode);
}

void UnifiedGameController::setShowDebugOverlay(bool show) {
    if (state_)
        state_->setShowDebugOverlay(show);
}

void UnifiedGameController::setMenuOpen(UnitMenu menu, bool open) {
    if (state_)
        state_->setMenuOpen(menu, open);
}

void UnifiedGameController::toggleMoves() {
    if (state_)
        state_->toggleMoves();
}

void UnifiedGameController::toggleAttacks() {
    if (state_)
        state_->toggleAttacks();
}

void UnifiedGameController::selectAbilityDiscardCard(int handIndex) {
    if (state_)
        state_->selectAbilityDiscardCard(handIndex);
}

void UnifiedGameController::cancelInputMode(const PersonInputMode& kind) {
    if (!state_)
        return;
    std::visit([this](const auto& mode) { state_->cancel<std::decay_t<decltype(mode)>>(); }, kind);
}

void UnifiedGameController::setResultBannerMinimized(bool minimized) {
    gameOver_.setResultBannerMinimized(minimized);
    notify();
}

void UnifiedGameController::cancelAutoRestartCountdown() {
    gameOver_.cancelAutoRestartCountdown();
    notify();
}

void UnifiedGameController::showError(const std::string& text) {
    if (hooks_.onError)
        hooks_.onError(text);
}

}  // namespace quorvane
