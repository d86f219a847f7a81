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
    remoteActingStatus.reset();
    endTurnQueued = false;
    aiTurnCount = 0;
    winnerName.reset();
    winnerSeat.reset();
    gameOverReason.reset();
    gameOverHandled = false;
    resultBannerMinimized = false;
    cancelAutoRestartCountdown();
    notify();

    Random random = matchSetupRandom(*context, gameSeed);
    MatchSetup setup = chooseMatchSetup(cardPool, config, random, *context, "UnifiedGameController");

    statusMessage = "Loading AI personalities...";
    notify();
    AIPersonalityManager::instance().loadAll();
    lifetime.check();
    const std::string name1 = setup.player1Name;
    const std::string name2 = setup.player2Name;
    beginMatch(*gameManager, std::move(setup), gameSeed, "UnifiedGameController");

    resetInteractionState(seatOf(config.viewingSeat()));
    this->state->actionLog.setViewingPlayer(seatOf(config.viewingSeat()));
    if (config.isNetworked())
        this->state->actionLog.setPlayerNames(name1, name2);
    context->events = MatchPresentation::sinkFor(&this->state->actionLog, presentation_);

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
    player1AI.reset();
    player2AI.reset();
    const AIConfig runSettings = AIConfig::matchSeatDefaults();
    for (int seat : {1, 2}) {
        if (!config.isComputerSeat(seat))
            continue;
        auto ai = std::make_unique<AIController>(seatOf(seat), *gameManager, runSettings,
                                                 computerSeatPersonality(config, seat));
        ai->moveUnitAnimated = [this](UnitRef unit, Position target) {
            return moveUnitAnimated(std::move(unit), target);
        };
        ai->onFaceUpContinuousSocket = [this](std::shared_ptr<const CardModel> card, Player seat) {
            showFaceUpSocketBanner(card, seat);
        };
        (seat == 1 ? player1AI : player2AI) = std::move(ai);
    }
}

}  // namespace quorvane
