#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <QCoro/QCoroTask>

#include "chain/response_manager.h"
#include "foundation/completer.h"
#include "foundation/task_guard.h"
#include "match/turn_hooks.h"
#include "model/game_state.h"

namespace quorvane {

// Runs one whole match, from the first cycle to game over, as one asynchronous task on the event loop.
// A cycle is: the Sun or Moon check, the first seat's turn (draw, standby, main and end phases), the
// second seat's turn, then the shared pre-combat, battle and post-combat phases. Sun holds for three
// cycles and player 1 goes first in it; Moon holds for the next three and player 2 goes first.
//
// Wherever a person, the computer, the remote player or a presentation step must act, the loop parks on
// a one-shot completion or awaits a step of its hooks, so that nothing blocks; every pause goes through the match
// context's clock. The loop never decides who plays a seat: it asks its hooks (`TurnHooks`).
//
// `reset` ends a running loop: every pending wait fails with "Game reset" and the loop ends quietly, and
// because each loop remembers the generation it was started in, an old loop that unwinds after `reset`
// touches nothing that belongs to the next one.
//
// The player phases live in turn_manager.cpp, the shared battle phase and the ticks of buffs, debuffs,
// shields and damage over time in turn_manager_battle.cpp.
class TurnManager : private ResponseListener {
public:
    // `hooks` (null: nobody answers, every default of TurnHooks holds) outlives the manager.
    explicit TurnManager(TurnHooks* hooks = nullptr);
    TurnManager(const TurnManager&) = delete;
    TurnManager& operator=(const TurnManager&) = delete;
    ~TurnManager() override;

    // ---- State read by the facade and the controller ----

    bool isProcessingTurn() const { return isProcessingTurn_; }
    bool isWaitingForPlayerAction() const { return isWaitingForPlayerAction_; }
    bool isWaitingForBattleAction() const { return isWaitingForBattleAction_; }
    const UnitRef& currentBattleUnit() const { return currentBattleUnit_; }
    int currentBattleIndex() const { return currentBattleIndex_; }
    // The loop's own phase windows: it alone runs them.
    const ResponseManager& responses() const { return responseManager_; }

    static constexpr std::size_t kHandLimit = PlayerState::kHandLimit;

    // ---- Operations ----

    // Hands the match's state to the loop and to its response manager. The state must outlive any loop
    // running on it, or be replaced only after `reset`.
    void setGameState(GameState* state);
    GameState* gameState() const { return state_; }

    // The whole match loop; returns at once without a state, while a loop runs, or after game over.
    QCoro::Task<void> processTurn();
    // Ends a person's main phase; elsewhere it changes nothing.
    void endMainPhase();
    // Ends a person's standby phase that waits for an optional standby effect; elsewhere nothing.
    void endStandbyPhase();
    // A person's main phase is waiting for `endMainPhase`.
    bool hasActionCompleter() const { return actionCompleter_ && !actionCompleter_->isCompleted(); }
    // The loop waits for the end of the seat's main phase (a person's, at this client): only then does an end
    // end something. While the hand-limit discard of that end is open it does not wait.
    bool awaitsMainPhaseEnd(Player seat) const {
        return state_ && state_->phase == GamePhase::mainPhase && state_->currentPlayer == seat &&
               isWaitingForPlayerAction_ && hasActionCompleter();
    }
    // The hand-limit discard at the end of a person's main phase is open.
    bool isHandLimitDiscardOpen() const { return handLimitDiscardOpen_; }
    // A person's standby phase is held open by an optional effect and waits for `endStandbyPhase`.
    bool isWaitingForStandbyEnd() const { return phaseEndCompleter_ && !phaseEndCompleter_->isCompleted(); }
    // The seat holding priority in the open phase window passes; seats that pass automatically (computer,
    // remote, nothing to play) follow at once.
    void passResponsePriority();
    // A person at this client who holds priority in the open phase window activates an effect of their
    // pool (`ResponseManager::poolOf`) with its target unit, if any; seats that pass automatically follow
    // at once. The error text, and nothing changes, when the seat is not played by a person here or the
    // response manager refuses the activation.
    std::optional<std::string> activateResponseEffect(Player seat, const ActivatableEffect& effect, UnitRef targetUnit);
    // Every check of `activateResponseEffect`, in its order and with its words, changing nothing.
    std::optional<std::string> checkResponseEffect(Player seat, const ActivatableEffect& effect,
                                                   const UnitRef& targetUnit) const;
    // Fails every pending wait with "Game reset" and clears the loop's state.
    void reset();
    // Runs what a resolved play sets going and nobody awaits (a spell's effects with their pauses): the
    // main phase it was played in ends only after it has ended, on every copy of the match alike.
    QCoro::Task<void> runPlayEffects(QCoro::Task<void> effects);
    // Whether effects started by `runPlayEffects` still run; and the wait until none does.
    bool playEffectsRunning() const { return playEffects_->count > 0; }
    QCoro::Task<void> settlePlayEffects();

    // ---- The shared battle phase ----

    std::vector<UnitRef> battleOrder() const { return battleOrder_; }
    // A person's unit has finished its battle turn.
    void completeBattleAction();
    // The unit's battle turn ends without a further action ("<name> waits").
    void skipBattleAction();
    // The unit whose battle turn runs on a prepared board, as the loop would set it.
    void arrangeBattleUnit(UnitRef unit) { currentBattleUnit_ = std::move(unit); }
    // A prepared scenario that starts in the battle phase: build the order now, run it with
    // processBattlePhaseOnly.
    void initializeBattlePhase();
    QCoro::Task<void> processBattlePhaseOnly();

