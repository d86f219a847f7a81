#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "controller/person_input_mode.h"
#include "controller/person_selection.h"
#include "model/card_model.h"
#include "model/poker_hand.h"
#include "model/position.h"

namespace quorvane {

class UnitOnBoard;

// What the widgets of a game screen do to the match: turn control, the unit menu's acts, the answers to
// the screen's dialogs, the ends of the overlays they draw and what the person selects beside the taps.
// Implemented over the game controller (`UnifiedGameController::actions()`); the widgets read through the
// match view, and the person's taps and casts reach them as the small inputs `PersonInput` implements.
class GameScreenActions {
public:
    using UnitRef = std::shared_ptr<UnitOnBoard>;
    using CardRef = std::shared_ptr<const CardModel>;

    // ---- Turn control ----

    // Refused while a summoned unit waits for its cell and one is free: the card has left the hand and been
    // paid for. A mode being aimed ends as its cancel would, when the turn ends.
    virtual void endTurn() = 0;
    virtual void endMulliganPhase() = 0;
    virtual void doMulligan() = 0;
    virtual void togglePause() = 0;
    // Development aids: only in the debug app mode; elsewhere they change nothing.
    virtual void debugAddFlow() = 0;
    virtual void debugDrawCard() = 0;

    // ---- The unit menu ----

    virtual void onDemolishWall(const UnitRef& wall) = 0;
    virtual void onUseUnitAbility(const UnitRef& unit, std::int64_t abilityIndex,
                                  const CardRef& discardCard = nullptr) = 0;
    virtual void onUseItem(const UnitRef& unit, std::int64_t slot) = 0;
    virtual void onUnequipItem(const UnitRef& unit, std::int64_t slot) = 0;
    // Sets the selected trap card of the hand on the cell; a refusal reaches the person as an error text.
    virtual void onPlaceTrap(Position cell) = 0;

    // ---- Dialog answers ----

    // Answers the pending hand-limit discard (true: the cards were discarded) or poker-hand request; the
    // request is cleared; a second answer is ignored.
    virtual void answerDiscard(bool discarded) = 0;
    // Discards one card of the pending hand-limit discard's seat.
    virtual void discardToHandLimit(const CardRef& card) = 0;
    virtual void answerPokerGambit(PokerGambitDialogResult result) = 0;

    // ---- Overlays the screen draws ----

    virtual void onAnnouncementComplete() = 0;
    virtual void onPreBattleIntroComplete() = 0;
    virtual void onDrawNotificationComplete() = 0;

    // ---- The person's view of the board ----

    // Closes the selection popup; what is selected stays selected.
    virtual void closeSelectionPopup() = 0;
    // The screen changed what it shows beside the match (a dialog opened or closed): its readers read again.
    virtual void requestRefresh() = 0;

    // ---- The person's selection, the result banner and refusals ----

    // Clears what the person has selected (the hand card stays; see `BoardInteraction::clearSelection`).
    virtual void clearSelection() = 0;
    // Selects the unit (the person's own or another seat's, as the board shows it).
    virtual void selectUnit(const UnitRef& unit) = 0;
    // Shows the card in the info panel under the label (a card named in the action log).
    virtual void viewCard(CardRef card, std::optional<std::string> label) = 0;
    // The spectator's vision (whose sight the board shows) and the development overlay of the board.
    virtual void setVisionMode(SpectatorVisionMode mode) = 0;
    virtual void setShowDebugOverlay(bool show) = 0;
    virtual void setMenuOpen(UnitMenu menu, bool open) = 0;
    // Shows or hides the selected unit's move and attack cells.
    virtual void toggleMoves() = 0;
    virtual void toggleAttacks() = 0;
    // Picks the hand card at that index to pay an ability's discard cost.
    virtual void selectAbilityDiscardCard(int handIndex) = 0;
    // Ends the person's mode, as its cancel would, when it is of the kind of `kind`; else changes nothing.
    virtual void cancelInputMode(const PersonInputMode& kind) = 0;
    virtual void setResultBannerMinimized(bool minimized) = 0;
    virtual void cancelAutoRestartCountdown() = 0;
    // Tells the person why something was refused (the screen's error callback), when a screen listens.
    virtual void showError(const std::string& text) = 0;

protected:
    ~GameScreenActions() = default;
};

}  // namespace quorvane
