#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "controller/person_input_mode.h"
#include "controller/person_selection.h"
#include "model/card_model.h"
#include "model/game_enums.h"
#include "model/position.h"
#include "presentation/game_action_log.h"

namespace quorvane {

class GameManager;
struct PlayerState;
class UnitOnBoard;

// The board-interaction state of one running match: what the person has picked on the game screen and
// which targeting or selection mode is active. It holds no rules: the controller computes candidate
// lists and hands them over when a mode starts; the state stores them and the mode answers membership.
//
// One mode at a time: the active mode is one `PersonInputMode` (idle or one targeting or selection mode
// with its own card, candidates, picks and limits), so starting a mode ends any other. The selections
// (`PersonSelection`: board, hand, inspected cell, socket for casting, viewed card, the move and attack
// modes, the unit menus, hover) are no such mode and stay beside it, as does a summoned unit waiting for
// its cell.
//
// It is no change notifier itself: every operation that changes it (all but the readers and the writes
// marked silent) ends by calling `onChanged` exactly once; after a silent write the writer notifies.
class BoardInteraction {
public:
    using UnitRef = std::shared_ptr<UnitOnBoard>;
    using CardRef = std::shared_ptr<const CardModel>;

    BoardInteraction(const GameManager& gameManager, std::function<void()> onChanged,
                     Player humanPlayer = Player::player1);
    BoardInteraction(const BoardInteraction&) = delete;
    BoardInteraction& operator=(const BoardInteraction&) = delete;

    // ---- Readers (no change callback) ----

    Player humanPlayer() const { return humanPlayer_; }
    // The log of the match's actions as this person reads it.
    GameActionLog& actionLog() { return actionLog_; }
    const GameActionLog& actionLog() const { return actionLog_; }
    // What the person has picked beside the active mode, read whole.
    const PersonSelection& selection() const { return selection_; }
    // The unit the match state holds on the selected cell (any cell of a footprint finds it), or null.
    UnitRef selectedUnit() const;
    // The selected hand card and where it stands in the hand now: the selection follows the card `selectCard`
    // chose, never its index (copies that share one record are one card to the match, which plays the first
    // of them; the selection keeps to the copy nearest its place). None once that card has left the hand.
    CardRef selectedCard() const;
    std::optional<int> selectedCardIndex() const;
    // The hand card at the hovered index, null when the index lies outside the hand.
    CardRef hoveredCard() const;
    // `humanPlayer` outside spectator mode; in it the chosen seat, none for `showAll` (nothing fogged).
    std::optional<Player> visionPlayer() const;
    // The active mode, and the active mode when it is a `Mode` (else null); each mode answers whether a
    // unit, cell or slot is among its candidates or picks.
    const PersonInputMode& inputMode() const { return mode_; }
    template <typename Mode>
    const Mode* activeMode() const {
        return std::get_if<Mode>(&mode_);
    }
    // The summoned unit card waiting for its cell, beside any mode.
    const std::optional<PendingUnitPlacement>& pendingPlacement() const { return placement_; }

    // ---- Silent writes (the writer notifies) ----

    // The selected cell, none for nothing.
    void setSelectedPosition(std::optional<Position> value) { selection_.selectedPosition = std::move(value); }
    void setShowDebugOverlay(bool value) { selection_.showDebugOverlay = value; }
    // Moves the hand selection to where its card stands now, or clears it once the card has left the hand.
    // The controller calls it before every change notification, so the views read the card's place.
    void followSelectedCard();

    // ---- Selection, menus and hover ----

    void selectUnit(const UnitRef& unit, bool isEnemy = false);
    void selectCard(int index);
    void selectTile(Position cell);
    void setViewingCard(CardRef card, std::optional<std::string> label);
    void selectSocketedCardForCast(int slot);
    void toggleMoves();
    void toggleAttacks();
    void selectAttackType(std::string manifest);
    // Opening the attack-type menu ends the move and attack modes, the chosen attack type and the items
    // menu; opening the items menu the move and attack modes, the attack-type menu and the chosen attack
    // type; opening the abilities menu all these and the ability's discard pick. Closing the attack-type
    // menu drops the chosen attack type, closing the abilities menu the discard pick.
    void setMenuOpen(UnitMenu menu, bool open);
    void selectAbilityDiscardCard(int index);
    void setHoveredPosition(std::optional<Position> cell);
    void setHoveredCardIndex(std::optional<int> index);
    void enableSpectatorMode();
    void setVisionMode(SpectatorVisionMode mode);