    // The units that act in a battle phase, in acting order: living units whose card does not skip the
    // battle phase and that are not buildings unless they can attack or carry "auto_nova"; by their own
    // speed, then ATK (both highest first), then card name; player 1's units before player 2's, in
    // placement order, among full ties.
    static std::vector<UnitRef> buildSharedBattleOrder(const GameState& state);

private:
    using Generation = std::uint64_t;

    // Player phases (turn_manager.cpp).
    QCoro::Task<void> checkForLumenarShift();
    QCoro::Task<void> processPlayerTurnPhases(Player player);
    QCoro::Task<void> processDrawPhase();
    QCoro::Task<void> processStandbyPhase();
    void resetTurnFlags(Player player);
    bool checkForOptionalPhaseEffects() const;
    QCoro::Task<void> processMainPhase();
    QCoro::Task<void> processEndPhase();
    QCoro::Task<void> openPhaseResponseWindow(PhaseResponsePoint point);
    QCoro::Task<void> waitForResponseWindow();
    void handleResponseWindowOpened();
    void autoPassResponseWindowIfNeeded();
    void handleResponseWindowClosed();
    // ---- What the response manager tells the loop ----
    void responseWindowOpened(const ResponseWindow& window) override;
    void responseWindowClosed() override;
    void responseLog(const std::string& line) override;
    bool defeatUnit(const UnitRef& unit, const UnitRef& killer) override;
    void deckOut(PlayerState& player);
    void defeat(const UnitRef& unit);
    void checkGameOver();
    // The match has been decided (also as a draw) but the phase does not say so yet: say it.
    bool endIfDecided();
    bool isOver();

    // Shared battle phase and ticks (turn_manager_battle.cpp).
    QCoro::Task<void> processPreCombatPhase();
    QCoro::Task<void> processSharedBattlePhase();
    QCoro::Task<void> processPostCombatPhase();
    // The unit loop over the stored battle order; false when it was cut short by a reset.
    QCoro::Task<bool> runBattleUnits(Generation generation, bool scenario);
    QCoro::Task<void> closeBattlePhase();
    void tickAllUnitShields();
    void tickAllUnitBuffsDebuffsBattlePhase();
    void tickPlayerUnitBuffsDebuffsTurn(Player player);
    void processDotDamage(Player player);
    static bool isBattleEligible(const UnitOnBoard& unit);
    static std::string battleOrderLabels(const std::vector<UnitRef>& order);

    // Waits of the loop, all of which `reset` ends: pauses and completions directly, and the task of a
    // slot through a completion that the slot's task completes (the slot's own task runs on by itself).
    template <typename Awaitable>
    auto guarded(Awaitable&& awaitable) {
        return (*guard_)(std::forward<Awaitable>(awaitable));
    }
    template <typename T>
    QCoro::Task<T> awaitStep(QCoro::Task<T> task) {
        auto done = std::make_shared<Completer<T>>();
        spawnDetached(relay(std::move(task), done), "TurnManager");
        co_return co_await guarded(done->future());
    }
    template <typename T>
    static QCoro::Task<void> relay(QCoro::Task<T> task, std::shared_ptr<Completer<T>> done) {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(task);
                done->complete();
            } else {
                done->complete(co_await std::move(task));
            }
        } catch (...) {
            done->fail(std::current_exception());
        }
    }
    QCoro::Task<void> pause(std::int64_t ms);
    bool isCurrent(Generation generation) const { return generation == generation_ && isProcessingTurn_; }
    bool askNonLocal() const { return hooks_->isNonLocalTurn(); }
    bool askPlayerAI(Player seat) const { return hooks_->isPlayerAI(seat).value_or(false); }
    void setPhase(GamePhase phase);
    void log(const std::string& line) const;
    void diagnose(const std::string& line) const;
    // Reports a loop that `reset` interrupted ("<prefix>Game reset"); rethrows any other error.
    static void endInterrupted(std::exception_ptr error, const MatchContext& context, const std::string& prefix);

    // Tests look inside through it (tests/support).
    friend struct GameManagerProbe;

    TurnHooks* hooks_;  // never null
    ResponseManager responseManager_;
    bool isProcessingTurn_ = false;
    bool isWaitingForPlayerAction_ = false;
    bool isWaitingForBattleAction_ = false;
    bool handLimitDiscardOpen_ = false;
    UnitRef currentBattleUnit_;
    int currentBattleIndex_ = 0;
    GameState* state_ = nullptr;
    Generation generation_ = 0;
    std::unique_ptr<TaskGuard> guard_;
    std::shared_ptr<bool> alive_;
    std::unique_ptr<Completer<void>> actionCompleter_;
    std::unique_ptr<Completer<void>> responseWindowCompleter_;
    std::unique_ptr<Completer<void>> phaseEndCompleter_;
    std::unique_ptr<Completer<void>> battleActionCompleter_;
    std::optional<bool> lastAnnouncedSun_;
    // The effects `runPlayEffects` runs, counted, and whoever waits for the count to reach 0. Shared with
    // the effects' own tasks, which may outlive the manager.
    struct RunningPlayEffects {
        int count = 0;
        std::shared_ptr<Completer<void>> allEnded;
    };
    std::shared_ptr<RunningPlayEffects> playEffects_ = std::make_shared<RunningPlayEffects>();
    std::vector<UnitRef> battleOrder_;
    // A battle unit has been handed out and its turn has not ended; a person's answer came before its wait.
    bool battleTurnOpen_ = false;
    bool battleAnswerKept_ = false;
};

}  // namespace quorvane
