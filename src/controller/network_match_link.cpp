/*
 * Joins one running match to its peer: incoming messages become acts of a remote seat, and
 * outgoing ones leave through the sender given to the mirror. On a LAN the peer's game_over is a
 * claim, judged against this copy's own facts and held for a while if it cannot be judged yet;
 * online it is the referee's word and replaces the local result. The two kinds of end, and a peer
 * that leaves, share a settle time in which this copy may finish its last acts. Coroutines do that
 * waiting, and each checks the state again afterwards, because the match may have moved on.
 */
#include "controller/network_match_link.h"

#include "controller/peer_silence.h"
#include "controller/unified_game_controller.h"
#include "foundation/outside_text.h"
#include "net/game_action_message.h"
#include "net/match_messages.h"
#include "rules/win_condition.h"

namespace quorvane {

namespace {

std::string optionalText(const std::optional<std::string>& text) {
    return text ? outsideText(*text) : std::string("null");
}

std::string optionalNumber(const std::optional<int>& number) {
    return number ? std::to_string(*number) : std::string("null");
}

}  // namespace

NetworkMatchLink::NetworkMatchLink(UnifiedGameController& controller, Send send)
    : controller_(controller), bridge_(controller.match()) {
    const int local = controller.config().localPlayerNumber;
    // The remote seat is the other one: local 1 gives 2, and any other local number gives 1.
    const Player remoteSeat = seatOf(local == 1 ? 2 : 1);
    // The sender is copied here because one of the branches below moves it away.
    remote_ = std::make_unique<RemotePlayerController>(controller.match(), remoteSeat, send);
    // Only an act this copy took answers the peer's silence: a refused act, a claim or any other message does not.
    remote_->setOnActTaken([this] { controller_.mirror().silence().tookPeerAct(); });
    // The session gets a plain pointer while this link keeps ownership, which is why the
    // destructor has to take it back.
    controller.session().setRemoteSeat(remote_.get());
    // Online, outgoing messages pass through sendToReferee first, so that a game_over starts the
    // wait for the server's result. On a LAN they go straight to the sender.
    if (controller.config().networkMode == NetworkMode::online)
        controller.mirror().setSender(
            [this, send = std::move(send)](const GameMessage& message) { sendToReferee(send, message); });
    else
        controller.mirror().setSender(std::move(send));
    const std::string seat = std::string(displayForm(remoteSeat));
    if (controller.config().networkMode == NetworkMode::lanClient) {
        log("_finishLanClientSetup: localPlayerNumber=" + std::to_string(local) + ", remotePlayer=" + seat +
            ", config.localPlayerNumber=" + std::to_string(local) + ", state.humanPlayer=" +
            (controller.interaction() ? std::string(displayForm(controller.interaction()->humanPlayer()))
                                      : std::string("null")));
    } else if (controller.config().networkMode == NetworkMode::online) {
        log("_finishOnlineClientSetup: localPlayerNumber=" + std::to_string(local) + ", remotePlayer=" + seat);
    }
}

NetworkMatchLink::~NetworkMatchLink() {
    // Disposed first, because the settle loops wait through this guard and use the members taken
    // apart below.
    guard_.dispose();
    // Cleared only if the session still points at this link's controller, so a seat registered
    // since then is left in place.
    if (controller_.session().remoteSeat() == remote_.get())
        controller_.session().setRemoteSeat(nullptr);
    controller_.mirror().setSender(nullptr);
    remote_->dispose();
}

void NetworkMatchLink::log(const std::string& line) const {
    const char* component = "LanHost";
    if (controller_.config().networkMode == NetworkMode::lanClient)
        component = "LanClient";
    else if (controller_.config().networkMode == NetworkMode::online)
        component = "Online";
    controller_.context()->diagnose(component, line);
}

bool NetworkMatchLink::online() const {
    return controller_.config().networkMode == NetworkMode::online;
}

// Tells the silence watch when the peer's message passes the move to this side. For an action it
// must run before the action is handled, since it reads the phase, the current player and the
// acting unit as they stood when the peer acted.
void NetworkMatchLink::noteHandOver(const GameMessage& message) {
    const GameManager& game = controller_.match();
    if (!game.hasMatch())
        return;
    const GameState& state = game.state();
    const Player remote = remote_->remotePlayer();
    bool handsOver = false;
    if (const auto* action = message.getIf<GameActionMessage>()) {
        // An action of unknown kind yields an empty optional, which equals none of the kinds below
        // and so hands nothing over.
        const std::optional<game_action_codec::Kind> kind = game_action_codec::kindOf(action->action);
        const UnitRef& acting = game.turns().currentBattleUnit();
        if (kind == game_action_codec::Kind::endPhase)
            handsOver = state.phase == GamePhase::mainPhase && state.currentPlayer == remote;
        else if (kind == game_action_codec::Kind::skipBattle || kind == game_action_codec::Kind::berserkTurn)
            handsOver = state.phase == GamePhase::battlePhase && acting && acting->owner == remote;
    } else if (message.is<GambitPicksMessage>()) {
        // Here the test is reversed: picks hand over when the main phase belongs to this side,
        // which has been waiting for the peer's choice.
        handsOver = state.phase == GamePhase::mainPhase && state.currentPlayer != remote;
    }
    if (handsOver)
        controller_.mirror().silence().peerHandedOver();
}

void NetworkMatchLink::handleClientAction(const GameActionMessage& message) {
    if (peerGone_) {
        log("Ignoring a game action: the opponent has left");
        return;
    }
    noteHandOver(message);
    // Set before the action is handled: an action arriving here is answered with a result, while
    // routeOpponentAction turns that off for the same remote controller.
    remote_->setSendsResults(true);
    remote_->handleGameAction(message);
    controller_.notify();
}

void NetworkMatchLink::routeOpponentAction(const GameActionMessage& action) {
    if (peerGone_)
        return;
    // Same order as in handleClientAction: the hand-over is judged on the state before the action
    // changes it.
    noteHandOver(action);
    remote_->setSendsResults(false);
    remote_->handleGameAction(action);
    controller_.notify();
}

void NetworkMatchLink::handlePeerMessage(const GameMessage& message) {
    const bool online = this->online();
    if (online)
        log("onMessage: " + std::string(message.type()) + " (runtimeType=" + std::string(message.className()) + ")");

    // Dispatches by message type; a type matched by no branch is dropped. Several types mean
    // different things by mode: an action result is just logged on a LAN but can carry the
    // opponent's act online, and game_over is a claim on a LAN but a ruling online.
    if (const auto* action = message.getIf<GameActionMessage>()) {
        routeOpponentAction(*action);
    } else if (const auto* result = message.getIf<ActionResultMessage>()) {
        const bool invalid = result->result == "invalid";
        const std::string actionText = outsideText(result->action);
        // A LAN client takes no act from a result: it logs a rejection and ignores the rest.
        if (!online) {
            if (invalid)
                log("Action rejected by host: " + actionText + " — " + optionalText(result->reason));
            return;
        }
        const int local = controller_.config().localPlayerNumber;
        log("ActionResult: player=" + std::to_string(result->player) + ", action=" + actionText +
            ", result=" + outsideText(result->result) + ", localNum=" + std::to_string(local) +
            ", cardIndex=" + optionalNumber(result->cardIndex) + ", cardId=" + optionalText(result->cardId) +
            ", pos=" + (result->position ? result->position->toString() : std::string("null")));
        // The server reports both seats' acts. One of this seat's own must stop here, or it would
        // be played again as the opponent's.
        if (result->player == local) {
            if (!invalid) {
                log("Own action confirmed: " + actionText);
                return;
            }
            log("Action rejected by server: " + actionText + " — " + optionalText(result->reason));
            // The server refused an act of this seat, so the two matches may no longer agree and
            // the person is told.
            partFromReferee(actionText, optionalText(result->reason));
            return;
        }
        // Only an act the server confirmed is the other seat's: one it refused was never played there.
        if (invalid) {
            log("Ignoring the opponent's action the server refused: " + actionText + " — " +
                optionalText(result->reason));
            return;
        }
        log("Routing opponent action: " + actionText + ", controller=true, rc=true");
        // The confirmed result is turned back into an action, so the opponent's act takes the same
        // path as one received directly.
        routeOpponentAction(GameActionMessage::fromActionResult(*result));
    } else if (const auto* over = message.getIf<GameOverMessage>()) {
        log("Game over: winner=" + std::to_string(over->winner) + ", reason=" + outsideText(over->reason));
        if (online)
            takeRefereeResult(*over);
        else
            receiveClaim(*over);
    } else if (const auto* turn = message.getIf<UnitTurnMessage>()) {
        if (online)
            log("Unit turn notification: " + outsideText(turn->unitId));
        else
            log("Unit turn notification: " + outsideText(turn->unitId) +
                ", config.localPlayerNumber=" + std::to_string(controller_.config().localPlayerNumber) +
                ", networkMode=" + std::string(displayForm(controller_.config().networkMode)));
    } else if (const auto* drew = message.getIf<OpponentDrewMessage>()) {
        bridge_.applyOpponentDrew(*drew);
    } else if (const auto* drawn = message.getIf<CardDrawnMessage>()) {
        bridge_.applyCardDrawn(*drawn);
    } else if (const auto* phase = message.getIf<PhaseChangeMessage>()) {
        bridge_.applyPhaseChange(*phase);
    } else if (const auto* picks = message.getIf<GambitPicksMessage>()) {
        // Only the LAN host's seat decides its gambit's picks; the game server decides every gambit itself.
        if (online)
            log("Ignoring gambit_picks: the game server keeps the cards itself");
        else if (!peerGone_ && !remote_->receiveGambitPicks(*picks))
            noteHandOver(message);
    }
}

// True as soon as the rules call the game over, even if the phase has not reached gameOver yet. A
// disposed controller or a missing match also counts as decided, since nothing is left to settle.
bool NetworkMatchLink::decidedHere() const {
    const GameManager& game = controller_.match();
    return controller_.isDisposed() || controller_.session().result().handled || !game.hasMatch() ||
           game.state().phase == GamePhase::gameOver || isGameOver(game.state());
}

// A claim's words are compared only with the words this copy writes itself for a silence: they tell a claim of
// this seat's silence, and the answer that no winner can be named, from any other.
PeerClaims::Facts NetworkMatchLink::claimFacts(const GameOverMessage& claim, bool settleTimeOver) const {
    const GameManager& game = controller_.match();
    const MatchResult& held = controller_.session().result();
    const Player local = seatOf(controller_.config().localPlayerNumber);
    // Without a match there are no player names and this is empty, so a claim's reason cannot
    // match it.
    const auto silenceOf = [&game](Player seat) {
        return game.hasMatch() ? std::optional(PeerSilence::reasonFor(game.getPlayerName(seat))) : std::nullopt;
    };
    return {.localSeat = controller_.config().localPlayerNumber,
            .fromReferee = online(),
            .decidedHere = decidedHere(),
            .ownSeatSilent = controller_.mirror().silence().ownSeatSilentForLimit(),
            .settleTimeOver = settleTimeOver,
            .claimsThisSeatSilent = claim.reason == silenceOf(local),
            .answersOwnSilenceWin = claim.winner == 0 && claim.reason == PeerClaims::kNoAgreementReason &&
                                    held.winnerSeat == local && held.reason == silenceOf(remote_->remotePlayer())};
}

// One claim is held at a time: the peer's copy ends its match once, so a further one while the first waits
// is refused.
void NetworkMatchLink::receiveClaim(const GameOverMessage& claim) {
    // The second claim is settled as refused without touching the held one, whose own wait goes
    // on.
    if (heldClaim_) {
        settleClaim(claim, {PeerClaims::Verdict::refuse, "another claim of the peer is still held"});
        return;
    }
    // The first judgement is made with the settle time not over; only a claim that cannot be
    // decided yet goes on to wait.
    const PeerClaims::Judgement judgement = PeerClaims::judge(claim, claimFacts(claim, false));
    if (judgement.verdict != PeerClaims::Verdict::hold) {
        settleClaim(claim, judgement);
        return;
    }
    // Stored before the coroutine starts, because holdClaim reads it at once.
    heldClaim_ = claim;
    spawnDetached(holdClaim(), "NetworkMatchLink");
}

QCoro::Task<void> NetworkMatchLink::holdClaim() {
    Clock& clock = controller_.context()->clock;
    // Judges again after every kSettleStepMs. The loop has no limit of its own: once waited
    // reaches kSettleLimitMs the facts say the settle time is over, and the judge must then give a
    // verdict other than hold for the loop to end.
    for (std::int64_t waited = 0;; waited += kSettleStepMs) {
        const PeerClaims::Judgement judgement =
            PeerClaims::judge(*heldClaim_, claimFacts(*heldClaim_, waited >= kSettleLimitMs));
        if (judgement.verdict != PeerClaims::Verdict::hold) {
            // The claim is moved out and the slot emptied before it is settled, so settlingPeer no
            // longer counts it and a later claim can be held.
            const GameOverMessage claim = *std::exchange(heldClaim_, std::nullopt);
            settleClaim(claim, judgement);
            co_return;
        }
        co_await guard_(clock.delay(kSettleStepMs));
    }
}

QCoro::Task<void> NetworkMatchLink::settleWhile(std::function<bool()> waiting) {
    Clock& clock = controller_.context()->clock;
    // The condition is tested before the first delay, so nothing is waited for when it is already
    // false. The loop also ends at the limit with the condition still true; callers must therefore
    // test it again to know which happened.
    for (std::int64_t waited = 0; waited < kSettleLimitMs && waiting(); waited += kSettleStepMs)
        co_await guard_(clock.delay(kSettleStepMs));
}

void NetworkMatchLink::settleClaim(const GameOverMessage& claim, const PeerClaims::Judgement& judgement) {
    switch (judgement.verdict) {
        case PeerClaims::Verdict::take:
            recordPeerResult(claim);
            break;
        case PeerClaims::Verdict::keepOwn: {
            const MatchResult& held = controller_.session().result();
            // The claim changes nothing here: the result already held stands, and the peer is not
            // answered.
            log("Keeping this copy's result: " + held.winnerName.value_or("none") + " - " + held.reason.value_or(""));
            break;
        }
        case PeerClaims::Verdict::refuse:
            log("Refused the peer's game_over (" + PeerClaims::describe(claim) + "): " + judgement.why +
                "; the match goes on");
            break;
        case PeerClaims::Verdict::noWinner:
            log("Neither copy bears out the other's end (" + PeerClaims::describe(claim) + "): no winner");
            // The peer is told only if this copy had not decided yet. The argument is read before
            // endWithNoWinner records a result, which would otherwise affect the answer.
            endWithNoWinner(!decidedHere());
            break;
        // Neither caller passes a hold on: both settle only a verdict that is final.
        case PeerClaims::Verdict::hold:
            break;
    }
}

void NetworkMatchLink::endWithNoWinner(bool tellPeer) {
    const std::string reason(PeerClaims::kNoAgreementReason);
    controller_.session().recordResult(std::nullopt, "No winner", reason);
    controller_.mirror().silence().stop();
    // Winner 0 with this exact reason is what the peer's claimFacts looks for in
    // answersOwnSilenceWin, so the text must stay the same on both sides.
    if (tellPeer)
        controller_.posting().announce(GameOverMessage{0, reason});
    GameManager& game = controller_.match();
    // A match that has already reached gameOver is left alone; one still in play is closed so that
    // it does not run on after its result.
    if (game.hasMatch() && game.state().phase != GamePhase::gameOver)
        controller_.post(game_action::Abandon{seatOf(controller_.config().localPlayerNumber), reason});
    remote_->dispose();
    if (auto& onError = controller_.screenHooks().onError)
        onError(reason + ".");
    controller_.notify();
}

void NetworkMatchLink::recordPeerResult(const GameOverMessage& message) {
    GameManager& game = controller_.match();
    const std::string reason = outsideText(message.reason);
    // Only 1 and 2 name a seat. Any other number, such as 0, is recorded as a draw with no winning
    // seat.
    if (message.winner == 1 || message.winner == 2) {
        const Player winner = seatOf(message.winner);
        controller_.session().recordResult(winner, game.hasMatch() ? game.getPlayerName(winner) : std::string(),
                                           reason);
    } else {
        controller_.session().recordResult(std::nullopt, "Draw", reason);
    }
    controller_.mirror().silence().stop();
    controller_.notify();
    // The result is on record now, but this copy may still be playing its last steps; the
    // coroutine gives it time to end by itself.
    spawnDetached(endWhenSettled(reason), "NetworkMatchLink");
}

// A copy that ended the match by the rules tells the peer at once, while the peer's copy may still be playing
// the last steps towards the same end (the deciding act's sequence, the effects after it): this copy is given
// `kSettleLimitMs` to come to its own end. A match still not over then (its peer ended it for silence, or the
// copies parted) ends here too, with the peer's reason.
QCoro::Task<void> NetworkMatchLink::endWhenSettled(std::string reason) {
    // The reason is held by value because the coroutine can outlive the caller's string.
    GameManager& game = controller_.match();
    // Unlike decidedHere, this leaves out the session's result: the callers have recorded one
    // already, so only the match itself can tell whether it has ended.
    const auto over = [this, &game] {
        return controller_.isDisposed() || !game.hasMatch() || game.state().phase == GamePhase::gameOver ||
               isGameOver(game.state());
    };
    co_await settleWhile([&over] { return !over(); });
    // Tested again because the wait may have ended at its limit with the match still running.
    if (over())
        co_return;
    log("The peer ended the match: " + reason);
    // The act names this seat whoever won; the winner was recorded before this coroutine began.
    controller_.post(game_action::Abandon{seatOf(controller_.config().localPlayerNumber), reason});
    remote_->dispose();
    controller_.notify();
}

// The game server is the referee: its result is every window's, replacing what this copy held. A window whose
// match has not come to its end yet ends it within the settle time.
void NetworkMatchLink::takeRefereeResult(const GameOverMessage& result) {
    const MatchResult& held = controller_.session().result();
    const std::optional<Player> winner =
        result.winner == 1 || result.winner == 2 ? std::optional(seatOf(result.winner)) : std::nullopt;
    const std::string reason = outsideText(result.reason);
    // Logged before recordResult below overwrites the old words, and only when the seat or the
    // reason differs.
    if (held.winnerName && (held.winnerSeat != winner || held.reason != reason))
        log("The game server's result replaces this copy's: " + *held.winnerName + " - " + held.reason.value_or(""));
    // Read before the result is recorded, because decidedHere looks at the session's result and
    // could then no longer tell that the match was running.
    const bool runningHere = !decidedHere();
    GameManager& game = controller_.match();
    controller_.session().recordResult(
        winner, winner ? (game.hasMatch() ? game.getPlayerName(*winner) : std::string()) : std::string("Draw"), reason);
    controller_.mirror().silence().stop();
    controller_.notify();
    if (runningHere)
        spawnDetached(endWhenSettled(reason), "NetworkMatchLink");
}

void NetworkMatchLink::sendToReferee(const Send& send, const GameMessage& message) {
    // Only a game_over sent with a result on record starts the wait. The session is marked as
    // awaiting before the message leaves, and the message is sent in either case.
    if (message.is<GameOverMessage>() && controller_.session().result().winnerName) {
        controller_.session().awaitReferee();
        log("This copy's match is over; waiting for the game server's result");
        if (auto& onError = controller_.screenHooks().onError)
            onError("Waiting for the game server's result...");
        spawnDetached(awaitRefereeResult(), "NetworkMatchLink");
    }
    send(message);
}

QCoro::Task<void> NetworkMatchLink::awaitRefereeResult() {
    // The wait ends early when the session no longer awaits the referee or the controller is
    // disposed.
    const auto awaiting = [this] {
        return !controller_.isDisposed() && controller_.session().result().awaitingReferee;
    };
    co_await settleWhile(awaiting);
    // Still awaiting at this point means the settle time ran out, and only then is the person
    // told. The result this copy recorded is not changed here.
    if (!awaiting())
        co_return;
    log("The game server sent no result within " + std::to_string(kSettleLimitMs / 1000) + " s");
    if (auto& onError = controller_.screenHooks().onError)
        onError("The game server sent no result for this match.");
}

void NetworkMatchLink::partFromReferee(const std::string& action, const std::string& reason) {
    // Only the first refusal is reported; once the matches have parted, later ones add nothing the
    // person could use.
    if (partedFromReferee_)
        return;
    partedFromReferee_ = true;
    log("This window's match has parted from the game server's: it refused " + action + " (" + reason + ")");
    if (auto& onError = controller_.screenHooks().onError)
        onError("Your match has parted from the game server's: it refused your " + action + " (" + reason + ").");
}

bool NetworkMatchLink::settlingPeer() const {
    // Two things can still change the end: a claim waiting for its verdict, and an act of the peer
    // that is still being carried out.
    return heldClaim_.has_value() || remote_->busy();
}

// Returns true only when the match was ended here and now because the peer left. False covers a
// repeated call, a match already decided and a delayed end; in the delayed case onOpponentLeft_
// reports the leaving later, if it comes to that.
bool NetworkMatchLink::handleOpponentDisconnected() {
    if (controller_.isDisposed())
        return false;
    const bool hadResult = controller_.session().result().winnerName.has_value();
    if (peerGone_)
        return false;
    // Set before any waiting begins: from here on new actions from the peer are dropped, while
    // those already taken may finish.
    peerGone_ = true;
    controller_.mirror().setSender(nullptr);
    // A match this copy's rules have decided keeps that result, recorded or about to be.
    if (hadResult || decidedHere()) {
        remote_->dispose();
        return false;
    }
    // Ending at once would give this seat the win even if the act being played is the one that
    // decides the match against it.
    if (settlingPeer()) {
        log("The opponent left while this copy settles its last acts");
        spawnDetached(endWhenLeavingSettled(), "NetworkMatchLink");
        return false;
    }
    endForLeaving();
    return true;
}

// What the peer sent before it left lands here first: the deciding act it made, with its sequence, decides the
// match as on the peer's copy, and its leaving does not turn this copy's loss into a win.
QCoro::Task<void> NetworkMatchLink::endWhenLeavingSettled() {
    // Stops at the first of three: nothing left to settle, a decided match, or the settle limit.
    co_await settleWhile([this] { return settlingPeer() && !decidedHere(); });
    if (controller_.isDisposed())
        co_return;
    // The match's own end stands, so the peer's leaving is not reported through the callback.
    if (decidedHere()) {
        remote_->dispose();
        co_return;
    }
    endForLeaving();
    // Does the work of the true that handleOpponentDisconnected could not return while acts were
    // settling.
    if (onOpponentLeft_)
        onOpponentLeft_();
}

void NetworkMatchLink::endForLeaving() {
    remote_->dispose();
    // The loop is stopped before the win is recorded, so the match does not play on without its
    // opponent.
    if (controller_.match().hasMatch())
        controller_.match().stopLoop();
    const Player local = seatOf(controller_.config().localPlayerNumber);
    // This seat wins. Its name comes from the match if there is one, otherwise from the configured
    // user name, and failing that is "Player".
    controller_.session().recordResult(local,
                                       controller_.match().hasMatch()
                                           ? controller_.match().getPlayerName(local)
                                           : controller_.config().username.value_or("Player"),
                                       "Opponent disconnected");
    controller_.notify();
}

// Losing the connection names no winner, unlike the peer's leaving: no result is recorded and only
// the remote seat is shut down. False means there was nothing to interrupt, because a result was
// already held or the controller was disposed.
bool NetworkMatchLink::handleConnectionLost() {
    if (controller_.session().result().winnerName || controller_.isDisposed())
        return false;
    remote_->dispose();
    controller_.notify();
    return true;
}

}  // namespace quorvane
