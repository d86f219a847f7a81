#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QObject>
#include <QRectF>

#include <QCoro/QCoroTask>

#include "computer/ai_controller.h"
#include "controller/board_interaction.h"
#include "controller/controller_audio.h"
#include "controller/controller_match_hooks.h"
#include "controller/game_mode_config.h"
#include "controller/match_presentation.h"
#include "controller/match_session.h"
#include "controller/network_mirror.h"
#include "controller/overlay_queue.h"
#include "controller/person_input.h"
#include "controller/remote_seat.h"
#include "controller/unit_movement_animator.h"
#include "foundation/clock.h"
#include "foundation/completer.h"
#include "foundation/task_guard.h"
#include "match/game_manager.h"
#include "model/poker_hand.h"
#include "net/game_message.h"
#include "rules/game_start_system.h"

namespace quorvane {

class Random;

// The one controller behind every game screen. Built from a `GameModeConfig`, it sets up the match for
// the mode (`initialize`), holds the timed overlays and the dialog requests the screen answers, owns the
// person's input (`personInput()`) and publishes every change through `changed()`. Headless: the views
// read it. It coordinates its parts: the match session (`session()`: set-up, the facade, the seats and
// the result), whose seats (`MatchSeat`: a person here, this client's computer or the network peer) the
// turn loop asks to play, and the network mirror (`mirror()`: what goes to the peer, and the peer's
// acting banner).
//
// Its fields are private: the screens read them through the accessors below and write the few they set
// (callbacks, overlay displays they end) through setters. Its operations live in one source file per
// concern: controller_setup.cpp (initialize), controller_callbacks.cpp (slot wiring),
// controller_turn_control.cpp, controller_ai_processing.cpp, controller_network_processing.cpp,
// controller_phase_announcements.cpp (timed overlays) and controller_game_over.cpp; the person's input
// in person_input_*.cpp.
//
// `dispose` ends everything the controller started: the turn loop, its timers, its sounds and the
// callbacks of the screen; no coroutine of the controller resumes afterwards.
class UnifiedGameController : public QObject {
    Q_OBJECT
    friend class ControllerMatchHooks;
    friend class PersonSeat;
    friend class PersonInput;

public:
    using CardRef = std::shared_ptr<const CardModel>;
    using CardPool = std::vector<CardRef>;

    // Limits on a silent peer: the match ends after `kRemoteMainPhaseLimitMs` of its main phase, a unit's battle turn
    // after `kRemoteBattleUnitLimitMs` (the unit then waits).
    static constexpr std::int64_t kRemoteMainPhaseLimitMs = 120'000;
    static constexpr std::int64_t kRemoteBattleUnitLimitMs = 30'000;
    // A reveal-only poker hand that no screen answers closes by itself after this (divided by the speed).
    static constexpr std::int64_t kPokerRevealMs = 3000;

    // Base durations of the timed overlays, each divided by the configuration's speed factor.
    static constexpr std::int64_t kPhaseAnnouncementMs = 2000;
    static constexpr std::int64_t kLumenarShiftMs = 1500;
    static constexpr std::int64_t kRelicActivationMs = 2000;
    static constexpr std::int64_t kPreBattleIntroMs = 6800;

    // `context` gives the match its clock, generator, ids and diagnostics; null builds one on the
    // process-wide clock with an unseeded generator and the built-in board.
    explicit UnifiedGameController(GameModeConfig config, std::shared_ptr<MatchContext> context = nullptr);
    ~UnifiedGameController() override;
    UnifiedGameController(const UnifiedGameController&) = delete;
    UnifiedGameController& operator=(const UnifiedGameController&) = delete;

    // ---- Life ----

    // Sets up the match from the configuration and the card pool; never throws: a failure is recorded in
    // `initError`.
    QCoro::Task<void> initialize(CardPool cardPool);
    void dispose();
    bool isDisposed() const { return disposed; }

    // The move of the computer players and of berserk units. Returns the refusal or failure text; a
    // refusal of a person's unit is also shown through `onError`, one of the computer's is logged.
    QCoro::Task<std::optional<std::string>> moveUnitAnimated(std::shared_ptr<UnitOnBoard> unit, Position target);

    // ---- Turn control (controller_turn_control.cpp) ----

