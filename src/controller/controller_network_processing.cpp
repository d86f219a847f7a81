#include "controller/unified_game_controller.h"

#include "net/game_action_message.h"
#include "net/match_messages.h"
#include "rules/win_condition.h"

namespace quorvane {

namespace {

QCoro::Task<void> relayRemoteWait(QCoro::Task<void> task, std::shared_ptr<Completer<bool>> finished) {
    try {
        co_await std::move(task);
    } catch (...) {
        // A remote wait that fails (the connection is gone, the match reset) ends the wait as well.
    }
    finished->complete(true);
}

std::string positionText(const std::optional<Position>& cell) {
    if (!cell)
        return "null";
    return "(" + std::to_string(cell->row) + ", " + std::to_string(cell->col) + ")";
}

}  // namespace

QCoro::Task<bool> UnifiedGameController::awaitWithin(QCoro::Task<void> task, std::int64_t limitMs) {
    auto finished = std::make_shared<Completer<bool>>();
    spawnDetached(relayRemoteWait(std::move(task), finished), "UnifiedGameController");
    ScopedTimer limit(clock());
    limit.startSingleShot(limitMs, [finished] { finished->complete(false); });
    co_return co_await guarded(finished->future());
}

QCoro::Task<void> UnifiedGameController::processRemoteMainPhase() {
    const int current = seatNumber(gameManager->state().currentPlayer);
    const std::string mode = displayForm(config.networkMode);
    if (config.isNetworked() && current == config.localPlayerNumber) {
        logAs("NetworkProcessing",
              "WARNING: processRemoteMainPhase called for LOCAL player's turn. localPlayerNumber=" +
                  std::to_string(config.localPlayerNumber) + ", currentPlayer=" + std::to_string(current) +
                  ", networkMode=" + mode + ". Skipping to prevent deadlock.");
        co_return;
    }
    if (remoteController && seatNumber(remoteController->remotePlayer()) != current) {
        logAs("NetworkProcessing", "WARNING: processRemoteMainPhase current player " + std::to_string(current) +
                                       " does NOT match remoteController.remotePlayer " +
                                       std::to_string(seatNumber(remoteController->remotePlayer())) +
                                       ". localPlayerNumber=" + std::to_string(config.localPlayerNumber) +
                                       ", networkMode=" + mode + ". Skipping to prevent deadlock.");
        co_return;
    }
    logAs("NetworkProcessing",
          "processRemoteMainPhase: currentPlayer=" + std::to_string(current) +
              ", localPlayerNumber=" + std::to_string(config.localPlayerNumber) + ", remotePlayer=" +
              (remoteController ? std::to_string(seatNumber(remoteController->remotePlayer())) : std::string("null")));
    notify();
    if (remoteController) {
        const bool inTime = co_await awaitWithin(remoteController->processRemoteMainPhase(), kRemoteMainPhaseLimitMs);
        if (!inTime) {
            logAs("NetworkProcessing",
                  "Remote main phase timed out after " + std::to_string(kRemoteMainPhaseLimitMs / 1000) + " s");
            endMatchForSilentPeer();
        }
    }
    if (isGameOver(gameManager->state()))
        handleGameOver();
    notify();
}

// The peer's copy of the match still waits in its main phase while this one would go on: the two can no
// longer agree, so the match ends here, the waiting seat wins, and the peer is told the same result.
void UnifiedGameController::endMatchForSilentPeer() {
    const GameState& state = gameManager->state();
    const std::string name = gameManager->getPlayerName(state.currentPlayer);
    const std::string reason =
        name + " did not respond for " + std::to_string(kRemoteMainPhaseLimitMs / 1000) + " seconds";
    const Player local = opponentOf(state.currentPlayer);
    winnerSeat = local;
    winnerName = gameManager->getPlayerName(local);
    gameOverReason = reason;
    gameOverHandled = true;
    // The loop stops after this main phase.
    gameManager->apply(game_action::Abandon{local, reason + ": the match was ended"});
    if (config.networkMode == NetworkMode::lanHost || config.networkMode == NetworkMode::lanClient)
        broadcastLocalAction(GameOverMessage{seatNumber(local), reason});
    if (remoteController)
        remoteController->dispose();
    if (onError)
        onError(reason + ": the match was ended.");
}

QCoro::Task<void> UnifiedGameController::processRemoteBattleUnit(UnitRef unit) {
    const GameState& state = gameManager->state();
    const int owner = seatNumber(unit->owner);
    const std::string mode = displayForm(config.networkMode);
    const std::string unitText = unit->card->name + " (" + unit->instanceId + ")";
    if (config.isNetworked() && owner == config.localPlayerNumber) {
        logAs("NetworkProcessing", "WARNING: processRemoteBattleUnit called for LOCAL player's unit " + unitText +
                                       ". localPlayerNumber=" + std::to_string(config.localPlayerNumber) +
                                       ", unitOwner=" + std::to_string(owner) + ", networkMode=" + mode +
                                       ". Auto-skipping to prevent deadlock.");
        gameManager->apply(game_action::EndBattleTurn{unit->owner, true});
        co_return;
    }
    if (remoteController && seatNumber(remoteController->remotePlayer()) != owner) {
        logAs("NetworkProcessing", "WARNING: processRemoteBattleUnit unit owner " + std::to_string(owner) +
                                       " does NOT match remoteController.remotePlayer " +
                                       std::to_string(seatNumber(remoteController->remotePlayer())) +
                                       ". localPlayerNumber=" + std::to_string(config.localPlayerNumber) +
                                       ", networkMode=" + mode + ". Auto-skipping to prevent deadlock.");
        gameManager->apply(game_action::EndBattleTurn{unit->owner, true});
        co_return;
    }
    logAs("NetworkProcessing",
          "processRemoteBattleUnit: " + unitText + ", owner=" + std::to_string(owner) +
              ", localPlayerNumber=" + std::to_string(config.localPlayerNumber) + ", remotePlayer=" +
              (remoteController ? std::to_string(seatNumber(remoteController->remotePlayer())) : std::string("null")));

    const Player viewer = seatOf(config.viewingSeat());
    const bool hidden = !state.isVisibleTo(unit->position, viewer) || state.isUnitConcealed(*unit, viewer);
    const std::string shownName = hidden ? std::string("Enemy unit") : unit->card->name;
    if (config.player1IsHuman || config.player2IsHuman)
        remoteActingStatus =
            std::pair{shownName + " is acting...", gameManager->getPlayerName(unit->owner) + "'s Unit"};
    notify();
    if (remoteController) {
        const bool inTime =
            co_await awaitWithin(remoteController->processRemoteBattleUnit(unit), kRemoteBattleUnitLimitMs);
        if (!inTime)
            logAs("NetworkProcessing", "Remote unit " + unitText + " sent nothing for " +
                                           std::to_string(kRemoteBattleUnitLimitMs / 1000) + " s: it waits");
    }
    remoteActingStatus.reset();
    if (isGameOver(gameManager->state()))
        handleGameOver();
    notify();
}

void UnifiedGameController::broadcastLocalAction(const GameMessage& message) {
    if (!onLocalAction) {
        logAs("Network", "WARNING: broadcastLocalAction called but onLocalAction is NULL! Message: " +
                             std::string(message.type()));
        return;
    }
    if (const auto* action = message.getIf<GameActionMessage>()) {
        logAs("Network",
              "Broadcasting action: " + action->action +
                  " (cardIndex=" + (action->cardIndex ? std::to_string(*action->cardIndex) : std::string("null")) +
                  ", cardId=" + action->cardId.value_or("null") + ", pos=" + positionText(action->position) + ")");
    } else {
        logAs("Network", "Broadcasting message: " + std::string(message.type()));
    }
    onLocalAction(message);
}

void UnifiedGameController::broadcastDiscard(const std::vector<std::string>& cardIds) {
    if (cardIds.empty())
        return;
    std::string joined;
    for (const std::string& id : cardIds) {
        if (!joined.empty())
            joined += ',';
        joined += id;
    }
    GameActionMessage discard;
    discard.action = "discard";
    discard.cardId = joined;
    broadcastLocalAction(discard);
}

}  // namespace quorvane
