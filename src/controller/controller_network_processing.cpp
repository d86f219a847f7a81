#include "controller/match_seats.h"
#include "controller/unified_game_controller.h"

#include <memory>
#include <optional>
#include <vector>

#include "model/seat_sight.h"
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

QCoro::Task<void> keepPicks(QCoro::Task<std::optional<std::vector<int>>> picks,
                            std::shared_ptr<std::optional<std::vector<int>>> into) {
    *into = co_await std::move(picks);
}

}  // namespace

QCoro::Task<bool> UnifiedGameController::awaitWithin(QCoro::Task<void> task, std::int64_t limitMs) {
    auto finished = std::make_shared<Completer<bool>>();
    spawnDetached(relayRemoteWait(std::move(task), finished), "UnifiedGameController");
    ScopedTimer limit(clock());
    limit.startSingleShot(limitMs, [finished] { finished->complete(false); });
    co_return co_await guarded(finished->future());
}

QCoro::Task<std::optional<std::vector<int>>> UnifiedGameController::peerGambitPicks() {
    RemoteSeat* remote = session_.remoteSeat();
    if (!remote)
        co_return std::nullopt;
    auto picks = std::make_shared<std::optional<std::vector<int>>>();
    const bool inTime =
        co_await awaitWithin(keepPicks(remote->gambitPicks(), picks), RemoteMatchSeat::kMainPhaseLimitMs);
    if (!inTime && !result().handled) {
        logAs("NetworkProcessing", "The peer's gambit picks did not come within " +
                                       std::to_string(RemoteMatchSeat::kMainPhaseLimitMs / 1000) + " s");
        endMatchForSilentPeer(remote->remotePlayer(), RemoteMatchSeat::kMainPhaseLimitMs);
    }
    co_return *picks;
}

QCoro::Task<void> UnifiedGameController::processRemoteMainPhase() {
    const int current = seatNumber(match().state().currentPlayer);
    const std::string mode = displayForm(config_.networkMode);
    if (config_.isNetworked() && current == config_.localPlayerNumber) {
        logAs("NetworkProcessing",
              "WARNING: processRemoteMainPhase called for LOCAL player's turn. localPlayerNumber=" +
                  std::to_string(config_.localPlayerNumber) + ", currentPlayer=" + std::to_string(current) +
                  ", networkMode=" + mode + ". Skipping to prevent deadlock.");
        co_return;
    }
    if (session_.remoteSeat() && seatNumber(session_.remoteSeat()->remotePlayer()) != current) {
        logAs("NetworkProcessing", "WARNING: processRemoteMainPhase current player " + std::to_string(current) +
                                       " does NOT match remoteController.remotePlayer " +
                                       std::to_string(seatNumber(session_.remoteSeat()->remotePlayer())) +
                                       ". localPlayerNumber=" + std::to_string(config_.localPlayerNumber) +
                                       ", networkMode=" + mode + ". Skipping to prevent deadlock.");
        co_return;
    }
    logAs("NetworkProcessing",
          "processRemoteMainPhase: currentPlayer=" + std::to_string(current) +
              ", localPlayerNumber=" + std::to_string(config_.localPlayerNumber) + ", remotePlayer=" +
              (session_.remoteSeat() ? std::to_string(seatNumber(session_.remoteSeat()->remotePlayer()))
                                     : std::string("null")));
    notify();
    if (session_.remoteSeat()) {
        const bool inTime =
            co_await awaitWithin(session_.remoteSeat()->processRemoteMainPhase(), RemoteMatchSeat::kMainPhaseLimitMs);
        if (!inTime) {
            logAs("NetworkProcessing", "Remote main phase timed out after " +
                                           std::to_string(RemoteMatchSeat::kMainPhaseLimitMs / 1000) + " s");
            endMatchForSilentPeer(match().state().currentPlayer, RemoteMatchSeat::kMainPhaseLimitMs);
        }
    }
    if (isGameOver(match().state()))
        handleGameOver();
    notify();
}

