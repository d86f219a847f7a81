/*
 * Answers a view's questions about the person's input by reading the shared match parts afresh on
 * each call and keeping no state of its own. Answers that would reveal a hand card first pass
 * through one visibility check and come back idle, empty or null when it fails. The rest are
 * forwarded unfiltered, and the end-of-turn answer combines match state, placement and input mode.
 */
#include "controller/persons_interaction.h"

#include <variant>

#include "controller/board_focus.h"
#include "controller/board_interaction.h"
#include "controller/game_mode_config.h"
#include "controller/match_running.h"
#include "controller/match_seat.h"
#include "controller/match_view.h"
#include "controller/match_view_parts.h"
#include "controller/person_input.h"
#include "controller/shown_result.h"

namespace quorvane {

// Only a reference is kept, so the parts must outlive this object.
PersonsInteraction::PersonsInteraction(const MatchViewParts& parts) : parts_(parts) {}

bool PersonsInteraction::showsHand() const {
    const MatchView view(parts_);
    return view.mayLookInto(view.personsSeat());
}

const PersonInputMode& PersonsInteraction::inputMode() const {
    static const PersonInputMode kIdle;
    return showsHand() ? parts_.interaction->inputMode() : kIdle;
}

const PersonSelection& PersonsInteraction::selection() const {
    return parts_.interaction->selection();
}

PersonsInteraction::UnitRef PersonsInteraction::selectedUnit() const {
    return parts_.interaction->selectedUnit();
}

PersonsInteraction::CardRef PersonsInteraction::selectedCard() const {
    return showsHand() ? parts_.interaction->selectedCard() : nullptr;
}

PersonsInteraction::CardRef PersonsInteraction::hoveredCard() const {
    return showsHand() ? parts_.interaction->hoveredCard() : nullptr;
}

std::optional<int> PersonsInteraction::selectedCardIndex() const {
    return parts_.interaction->selectedCardIndex();
}

const std::optional<PendingUnitPlacement>& PersonsInteraction::pendingPlacement() const {
    static const std::optional<PendingUnitPlacement> kNone;
    return showsHand() ? parts_.interaction->pendingPlacement() : kNone;
}

const PersonsInteraction::UnitRef& PersonsInteraction::currentBattleUnit() const {
    return parts_.focus.currentBattleUnit();
}

bool PersonsInteraction::commands(const UnitOnBoard& unit) const {
    return personPlaysHere(parts_.config, seatNumber(unit.owner));
}

bool PersonsInteraction::isWaitingForPlacement() const {
    // Not filtered by `showsHand()`: a viewer barred from the hand learns that a placement waits,
    // but not which card.
    return parts_.interaction->pendingPlacement() || parts_.focus.pendingPlacementCard();
}

bool PersonsInteraction::paidUnitWaitsForCell() const {
    return parts_.focus.pendingPlacementCard() != nullptr;
}

bool PersonsInteraction::placementHoldsTheTurn() const {
    return parts_.running.placementHoldsTheTurn();
}

EndTurnHold PersonsInteraction::endTurnHold() const {
    const MatchView view(parts_);
    // `hasMatch()` must stay first: the short circuit keeps phase, seat and result from being read
    // without a match.
    if (!view.hasMatch() || parts_.running.isDisposed() || view.phase() != GamePhase::mainPhase ||
        view.currentSeat() != view.personsSeat() || view.result().winnerName())
        return EndTurnHold::notNow;
    // Tested before the ability's tile, so when both wait the answer is `placeUnit`.
    if (placementHoldsTheTurn())
        return EndTurnHold::placeUnit;
    // Reads the mode directly, because `inputMode()` turns idle for a viewer barred from the hand
    // and the hold would then show as `none`.
    if (std::holds_alternative<input_mode::AbilityPlacementTargeting>(parts_.interaction->inputMode()))
        return EndTurnHold::selectTile;
    return EndTurnHold::none;
}

const std::optional<QRectF>& PersonsInteraction::selectedElementRect() const {
    return parts_.focus.selectedElementRect();
}

std::uint64_t PersonsInteraction::selectionAnchorRequest() const {
    return parts_.focus.selectionAnchorRequest();
}

PersonsInteraction::CardRef PersonsInteraction::paidCardAwaitingCell() const {
    return showsHand() ? parts_.focus.pendingPlacementCard() : nullptr;
}

std::optional<PersonPrompt> PersonsInteraction::prompt() const {
    return parts_.person.personPrompt();
}

std::optional<Player> PersonsInteraction::handLimitDiscardSeat() const {
    return parts_.person.discardRequestSeat();
}

}  // namespace quorvane
