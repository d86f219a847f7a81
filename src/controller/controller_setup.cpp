#include "controller/unified_game_controller.h"

#include "ai/ai_personality_manager.h"
#include "controller/match_setup.h"
#include "foundation/random.h"

namespace quorvane {

QCoro::Task<void> UnifiedGameController::initialize(CardPool cardPool) {
    try {
        co_await runInitialize(std::move(cardPool));
    } catch (const TaskCancelled&) {
        throw;
    } catch (const std::exception& error) {
        log(std::string("ERROR: ") + error.what());
        initError_ = std::string("Failed to initialize: ") + error.what();
        isInitializing_ = false;
        notify();
    }
}

QCoro::Task<void> UnifiedGameController::runInitialize(CardPool cardPool) {
    log("initialize() called");
    isInitializing_ = true;
    initError_.reset();
    statusMessage_ = "Initializing game...";
    turnProcessingStarted_ = false;
    announcingPhase_.reset();
    showingLumenarShift_.reset();
    relicActivationActive_ = false;
    mirror_.setRemoteActingStatus(std::nullopt);
    endTurnQueued_ = false;
    aiTurnCount_ = 0;
    session_.clearResult();
    resultBannerMinimized_ = false;
    cancelAutoRestartCountdown();
    notify();

    MatchSetup setup = session_.chooseSetup(cardPool, config_, "UnifiedGameController");

    statusMessage_ = "Loading AI personalities...";
    notify();
    AIPersonalityManager::instance().loadAll();
    lifetime.check();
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
    if (config_.scenario)
        applyScenario(*config_.scenario, cardPool);

    isInitializing_ = false;
    statusMessage_ = "Game ready!";
    notify();
    if (audio_.setMusicContext)
        audio_.setMusicContext("gameplay_battle");
    if (config_.showPreBattleIntro)
        spawnDetached(showPreBattleIntro(), "UnifiedGameController");
    co_return;
}

void UnifiedGameController::createComputerPlayers() {
    session_.createSeats(*this, true);
}

}  // namespace quorvane