// The peer's copy of the match still waits in its main phase or its unit's turn while this one would go
// on: the two can no longer agree, so the match ends here, the waiting seat wins, and the peer is told the
// same result.
void UnifiedGameController::endMatchForSilentPeer(Player silent, std::int64_t limitMs) {
    const std::string name = match().getPlayerName(silent);
    const std::string reason = name + " did not respond for " + std::to_string(limitMs / 1000) + " seconds";
    const Player local = opponentOf(silent);
    session_.recordResult(local, match().getPlayerName(local), reason);
    // The loop stops after this main phase or unit's turn.
    post(game_action::Abandon{local, reason + ": the match was ended"});
    if (config_.networkMode == NetworkMode::lanHost || config_.networkMode == NetworkMode::lanClient)
        posting_.announce(GameOverMessage{seatNumber(local), reason});
    if (RemoteSeat* remote = session_.remoteSeat())
        remote->dispose();
    if (hooks_.onError)
        hooks_.onError(reason + ": the match was ended.");
}

QCoro::Task<void> UnifiedGameController::processRemoteBattleUnit(UnitRef unit) {
    const GameState& state = match().state();
    const int owner = seatNumber(unit->owner);
    const std::string mode = displayForm(config_.networkMode);
    const std::string unitText = unit->card->name + " (" + unit->instanceId + ")";
    if (config_.isNetworked() && owner == config_.localPlayerNumber) {
        logAs("NetworkProcessing", "WARNING: processRemoteBattleUnit called for LOCAL player's unit " + unitText +
                                       ". localPlayerNumber=" + std::to_string(config_.localPlayerNumber) +
                                       ", unitOwner=" + std::to_string(owner) + ", networkMode=" + mode +
                                       ". Auto-skipping to prevent deadlock.");
        post(game_action::EndBattleTurn{unit->owner, true});
        co_return;
    }
    if (session_.remoteSeat() && seatNumber(session_.remoteSeat()->remotePlayer()) != owner) {
        logAs("NetworkProcessing", "WARNING: processRemoteBattleUnit unit owner " + std::to_string(owner) +
                                       " does NOT match remoteController.remotePlayer " +
                                       std::to_string(seatNumber(session_.remoteSeat()->remotePlayer())) +
                                       ". localPlayerNumber=" + std::to_string(config_.localPlayerNumber) +
                                       ", networkMode=" + mode + ". Auto-skipping to prevent deadlock.");
        post(game_action::EndBattleTurn{unit->owner, true});
        co_return;
    }
    logAs("NetworkProcessing",
          "processRemoteBattleUnit: " + unitText + ", owner=" + std::to_string(owner) +
              ", localPlayerNumber=" + std::to_string(config_.localPlayerNumber) + ", remotePlayer=" +
              (session_.remoteSeat() ? std::to_string(seatNumber(session_.remoteSeat()->remotePlayer()))
                                     : std::string("null")));

    const Player viewer = seatOf(config_.viewingSeat());
    const bool hidden = !SeatSight(state, viewer).knowsUnit(*unit);
    const std::string shownName = hidden ? std::string("Enemy unit") : unit->card->name;
    if (config_.player1IsHuman || config_.player2IsHuman)
        mirror_.setRemoteActingStatus(
            std::pair{shownName + " is acting...", match().getPlayerName(unit->owner) + "'s Unit"});
    notify();
    if (session_.remoteSeat()) {
        const bool inTime = co_await awaitWithin(session_.remoteSeat()->processRemoteBattleUnit(unit),
                                                 RemoteMatchSeat::kBattleUnitLimitMs);
        if (!inTime && !result().handled) {
            logAs("NetworkProcessing", "Remote unit " + unitText + " sent nothing for " +
                                           std::to_string(RemoteMatchSeat::kBattleUnitLimitMs / 1000) + " s");
            endMatchForSilentPeer(unit->owner, RemoteMatchSeat::kBattleUnitLimitMs);
        }
    }
    mirror_.setRemoteActingStatus(std::nullopt);
    if (isGameOver(match().state()))
        handleGameOver();
    notify();
}

}  // namespace quorvane
