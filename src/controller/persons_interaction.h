#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include <QRectF>

#include "controller/person_input_mode.h"
#include "controller/person_prompt.h"
#include "controller/person_selection.h"
#include "model/card_model.h"
#include "model/unit_on_board.h"

namespace quorvane {

struct MatchViewParts;

// What the person's END TURN control shows, the same on every screen that plays a match.
enum class EndTurnHold {
    none,        // the person may end the turn: lit
    notNow,      // not the person's main phase, or the match is over: off
    placeUnit,   // a played unit waits for its cell (or is on show before it asks for one): off, "PLACE UNIT"
    selectTile,  // an activated ability waits for its tile: off, "SELECT TILE"
};

// The person's interaction and turn as a view's viewer may see them (`MatchView::person()`): the active
// targeting or selection mode, what the person has picked and hovers, the card waiting for its cell and
// the unit whose battle turn runs. What would show a card of the person's hand (the mode, the picked and
// hovered cards, the pending placement) is empty for a viewer who may not look into that hand.
// Holds the view's parts, as the view does, so it outlives the view it was taken from.
class PersonsInteraction {
public:
    using CardRef = std::shared_ptr<const CardModel>;
    using UnitRef = std::shared_ptr<UnitOnBoard>;

    explicit PersonsInteraction(const MatchViewParts& parts);

    // The active targeting or selection mode of the person (idle for a viewer who may not look into the
    // person's hand), and what the person has picked and hovers.
    const PersonInputMode& inputMode() const;
    const PersonSelection& selection() const;
    // The unit on the selected cell, or null.
    UnitRef selectedUnit() const;
    // The selected and the hovered card of the person's hand, null for a viewer who may not look into it.
    CardRef selectedCard() const;
    CardRef hoveredCard() const;
    // Where the selected card stands in the person's hand now (it follows the card), or none.
    std::optional<int> selectedCardIndex() const;
    // The person's summoned unit card waiting for its cell (none for a viewer who may not look into the
    // person's hand).
    const std::optional<PendingUnitPlacement>& pendingPlacement() const;

    // The unit whose battle turn runs, or null.
    const UnitRef& currentBattleUnit() const;
    // A person here plays the unit's seat (`personPlaysHere`): its popup may offer commands. Another seat's
    // unit is only shown, whoever plays it (the peer, the computer, nobody for a spectator).
    bool commands(const UnitOnBoard& unit) const;
    // A unit card waits for its cell (chosen, or paid and not yet placed).
    bool isWaitingForPlacement() const;
    // A summoned unit card is paid for and waits for its cell.
    bool paidUnitWaitsForCell() const;
    // A paid unit waits for its cell, or the person's played unit is on show and will ask for one, and a cell is
    // free for it: the turn cannot end yet.
    bool placementHoldsTheTurn() const;
    // Whether the person may end the turn now, and what holds it when not.
    EndTurnHold endTurnHold() const;
    // Where the board last drew the selected element: the selection popup's anchor, none while closed.
    const std::optional<QRectF>& selectedElementRect() const;
    // Changes each time the selected unit's cells are asked for again (the board then reports them anew).
    std::uint64_t selectionAnchorRequest() const;
    // The unit card paid for and waiting for its cell, null for a viewer who may not look into the
    // person's hand.
    CardRef paidCardAwaitingCell() const;
    // The standby or response prompt waiting for a seat a person plays on this client (none for a
    // spectator): its effects are that seat's own.
    std::optional<PersonPrompt> prompt() const;
    // The seat that must discard down to the hand limit, while it must.
    std::optional<Player> handLimitDiscardSeat() const;

private:
    // The viewer may look into the person's hand.
    bool showsHand() const;

    const MatchViewParts& parts_;
};

}  // namespace quorvane
