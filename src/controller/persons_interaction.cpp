#include "controller/persons_interaction.h"

#include "controller/match_view.h"

namespace quorvane {

PersonsInteraction::PersonsInteraction(const UnifiedGameController& controller) : controller_(controller) {}

bool PersonsInteraction::showsHand() const {
    const MatchView view(controller_);
    return view.mayLookInto(view.personsSeat());
}

const PersonInputMode& PersonsInteraction::inputMode() const {
    static const PersonInputMode kIdle;
    return showsHand() ? controller_.interaction()->inputMode() : kIdle;
}

const PersonSelection& PersonsInteraction::selection() const {
    return controller_.interaction()->selection();
}

PersonsInteraction::UnitRef PersonsInteraction::selectedUnit() const {
    return controller_.interaction()->selectedUnit();
}

PersonsInteraction::CardRef PersonsInteraction::selectedCard() const {
    return showsHand() ? controller_.interaction()->selectedCard() : nullptr;
}

PersonsInteraction::CardRef PersonsInteraction::hoveredCard() const {
    return showsHand() ? controller_.interaction()->hoveredCard() : nullptr;
}

std::optional<int> PersonsInteraction::selectedCardIndex() const {
    return controller_.interaction()->selectedCardIndex();
}

const std::optional<PendingUnitPlacement>& PersonsInteraction::pendingPlacement() const {
    static const std::optional<PendingUnitPlacement> kNone;
    return showsHand() ? controller_.interaction()->pendingPlacement() : kNone;
}

const PersonsInteraction::UnitRef& PersonsInteraction::currentBattleUnit() const {
    return controller_.focus().currentBattleUnit();
}

bool PersonsInteraction::isWaitingForPlacement() const {
    return controller_.interaction()->pendingPlacement() || controller_.focus().pendingPlacementCard();
}

bool PersonsInteraction::paidUnitWaitsForCell() const {
    return controller_.focus().pendingPlacementCard() != nullptr;
}

bool PersonsInteraction::placementHoldsTheTurn() const {
    return controller_.placementHoldsTheTurn();
}

const std::optional<QRectF>& PersonsInteraction::selectedElementRect() const {
    return controller_.focus().selectedElementRect();
}

std::uint64_t PersonsInteraction::selectionAnchorRequest() const {
    return controller_.focus().selectionAnchorRequest();
}

PersonsInteraction::CardRef PersonsInteraction::paidCardAwaitingCell() const {
    return showsHand() ? controller_.focus().pendingPlacementCard() : nullptr;
}

std::optional<PersonInput::PersonPrompt> PersonsInteraction::prompt() const {
    return controller_.personInput().personPrompt();
}

std::optional<Player> PersonsInteraction::handLimitDiscardSeat() const {
    return controller_.personInput().discardRequestSeat();
}

}  // namespace quorvane
