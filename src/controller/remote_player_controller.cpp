#include "controller/remote_player_controller.h"

#include <algorithm>
#include <type_traits>

#include "foundation/enum_names.h"
#include "foundation/random.h"
#include "match/game_manager.h"
#include "model/card_model.h"
#include "model/match_event_sink.h"
#include "model/player_state.h"
#include "model/unit_on_board.h"
#include "rules/win_condition.h"

namespace quorvane {

namespace {

// How long a peer's cast from a socket is shown before it resolves.
constexpr std::int64_t kRemoteCastDisplayMs = 3000;

using Kind = game_action_codec::Kind;

std::optional<Kind> kindOf(const GameActionMessage& message) {
    return game_action_codec::kindOf(message.action);
}

// Where an act of the peer goes here. Every wire kind of the codec names its route in one switch with no
// default, so that a kind the codec reads does not build until the seat knows what to do with it.
enum class Route {
    // Made in the peer's own main phase: it waits for that phase here and keeps its order. The hand-limit
    // discard ends that phase, after the plays that filled the hand. A switch of a socketed trigger counts
    // there too: only there is it ordered with the acts of both seats alike on both copies, so that a trigger
    // springs on both or on neither.
    mainPhase,
    // A unit's act in its battle turn. The turn ends only when the peer says so, with "skip_battle" (after
    // whatever the unit did, a step away after its attack included), so that both copies pass to the next
    // unit at the same point of the match. A berserk unit's turn comes whole, as "berserk", and ends with it.
    battle,
    endPhase,
    endBattleTurn,
    // The peer's play on show resolves.
    resolution,
    mulligan,
    setup,
};

Route routeOf(Kind kind) {
    switch (kind) {
        case Kind::summon:
        case Kind::castSpell:
        case Kind::equipItem:
        case Kind::castFromSocket:
        case Kind::scrapSocket:
        case Kind::socket:
        case Kind::toggleSocket:
        case Kind::placeTrap:
        case Kind::activateAbility:
        case Kind::useItem:
        case Kind::unequipItem:
        case Kind::demolishWall:
        case Kind::discard:
            return Route::mainPhase;
        case Kind::move:
        case Kind::attack:
        case Kind::battleAbility:
        case Kind::berserkTurn:
            return Route::battle;
        case Kind::endPhase:
            return Route::endPhase;
        case Kind::skipBattle:
            return Route::endBattleTurn;
        case Kind::pass:
            return Route::resolution;
        case Kind::mulliganDone:
            return Route::mulligan;
        case Kind::placeChampion:
        case Kind::placeCastle:
            return Route::setup;
    }
    // A value outside the kinds: none reaches here, as kinds come from the codec's table.
    return Route::resolution;
}

// The name of a battle act that runs as a sequence, in this side's console lines.
std::string sequenceName(const GameActionMessage& message) {
    return kindOf(message) == Kind::berserkTurn ? "Berserk turn" : "Battle ability";
}

// What a held action takes: every field of its message, the tribute list and the discard list included.
std::size_t heldBytes(const GameActionMessage& message) {
    std::size_t bytes = sizeof(GameActionMessage) + message.action.size();
    for (const std::optional<std::string>* text :
         {&message.unitId, &message.attackerId, &message.defenderId, &message.attackType, &message.cardId,
          &message.targetUnitId2, &message.targetSocketOwner, &message.targetSocketOwner2})
        bytes += text->has_value() ? (*text)->size() : 0;
    if (message.discardedCardIndices)
        bytes += message.discardedCardIndices->size() * sizeof(int);
    if (message.tributeUnitIds)
        for (const std::string& id : *message.tributeUnitIds)
            bytes += sizeof(std::string) + id.size();
    return bytes;
}

bool remoteCardPlayKind(Kind kind) {
    return kind == Kind::summon || kind == Kind::castSpell || kind == Kind::equipItem || kind == Kind::castFromSocket;
}

}  // namespace

RemotePlayerController::RemotePlayerController(GameManager& game, Player remotePlayer, SendMessage sendMessage)
    : game_(game), remotePlayer_(remotePlayer), sendMessage_(std::move(sendMessage)) {}

RemotePlayerController::~RemotePlayerController() {
    dispose();
    guard_.dispose();
}

Clock& RemotePlayerController::clock() const {
    return game_.matchContext().clock;
}

void RemotePlayerController::log(const std::string& line) const {
    game_.matchContext().diagnose("RemotePlayer", line);
}

const PlayerState& RemotePlayerController::playerState() const {
    return game_.state().getPlayerState(remotePlayer_);
}

// ---- Results ----

void RemotePlayerController::took() {
    if (onActTaken_)
        onActTaken_();
}

void RemotePlayerController::sendSuccessResult(const GameActionMessage& message) {
    if (!sendsResults_ || !sendMessage_)
        return;
    sendMessage_(ActionResultMessage::success(remotePlayer_ == Player::player1 ? 1 : 2, message));
}

void RemotePlayerController::sendInvalidResult(const GameActionMessage& message, const std::string& reason,
                                               bool alike) {
    sendInvalidResult(message, reason, alike ? Refused::alike : Refused::parted);
}

void RemotePlayerController::sendInvalidResult(const GameActionMessage& message, const std::string& reason,
                                               Refused refused) {
    switch (refused) {
        case Refused::alike:
            log("Refused here as on the peer's copy: " + message.action + " - " + reason);
            break;
        case Refused::afterGameOver:
            log("Refused after the end of the match here: " + message.action + " - " + reason);
            break;
        case Refused::parted:
            log(std::string(kPartedLine) + "the peer's " + message.action + " is refused here: " + reason);
            break;
    }
    if (!sendsResults_ || !sendMessage_)
        return;
    sendMessage_(ActionResultMessage{.player = remotePlayer_ == Player::player1 ? 1 : 2,
                                     .action = message.action,
                                     .result = "invalid",
                                     .reason = reason});
}

void RemotePlayerController::answer(const GameActionMessage& message, const Applied& applied) {
    if (applied.refusal)
        sendInvalidResult(message, *applied.refusal, applied.refusedAlike);
    else
        sendSuccessResult(message);
}

// ---- The seat's wait ----

void RemotePlayerController::beginWait(Wait wait) {
    std::visit(
        [](auto& open) {
            if constexpr (!std::is_same_v<std::decay_t<decltype(open)>, NoWait>)
                if (open.end)
                    open.end->complete();
        },
        wait_);
    wait_ = std::move(wait);
}

void RemotePlayerController::leaveMainPhase() {
    if (openMainPhase())
        wait_ = NoWait{};
}

void RemotePlayerController::leaveBattleTurn(const std::shared_ptr<Completer<void>>& end) {
    if (const auto* turn = std::get_if<BattleTurn>(&wait_); turn && turn->end == end)
        wait_ = NoWait{};
}

RemotePlayerController::BattleTurn* RemotePlayerController::openBattleTurn() {
    auto* turn = std::get_if<BattleTurn>(&wait_);
    return turn && !turn->end->isCompleted() ? turn : nullptr;
}

bool RemotePlayerController::actRunning() const {
    const auto* turn = std::get_if<BattleTurn>(&wait_);
    return turn && turn->actRunning;
}

void RemotePlayerController::actEnded(const std::shared_ptr<Completer<void>>& turnEnd) {
    if (auto* turn = std::get_if<BattleTurn>(&wait_); turn && turn->end == turnEnd)
        turn->actRunning = false;
}

void RemotePlayerController::completeBattle(bool skip) {
    const BattleTurn* turn = openBattleTurn();
    if (!turn)
        return;
    const std::shared_ptr<Completer<void>> end = turn->end;
    game_.apply(game_action::EndBattleTurn{remotePlayer_, skip});
    end->complete();
}

bool RemotePlayerController::decided() const {
    return game_.hasMatch() && (game_.state().phase == GamePhase::gameOver || isGameOver(game_.state()));
}

// An act that decided the match ends its unit's turn: the peer sends no end after the match is over, and the
// battle phase then closes on this copy as it does on the peer's.
void RemotePlayerController::endBattleTurnIfDecided() {
    if (decided())
        completeBattle(false);
}

// The same for the peer's main phase: no "end_phase" follows an act that decided the match.
void RemotePlayerController::endMainPhaseIfDecided() {
    if (const MainPhaseOpen* phase = openMainPhase(); decided() && phase && phase->end)
        phase->end->complete();
}

// ---- Dispatch ----

void RemotePlayerController::handleGameAction(const GameActionMessage& message) {
    const std::string& action = message.action;
    log("Received action: " + action);
    const std::optional<Kind> found = kindOf(message);
    if (!found) {
        log("Unknown action: " + action);
        return;
    }
    const Kind kind = *found;
    if (!game_.hasMatch()) {
        log("No match to apply " + action + " to");
        return;
    }
    // Nothing the peer sends changes a match that is over here. The end of a turn or phase that the peer's copy
    // closes as the match ends changes nothing either: it is let go, not refused.
    if (game_.state().phase == GamePhase::gameOver) {
        if (kind == Kind::skipBattle || kind == Kind::endPhase)
            log("Ignoring " + action + ": the match is over");
        else
            sendInvalidResult(message, "The match is over", Refused::afterGameOver);
        return;
    }

    // Shape checks every kind shares: named cells lie on the board, and the peer acts on its own turn.
    if (const std::optional<Position> cell = game_action_codec::offBoardCell(message, game_.state())) {
        sendInvalidResult(
            message, "Position off the board: (" + std::to_string(cell->row) + ", " + std::to_string(cell->col) + ")");
        return;
    }
    // A main-phase or battle act, or the end of either, while this copy plays its own seat's turn cannot be the
    // peer's: the peer moves on only after this seat's "end_phase".
    const Route route = routeOf(kind);
    const bool turnRoute = route == Route::mainPhase || route == Route::battle || route == Route::endPhase ||
                           route == Route::endBattleTurn;
    if (turnRoute && inOwnSeatsTurn()) {
        log(action + " refused: it is not the remote player's turn");
        sendInvalidResult(message, "Not the remote player's turn");
        return;
    }
    switch (route) {
        case Route::mainPhase:
            // The peer's main-phase actions run here in the order they were made, once this match has handed the
            // peer its main phase (its turn-start effects applied): one that arrives earlier waits for it, and one
            // that comes after the end of the phase open here waits for the next.
            if (openMainPhase() && !endPhaseReceived_)
                chainAsyncAction(message);
            else
                holdForMainPhase(message);
            return;
        case Route::battle:
        case Route::endBattleTurn:
            if (actRunning()) {
                // One battle action at a time, in arrival order: the one running still changes the board.
                queueBattleAction(message, "battle action in progress");
            } else if (route == Route::endBattleTurn) {
                handleSkipBattle(message);
            } else if (!openBattleTurn()) {
                queueBattleAction(message, "battle completer not ready");
            } else if (kind == Kind::move) {
                handleMove(message);
            } else if (kind == Kind::attack) {
                handleAttack(message);
            } else {
                handleBattleAbility(message);
            }
            return;
        case Route::endPhase:
            if (openMainPhase() && !endPhaseReceived_) {
                endPhaseReceived_ = true;
                spawnDetached(handleEndPhase(), "RemotePlayer");
            } else {
                // It ends the main phase it belongs to, after the acts held before it.
                holdForMainPhase(message);
            }
            return;
        case Route::resolution:
            if (const Applied applied = applyMessage(message); applied.refusal)
                sendInvalidResult(message, *applied.refusal, applied.refusedAlike);
            return;
        case Route::mulligan:
            handleMulliganDone(message);
            return;
        case Route::setup:
            answer(message, applyMessage(message));
            return;
    }
}

bool RemotePlayerController::busy() const {
    return hasPendingCardPlays() || actRunning() || !pendingMainPhaseActions_.empty() ||
           (!pendingBattleActions_.empty() && !released_);
}

void RemotePlayerController::dispose() {
    released_ = true;
    waitingGambitPicks_.clear();
    if (gambitPicksCompleter_)
        gambitPicksCompleter_->complete(std::optional<std::vector<int>>());
    if (const MainPhaseOpen* phase = openMainPhase(); phase && phase->end)
        phase->end->complete();
    if (const auto* turn = std::get_if<BattleTurn>(&wait_))
        turn->end->complete();
    pendingBattleActions_.clear();
    pendingMainPhaseActions_.clear();
    endPhaseReceived_ = false;
}

std::optional<std::string> RemotePlayerController::receiveGambitPicks(const GambitPicksMessage& message) {
    Refusal refusal = GambitPicksMessage::refusal(message.indices);
    if (!refusal && waitingGambitPicks_.size() >= kMaxWaitingGambitPicks)
        refusal = "Too many gambit picks waiting";
    if (refusal) {
        log("Gambit picks refused: " + *refusal);
        return refusal;
    }
    if (gambitPicksCompleter_ && !gambitPicksCompleter_->isCompleted()) {
        took();
        gambitPicksCompleter_->complete(std::optional<std::vector<int>>(message.indices));
    } else if (!released_)
        waitingGambitPicks_.push_back(message.indices);
    return std::nullopt;
}

QCoro::Task<std::optional<std::vector<int>>> RemotePlayerController::gambitPicks() {
    if (!waitingGambitPicks_.empty()) {
        std::vector<int> picks = std::move(waitingGambitPicks_.front());
        waitingGambitPicks_.pop_front();
        took();
        co_return picks;
    }
    if (released_)
        co_return std::nullopt;
    log("Waiting for the peer's gambit picks");
    auto mine = std::make_shared<Completer<std::optional<std::vector<int>>>>();
    gambitPicksCompleter_ = mine;
    co_return co_await mine->future();
}

// Whether one more act may be held (waiting or chained) beside `held` others: a bound on their count and on
// the bytes of each.
RemotePlayerController::Refusal RemotePlayerController::holdRefusal(const GameActionMessage& message, std::size_t held,
                                                                    std::size_t limit, const std::string& what) const {
    if (held >= limit) {
        log("Queue of " + what + " full (" + std::to_string(limit) + " waiting): " + message.action + " refused");
        return "Too many " + what + " waiting";
    }
    if (const std::size_t bytes = heldBytes(message); bytes > kMaxHeldActionBytes) {
        log("Action too large to hold (" + std::to_string(bytes) + " bytes): " + message.action + " refused");
        return "Action too large";
    }
    return std::nullopt;
}

bool RemotePlayerController::inOwnSeatsTurn() const {
    if (!game_.hasMatch())
        return false;
    const GameState& state = game_.state();
    const bool ownTurnStep = state.phase == GamePhase::drawPhase || state.phase == GamePhase::standbyPhase ||
                             state.phase == GamePhase::mainPhase;
    return ownTurnStep && state.currentPlayer != remotePlayer_;
}

void RemotePlayerController::holdForMainPhase(GameActionMessage message) {
    if (const Refusal refusal =
            holdRefusal(message, pendingMainPhaseActions_.size(), kMaxWaitingMainPhaseActions, "main phase actions"))
        return sendInvalidResult(message, *refusal);
    log("Queuing " + message.action + " (for the peer's main phase to come)");
    pendingMainPhaseActions_.push_back(std::move(message));
}

void RemotePlayerController::queueBattleAction(GameActionMessage message, const std::string& why) {
    if (const Refusal refusal =
            holdRefusal(message, pendingBattleActions_.size(), kMaxWaitingBattleActions, "battle actions"))
        return sendInvalidResult(message, *refusal);
    log("Queuing " + message.action + " (" + why + ")");
    pendingBattleActions_.push_back(std::move(message));
}

// ---- Main phase ----

bool RemotePlayerController::inPeerMainPhase() const {
    const GameState* state = game_.hasMatch() ? &game_.state() : nullptr;
    return openMainPhase() && state && state->phase == GamePhase::mainPhase && state->currentPlayer == remotePlayer_;
}

QCoro::Task<void> RemotePlayerController::processRemoteMainPhase() {
    log("Waiting for remote player main phase actions...");
    beginWait(MainPhaseOpen{});
    // The acts held for this phase, up to its end when that came too; what came after it waits for the next.
    bool endHeld = false;
    while (!pendingMainPhaseActions_.empty() && !endHeld) {
        GameActionMessage next = std::move(pendingMainPhaseActions_.front());
        pendingMainPhaseActions_.pop_front();
        endHeld = kindOf(next) == Kind::endPhase;
        if (!endHeld) {
            log("Processing queued main phase action: " + next.action);
            chainAsyncAction(next);
        }
    }
    endPhaseReceived_ = endHeld;
    if (decided()) {
        log("The match is decided: the main phase ends without waiting");
    } else if (endHeld) {
        log("end_phase already received (pending), completing immediately");
        if (auto pending = lastAsyncAction_) {
            co_await guard_(pending->future());
            if (lastAsyncAction_ == pending)
                lastAsyncAction_.reset();
        }
        took();
    } else {
        auto end = std::make_shared<Completer<void>>();
        wait_ = MainPhaseOpen{end};
        try {
            co_await guard_(end->future());
        } catch (const TaskCancelled&) {
            throw;
        } catch (...) {
        }
    }
    leaveMainPhase();
    endPhaseReceived_ = false;
    log("Remote player main phase complete");
}

// The end of the main phase open here, once the acts chained before it have run.
QCoro::Task<void> RemotePlayerController::handleEndPhase() {
    if (auto pending = lastAsyncAction_) {
        log("end_phase waiting for pending activation to finish...");
        co_await guard_(pending->future());
        if (lastAsyncAction_ == pending)
            lastAsyncAction_.reset();
        log("Pending activation finished, completing end_phase");
    }
    if (const MainPhaseOpen* phase = openMainPhase(); phase && phase->end && !phase->end->isCompleted()) {
        took();
        phase->end->complete();
    } else {
        // The phase ended here meanwhile (the match was decided, or the peer is gone).
        log("end_phase let go: the main phase has already ended here");
    }
}

// ---- Battle units ----

QCoro::Task<void> RemotePlayerController::processRemoteBattleUnit(UnitRef unit) {
    const std::string name = unit ? unit->card->name : std::string("null");
    const std::string id = unit ? unit->instanceId : std::string("null");
    log("Waiting for battle action for unit: " + name + " (" + id + "), owner=" +
        (unit ? displayForm(unit->owner) : std::string("null")) + ", remotePlayer=" + displayForm(remotePlayer_));
    // A unit whose turn the match controller gave up on leaves no wait behind.
    auto completer = std::make_shared<Completer<void>>();
    beginWait(BattleTurn{completer});

    if (!pendingBattleActions_.empty()) {
        // An act that runs as a sequence holds the rest: they go on when it has ended.
        const auto stillOpen = [this, &completer] {
            const BattleTurn* turn = openBattleTurn();
            return turn && turn->end == completer && !turn->actRunning;
        };
        while (!pendingBattleActions_.empty() && stillOpen()) {
            GameActionMessage next = std::move(pendingBattleActions_.front());
            pendingBattleActions_.pop_front();
            log("Processing queued battle action: " + next.action + " for " + name);
            handleGameAction(next);
        }
    } else if (sendMessage_) {
        sendMessage_(UnitTurnMessage{.unitId = id});
    }

    try {
        co_await guard_(completer->future());
    } catch (const TaskCancelled&) {
        throw;
    } catch (...) {
    }
    leaveBattleTurn(completer);
    log("Battle action received for " + name);
}

void RemotePlayerController::handleMove(const GameActionMessage& message) {
    const TurnManager& turns = game_.turns();
    log("_handleMove: " + message.unitId.value_or("null") + " to " + (message.to ? message.to->toString() : "null") +
        ", currentBattleUnit=" + (turns.currentBattleUnit() ? turns.currentBattleUnit()->card->name : "null") +
        ", phase=" + displayForm(game_.state().phase));
    // The facade checks the unit's turn and the cells it can reach.
    if (const Refusal error = applyMessage(message).refusal) {
        log("Move REJECTED: " + *error);
        return sendInvalidResult(message, *error);
    }
    sendSuccessResult(message);
    endBattleTurnIfDecided();
}

void RemotePlayerController::handleAttack(const GameActionMessage& message) {
    game_action_codec::Decoded decoded = decode(message);
    if (const auto* refusal = std::get_if<game_action_codec::Refusal>(&decoded)) {
        sendInvalidResult(message, refusal->reason);
        if (refusal->unitNotFound)
            log("Attack: " + refusal->reason + " (attacker=" + message.attackerId.value_or("null") +
                ", defender=" + message.defenderId.value_or("null") + ")");
        return;
    }
    const GameAction& action = std::get<GameAction>(decoded);
    const std::string attackerId = *message.attackerId;
    if (game_.state().getUnitById(attackerId)->owner != remotePlayer_)
        return refuseAttack(message, "Not the remote player's unit: " + attackerId);
    log("_handleAttack: " + attackerId + " -> " + *message.defenderId);
    // The facade checks the unit's turn and that the target is one it can attack, as it does the
    // person's and the computer's attacks; the sequence runs on once it has begun.
    BattleTurn& turn = *openBattleTurn();
    const std::shared_ptr<Completer<void>> turnEnd = turn.end;
    turn.actRunning = true;
    ActionResult started = game_.apply(action);
    if (!started.applied()) {
        actEnded(turnEnd);
        return refuseAttack(message, started.refusal->reason);
    }
    took();
    spawnDetached(runAttack(message, std::move(started), turnEnd), "RemotePlayer");
}

// The whole combat sequence, as the sender ran it: what happens in it (on-attack, when-attacked, lifesteal,
// on-hit, deaths, kill rewards) comes before the unit's next act and before its turn ends, on both sides.
QCoro::Task<void> RemotePlayerController::runAttack(GameActionMessage message, ActionResult started,
                                                    std::shared_ptr<Completer<void>> turnEnd) {
    const Refusal error = co_await guard_(ActionResult::finish(std::move(started)));
    actEnded(turnEnd);
    if (error)
        refuseAttack(message, *error);
    else
        sendSuccessResult(message);
    endBattleTurnIfDecided();
    runWaitingBattleActions();
}

// The acts of this unit's turn that arrived while one of them ran (a step away after an attack, the end of
// the turn), in arrival order, until one runs again or the turn ends.
void RemotePlayerController::runWaitingBattleActions() {
    while (!pendingBattleActions_.empty() && openBattleTurn() && !openBattleTurn()->actRunning) {
        GameActionMessage next = std::move(pendingBattleActions_.front());
        pendingBattleActions_.pop_front();
        log("Processing queued battle action: " + next.action);
        handleGameAction(next);
    }
}

// The turn stays open: the peer ends it as it ended it on its side.
void RemotePlayerController::refuseAttack(const GameActionMessage& message, const std::string& reason) {
    log("Attack REJECTED: " + reason);
    sendInvalidResult(message, reason);
}

void RemotePlayerController::handleBattleAbility(const GameActionMessage& message) {
    game_action_codec::Decoded decoded = decode(message);
    if (const auto* refusal = std::get_if<game_action_codec::Refusal>(&decoded)) {
        sendInvalidResult(message, refusal->reason);
        // A berserk turn ends with its act, even one this side cannot read.
        if (refusal->unitNotFound && kindOf(message) == Kind::berserkTurn) {
            log(sequenceName(message) + ": " + refusal->reason + " — completing battle to prevent stall");
            completeBattle(false);
        }
        return;
    }
    const std::string unitId = *message.unitId;
    if (game_.state().getUnitById(unitId)->owner != remotePlayer_)
        return sendInvalidResult(message, "Not the remote player's unit: " + unitId);
    BattleTurn& turn = *openBattleTurn();
    const std::shared_ptr<Completer<void>> turnEnd = turn.end;
    turn.actRunning = true;
    ActionResult started = game_.apply(std::get<GameAction>(decoded));
    if (started.applied())
        took();
    spawnDetached(runBattleAbility(message, std::move(started), turnEnd), "RemotePlayer");
}

QCoro::Task<void> RemotePlayerController::runBattleAbility(GameActionMessage message, ActionResult started,
                                                           std::shared_ptr<Completer<void>> turnEnd) {
    const Refusal error = co_await guard_(ActionResult::finish(std::move(started)));
    actEnded(turnEnd);
    if (!error) {
        sendSuccessResult(message);
    } else {
        log(sequenceName(message) + " REJECTED: " + *error);
        sendInvalidResult(message, *error);
    }
    // A berserk turn is the unit's whole turn; after a battle ability the peer still ends it.
    if (kindOf(message) == Kind::berserkTurn)
        completeBattle(error.has_value());
    endBattleTurnIfDecided();
    runWaitingBattleActions();
}

void RemotePlayerController::handleSkipBattle(const GameActionMessage& message) {
    if (!openBattleTurn())
        return queueBattleAction(message, "battle completer not ready");
    completeBattle(true);
    took();
}

// ---- Card plays ----

void RemotePlayerController::chainAsyncAction(const GameActionMessage& message) {
    if (const Refusal refusal = holdRefusal(message, chained_, kMaxChainedActions, "chained actions"))
        return sendInvalidResult(message, *refusal);
    ++chained_;
    auto previous = lastAsyncAction_;
    auto mine = std::make_shared<Completer<void>>();
    lastAsyncAction_ = mine;
    spawnDetached(runChained(std::move(previous), mine, message), "RemotePlayer");
}

QCoro::Task<void> RemotePlayerController::runChained(std::shared_ptr<Completer<void>> previous,
                                                     std::shared_ptr<Completer<void>> mine, GameActionMessage message) {
    const std::optional<Kind> kind = kindOf(message);
    const bool cardPlay = kind && remoteCardPlayKind(*kind);
    if (previous && !previous->isCompleted())
        co_await guard_(previous->future());
    // A spell played before may still carry out its effects: the peer's next act came after them on its
    // copy (its door takes none while they run), and comes after them here.
    if (game_.hasMatch() && game_.turns().playEffectsRunning())
        co_await guard_(game_.waitForPlayEffects());
    if (previous && cardPlay)
        co_await guard_(clock().delay(kCardPlayGapMs));
    if (kind == Kind::discard && message.cardId) {
        const auto named = 1 + std::count(message.cardId->begin(), message.cardId->end(), ',');
        for (std::int64_t waited = 0;
             waited < kDiscardSettleLimitMs && inPeerMainPhase() && playerState().cardsToDiscard() < named;
             waited += kDiscardSettleStepMs)
            co_await guard_(clock().delay(kDiscardSettleStepMs));
    }
    // The peer's main phase may have ended here meanwhile (its time ran out, the match ended): what it
    // made in that phase is not applied in another.
    if (!inPeerMainPhase()) {
        if (game_.hasMatch() && game_.state().phase == GamePhase::gameOver)
            sendInvalidResult(message, "The match is over", Refused::afterGameOver);
        else
            sendInvalidResult(message, "Not the remote player's turn");
        --chained_;
        mine->complete();
        co_return;
    }
    try {
        if (cardPlay)
            co_await runCardPlay(std::move(message));
        else
            answer(message, applyMessage(message));
    } catch (const TaskCancelled&) {
        throw;
    } catch (const std::exception& error) {
        // The chain goes on: a later play and a waiting "end_phase" are not held up by this one.
        log(std::string("Card play failed: ") + error.what());
    }
    --chained_;
    mine->complete();
    endMainPhaseIfDecided();
}

QCoro::Task<void> RemotePlayerController::runCardPlay(GameActionMessage message) {
    // A refused play changes nothing (a cast from a socket keeps its card in its slot), but for the price a
    // refusal the peer's copy made alike still takes.
    if (const Applied applied = applyMessage(message); applied.refusal) {
        sendInvalidResult(message, *applied.refusal, applied.refusedAlike);
        co_return;
    }
    co_await guard_(clock().delay(kRemoteCastDisplayMs));
    // A play that fizzles as it resolves is refused at its price on both copies alike.
    const ActionResult resolved = game_.apply(game_action::ResolveActivation{remotePlayer_});
    if (Refusal error = resolved.error())
        co_return sendInvalidResult(message, "its resolution failed: " + *error, resolved.refusalTakes);
    sendSuccessResult(message);
}

}  // namespace quorvane
