/*
 * Brings the controller from any earlier match to a ready new one. initialize wraps runInitialize
 * and turns its failures into an error the screens can show. runInitialize resets leftover status,
 * begins the session with the chosen setup, attaches the event sink, computer players, animator
 * and callbacks, and then applies a scenario if one is configured. Intro and opening watch start
 * last, as detached tasks.
 */
#include "controller/unified_game_controller.h"

#include "ai/ai_personality_manager.h"
#include "controller/match_setup.h"
#include "foundation/random.h"

namespace quorvane {

QCoro::Task<void> UnifiedGameController::initialize(CardPool cardPool) {
    try {
        co_await runInitialize(std::move(cardPool));
    } catch (const TaskCancelled&) {
        // Cancellation is not a failed start: it goes on to the awaiting caller and leaves no
        // error text.
        throw;
    } catch (const std::exception& error) {
        log(std::string("ERROR: ") + error.what());
        status_.setInitError(std::string("Failed to initialize: ") + error.what());
        // Cleared here too, or a failed start would keep showing as still loading.
        status_.setIsInitializing(false);
        notify();
    }
}

QCoro::Task<void> UnifiedGameController::runInitialize(CardPool cardPool) {
    log("initialize() called");
    status_.setIsInitializing(true);
    status_.setInitError(std::nullopt);
    status_.setStatusMessage("Initializing game...");
    status_.setTurnProcessingStarted(false);
    overlays_.setAnnouncingPhase(std::nullopt);
    overlays_.setShowingLumenarShift(std::nullopt);
    overlays_.setRelicActivationActive(false);
    mirror_.setRemoteActingStatus(std::nullopt);
    // The silence count starts afresh, so waiting time from an earlier match is not charged to the
    // new peer.
    mirror_.silence().restart();
    status_.setEndTurnQueued(false);
    status_.setAiTurnCount(0);
    session_.clearResult();
    gameOver_.setResultBannerMinimized(false);
    gameOver_.cancelAutoRestartCountdown();
    notify();

    MatchSetup setup = session_.chooseSetup(cardPool, config_, "UnifiedGameController");

    status_.setStatusMessage("Loading AI personalities...");
    notify();
    AIPersonalityManager::instance().loadAll();
    lifetime.check();
    // Copied before setup is moved into the session, because the action log needs the names
    // afterwards.
    const std::string name1 = setup.player1Name;
    const std::string name2 = setup.player2Name;
    session_.begin(std::move(setup), "UnifiedGameController");

    resetInteractionState(seatOf(config_.viewingSeat()));
    this->state_->actionLog().setViewingPlayer(seatOf(config_.viewingSeat()));
    if (config_.isNetworked())
        this->state_->actionLog().setPlayerNames(name1, name2);
    context_->events = MatchPresentation::sinkFor(&this->state_->actionLog(), presentation_);

    createComputerPlayers();
    createMovementAnimator();
    wireCallbacks();
    // Comes after session_.begin, since the scenario rearranges the state of a running match.
    if (config_.scenario)
        applyScenario(*config_.scenario, cardPool);

    status_.setIsInitializing(false);
    status_.setStatusMessage("Game ready!");
    notify();
    if (hooks_.audio.setMusicContext)
        hooks_.audio.setMusicContext("gameplay_battle");
    // Detached, so initialization finishes without waiting for the intro to end.
    if (config_.showPreBattleIntro)
        spawnDetached(overlays_.showPreBattleIntro(), "UnifiedGameController");
    // Only the two LAN modes have a peer whose mulligan and set-up are watched here.
    if (config_.networkMode == NetworkMode::lanHost || config_.networkMode == NetworkMode::lanClient)
        spawnDetached(watchOpeningSilence(), "UnifiedGameController");
    // Nothing in this body is awaited, so this statement is what makes the function a coroutine.
    co_return;
}

void UnifiedGameController::createComputerPlayers() {
    session_.createSeats(*this, true);
}

}  // namespace quorvane