    // ---- Starting and ending a mode ----

    // Makes `mode` the active mode, ending any other. What else it clears depends on the mode: a card's
    // targeting the board selection, the inspected cell, the move and attack modes and the viewed card; a
    // discard cost the hand selection; a tribute the board and hand selection, the inspected cell, the
    // move and attack modes and the menus; a unit's ability targeting all of these and the viewed card, and
    // a battle ability's targeting keeps the Flow amount already chosen for it. Starting the Flow-amount
    // popup (`AbilityCostChoice`) is silent, as the battle-phase input writes it.
    void start(PersonInputMode mode);
    // Ends the active mode when it is a `Mode` (another active mode stays) and clears its selections: a
    // card's targeting also the hand selection and the viewed card (unit targeting also the socket picked
    // for casting); socket targeting also ends two-socket and swap targeting, and battle-ability targeting
    // and the Flow-amount popup end each other.
    template <typename Mode>
    void cancel() {
        cancelKind(PersonInputMode(std::in_place_type<Mode>));
    }
    // Silent: an amount chosen in the Flow-amount popup keeps the unit, now aimed at nothing until
    // targeting starts; abandoning ends the popup or the ability's targeting.
    void chooseAbilityCost(int amount);
    void abandonBattleAbility();
    // Silent: a summoned unit card waits for one of the cells, or waits no more.
    void startUnitPlacement(CardRef card, std::vector<Position> cells);
    void endUnitPlacement();

    // ---- Picking within a mode ----

    // In tribute selection: nothing at all (no callback) for a unit that is no candidate; otherwise
    // removes a picked unit or adds one while fewer than required are picked. In swap targeting: removes a
    // picked unit or adds one while fewer than 2 are picked; the candidates are not tested.
    void togglePick(const UnitRef& unit);
    // In two-socket targeting: removes a picked slot or adds one while fewer than 2 are picked.
    void togglePick(SocketReference socket);
    // In discard-cost selection: nothing at all (no callback) for the index of the card being cast;
    // otherwise removes a picked index or adds one while fewer than required are picked.
    void togglePick(int handIndex);

    // Ends the active mode and every menu (a summoned unit waiting for its cell keeps waiting: only
    // `endUnitPlacement` ends that); unless `keepViewingCard` it also
    // empties the board and hand selection, the inspected cell and the viewed card. With
    // `keepViewingCard` the board selection and the inspected cell stay, and a selected hand card becomes
    // the viewed card: a card that has just left the hand is shown still, and the card that slides into
    // its place is not selected. Hover and the spectator settings stay.
    void clearSelection(bool keepViewingCard = false);

private:
    void changed() const;
    const PlayerState& humanPlayerState() const;
    const std::vector<CardRef>& currentHand() const;
    void cancelKind(const PersonInputMode& kind);
    void resetForUnitAbilityMode();
    void clearBoardSelection();
    void clearMoveAndAttack();
    void clearViewingCard();
    void clearMenus();
    // Board selection, inspected cell, move and attack modes and viewed card; the hand card stays.
    void standardReset();
    // Ends the active mode when it is one of `Modes`.
    template <typename... Modes>
    void endModes() {
        if ((std::holds_alternative<Modes>(mode_) || ...))
            mode_ = input_mode::Idle{};
    }

    const GameManager& gameManager_;
    std::function<void()> onChanged_;
    Player humanPlayer_;
    GameActionLog actionLog_;
    PersonSelection selection_;
    PersonInputMode mode_;
    std::optional<PendingUnitPlacement> placement_;
    // The card `selectCard` chose: the hand selection follows it.
    CardRef selectedHandCard_;
};

}  // namespace quorvane