    QCoro::Task<void> startTurnProcessing();
    // Refused while a summoned unit waits for its cell and one is free: the card has left the hand and
    // been paid for. A mode being aimed ends as its cancel would, when the turn ends.
    void endTurn();
    // A summoned unit waits for its cell and a cell is free for it: the turn cannot end yet.
    bool placementHoldsTheTurn() const;
    void endMulliganPhase();
    void doMulligan();
    void togglePause();
    void onDemolishWall(const UnitRef& wall);
    void onUseUnitAbility(const UnitRef& unit, std::int64_t abilityIndex, const CardRef& discardCard = nullptr);
    void onUseItem(const UnitRef& unit, std::int64_t slot);
    // Sets the selected trap card of the hand on the cell; a refusal reaches the person through `onError`.
    void onPlaceTrap(Position cell);
    void onUnequipItem(const UnitRef& unit, std::int64_t slot);
    // Development aids: only in the debug app mode (`debugAidsEnabled`); elsewhere they change nothing.
    void debugAddFlow();
    void debugDrawCard();
    bool isAnyAnimationActive() const;
    QCoro::Task<void> waitForAllAnimationsAndOverlays();

    // ---- Computer and remote seats (controller_ai_processing.cpp, controller_network_processing.cpp) ----
    // The bodies of the computer's and the peer's seats (`match_seats.h`), which the turn loop asks.

    QCoro::Task<void> waitWhilePaused();
    QCoro::Task<void> processAIMainPhase();
    // The computer plays the unit, unless a scenario keeps it out (`aiEnabled` off): then the unit waits
    // `kScenarioIdleUnitMs` and passes.
    QCoro::Task<void> processAIBattleUnit(UnitRef unit);
    QCoro::Task<void> processRemoteMainPhase();
    QCoro::Task<void> processRemoteBattleUnit(UnitRef unit);
    // A peer silent for the whole of its main phase: the match ends for both, the waiting seat winning.
    void endMatchForSilentPeer();
    // What this client sends to the peer, through the network mirror.
    void broadcastLocalAction(const GameMessage& message) { mirror_.broadcastLocalAction(message); }
    void broadcastAction(const GameAction& action) { mirror_.broadcastAction(action, match().state()); }

    // ---- Scenarios (controller_scenario.cpp) ----

    // The pause of a computer unit that a scenario keeps from acting, and that between applying a
    // battle-phase scenario and the start of its battle loop.
    static constexpr std::int64_t kScenarioIdleUnitMs = 100;
    static constexpr std::int64_t kScenarioBattleStartMs = 100;
    // Lays the scenario over the match `initialize` has just built: hands, scrap piles, Flow, gold and
    // turn, terrain, champions and castles, units, socket cards, then the phase (a battle-phase scenario
    // starts its battle loop `kScenarioBattleStartMs` later). Card ids the pool lacks and refused
    // placements are logged and skipped; a starting wall on a cell a scenario names for a piece gives way.
    void applyScenario(const ScenarioDefinition& scenario, const CardPool& cardPool);

    // ---- Timed overlays (controller_phase_announcements.cpp) ----

    QCoro::Task<void> showPhaseAnnouncement(GamePhase phase);
    QCoro::Task<void> showLumenarShift(bool isSun);
    QCoro::Task<void> showRelicActivation();
    QCoro::Task<void> showPreBattleIntro();
    QCoro::Task<void> showDrawNotification(DrawVfxInfo info, Player seat);
    void onAnnouncementComplete();
    void onPreBattleIntroComplete();
    void onDrawNotificationComplete();
    // round(base ÷ speed factor), halves away from zero.
    std::int64_t overlayDurationMs(std::int64_t baseMs) const;

    // ---- Game over (controller_game_over.cpp) ----

    void handleGameOver();
    void startAutoRestartCountdown();
    void cancelAutoRestartCountdown();

    // ---- Dialog answers of the game screen ----

    // Answers the pending hand-limit discard (true: the cards were discarded) or poker-hand request; the
    // request is cleared; a second answer is ignored.
    void answerDiscard(bool discarded);
    // Discards one card of the pending hand-limit discard's seat.
    void discardToHandLimit(const CardRef& card);
    void answerPokerGambit(PokerGambitDialogResult result);

    // ---- Card activation display (card_activation_display.cpp) ----

    // The activation manager's reports; wired when the match is.
    void handleActivationStarted(const CardActivation& activation);
    void handleActivationResolved(const CardActivation& activation);
    void selectActivatedCard(const CardActivation& activation);
    // Resolves the shown activation through the facade.
    void resolveActivation();
    // A person plays the seat at this client (in a network match: the local seat).
    bool isLocalActivationSeat(Player seat) const;

    // ---- Seats ----

