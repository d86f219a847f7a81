#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <QCoro/QCoroTask>

#include "controller/remote_seat.h"
#include "foundation/clock.h"
#include "foundation/completer.h"
#include "foundation/task_guard.h"
#include "match/action_result.h"
#include "model/game_action.h"
#include "net/game_action_codec.h"
#include "net/game_message.h"
#include "net/match_messages.h"

namespace quorvane {

struct CardModel;
class GameManager;
struct PlayerState;

// Plays the network peer's seat inside the local match: every action the peer sends is checked by the
// local rules and applied through the match facade, as a person's click here would be, and answered with
// an "action_result" unless results are switched off. Nothing the rules refuse is applied. Both copies of the
// match must stay alike, so the peer's actions take effect here in the order the peer made them, every kind
// alike: its main-phase actions run one after another once this match has begun the peer's main phase (card
// plays each after the activation display time, at least 300 ms apart), and its battle actions one at a time
// in their unit's turn, which ends when the peer ends it ("skip_battle", or a berserk unit's whole turn). A
// switch of a socketed trigger counts only in the peer's own main phase, like its other main-phase acts: there
// both copies take it at the same point of the peer's acts (a person's switch is offered, and the computer
// switches, only in its own main phase). One that comes after the peer ended that phase, or in the battle phase,
// waits for the peer's next main phase; one that comes in this seat's own turn is refused.
// An act the peer's copy took and this copy refuses means the two copies have parted: it is logged as such
// (`kPartedLine`), unless the rules refuse it alike on both copies and still take its price (a play that
// fizzles as it resolves among them), or the act crossed the end of the match here (the peer made it before it
// heard of the end: the results of the match, not the acts, decide then).
// Only what this copy takes answers the peer's silence (`setOnActTaken`): an act applied, or refused alike for
// the price it still takes, the end of the peer's main phase or of its unit's turn, its gambit picks handed over.
class RemotePlayerController : public RemoteSeat {
public:
    using SendMessage = std::function<void(const GameMessage&)>;
    using CardRef = std::shared_ptr<const CardModel>;
    using UnitRef = std::shared_ptr<UnitOnBoard>;

    // Begins the log line of an act of the peer that this copy refuses although the peer's copy took it.
    static constexpr std::string_view kPartedLine = "Copies parted: ";

    // Minimum pause between two chained card plays.
    static constexpr std::int64_t kCardPlayGapMs = 300;
    // A hand-limit discard naming more cards than the hand holds over the limit waits this long, in steps,
    // for the draws of the plays before it that still land (a spell's draws come one after another).
    static constexpr std::int64_t kDiscardSettleStepMs = 100;
    static constexpr std::int64_t kDiscardSettleLimitMs = 3000;
    // Every act of the peer that is held here (waiting for its phase or unit's turn, or chained behind the
    // acts before it) is bounded in count per queue and in bytes each (every field of its message counted);
    // what is over is refused with its reason and logged, and the match goes on. A real act names a few
    // cards, units and cells.
    static constexpr std::size_t kMaxHeldActionBytes = 4096;
    // Main-phase actions that may wait for the peer's main phase to begin.
    static constexpr std::size_t kMaxWaitingMainPhaseActions = 64;
    // Battle actions that may wait for their unit's turn (or for the one running).
    static constexpr std::size_t kMaxWaitingBattleActions = 64;
    // Main-phase actions chained in the peer's main phase, not yet run.
    static constexpr std::size_t kMaxChainedActions = 64;

    // Gambit picks that may wait for this copy's gambit; more are refused.
    static constexpr std::size_t kMaxWaitingGambitPicks = 16;

    // `game` is the match it acts on (not owned; it must outlive this object).
    RemotePlayerController(GameManager& game, Player remotePlayer, SendMessage sendMessage);
    ~RemotePlayerController() override;
    RemotePlayerController(const RemotePlayerController&) = delete;
    RemotePlayerController& operator=(const RemotePlayerController&) = delete;

    Player remotePlayer() const override { return remotePlayer_; }
    QCoro::Task<void> processRemoteMainPhase() override;
    QCoro::Task<void> processRemoteBattleUnit(UnitRef unit) override;
    QCoro::Task<std::optional<std::vector<int>>> gambitPicks() override;

    // Applies one action of the peer; card plays and "end_phase" go on asynchronously.
    void handleGameAction(const GameActionMessage& message);
    // Keeps the peer's picks of a poker gambit it won until this copy's gambit asks for them; the refusal of
    // picks that are none of five cards, or of one too many waiting.
    std::optional<std::string> receiveGambitPicks(const GambitPicksMessage& message);
    // Releases every wait (the peer is gone) and drops queued battle actions.
    void dispose() override;

    // Whether card plays are still chained or waiting to resolve.
    bool hasPendingCardPlays() const { return lastAsyncAction_ && !lastAsyncAction_->isCompleted(); }
    std::size_t pendingBattleActionCount() const { return pendingBattleActions_.size(); }
    // An act of the peer runs or waits to run here.
    bool busy() const;

    // Whether each action of the peer is answered with an "action_result" (on by default; off while the
    // actions come relayed from a host that answers them itself).
    void setSendsResults(bool sends) { sendsResults_ = sends; }
    // Told once the peer's mulligan is done.
    void setOnMulliganComplete(std::function<void()> handler) { onMulliganComplete_ = std::move(handler); }
    // Told whenever this copy takes an act of the peer (see above); a refused act or held message is not told.
    void setOnActTaken(std::function<void()> handler) { onActTaken_ = std::move(handler); }

private:
    using Refusal = std::optional<std::string>;
    // What the match did with an act of the peer: its refusal, if any, and whether the rules refuse it alike on
    // the peer's copy, which sent it for the price the refusal still takes.
    struct Applied {
        Refusal refusal;
        bool refusedAlike = false;
    };

