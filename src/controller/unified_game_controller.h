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
#include "controller/action_post.h"
#include "controller/board_focus.h"
#include "controller/board_interaction.h"
#include "controller/controller_audio.h"
#include "controller/controller_match_hooks.h"
#include "controller/dialog_requests.h"
#include "controller/game_mode_config.h"
#include "controller/game_over_display.h"
#include "controller/game_screen_actions.h"
#include "controller/game_screen_hooks.h"
#include "controller/match_changes.h"
#include "controller/match_presentation.h"
#include "controller/match_running.h"
#include "controller/match_seat.h"
#include "controller/match_session.h"
#include "controller/match_status.h"
#include "controller/match_view_parts.h"
#include "controller/network_mirror.h"
#include "controller/overlay_queue.h"
#include "controller/owned_match.h"
#include "controller/person_input.h"
#include "controller/person_input_host.h"
#include "controller/remote_seat.h"
#include "controller/socket_cast_memo.h"
#include "controller/timed_overlays.h"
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
struct MatchScreen;

// The one controller behind every game screen. Built from a `GameModeConfig`, it sets up the match for
// the mode (`initialize`), owns the person's input (`personInput()`) and publishes every change through
// `changed()`. Headless: the views read it. It coordinates its parts: the match session (`session()`:
// set-up, the facade, the seats and the result), whose seats (`MatchSeat`: a person here, this client's
// computer or the network peer) the turn loop asks to play, the network mirror (`mirror()`: what goes to
// the peer, and the peer's acting banner), and what the screens read, one part each: the timed overlays
// (`overlays()`), the dialog requests (`dialogs()`), the board's focus (`focus()`), where the match stands
// (`status()`) and the game-over display (`gameOver()`). The screens act through `actions()`.
//
// Its fields are private. Its operations live in one source file per concern: controller_setup.cpp
// (initialize), controller_callbacks.cpp (slot wiring), controller_turn_control.cpp,
// controller_ai_processing.cpp, controller_network_processing.cpp and controller_game_over.cpp; the
// timed overlays in timed_overlays.cpp and the person's input in person_input_*.cpp.
//
// `dispose` ends everything the controller started: the turn loop, its timers, its sounds and the
// callbacks of the screen; no coroutine of the controller resumes afterwards.
class UnifiedGameController : public QObject,
                              public OwnedMatch,
                              private GameScreenActions,
                              private PersonInputHost,
                              private MatchRunning {
    Q_OBJECT
    friend class ControllerMatchHooks;
    friend class PersonSeat;
    friend class ComputerSeat;
    friend class RemoteMatchSeat;

public:
    using CardRef = std::shared_ptr<const CardModel>;
    using CardPool = std::vector<CardRef>;
    using OverlayCompleter = OverlayQueue::Completion;

    // `context` gives the match its clock, generator, ids and diagnostics; null builds one on the
    // process-wide clock with an unseeded generator and the built-in board.
    explicit UnifiedGameController(GameModeConfig config, std::shared_ptr<MatchContext> context = nullptr);
    ~UnifiedGameController() override;
    UnifiedGameController(const UnifiedGameController&) = delete;
    UnifiedGameController& operator=(const UnifiedGameController&) = delete;

    // ---- Life ----

    // Sets up the match from the configuration and the card pool; never throws: a failure is recorded in
    // `status().initError()`.
    QCoro::Task<void> initialize(CardPool cardPool) override;
    void dispose() override;
    bool isDisposed() const override { return disposed; }
    // Emits `changed()`; nothing once disposed.
    void notify() override;

    // ---- Turn loop (controller_turn_control.cpp) ----

    QCoro::Task<void> startTurnProcessing() override;
    // The move of the computer players (`chosen`: sent to the peer when it lands) and of berserk units.
    // Returns the refusal or failure text; a refusal of a person's unit is also shown through `onError`,
    // one of the computer's is logged.
    QCoro::Task<std::optional<std::string>> moveUnitAnimated(std::shared_ptr<UnitOnBoard> unit, Position target,
                                                             bool chosen = false);
    // A summoned unit waits for its cell (or the person's played unit is on show and will ask for one) and a
    // cell is free for it: the turn cannot end yet.
    bool placementHoldsTheTurn() const override;
    bool isAnyAnimationActive() const;
    // Records the result once, tells the peer and starts the countdown of an automatic restart.
    void handleGameOver();
    // The seat this client plays (the mulligan seat).
    Player localSeat() const override;

    // ---- The parts ----

    // What the widgets of the game screen do.
    GameScreenActions& actions() { return *this; }
    // What a game screen is handed: the view, the screen's acts, the person's inputs and the channels.
    MatchScreen screen() override;
    // What a match view reads (`MatchView`), each part read-only.
    const MatchViewParts& viewParts() const override { return viewParts_; }
    void enableSpectatorMode() override;
    UnifiedGameController& controller() override { return *this; }
    // The person's input: board clicks, casting and targeting, battle input, sockets and prompts.
    PersonInput& personInput() { return personInput_; }
    const PersonInput& personInput() const { return personInput_; }
    // The match (set-up, facade, seats, result); the facade is read through its const views and changed
    // only through its operations.
    MatchSession& session() override { return session_; }
    const MatchSession& session() const { return session_; }
    GameManager& match() { return session_.match(); }
    const GameManager& match() const { return session_.match(); }
    // The one path of every seat's act here: applied through the match's door, then sent to the peer.
    ActionResult post(const GameAction& action) override { return posting_.post(action); }
    ActionPost& posting() { return posting_; }
    // What this client sends to the network peer and shows of its acting.
    NetworkMirror& mirror() { return mirror_; }
    const NetworkMirror& mirror() const { return mirror_; }
    const GameModeConfig& config() const override { return config_; }
    GameModeConfig& config() { return config_; }
    const std::shared_ptr<MatchContext>& context() const override { return context_; }
    // The board's presentation channels of this controller's matches, fed from the match's events.
    MatchPresentation& presentation() { return *presentation_; }
    // The board-interaction state; replaced by `initialize` with one for the local seat.
    BoardInteraction* interaction() { return state_.get(); }
    const BoardInteraction* interaction() const { return state_.get(); }
    // Moves units cell by cell before the move is applied; created by `initialize`.
    UnitMovementAnimator* movementAnimator() const { return movementAnimator_.get(); }
    // The timed overlays and what they show: one showing at a time per kind, each ended once.
    TimedOverlays& overlays() { return overlays_; }
    const TimedOverlays& overlays() const { return overlays_; }
    const DialogRequests& dialogs() const { return dialogs_; }
    const BoardFocus& focus() const { return focus_; }
    BoardFocus& focus() { return focus_; }
    const MatchStatus& status() const { return status_; }
    MatchStatus& status() override { return status_; }
    const GameOverDisplay& gameOver() const { return gameOver_; }
    GameOverDisplay& gameOver() { return gameOver_; }
    // The screen's callbacks and audio, set by the screen that shows the match.
    GameScreenHooks& screenHooks() override { return hooks_; }

Q_SIGNALS:
    void changed();

private:
    // A reveal-only poker hand that no screen answers closes by itself after this (divided by the speed).
    static constexpr std::int64_t kPokerRevealMs = 3000;
    // The pause between applying a battle-phase scenario and the start of its battle loop.
    static constexpr std::int64_t kScenarioBattleStartMs = 100;

    // ---- What the screen does (GameScreenActions; controller_turn_control.cpp, unified_game_controller.cpp) ----

    void endTurn() override;
    void endMulliganPhase() override;
    void doMulligan() override;
    void togglePause() override;
    void debugAddFlow() override;
    void debugDrawCard() override;
    void onDemolishWall(const UnitRef& wall) override;
    void onUseUnitAbility(const UnitRef& unit, std::int64_t abilityIndex, const CardRef& discardCard) override;
    void onUseItem(const UnitRef& unit, std::int64_t slot) override;
    void onUnequipItem(const UnitRef& unit, std::int64_t slot) override;
    void onPlaceTrap(Position cell) override;
    void answerDiscard(bool discarded) override;
    void discardToHandLimit(const CardRef& card) override;
    void answerPokerGambit(PokerGambitDialogResult result) override;
    void onAnnouncementComplete() override { overlays_.onAnnouncementComplete(); }
    void onPreBattleIntroComplete() override { overlays_.onPreBattleIntroComplete(); }
    void onDrawNotificationComplete() override { overlays_.onDrawNotificationComplete(); }
    void closeSelectionPopup() override;
    void requestRefresh() override { notify(); }
    void clearSelection() override;
    void selectUnit(const UnitRef& unit) override;
    void viewCard(CardRef card, std::optional<std::string> label) override;
    void setVisionMode(SpectatorVisionMode mode) override;
    void setShowDebugOverlay(bool show) override;
    void setMenuOpen(UnitMenu menu, bool open) override;
    void toggleMoves() override;
    void toggleAttacks() override;
    void selectAbilityDiscardCard(int handIndex) override;
    void cancelInputMode(const PersonInputMode& kind) override;
    void setResultBannerMinimized(bool minimized) override;
    void cancelAutoRestartCountdown() override;
    void showError(const std::string& text) override;

    // ---- The bodies of the computer's and the peer's seats (match_seats.h), which the turn loop asks ----
    // (controller_ai_processing.cpp, controller_network_processing.cpp)

    QCoro::Task<void> waitWhilePaused();
    QCoro::Task<void> processAIMainPhase();
    // The computer plays the unit, unless a scenario keeps it out (`aiEnabled` off): then the unit waits
    // `ComputerSeat::kScenarioIdleUnitMs` and passes.
    QCoro::Task<void> processAIBattleUnit(UnitRef unit);
    QCoro::Task<void> processRemoteMainPhase();
    QCoro::Task<void> processRemoteBattleUnit(UnitRef unit);
    // A peer silent for the whole silence limit while this copy waits for it: the match ends for both, the
    // waiting seat winning, unless it is already decided.
    void endMatchForSilentPeer(Player silent);
    // The match has ended here (by the rules, or a result is recorded).
    bool matchDecided() const;

    std::int64_t overlayDurationMs(std::int64_t baseMs) const { return overlays_.durationMs(baseMs); }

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

    static int seatNumber(Player seat) { return quorvane::seatNumber(seat); }
    static Player seatOf(int number) { return quorvane::seatOf(number); }
    const PlayerState& localPlayerState() const;
    const MatchResult& result() const { return session_.result(); }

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
                          },
                          context_->clock, [this] { notify(); }};
    // Every act of a seat here; the computer's acts reach the mirror only in a network match, the person's
    // are taken only for the seats a person here plays.
    ActionPost posting_{session_.match(), mirror_, [this] { notify(); },
                        [this](Player seat) { return config_.isNetworked() || config_.isHumanSeat(seatNumber(seat)); },
                        [this](Player seat) { return personPlaysHere(config_, seatNumber(seat)); }};

    std::unique_ptr<BoardInteraction> state_;
    std::unique_ptr<UnitMovementAnimator> movementAnimator_;

    bool disposed = false;
    // A response window offered to the person here holds this copy for it (`PeerSilence::beginHeld`).
    bool heldByResponse_ = false;
    TaskGuard lifetime;
    TimedOverlays overlays_{context_->clock, lifetime, config_.speedFactor, session_.match(), [this] { notify(); }};
    DialogRequests dialogs_;
    BoardFocus focus_;
    MatchStatus status_;
    GameScreenHooks hooks_;
    GameOverDisplay gameOver_{context_->clock, [this] { notify(); },
                              [this] {
                                  if (hooks_.onAutoRestart)
                                      hooks_.onAutoRestart();
                              }};

    // A new board-interaction state for the seat, whose changes reach the screen and the listeners.
    void resetInteractionState(Player humanSeat);

    // controller_setup.cpp
    QCoro::Task<void> runInitialize(CardPool cardPool);
    void createComputerPlayers();
    // Lays the scenario over the match `initialize` has just built: hands, scrap piles, Flow, gold and
    // turn, terrain, champions and castles, units, socket cards, then the phase (a battle-phase scenario
    // starts its battle loop `kScenarioBattleStartMs` later). Card ids the pool lacks and refused
    // placements are logged and skipped; a starting wall on a cell a scenario names for a piece gives way
    // (controller_scenario.cpp).
    void applyScenario(const ScenarioDefinition& scenario, const CardPool& cardPool);

    // controller_game_over.cpp
    // When the screen first shows a result: the music stops and the victory or defeat sound plays, by seat.
    void soundShownResult();

    // controller_callbacks.cpp
    void wireCallbacks();
    void handlePhaseChanged(GamePhase phase);
    void handleTurnStartEffects(Player seat);
    QCoro::Task<bool> requestDiscard(Player seat);
    // In a network match seat 1's win of a poker gambit is decided on the LAN host's copy (its person's picks,
    // or the best three by cost) and posted as "gambit_picks"; the LAN client's copy shows it reveal-only
    // and takes the posted picks. Seat 2's win and the tie keep the best three by cost on every copy, as does
    // an online copy (the game server keeps the cards itself).
    QCoro::Task<PokerGambitDialogResult> requestPokerGambit(PokerGambitState request);
    // Shows the gambit and waits for the dialog's answer (a reveal nobody here closes closes by itself).
    QCoro::Task<PokerGambitDialogResult> showPokerGambit(PokerGambitState request);
    QCoro::Task<void> networkStart();

    // controller_turn_control.cpp
    QCoro::Task<void> waitForAllAnimationsAndOverlays();
    QCoro::Task<void> waitAndExecuteEndTurn();
    void executeEndTurn();

    // controller_network_processing.cpp
    // Waits for the peer's act within the silence limit (`PeerSilence`); false when the peer fell silent.
    QCoro::Task<bool> awaitPeer(QCoro::Task<void> task);
    // The peer's picks of seat 1's gambit win, waited for within the silence limit; when none come, the match
    // ends for the silent peer.
    QCoro::Task<std::optional<std::vector<int>>> peerGambitPicks();
    // Follows whether a response window waits for the person of a network match here, as a dialog that holds
    // this copy for it.
    void followResponseHold();
    // The mulligan and the set-up of a LAN match: while this seat is done and the peer's is not, this copy waits
    // for the peer within the silence limit, and ends the match for a peer that stays silent.
    QCoro::Task<void> watchOpeningSilence();
    // This seat has kept or redrawn its hand (the mulligan), or placed both pieces (the set-up).
    bool ownOpeningDone() const;

    // A failure of an action by `actor`: shown through `onError` when a person here plays that seat,
    // logged when this client's computer or the peer does.
    void reportActionError(const std::string& text, Player actor) override;
    void playSpot(const std::string& spot) const override;
    void log(const std::string& line) const override;
    void logAs(std::string_view component, const std::string& line) const;
    Clock& clock() const { return context_->clock; }
    template <typename Awaitable>
    auto guarded(Awaitable&& awaitable) {
        return lifetime(std::forward<Awaitable>(awaitable));
    }
    // Awaits another object's task so that `dispose` ends the wait: the task runs on by itself, and
    // the rest of the controller's coroutine never resumes once the controller is disposed.
    QCoro::Task<void> awaitGuarded(QCoro::Task<void> task);

    PersonInput personInput_{
        *this, PersonInput::Parts{config_, session_.match(), state_, movementAnimator_, overlays_, dialogs_, focus_,
                                  status_, mirror_, posting_, hooks_, *this, lifetime, context_->clock}};
    // The animated move that runs, completed with its refusal or failure text (none on success), and the
    // seat whose unit it moves.
    std::shared_ptr<Completer<std::optional<std::string>>> movementCompleter;
    std::optional<Player> movementActor;
    void createMovementAnimator();
    void handleMovementComplete(bool success, const std::optional<std::string>& message, const UnitRef& unit,
                                std::optional<Position> target);
    std::unique_ptr<Completer<bool>> discardCompleter;
    bool discardAwaited() const override { return discardCompleter && !discardCompleter->isCompleted(); }
    void releaseEndPhaseHeldForDiscard(Player seat) override;
    std::uint64_t shownPlayNumber() const override { return activationDisplayNumber; }
    std::unique_ptr<Completer<PokerGambitDialogResult>> pokerGambitCompleter;
    ScopedTimer pokerRevealTimer;
    // The display time of the shown activation; each display has its own number, so that a timer never
    // ends a later display.
    ScopedTimer activationDisplayTimer;
    std::uint64_t activationDisplayNumber = 0;
    // The seat a person's action here is made for: the person's own, or the current one when two people
    // share this client.
    Player personsSeat() const override;
    // A person's play of a hand card through the match's one door: a summon, an item or another card.
    std::optional<std::string> playFromHand(const CardRef& card, CardActivationTargets targets) override;
    void startActivationDisplayTimer(bool resolveWhenDone);

    // The change channel of the screens' views, raised with `changed`, and the parts the views read.
    MatchChanges changes_;
    SocketCastMemo socketCasts_;
    const MatchViewParts viewParts_{session_.match(), state_, config_,   session_,     status_, mirror_,  overlays_,
                                    dialogs_,         focus_, gameOver_, personInput_, *this,   changes_, socketCasts_};
};

}  // namespace quorvane