    static int seatNumber(Player seat) { return seat == Player::player1 ? 1 : 2; }
    static Player seatOf(int number) { return number == 1 ? Player::player1 : Player::player2; }
    AIController* computerPlayerOf(Player seat) const { return session_.computerPlayerOf(seat); }
    // The state of the seat this client plays (Part of turn control: the mulligan seat).
    const PlayerState& localPlayerState() const;
    Player localSeat() const;

    // ---- The parts ----

    // The person's input: board clicks, casting and targeting, battle input, sockets and prompts.
    PersonInput& personInput() { return personInput_; }
    const PersonInput& personInput() const { return personInput_; }

    // The match (set-up, facade, seats, result); the facade is read through its const views and changed
    // only through its operations.
    MatchSession& session() { return session_; }
    const MatchSession& session() const { return session_; }
    GameManager& match() { return session_.match(); }
    const GameManager& match() const { return session_.match(); }
    const MatchResult& result() const { return session_.result(); }
    // What this client sends to the network peer and shows of its acting.
    NetworkMirror& mirror() { return mirror_; }
    const NetworkMirror& mirror() const { return mirror_; }

    // ---- What the screens read ----

    const GameModeConfig& config() const { return config_; }
    GameModeConfig& config() { return config_; }
    const std::shared_ptr<MatchContext>& context() const { return context_; }
    // The board's presentation channels of this controller's matches, fed from the match's events.
    MatchPresentation& presentation() { return *presentation_; }
    // The board-interaction state; replaced by `initialize` with one for the local seat.
    BoardInteraction* interaction() { return state_.get(); }
    const BoardInteraction* interaction() const { return state_.get(); }
    // Moves units cell by cell before the move is applied; created by `initialize`.
    UnitMovementAnimator* movementAnimator() const { return movementAnimator_.get(); }
    // The timed overlays' lanes: one showing at a time per kind, each ended once; the completion of a
    // kind's latest overlay ends it (a newer one of the same kind replaces it; each completes once, by its
    // timer, by the screen or by `dispose`).
    OverlayQueue& overlays() { return overlays_; }
    using OverlayCompleter = OverlayQueue::Completion;
    const std::map<std::string, VisualPosition>& animatingPositions() const { return animatingPositions_; }
    bool isInitializing() const { return isInitializing_; }
    void setIsInitializing(bool value) { isInitializing_ = std::move(value); }
    const std::optional<std::string>& initError() const { return initError_; }
    void setInitError(std::optional<std::string> value) { initError_ = std::move(value); }
    const std::string& statusMessage() const { return statusMessage_; }
    bool turnProcessingStarted() const { return turnProcessingStarted_; }
    const std::optional<GamePhase>& announcingPhase() const { return announcingPhase_; }
    void setAnnouncingPhase(std::optional<GamePhase> value) { announcingPhase_ = std::move(value); }
    const std::optional<std::string>& announcingPlayerName() const { return announcingPlayerName_; }
    void setAnnouncingPlayerName(std::optional<std::string> value) { announcingPlayerName_ = std::move(value); }
    const std::optional<bool>& showingLumenarShift() const { return showingLumenarShift_; }
    void setShowingLumenarShift(std::optional<bool> value) { showingLumenarShift_ = std::move(value); }
    bool showingPreBattleIntro() const { return showingPreBattleIntro_; }
    bool relicActivationActive() const { return relicActivationActive_; }
    const std::optional<DrawVfxInfo>& activeDrawNotification() const { return activeDrawNotification_; }
    void setActiveDrawNotification(std::optional<DrawVfxInfo> value) { activeDrawNotification_ = std::move(value); }
    const std::optional<std::string>& drawNotificationPlayerName() const { return drawNotificationPlayerName_; }
    void setDrawNotificationPlayerName(std::optional<std::string> value) {
        drawNotificationPlayerName_ = std::move(value);
    }
    const PlayerState* pendingDiscardPlayer() const { return pendingDiscardPlayer_; }
    void setPendingDiscardPlayer(const PlayerState* value) { pendingDiscardPlayer_ = std::move(value); }
    const std::optional<PokerGambitState>& pendingPokerGambit() const { return pendingPokerGambit_; }
    const UnitRef& currentBattleUnit() const { return currentBattleUnit_; }
    void setCurrentBattleUnit(UnitRef value) { currentBattleUnit_ = std::move(value); }
    bool showActivationOverlay() const { return showActivationOverlay_; }
    void setShowActivationOverlay(bool value) { showActivationOverlay_ = std::move(value); }
    const std::optional<QRectF>& selectedElementRect() const { return selectedElementRect_; }
    void setSelectedElementRect(std::optional<QRectF> value) { selectedElementRect_ = std::move(value); }
    std::uint64_t selectionAnchorRequest() const { return selectionAnchorRequest_; }
    const std::optional<CardActivation>& currentActivation() const { return currentActivation_; }
    void setCurrentActivation(std::optional<CardActivation> value) { currentActivation_ = std::move(value); }
    const std::optional<int>& castFromSocketSlot() const { return castFromSocketSlot_; }
    void setCastFromSocketSlot(std::optional<int> value) { castFromSocketSlot_ = std::move(value); }
    const CardRef& pendingPlacementCard() const { return pendingPlacementCard_; }
    void setPendingPlacementCard(CardRef value) { pendingPlacementCard_ = std::move(value); }
    int aiTurnCount() const { return aiTurnCount_; }
    void setAiTurnCount(int value) { aiTurnCount_ = std::move(value); }
    bool resultBannerMinimized() const { return resultBannerMinimized_; }
    void setResultBannerMinimized(bool value) { resultBannerMinimized_ = std::move(value); }
    const std::optional<int>& autoRestartCountdown() const { return autoRestartCountdown_; }
    bool isPaused() const { return isPaused_; }
    bool endTurnQueued() const { return endTurnQueued_; }
    bool endPhaseAfterDiscard() const { return endPhaseAfterDiscard_; }
    const std::vector<std::string>& battleLogLines() const { return battleLogLines_; }
    std::vector<std::string>& battleLogLines() { return battleLogLines_; }
    bool debugAidsEnabled() const { return debugAidsEnabled_; }
    void setDebugAidsEnabled(bool value) { debugAidsEnabled_ = std::move(value); }
    const std::function<void(const std::string&)>& onError() const { return onError_; }
    void setOnError(std::function<void(const std::string&)> value) { onError_ = std::move(value); }
    const std::function<bool()>& tapFilter() const { return tapFilter_; }
    void setTapFilter(std::function<bool()> value) { tapFilter_ = std::move(value); }
    const std::function<void()>& onAutoRestart() const { return onAutoRestart_; }
    void setOnAutoRestart(std::function<void()> value) { onAutoRestart_ = std::move(value); }
    const ControllerAudio& audio() const { return audio_; }
    ControllerAudio& audio() { return audio_; }
    void setAudio(ControllerAudio value) { audio_ = std::move(value); }

private:
    GameModeConfig config_;
    std::shared_ptr<MatchContext> context_;
    std::shared_ptr<MatchPresentation> presentation_ =
        std::make_shared<MatchPresentation>(context_->clock, [context = context_](const std::string& line) {
            if (context->diagnostics)
                context->diagnostics(line);
        });
    // What the match asks of the controller; built before the facade and gone after it.
    std::unique_ptr<ControllerMatchHooks> matchHooks_;
    MatchSession session_;
    NetworkMirror mirror_{[context = context_](std::string_view component, const std::string& line) {
        context->diagnose(component, line);
    }};

