#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QCoro/QCoroTask>
#include <QRectF>

#include "chain/activatable_effect.h"
#include "controller/board_input.h"
#include "controller/discard_input.h"
#include "controller/hand_input.h"
#include "controller/person_input_host.h"
#include "controller/person_input_mode.h"
#include "controller/person_prompt.h"
#include "controller/popup_input.h"
#include "controller/prompt_input.h"
#include "controller/socket_input.h"
#include "foundation/clock.h"
#include "model/card_activation.h"
#include "model/card_model.h"
#include "model/game_action.h"
#include "model/game_enums.h"
#include "model/position.h"

namespace quorvane {

class ActionPost;
class BoardFocus;
class BoardInteraction;
class DialogRequests;
class GameManager;
class GameScreenActions;
class MatchStatus;
class NetworkMirror;
class TaskGuard;
class TimedOverlays;
class UnitMovementAnimator;
class UnitOnBoard;
struct GameModeConfig;
struct GameScreenHooks;
struct PlayerState;

// The person's input of one game screen: the board clicks, card casting and its targeting and selection
// modes, the battle-phase input of the person's units, the socket operations, what the turn loop waits
// for from a person and the person's own discard. It writes the board-interaction state and acts
// through the match's one door; refusals reach the person through the screen's `onError`. Owned by the
// game controller (`UnifiedGameController::personInput()`), which hands it the parts it reads and sets
// and answers the operations of `PersonInputHost`. The widgets of the game screen each get the part they
// use: `BoardInput`, `HandInput`, `PopupInput`, `SocketInput`, `PromptInput` and `DiscardInput`.
class PersonInput : public BoardInput,
                    public HandInput,
                    public PopupInput,
                    public SocketInput,
                    public PromptInput,
                    public DiscardInput {
public:
    using UnitRef = std::shared_ptr<UnitOnBoard>;
    using CardRef = std::shared_ptr<const CardModel>;

    // What the person's input reads and sets; each outlives it.
    struct Parts {
        const GameModeConfig& config;
        GameManager& match;
        // Replaced when the match is set up: read through the owner's pointer at each use.
        const std::unique_ptr<BoardInteraction>& board;
        const std::unique_ptr<UnitMovementAnimator>& movement;
        TimedOverlays& overlays;
        DialogRequests& dialogs;
        BoardFocus& focus;
        const MatchStatus& status;
        const NetworkMirror& mirror;
        // The one path of the person's acts.
        ActionPost& posting;
        // The screen's error callback and click filter.
        const GameScreenHooks& hooks;
        // The trap placement and the answer to a hand-limit discard.
        GameScreenActions& actions;
        // Ends the waits of the person's input when the controller is disposed.
        TaskGuard& lifetime;
        Clock& clock;
    };

    PersonInput(PersonInputHost& host, const Parts& parts);
    PersonInput(const PersonInput&) = delete;
    PersonInput& operator=(const PersonInput&) = delete;

    // ---- Board clicks (person_input_cell_taps.cpp) ----

    // A primary click on a cell showing `unit` (or none); returns once handled, attacks and battle
    // abilities awaited inside. Refusals reach the person through `onError`.
    QCoro::Task<void> onCellTap(Position cell, UnitRef unit) override;
    // A secondary click: inspects the cell.
    void onCellSecondaryTap(Position cell) override;
    // Where the board drew the selected element; moves of at most 1 pixel on every edge are ignored.
    void onSelectedElementPositionChanged(QRectF rect) override;

    // ---- What the pointer selects and hovers (person_input_selection.cpp) ----

    // The cell under the pointer on the board, none when it left the board.
    void hoverCell(std::optional<Position> cell) override;
    void selectCard(int index) override;
    // Clears what the person has selected (see `BoardInteraction::clearSelection`).
    void clearSelection() override;
    void hoverCard(std::optional<int> index) override;
    void toggleDiscardPick(int index) override;

    // ---- Battle-phase input (person_input_battle.cpp) ----

    // Starts the battle turn of a unit whose seat a person here plays (wired to the turn loop).
    void handleBattlePhaseUnitTurn(UnitRef unit);
    void onWaitBattleAction() override;
    void onAttackTypeSelected(const std::string& manifest) override;
    QCoro::Task<void> onUseBattleAbility(UnitRef unit) override;
    void onAbilityCostSelected(int amount) override;
    void onAbilityCostCancelled() override;

    // ---- What the turn loop waits for from a person (person_input_prompts.cpp) ----

    // The hand-limit discard request, taken by the screen that answers it: the seat's state, or null when
    // no request waits (or it was taken already, or is answered). The request's field is cleared.
    const PlayerState* takeDiscardRequest() override;
    // Discards the cards at these indices of the requesting seat's hand and answers the request with true:
    // checked (a request is open, the indices exist, differ and bring the hand down to the hand limit, no
    // further), logged, and sent to the peer as one "discard" action. The refusal text otherwise, with
    // nothing changed.
    std::optional<std::string> discardForHandLimit(const std::vector<int>& handIndices) override;
    // The seat whose hand-limit discard is open (taken or not), or none.
    std::optional<Player> discardRequestSeat() const override;

    // ---- The person's own discard from the card detail (person_input_hand_discard.cpp) ----

    // Why the person may not discard the card at this index of their own hand now, or none: only in
    // their own main phase, never in spectator mode or a network match, and not a card being played.
    std::optional<std::string> handDiscardRefusal(int handIndex) const override;
    // Discards that card to the person's scrap pile, logs it and clears a selection at or after it; the
    // refusal text otherwise, with nothing changed.
    std::optional<std::string> discardFromHand(int handIndex) override;

    // What a person here must answer before the match goes on (`PersonPrompt`); none otherwise.
    using PersonPrompt = quorvane::PersonPrompt;
    std::optional<PersonPrompt> personPrompt() const;
    void continueStandbyPhase() override;
    void passResponseWindow() override;
    // Activates the pool's effect at `index` (aimed at the first fitting unit when it needs one); the
    // refusal text goes to `onError` and is returned.
    std::optional<std::string> useResponseEffect(std::size_t index) override;

    // ---- Card casting and targeting (person_input_casting.cpp) ----

    // Plays the selected hand card at once or enters the targeting or selection mode it needs.
    void onCastCard() override;
    // Ends every aiming mode as its cancel would, the card still in the hand or in its socket slot and
    // nothing paid: no aiming outlives the turn.
    void cancelAiming();
    // Starts the activation of the card with the target unit (none for an untargeted card), from the hand or
    // from the socket slot its cast began in.
    void castSpellWithTarget(const CardRef& card, const UnitRef& target);
    void confirmTributeSelection() override;
    void cancelTributeSelection() override;
    void confirmDiscardCostAndCast() override;
    void confirmSwapSelection();
    // Casts the card of the open cell aim (a spell's, or a socketed trap's) at the cell.
    void confirmSpellTilePlacement(Position cell);
    void confirmLumenarSocketTarget(Player owner, int slot) override;
    void handleDualLumenarSocketSelection(Player owner, int slot) override;

    // ---- Socket operations (person_input_sockets.cpp) ----

    // Slot codes 0 to 4 socket face-down, 100 to 104 face-up into slot code - 100.
    void onSocketCard(int slotCode) override;
    void onSocketSlotTap(int slot) override;
    void onSelectSocketForCast(int slot) override;
    void onSocketCardTap(const CardRef& card, const std::string& label) override;
    void onToggleSocketEnabled(int slot) override;
    void onCastFromSocket(int slot) override;
    void showFaceUpSocketBanner(const CardRef& card, Player seat);

private:
    // Selects a unit clicked outside every mode (enemies only while visible or fogged to the local seat).
    void handleUnitSelection(const UnitRef& unit);
    // Places the current player's champion or castle during set-up.
    QCoro::Task<void> handleSetupTap(Position cell);
    void onEquipItem(const CardRef& item, const UnitRef& unit);
    // Uses the activated ability being placed at the cell (person_input_cell_taps_confirm.cpp).
    void executeActivatedAbilityPlacement(Position cell);
    // Uses the aimed battle ability of the open ability's unit at the cell.
    QCoro::Task<void> executeBattleAbility(Position cell);
    void confirmDualLumenarSocketTarget();
    void playFaceUpContinuousSocketActivation(const CardRef& card, Player seat);
    bool isUnitMoving() const;
    bool isLocalSeat(Player seat) const;
    // The unit may be shown to the local seat: its own, or visible or fogged to it.
    bool mayInspect(const UnitOnBoard& unit) const;
    bool tapAcrossBattleTurn(const UnitRef& selected);
    // The unit's berserk turn runs by itself: says so and answers true.
    bool refusedWhileBerserk(const UnitRef& unit);
    // The act is for a seat, or with a unit, that the person does not play: says so and answers true. Asked
    // before an aim or a move shown cell by cell begins; every act is asked again where it is posted.
    bool refusedForAnotherSeat(const GameAction& action);
    void endPersonsBattleAction();
    std::optional<Position> snapToAnchor(Position cell, const std::vector<Position>& anchors, int width,
                                         int height) const;
    void placePendingUnit(Position cell);
    // A cast from a socket slot waiting for its aim: the card stays in its slot until the cast starts, so
    // that a cancelled aiming leaves it there.
    struct PendingSocketCast {
        int slot = 0;
        CardRef card;
    };
    std::optional<PendingSocketCast> pendingSocketCast;
    // The slot the card being aimed is cast from, while it still holds the card; none for a hand card.
    std::optional<int> socketSlotOfCast(const CardRef& card) const;
    // Plays the card whose aim is complete with its picks: from its socket slot when its cast began there,
    // else from the hand. The door's refusal otherwise.
    std::optional<std::string> playAimedCard(const CardRef& card, CardActivationTargets targets);
    // Starts the play of the human player's socketed card; the door's refusal otherwise.
    std::optional<std::string> castFromSocketNow(int slot, CardActivationTargets targets);

    PersonInputHost& host_;
    const GameModeConfig& config_;
    GameManager& match_;
    const std::unique_ptr<BoardInteraction>& board_;
    const std::unique_ptr<UnitMovementAnimator>& movement_;
    TimedOverlays& overlays_;
    DialogRequests& dialogs_;
    BoardFocus& focus_;
    const MatchStatus& status_;
    const NetworkMirror& mirror_;
    ActionPost& posting_;
    const GameScreenHooks& hooks_;
    GameScreenActions& actions_;
    TaskGuard& lifetime_;
    // The seat of the hand-limit discard request taken by the screen.
    std::optional<Player> takenDiscardSeat_;
    // The face-up socket banner's own time: a banner never ends or delays a card play's display.
    ScopedTimer socketBannerTimer_;
    std::uint64_t socketBannerNumber_ = 0;
};

}  // namespace quorvane