    // What the seat waits for here, one wait at a time; the acts that come before their phase or unit's turn
    // wait in the queues below, whatever it waits for.
    struct NoWait {};
    // From the start of the peer's main phase here to its end.
    struct MainPhaseOpen {
        // Completed by the peer's "end_phase" (or by an act that decided the match); none while the phase ends
        // on an "end_phase" that came before it opened.
        std::shared_ptr<Completer<void>> end;
    };
    // A unit's battle turn, until the act that ends it (its end completed) and a little after, until its wait
    // has returned.
    struct BattleTurn {
        std::shared_ptr<Completer<void>> end;
        // An attack's or ability's sequence runs: the acts that arrive meanwhile wait for its end.
        bool actRunning = false;
    };
    using Wait = std::variant<NoWait, MainPhaseOpen, BattleTurn>;

    // Transitions of the wait. A wait that begins ends the one its controller left open.
    void beginWait(Wait wait);
    void leaveMainPhase();
    void leaveBattleTurn(const std::shared_ptr<Completer<void>>& end);
    const MainPhaseOpen* openMainPhase() const { return std::get_if<MainPhaseOpen>(&wait_); }
    // The battle turn whose end has not come yet.
    BattleTurn* openBattleTurn();
    // A battle act's sequence runs (its turn may have ended meanwhile).
    bool actRunning() const;
    // The sequence of the act made in the turn `turnEnd` ends has ended.
    void actEnded(const std::shared_ptr<Completer<void>>& turnEnd);

    Clock& clock() const;
    void log(const std::string& line) const;
    const PlayerState& playerState() const;
    // This match is in the peer's main phase, which the peer has been handed.
    bool inPeerMainPhase() const;
    // This match is in the local seat's draw, standby or main phase: no act of the peer's turn can come now.
    bool inOwnSeatsTurn() const;
    Refusal holdRefusal(const GameActionMessage& message, std::size_t held, std::size_t limit,
                        const std::string& what) const;

    // The action the message stands for here, or why it is none.
    game_action_codec::Decoded decode(const GameActionMessage& message) const;
    // Reads the message and applies its action at once.
    Applied applyMessage(const GameActionMessage& message);
    Refusal discardRefusal(const game_action::Discard& discard) const;

    // An act of the peer took effect here.
    void took();
    void sendSuccessResult(const GameActionMessage& message);
    // How this copy's refusal of a peer's act stands to the peer's copy: that copy took the act (the copies
    // parted), refused it alike, or made it before it heard that the match had ended here.
    enum class Refused { parted, alike, afterGameOver };
    // Logs the refusal (a parting of the copies unless `alike`) and answers it.
    void sendInvalidResult(const GameActionMessage& message, const std::string& reason, bool alike = false);
    void sendInvalidResult(const GameActionMessage& message, const std::string& reason, Refused refused);
    void answer(const GameActionMessage& message, const Applied& applied);
    void completeBattle(bool skip);
    // The match is over here (by its rules or ended).
    bool decided() const;
    void endBattleTurnIfDecided();
    void endMainPhaseIfDecided();

    // Card plays, in the chain.
    void chainAsyncAction(const GameActionMessage& message);
    QCoro::Task<void> runChained(std::shared_ptr<Completer<void>> previous, std::shared_ptr<Completer<void>> mine,
                                 GameActionMessage message);
    QCoro::Task<void> runCardPlay(GameActionMessage message);

    // Holds an act of the peer's main phase (or its end) until this copy has opened the main phase it belongs
    // to (bounded like every hold).
    void holdForMainPhase(GameActionMessage message);

    // Battle actions.
    // Keeps the act until it can run, unless the queue is full or the act too large.
    void queueBattleAction(GameActionMessage message, const std::string& why);
    void handleMove(const GameActionMessage& message);
    void handleAttack(const GameActionMessage& message);
    QCoro::Task<void> runAttack(GameActionMessage message, ActionResult started,
                                std::shared_ptr<Completer<void>> turnEnd);
    void refuseAttack(const GameActionMessage& message, const std::string& reason);
    void runWaitingBattleActions();
    void handleBattleAbility(const GameActionMessage& message);
    QCoro::Task<void> runBattleAbility(GameActionMessage message, ActionResult started,
                                       std::shared_ptr<Completer<void>> turnEnd);
    void handleSkipBattle(const GameActionMessage& message);
    QCoro::Task<void> handleEndPhase();
    void handleMulliganDone(const GameActionMessage& message);

    GameManager& game_;
    Player remotePlayer_;
    SendMessage sendMessage_;
    Wait wait_;
    std::deque<GameActionMessage> pendingBattleActions_;
    // The peer's main-phase acts that came before the main phase they belong to opened here, each "end_phase"
    // among them marking where one of its main phases ends: once a main phase opens, the acts up to the first end
    // run in it, and that end ends it; what follows waits for the next one.
    std::deque<GameActionMessage> pendingMainPhaseActions_;
    // The end of the main phase open here has come: the acts that come now belong to the peer's next one.
    bool endPhaseReceived_ = false;
    std::shared_ptr<Completer<void>> lastAsyncAction_;
    std::size_t chained_ = 0;
    bool sendsResults_ = true;
    std::deque<std::vector<int>> waitingGambitPicks_;
    std::shared_ptr<Completer<std::optional<std::vector<int>>>> gambitPicksCompleter_;
    bool released_ = false;
    std::function<void()> onMulliganComplete_;
    std::function<void()> onActTaken_;
    TaskGuard guard_;
};

}  // namespace quorvane