    std::unique_ptr<BoardInteraction> state_;
    std::unique_ptr<UnitMovementAnimator> movementAnimator_;
    // The drawn position of each unit being moved, by instance id.
    std::map<std::string, VisualPosition> animatingPositions_;
    bool isInitializing_ = true;
    std::optional<std::string> initError_;
    std::string statusMessage_ = "Initializing...";
    bool turnProcessingStarted_ = false;

    OverlayQueue overlays_{context_->clock, lifetime, [this] { notify(); }};

    // The timed overlays that show.
    std::optional<GamePhase> announcingPhase_;
    std::optional<std::string> announcingPlayerName_;
    std::optional<bool> showingLumenarShift_;
    bool showingPreBattleIntro_ = false;
    bool relicActivationActive_ = false;
    std::optional<DrawVfxInfo> activeDrawNotification_;
    std::optional<std::string> drawNotificationPlayerName_;

    // The seat that must discard to the hand limit; answered by `discardToHandLimit` and `answerDiscard`.
    const PlayerState* pendingDiscardPlayer_ = nullptr;
    std::optional<PokerGambitState> pendingPokerGambit_;

    UnitRef currentBattleUnit_;
    bool showActivationOverlay_ = false;
    // The popup anchor: where the board last drew the selected element; cleared when a popup closes.
    std::optional<QRectF> selectedElementRect_;
    // Raised whenever the popup of the selected unit is to open beside it again (the acting unit's turn
    // begins, the person clicks a unit whose popup was closed): the board reports the selected element's
    // rectangle on every new value, even when the selection itself has not changed.
    std::uint64_t selectionAnchorRequest_ = 0;
    // The activation (or face-up socket banner) the overlay shows.
    std::optional<CardActivation> currentActivation_;
    // The human player's socket slot the next local activation is cast from; set just before a cast from
    // a socket starts and reset by its start (or by its refusal).
    std::optional<int> castFromSocketSlot_;
    CardRef pendingPlacementCard_;
    int aiTurnCount_ = 0;
    bool resultBannerMinimized_ = false;
    std::optional<int> autoRestartCountdown_;
    bool isPaused_ = false;
    bool endTurnQueued_ = false;
    // The person's END TURN waits for its hand-limit discard before the peer is told of it.
    bool endPhaseAfterDiscard_ = false;
    std::vector<std::string> battleLogLines_;
    // The development aids of turn control; set from the build's app mode (debug only).
    bool debugAidsEnabled_ = false;

