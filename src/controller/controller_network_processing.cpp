#include "controller/match_seats.h"
#include "controller/unified_game_controller.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "chain/response_manager.h"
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

// The wait ends when the task does, or when the peer's count (`PeerSilence`) has run for the whole limit: an act
// of the peer taken here starts it again; a refused act, a claim or any other message does not.
QCoro::Task<bool> UnifiedGameController::awaitPeer(QCoro::Task<void> task) {
    auto finished = std::make_shared<Completer<bool>>();
    spawnDetached(relayRemoteWait(std::move(task), finished), "UnifiedGameController");
    PeerSilence& silence = mirror_.silence();
    silence.beginWaiting();
    ScopedTimer limit(clock());
    std::function<void()> check = [&silence, &limit, &check, finished] {
        if (finished->isCompleted())
            return;
        if (const std::int64_t left = silence.peerMsLeft(); left > 0)
            limit.startSingleShot(left, check);
        else
            finished->complete(false);
    };
    check();
    const bool inTime = co_await guarded(finished->future());
    silence.endWaiting();
    co_return inTime;
}

// The match is over here (by the rules, or a result is recorded): no wait or limit changes it any more.
bool UnifiedGameController::matchDecided() const {
    return result().handled || !match().hasMatch() || match().state().phase == GamePhase::gameOver ||
           isGameOver(match().state());
}

QCoro::Task<std::optional<std::vector<int>>> UnifiedGameController::peerGambitPicks() {
    RemoteSeat* remote = session_.remoteSeat();
    if (!remote)
        co_return std::nullopt;
    auto picks = std::make_shared<std::optional<std::vector<int>>>();
    const bool inTime = co_await awaitPeer(keepPicks(remote->gambitPicks(), picks));
    if (!inTime && !matchDecided()) {
        logAs("NetworkProcessing", "The peer sent nothing for " + std::to_string(PeerSilence::kLimitMs / 1000) +
                                       " s while this copy waited for its gambit picks");
        endMatchForSilentPeer(remote->remotePlayer());
    }
    co_return *picks;
}

namespace {

// How often the mulligan and the set-up are looked at for who is done.
constexpr std::int64_t kOpeningLookMs = 250;

}  // namespace

void UnifiedGameController::followResponseHold() {
    bool held = false;
    if (config_.isNetworked() && match().hasMatch() && match().responses().hasActiveWindow()) {
        const std::optional<Player> holder = match().responses().priorityPlayer();
        held = holder && *holder == localSeat() && config_.isHumanSeat(seatNumber(*holder));
    }
    if (held == heldByResponse_)
        return;
    heldByResponse_ = held;
    if (held)
        mirror_.silence().beginHeld(false);
    else
        mirror_.silence().endHeld();
}

bool UnifiedGameController::ownOpeningDone() const {
    const GameState& state = match().state();
    if (state.phase == GamePhase::mulligan)
        return state.getPlayerState(localSeat()).mulliganUsed;
    return state.phase == GamePhase::setup && match().isWaitingForRemoteSetup();
}

// Each step of the opening is open to both seats from its start, on both copies: both counts start there. A seat
// that is done waits for the other; one that is not has its own count shown.
QCoro::Task<void> UnifiedGameController::watchOpeningSilence() {
    PeerSilence& silence = mirror_.silence();
    std::optional<GamePhase> step;
    bool waiting = false;
    const Player remote = seatOf(config_.localPlayerNumber == 1 ? 2 : 1);
    while (match().hasMatch() && !matchDecided()) {
        const GamePhase phase = match().state().phase;
        if (phase != GamePhase::mulligan && phase != GamePhase::setup)
            break;
        if (step != phase) {
            step = phase;
            silence.bothSeatsToAct();
        }
        if (const bool awaited = ownOpeningDone(); awaited != waiting) {
            waiting = awaited;
            if (waiting)
                silence.beginWaiting();
            else
                silence.endWaiting();
        }
        if (waiting && silence.peerMsLeft() == 0) {
            logAs("NetworkProcessing", "The peer sent nothing for " + std::to_string(PeerSilence::kLimitMs / 1000) +
                                           " s of its " + (phase == GamePhase::mulligan ? "mulligan" : "set-up"));
            endMatchForSilentPeer(remote);
            break;
        }
        co_await guarded(clock().delay(kOpeningLookMs));
    }
    if (waiting)
        silence.endWaiting();
    notify();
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
        const Player acting = match().state().currentPlayer;
        const bool inTime = co_await awaitPeer(session_.remoteSeat()->processRemoteMainPhase());
        if (!inTime && !matchDecided()) {
            logAs("NetworkProcessing",
                  "The peer sent nothing for " + std::to_string(PeerSilence::kLimitMs / 1000) + " s of its main phase");
            endMatchForSilentPeer(acting);
        }
    }
    if (isGameOver(match().state()))
        handleGameOver();
    notify();
}

// The peer's copy of the match still waits in its step (the mulligan, the set-up, its main phase, its unit's
// turn, its gambit picks) while this one would go on: the two can no longer agree, so the match ends here, the
// waiting seat wins, and the peer is told the same result. A match already decided keeps its result.
void UnifiedGameController::endMatchForSilentPeer(Player silent) {
    if (matchDecided())
        return;
    const std::string reason = PeerSilence::reasonFor(match().getPlayerName(silent));
    const Player local = opponentOf(silent);
    session_.recordResult(local, match().getPlayerName(local), reason);
    // The loop stops after this main phase or unit's turn.
    post(game_action::Abandon{local, reason + ": the match was ended"});
    posting_.announce(GameOverMessage{seatNumber(local), reason});
    mirror_.silence().stop();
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
        const bool inTime = co_await awaitPeer(session_.remoteSeat()->processRemoteBattleUnit(unit));
        if (!inTime && !matchDecided()) {
            logAs("NetworkProcessing", "The peer sent nothing for " + std::to_string(PeerSilence::kLimitMs / 1000) +
                                           " s of the turn of its unit " + unitText);
            endMatchForSilentPeer(unit->owner);
        }
    }
    mirror_.setRemoteActingStatus(std::nullopt);
    if (isGameOver(match().state()))
        handleGameOver();
    notify();
}

}  // namespace quorvane
