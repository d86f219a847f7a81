#include "controller/unified_game_controller.h"

#include <sstream>

#include "net/match_messages.h"

namespace quorvane {

namespace {

std::optional<std::string> phaseSpot(GamePhase phase) {
    switch (phase) {
        case GamePhase::drawPhase:
            return "phase_draw";
        case GamePhase::mainPhase:
            return "phase_main";
        case GamePhase::battlePhase:
            return "phase_battle";
        case GamePhase::endPhase:
            return "phase_end";
        default:
            return std::nullopt;
    }
}

}  // namespace

void UnifiedGameController::wireCallbacks() {
    TurnManager& turns = gameManager->turnManager;
    std::ostringstream identity;
    identity << static_cast<const void*>(&turns);
    log("wireCallbacks called, tm=" + identity.str());

    turns.onPhaseAnnouncement = [this](GamePhase phase) { return showPhaseAnnouncement(phase); };
    turns.onPhaseChanged = [this](GamePhase phase) { handlePhaseChanged(phase); };
    turns.onLumenarShift = [this](bool isSun) { return showLumenarShift(isSun); };
    turns.onTurnStart = [this](Player seat) {
        playSpot(config.isNonLocalTurn(seatNumber(seat)) ? "turn_start_opponent" : "turn_start_player");
        notify();
    };
    turns.onTurnStartEffects = [this](Player seat) { handleTurnStartEffects(seat); };
    turns.onEndPhaseEffects = [this](Player seat) { return gameManager->chainController.onEndOfTurn(seat); };
    turns.onHandLimitDiscard = [this](PlayerState& player) { return requestDiscard(player); };
    turns.onUnitEffectsChanged = [this] {
        std::vector<UnitRef> units;
        for (const UnitRef& unit : gameManager->gameState->allUnits())
            units.push_back(unit);
        unitOverlayController->syncWithGameState(units);
    };
    turns.isNonLocalTurn = [this] { return config.isNonLocalTurn(seatNumber(gameManager->gameState->currentPlayer)); };
    turns.isPlayerAI = [this](Player seat) {
        const int number = seatNumber(seat);
        const bool computer = !config.isHumanSeat(number);
        const bool remote = config.isRemoteSeat(number);
        if (config.isNetworked())
            logAs("Callbacks", "isPlayerAI(" + displayForm(seat) + ") → playerNum=" + std::to_string(number) +
                                   ", localPlayerNumber=" + std::to_string(config.localPlayerNumber) + ", isAI=" +
                                   (computer ? "true" : "false") + ", isRemote=" + (remote ? "true" : "false") + " → " +
                                   (computer || remote ? "true" : "false"));
        return computer || remote;
    };
    turns.onAIMainPhase = [this]() -> QCoro::Task<void> {
        const int current = seatNumber(gameManager->gameState->currentPlayer);
        if (!config.isNetworked() || current == config.localPlayerNumber)
            return processAIMainPhase();
        return processRemoteMainPhase();
    };
    turns.onAIBattleUnit = [this](UnitRef unit) -> QCoro::Task<void> {
        const int owner = seatNumber(unit->owner);
        const bool remote = config.isRemoteSeat(owner);
        logAs("Callbacks",
              "onAIBattleUnit: " + unit->card->name + " (" + unit->instanceId + ") owner=" + std::to_string(owner) +
                  ", localPlayerNumber=" + std::to_string(config.localPlayerNumber) +
                  ", isRemote=" + (remote ? "true" : "false") + ", networkMode=" + displayForm(config.networkMode));
        if (remote)
            return processRemoteBattleUnit(std::move(unit));
        return processAIBattleUnit(std::move(unit));
    };
    log("Setting onBattlePhaseUnitTurn callback");
    turns.onBattlePhaseUnitTurn = [this](UnitRef unit) { handleBattlePhaseUnitTurn(std::move(unit)); };
    log("onBattlePhaseUnitTurn is now: set");
    turns.onWaitingForBattleAction = [] {};
    turns.onWaitForAnimations = [this] { return gameManager->animationHelper.waitForAllAnimations(); };
    turns.onLog = [this](const std::string&) {
        // The action log's turn counter follows the cycle; the line itself is kept by the match log.
        notify();
    };

    if (SpellEffectExecutor* spells = gameManager->spellEffectExecutor.get()) {
        spells->onStateChanged = [this] { notify(); };
        spells->onPokerGambitChoice = [this](PokerGambitState request) { return requestPokerGambit(request); };
    }
    gameManager->onDrawVfx = [this](const DrawVfxInfo& info, Player seat) {
        spawnDetached(showDrawNotification(info, seat), "UnifiedGameController");
    };
    gameManager->chainController.setOnSpecialNotification([this](const std::shared_ptr<const CardModel>& card,
                                                                 Position cell, const std::string& text,
                                                                 const std::optional<Json>& popup, Player seat) {
        DrawVfxInfo info;
        info.vfxId = "card_draw_gold";
        info.cardName = card ? card->name : std::string();
        info.message = text;
        if (popup && popup->is_object())
            info.popupConfig = NotificationPopupConfig::fromJson(*popup);
        info.position = cell;
        spawnDetached(showDrawNotification(std::move(info), seat), "UnifiedGameController");
    });
    gameManager->onGameStarted = [this] { spawnDetached(networkStart(), "UnifiedGameController"); };
    wireActivationDisplay();

    for (AIController* ai : {player1AI.get(), player2AI.get()}) {
        if (ai)
            ai->animationQueue = &gameManager->animationHelper.animationQueue();
    }
    log("wireCallbacks complete");
}

void UnifiedGameController::handleTurnStartEffects(Player seat) {
    gameManager->activatedAbilitySystem.resetTurnUsage();
    gameManager->continuousSocketSystem.processStartOfTurnEffects(seat);
    gameManager->continuousSocketSystem.applyPassiveModifiers();
    gameManager->gameStartExecutor->processCastleTurnStartEffects(seat);
    gameManager->gameStartExecutor->processUnitTurnStartEffects(seat);
    gameManager->processAuraHeals(seat);
}

void UnifiedGameController::handlePhaseChanged(GamePhase phase) {
    if (phase == GamePhase::gameOver && !gameOverHandled)
        handleGameOver();
    if (std::optional<std::string> spot = phaseSpot(phase))
        playSpot(*spot);
    if (phase == GamePhase::gameOver) {
        if (audio.stopMusic)
            audio.stopMusic();
        if (gameOverHandled) {
            // By seat: a draw is a victory for nobody, and two seats of the same name stay two seats.
            const bool localWin = winnerSeat && !config.isNonLocalTurn(seatNumber(*winnerSeat));
            playSpot(localWin ? "game_victory" : "game_defeat");
        }
    }
    notify();
    if (config.networkMode == NetworkMode::lanHost && gameManager->gameState)
        broadcastLocalAction(PhaseChangeMessage{std::string(enumName(phase)),
                                                seatNumber(gameManager->gameState->currentPlayer), std::nullopt});
}

QCoro::Task<bool> UnifiedGameController::requestDiscard(PlayerState& player) {
    discardCompleter = std::make_unique<Completer<bool>>();
    auto answer = discardCompleter->future();
    pendingDiscardPlayer = &player;
    notify();
    const bool discarded = co_await guarded(std::move(answer));
    co_return discarded;
}

QCoro::Task<PokerGambitDialogResult> UnifiedGameController::requestPokerGambit(PokerGambitState request) {
    const bool computerOnly = !config.player1IsHuman && !config.player2IsHuman;
    if (computerOnly)
        request.revealOnly = true;
    pokerGambitCompleter = std::make_unique<Completer<PokerGambitDialogResult>>();
    auto answer = pokerGambitCompleter->future();
    pendingPokerGambit = request;
    if (computerOnly) {
        // A reveal that nobody closes (no screen shows it) closes by itself.
        Completer<PokerGambitDialogResult>* pending = pokerGambitCompleter.get();
        pokerRevealTimer.startSingleShot(overlayDurationMs(kPokerRevealMs), [this, pending] {
            if (pokerGambitCompleter.get() == pending)
                answerPokerGambit(PokerGambitDialogResult{std::nullopt, true});
        });
    }
    co_await guarded(clock().delay(0));
    notify();
    co_return co_await guarded(std::move(answer));
}

QCoro::Task<void> UnifiedGameController::networkStart() {
    if (!config.isNetworked() || turnProcessingStarted)
        co_return;
    turnProcessingStarted = true;
    co_await showRelicActivation();
    lifetime.check();
    spawnDetached(gameManager->startTurnProcessing(), "UnifiedGameController");
    notify();
}

}  // namespace quorvane
