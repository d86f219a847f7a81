#pragma once

#include <cstdint>
#include <memory>

#include "model/card_model.h"
#include "model/poker_hand.h"
#include "model/position.h"

namespace quorvane {

class BoardInteraction;
class PersonInput;
class UnitOnBoard;

// What the widgets of a game screen do to the match: turn control, the unit menu's acts, the answers to
// the screen's dialogs, the ends of the overlays they draw and the person's taps and casts. Implemented
// over the game controller (`UnifiedGameController::actions()`); the widgets read through the match view.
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

    // ---- The person's taps and casts ----

    virtual PersonInput& personInput() = 0;
    // The person's board-interaction state (selection, open menus, vision mode, the card on show in the
    // info panel); null until the match is set up.
    virtual BoardInteraction* interaction() = 0;
    // Closes the selection popup; what is selected stays selected.
    virtual void closeSelectionPopup() = 0;
    // The screen changed what it shows beside the match (a dialog opened or closed): its readers read again.
    virtual void requestRefresh() = 0;

protected:
    ~GameScreenActions() = default;
};

}  // namespace quorvane