    // The callbacks of the screen.
    std::function<void(const std::string&)> onError_;
    std::function<bool()> tapFilter_;
    std::function<void()> onAutoRestart_;
    ControllerAudio audio_ = ControllerAudio::soundManager();

Q_SIGNALS:
    void changed();

public:
    // Emits `changed()`; nothing once disposed.
    void notify();

private:
    // A new board-interaction state for the seat, whose changes reach the screen and the listeners.
    void resetInteractionState(Player humanSeat);

    // controller_setup.cpp
    QCoro::Task<void> runInitialize(CardPool cardPool);
    void createComputerPlayers();

    // controller_callbacks.cpp
    void wireCallbacks();
    void handlePhaseChanged(GamePhase phase);
    void handleTurnStartEffects(Player seat);
    QCoro::Task<bool> requestDiscard(Player seat);
    QCoro::Task<PokerGambitDialogResult> requestPokerGambit(PokerGambitState request);
    QCoro::Task<void> networkStart();

    // controller_turn_control.cpp
    QCoro::Task<void> waitAndExecuteEndTurn();
    void executeEndTurn();

    // controller_network_processing.cpp
    QCoro::Task<bool> awaitWithin(QCoro::Task<void> task, std::int64_t limitMs);

    // A failure of an action by `actor`: shown through `onError` when a person here plays that seat,
    // logged when this client's computer or the peer does.
    void reportActionError(const std::string& text, Player actor);
    void playSpot(const std::string& spot) const;
    void log(const std::string& line) const;
    void logAs(std::string_view component, const std::string& line) const;
    Clock& clock() const { return context_->clock; }
    template <typename Awaitable>
    auto guarded(Awaitable&& awaitable) {
        return lifetime(std::forward<Awaitable>(awaitable));
    }
    // Awaits another object's task so that `dispose` ends the wait: the task runs on by itself, and
    // the rest of the controller's coroutine never resumes once the controller is disposed.
    QCoro::Task<void> awaitGuarded(QCoro::Task<void> task);

    PersonInput personInput_{*this};
    bool disposed = false;
    TaskGuard lifetime;
    // The animated move that runs, completed with its refusal or failure text (none on success), and the
    // seat whose unit it moves.
    std::shared_ptr<Completer<std::optional<std::string>>> movementCompleter;
    std::optional<Player> movementActor;
    void createMovementAnimator();
    void handleMovementComplete(bool success, const std::optional<std::string>& message, const UnitRef& unit,
                                std::optional<Position> target);
    std::unique_ptr<Completer<bool>> discardCompleter;
    // The seat of the discard request taken by the screen (person_input_prompts.cpp).
    std::optional<Player> takenDiscardSeat;
    std::unique_ptr<Completer<PokerGambitDialogResult>> pokerGambitCompleter;
    ScopedTimer pokerRevealTimer;
    // The display time of the shown activation; each display has its own number, so that a timer never
    // ends a later display.
    ScopedTimer activationDisplayTimer;
    std::uint64_t activationDisplayNumber = 0;
    // The face-up socket banner's own time: a banner never ends or delays a card play's display.
    ScopedTimer socketBannerTimer;
    std::uint64_t socketBannerNumber = 0;
    // The seat a person's action here is made for: the person's own, or the current one when two people
    // share this client.
    Player personsSeat() const;
    // A person's play of a hand card through the match's one door: a summon, an item or another card.
    std::optional<std::string> playFromHand(const CardRef& card, CardActivationTargets targets);
    void startActivationDisplayTimer(bool resolveWhenDone);
    ScopedTimer autoRestartTimer;
};

}  // namespace quorvane
