/*
 * Takes a selected card from the first click to the accepted play. planCast yields a refusal, an
 * immediate cast or a board mode that gathers picks; each confirmation reads its picks from that
 * mode and passes them to playAimedCard, which uses pendingSocketCast to tell a play from the hand
 * from a cast out of a socket slot. A play answers with an optional text, empty when accepted.
 * Tribute, swap and socket confirmations end their mode only on acceptance, so a refused choice
 * can be corrected in place.
 */
#include <optional>
#include <utility>
#include <variant>

#include "controller/board_focus.h"
#include "controller/board_interaction.h"
#include "controller/cast_plan.h"
#include "controller/person_input.h"
#include "controller/timed_overlays.h"
#include "match/game_manager.h"
#include "match/trap_setting.h"
#include "model/seat_sight.h"
#include "rules/cost_rules.h"

// Playing a card from the human player's hand: `onCastCard` starts the activation at once or enters
// the targeting or selection mode the card needs, with its candidates; the confirmations start the
// activation through the facade with the picks.

namespace quorvane {

// ---- Casting ----

void PersonInput::onCastCard() {
    if (overlays_.showActivationOverlay())
        return;
    if (focus_.pendingPlacementCard())
        return host_.reportActionError("Place summoned unit first", board_->humanPlayer());
    const CardRef card = board_->selectedCard();
    if (!card)
        return;
    // A socketed card that waited for its target is no longer being cast.
    pendingSocketCast.reset();
    // A discard cost may not pick the card itself: it needs the card's place in the hand.
    const std::optional<int> castIndex = board_->selectedCardIndex();
    if (card->requiresDiscard() && !castIndex)
        return;
    // The -1 is passed only for a card without a discard cost, since a discarding card with no
    // known index has already returned above.
    CastPlan plan = planCast(match_, board_->humanPlayer(), card, castIndex.value_or(-1));
    if (plan.refusal)
        return host_.reportActionError(*plan.refusal, board_->humanPlayer());
    // Idle means that the plan needs no picks, so the card is cast at once with no target.
    if (std::holds_alternative<input_mode::Idle>(plan.mode))
        return castSpellWithTarget(card, nullptr);
    board_->start(std::move(plan.mode));
    focus_.setSelectedElementRect({});
    host_.notify();
}

// Serves casts without a target, where target is null, and casts at a unit, where onCellTap has
// already ended the targeting mode. A refusal leaves the selection as it is.
void PersonInput::castSpellWithTarget(const CardRef& card, const UnitRef& target) {
    if (!card)
        return;
    if (std::optional<std::string> refusal = playAimedCard(card, {.targetUnit = target}))
        return host_.reportActionError(*refusal, board_->humanPlayer());
    board_->clearSelection(true);
    focus_.setSelectedElementRect({});
    host_.notify();
}

// Gives a slot only while two things hold: the card is the one waiting in pendingSocketCast, and
// that slot still contains it. If the card waits for slot 2 but slot 2 has since been emptied, the
// answer is empty and playAimedCard treats the card as a hand card. The stored slot must be a
// valid index.
std::optional<int> PersonInput::socketSlotOfCast(const CardRef& card) const {
    if (!card || !pendingSocketCast || pendingSocketCast->card != card)
        return std::nullopt;
    const auto& socketed =
        match_.state().getPlayerState(host_.personsSeat()).sockets[static_cast<std::size_t>(pendingSocketCast->slot)];
    if (!socketed || socketed->card != card)
        return std::nullopt;
    return pendingSocketCast->slot;
}

// The single way from a finished aim to the match. The slot is looked up afresh for each play, so
// callers need not know where the card comes from.
std::optional<std::string> PersonInput::playAimedCard(const CardRef& card, CardActivationTargets targets) {
    const std::optional<int> slot = socketSlotOfCast(card);
    if (!slot)
        return host_.playFromHand(card, std::move(targets));
    std::optional<std::string> refusal = castFromSocketNow(*slot, std::move(targets));
    // A refused pick leaves the aiming open, the card still in its slot.
    if (!socketSlotOfCast(card))
        pendingSocketCast.reset();
    return refusal;
}

// ---- Confirmations ----

void PersonInput::confirmTributeSelection() {
    const auto* tribute = board_->activeMode<input_mode::TributeSelection>();
    if (!tribute || !tribute->card)
        return;
    const int required = tribute->required;
    // With 2 required and 1 picked, the person is told to select 2 units and the mode stays open.
    // The test sets a minimum only: picks beyond the number pass on to the play.
    if (static_cast<int>(tribute->picks.size()) < required)
        return host_.reportActionError("Select " + std::to_string(required) + " units to tribute",
                                       board_->humanPlayer());
    // A copy: the activation may change the state while it starts.
    const CardRef card = tribute->card;
    // The picks are copied into the targets, not moved, so that after a refusal the mode still
    // holds them.
    if (auto refusal = playAimedCard(card, {.tributeUnits = tribute->picks}))
        return host_.reportActionError(*refusal, board_->humanPlayer());
    board_->cancel<input_mode::TributeSelection>();
    focus_.setSelectedElementRect({});
    host_.notify();
}

// Also called by onCellTap, when the person clicks an empty cell while choosing tributes.
void PersonInput::cancelTributeSelection() {
    board_->cancel<input_mode::TributeSelection>();
    focus_.setSelectedElementRect({});
    host_.notify();
}

void PersonInput::confirmDiscardCostAndCast() {
    const auto* discard = board_->activeMode<input_mode::DiscardCostSelection>();
    if (!discard || !discard->card)
        return;
    const int required = discard->required;
    if (static_cast<int>(discard->picks.size()) < required)
        return host_.reportActionError("Select " + std::to_string(required) + " card(s) to discard",
                                       board_->humanPlayer());
    const CardRef card = discard->card;
    // Copied out before the cancel, which ends the mode that discard points into. Because the mode
    // closes before the play, a refusal here means that the person has to begin the cast again.
    // The picks are positions in the hand, so they hold only while the hand is unchanged.
    std::vector<int> picks = discard->picks;
    board_->cancel<input_mode::DiscardCostSelection>();
    if (auto refusal = playAimedCard(card, {.discardedCardIndices = std::move(picks)}))
        return host_.reportActionError(*refusal, board_->humanPlayer());
    board_->clearSelection(true);
    focus_.setSelectedElementRect({});
    host_.notify();
}

void PersonInput::confirmSwapSelection() {
    const auto* swap = board_->activeMode<input_mode::SwapTargeting>();
    if (!swap || !swap->card)
        return;
    if (swap->picks.size() < 2)
        return host_.reportActionError("Select 2 units to swap", board_->humanPlayer());
    const CardRef card = swap->card;
    // The order of the clicks is kept: the first pick becomes targetUnit and the second
    // swapTargetUnit.
    if (auto refusal = playAimedCard(card, {.targetUnit = swap->picks[0], .swapTargetUnit = swap->picks[1]}))
        return host_.reportActionError(*refusal, board_->humanPlayer());
    board_->cancel<input_mode::SwapTargeting>();
    focus_.setSelectedElementRect({});
    host_.notify();
}

void PersonInput::confirmSpellTilePlacement(Position cell) {
    // A spell's cell, or the cell of a trap cast from its socket slot.
    const auto* spell = board_->activeMode<input_mode::CellTargeting>();
    const auto* trap = board_->activeMode<input_mode::TrapPlacement>();
    const CardRef card = spell ? spell->card : trap ? trap->card : nullptr;
    if (!card)
        return;
    // When spell is null, trap cannot be: card would have been null too and the method would have
    // returned.
    if (!(spell ? spell->allows(cell) : trap->allows(cell)))
        return host_.reportActionError("Invalid placement position", board_->humanPlayer());
    // Cancels both modes so that the two exits below need not ask which of them was active.
    const auto endAim = [this] {
        board_->cancel<input_mode::CellTargeting>();
        board_->cancel<input_mode::TrapPlacement>();
    };
    // Taken before the play, which can change the state that the cost is worked out from. It is
    // used only for the message about a lost card.
    const int cost = getEffectiveCost(match_.state(), *card, board_->humanPlayer());
    if (auto refusal = playAimedCard(card, {.targetPosition = cell})) {
        // Meeting a unit the person could not see costs the card, paid and lost: the aiming ends, and the
        // person is told what was spent.
        if (*refusal == kUnseenOccupantRefusal) {
            // The refusal is recognised by its exact text, so kUnseenOccupantRefusal has to stay
            // the very string the play returns. Other refusals keep the aiming open.
            endAim();
            host_.notify();
            return host_.reportActionError(unseenOccupantLoss(*card, cost), board_->humanPlayer());
        }
        return host_.reportActionError(*refusal, board_->humanPlayer());
    }
    endAim();
    focus_.setSelectedElementRect({});
    host_.notify();
}

// Owner and slot name the socket aimed at. The slot the card itself may be cast from is a
// different one, found by playAimedCard.
void PersonInput::confirmLumenarSocketTarget(Player owner, int slot) {
    const auto* aim = board_->activeMode<input_mode::SocketTargeting>();
    if (!aim || !aim->card)
        return;
    const CardRef card = aim->card;
    if (auto refusal = playAimedCard(card, {.targetSocketOwner = owner, .targetSocketSlot = slot}))
        return host_.reportActionError(*refusal, board_->humanPlayer());
    board_->cancel<input_mode::SocketTargeting>();
    focus_.setSelectedElementRect({});
    host_.notify();
}

void PersonInput::handleDualLumenarSocketSelection(Player owner, int slot) {
    const auto* aim = board_->activeMode<input_mode::DualSocketTargeting>();
    if (!aim || !aim->allows({owner, slot}))
        return;
    board_->togglePick(SocketReference{owner, slot});
    // The count is read through the pointer obtained before the toggle, so togglePick has to
    // change the active mode in place. The second pick confirms without a further click.
    if (aim->picks.size() >= 2)
        confirmDualLumenarSocketTarget();
    // Still needed after a confirmation: a refused one returns without notifying, and the new pick
    // has to be shown.
    host_.notify();
}

void PersonInput::confirmDualLumenarSocketTarget() {
    const auto* aim = board_->activeMode<input_mode::DualSocketTargeting>();
    if (!aim || !aim->card || aim->picks.size() < 2)
        return;
    // Both references are copied before the play, for the same reason as the card: the mode may
    // not outlast it.
    const SocketReference first = aim->picks[0];
    const SocketReference second = aim->picks[1];
    const CardRef card = aim->card;
    if (auto refusal = playAimedCard(card, {.targetSocketOwner = first.owner,
                                            .targetSocketSlot = first.slotIndex,
                                            .targetSocketOwner2 = second.owner,
                                            .targetSocketSlot2 = second.slotIndex}))
        return host_.reportActionError(*refusal, board_->humanPlayer());
    board_->cancel<input_mode::DualSocketTargeting>();
    focus_.setSelectedElementRect({});
    host_.notify();
}

}  // namespace quorvane
