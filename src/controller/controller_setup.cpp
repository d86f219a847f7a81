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
        initError = std::string("Failed to initialize: ") + error.what();
        isInitializing = false;
        notify();
    }
}

QCoro::Task<void> UnifiedGameController::runInitialize(CardPool cardPool) {
    log("initialize() called");
    isInitializing = true;
    initError.reset();
    statusMessage = "Initializing game...";
    turnProcessingStarted = false;
    announcingPhase.reset();
    showingLumenarShift.reset();
    relicActivationActive = false;
    mirror_.setRemoteActingStatus(std::nullopt);
    endTurnQueued = false;
    aiTurnCount = 0;
    session_.clearResult();
    resultBannerMinimized = false;
    cancelAutoRestartCountdown();
    notify();

    MatchSetup setup = session_.chooseSetup(cardPool, config, "UnifiedGameController");

    statusMessage = "Loading AI personalities...";
    notify();
    AIPersonalityManager::instance().loadAll();
    lifetime.check();
    const std::string name1 = setup.player1Name;
    const std::string name2 = setup.player2Name;
    session_.begin(std::move(setup), "UnifiedGameController");

    resetInteractionState(seatOf(config.viewingSeat()));
    this->state->actionLog().setViewingPlayer(seatOf(config.viewingSeat()));
    if (config.isNetworked())
        this->state->actionLog().setPlayerNames(name1, name2);
    context->events = MatchPresentation::sinkFor(&this->state->actionLog(), presentation_);

    createComputerPlayers();
    createMovementAnimator();
    wireCallbacks();
    if (config.scenario)
        applyScenario(*config.scenario, cardPool);

    isInitializing = false;
    statusMessage = "Game ready!";
    notify();
    if (audio.setMusicContext)
        audio.setMusicContext("gameplay_battle");
    if (config.showPreBattleIntro)
        spawnDetached(showPreBattleIntro(), "UnifiedGameController");
    co_return;
}

void UnifiedGameController::createComputerPlayers() {
    session_.createSeats(*this, true);
}

}  // namespace quorvane
