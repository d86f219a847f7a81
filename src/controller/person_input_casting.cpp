#include <algorithm>

#include "controller/board_focus.h"
#include "controller/board_interaction.h"
#include "controller/casting_candidates.h"
#include "controller/person_input.h"
#include "controller/timed_overlays.h"
#include "match/game_manager.h"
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
    const GameState& game = match_.state();
    const Player seat = game.currentPlayer;
    const auto refuse = [this](const std::string& text) { host_.reportActionError(text, board_->humanPlayer()); };

    if (card->isTrap()) {
        // Nothing is paid before the cell is clicked: the trap is set through `onPlaceTrap`.
        const int cost = getEffectiveCost(game, *card, seat);
        if (game.getPlayerState(seat).flow < cost)
            return refuse("Not enough Flow (need " + std::to_string(cost) + ")");
        std::vector<Position> cells = getValidTrapCells(*card);
        if (cells.empty())
            return refuse("No valid trap positions for " + card->name);
        board_->start(input_mode::TrapPlacement{card, std::move(cells)});
    } else if (card->requiresTribute()) {
        std::vector<UnitRef> candidates = match_.validTributeTargets(*card, seat);
        const int required = card->castCost ? card->castCost->count : 0;
        if (static_cast<int>(candidates.size()) < required)
            return refuse("Not enough units to tribute (need " + std::to_string(required) + ", have " +
                          std::to_string(candidates.size()) + ")");
        board_->start(input_mode::TributeSelection{card, std::move(candidates), {}, required});
    } else if (card->requiresDiscard()) {
        const std::optional<int> castIndex = board_->selectedCardIndex();
        if (!castIndex)
            return;
        const int required = card->castCost->count;
        const int available = static_cast<int>(game.getPlayerState(seat).hand.size()) - 1;
        if (available < required)
            return refuse("Need " + std::to_string(required) + " card(s) to discard (have " +
                          std::to_string(available) + ")");
        board_->start(input_mode::DiscardCostSelection{card, *castIndex, required, {}});
    } else if (card->isItem()) {
        std::vector<UnitRef> units = game.getPlayerUnits(board_->humanPlayer());
        if (units.empty())
            return refuse("No valid targets for " + card->name);
        board_->start(input_mode::UnitTargeting{card, std::move(units)});
    } else if (card->requiresFaceUpLumenarSocketTarget()) {
        std::vector<SocketReference> slots = casting_candidates::socketTargets(game, true);
        if (slots.empty())
            return refuse("No face-up lumenar socket targets");
        board_->start(input_mode::SocketTargeting{card, std::move(slots)});
    } else if (card->requiresLumenarSocketTarget()) {
        std::vector<SocketReference> slots = casting_candidates::socketTargets(game);
        if (slots.empty())
            return refuse("No valid lumenar socket targets");
        board_->start(input_mode::SocketTargeting{card, std::move(slots)});
    } else if (card->requiresDualLumenarSocketTarget()) {
        std::vector<SocketReference> slots = casting_candidates::socketTargets(game);
        if (slots.size() < 2)
            return refuse("Need at least 2 socketed cards to cast");
        board_->start(input_mode::DualSocketTargeting{card, std::move(slots), {}});
    } else if (card->requiresSwapTarget()) {
        std::vector<UnitRef> units = casting_candidates::swapTargets(game, board_->humanPlayer());
        if (units.size() < 2)
            return refuse("Not enough valid units to swap (need at least 2)");
        board_->start(input_mode::SwapTargeting{card, std::move(units), {}});
    } else if (card->requiresVisibleTileTarget()) {
        std::vector<Position> cells = casting_candidates::visibleCells(game);
        if (cells.empty())
            return refuse("No visible tiles to target");
        board_->start(input_mode::CellTargeting{card, std::move(cells)});
    } else if (card->requiresTilePlacement()) {
        std::vector<Position> cells = casting_candidates::spellPlacementCells(match_, *card);
        if (cells.empty())
            return refuse("No valid placement positions");
        board_->start(input_mode::CellTargeting{card, std::move(cells)});
    } else {
        const bool karmicBalance =
            std::any_of(card->effects.begin(), card->effects.end(),
                        [](const CardEffect& effect) { return effect.effect == "karmic_balance"; });
        if (karmicBalance && game.player1.scrapPile.empty() && game.player2.scrapPile.empty())
            return refuse("Both scrap piles are empty");
        // A unit needs a cell whether or not it also aims at a unit: a unit that has none would wait for a
        // placement that no click can give.
        if (card->isUnit() && match_.validSummonPlacements(*card, seat).empty())
            return refuse("No valid placement positions for " + card->name);
        if (!card->requiresUnitTarget())
            return castSpellWithTarget(card, nullptr);
        std::vector<UnitRef> targets = casting_candidates::spellTargets(game, *card);
        if (targets.empty())
            return refuse("No valid targets for " + card->name);
        board_->start(input_mode::UnitTargeting{card, std::move(targets)});
    }
    focus_.setSelectedElementRect({});
    host_.notify();
}

void PersonInput::castSpellWithTarget(const CardRef& card, const UnitRef& target) {
    if (!card)
        return;
    // The aimed card of a cast from a socket leaves its slot now.
    const std::optional<PendingSocketCast> socketCast = std::exchange(pendingSocketCast, std::nullopt);
    if (socketCast && socketCast->card == card) {
        const auto& slot =
            match_.state().getPlayerState(board_->humanPlayer()).sockets[static_cast<std::size_t>(socketCast->slot)];
        if (slot && slot->card == card) {
            castFromSocketNow(socketCast->slot, card, {.targetUnit = target});
            board_->clearSelection(true);
            focus_.setSelectedElementRect({});
            host_.notify();
            return;
        }
    }
    if (std::optional<std::string> refusal = host_.playFromHand(card, {.targetUnit = target}))
        return host_.reportActionError(*refusal, board_->humanPlayer());
    board_->clearSelection(true);
    focus_.setSelectedElementRect({});
    host_.notify();
}

std::vector<Position> PersonInput::getValidTrapCells(const CardModel& card) const {
    return casting_candidates::trapCells(match_.state(), board_->humanPlayer(), card);
}

// ---- Confirmations ----

void PersonInput::confirmTributeSelection() {
    const auto* tribute = board_->activeMode<input_mode::TributeSelection>();
    if (!tribute || !tribute->card)
        return;
    const int required = tribute->required;
    if (static_cast<int>(tribute->picks.size()) < required)
        return host_.reportActionError("Select " + std::to_string(required) + " units to tribute",
                                       board_->humanPlayer());
    // A copy: the activation may change the state while it starts.
    const CardRef card = tribute->card;
    if (auto refusal = host_.playFromHand(card, {.tributeUnits = tribute->picks}))
        return host_.reportActionError(*refusal, board_->humanPlayer());
    board_->cancel<input_mode::TributeSelection>();
    focus_.setSelectedElementRect({});
    host_.notify();
}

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
    std::vector<int> picks = discard->picks;
    board_->cancel<input_mode::DiscardCostSelection>();
    if (auto refusal = host_.playFromHand(card, {.discardedCardIndices = std::move(picks)}))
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
    if (auto refusal = host_.playFromHand(card, {.targetUnit = swap->picks[0], .swapTargetUnit = swap->picks[1]}))
        return host_.reportActionError(*refusal, board_->humanPlayer());
    board_->cancel<input_mode::SwapTargeting>();
    focus_.setSelectedElementRect({});
    host_.notify();
}

void PersonInput::confirmSpellTilePlacement(Position cell) {
    const auto* aim = board_->activeMode<input_mode::CellTargeting>();
    if (!aim || !aim->card)
        return;
    if (!aim->allows(cell))
        return host_.reportActionError("Invalid placement position", board_->humanPlayer());
    const CardRef card = aim->card;
    if (auto refusal = host_.playFromHand(card, {.targetPosition = cell})) {
        // Meeting a unit the person could not see costs the card, paid and lost: the aiming ends.
        if (*refusal == kUnseenOccupantRefusal) {
            board_->cancel<input_mode::CellTargeting>();
            host_.notify();
        }
        return host_.reportActionError(*refusal, board_->humanPlayer());
    }
    board_->cancel<input_mode::CellTargeting>();
    focus_.setSelectedElementRect({});
    host_.notify();
}

void PersonInput::confirmLumenarSocketTarget(Player owner, int slot) {
    const auto* aim = board_->activeMode<input_mode::SocketTargeting>();
    if (!aim || !aim->card)
        return;
    const CardRef card = aim->card;
    if (auto refusal = host_.playFromHand(card, {.targetSocketOwner = owner, .targetSocketSlot = slot}))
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
    if (aim->picks.size() >= 2)
        confirmDualLumenarSocketTarget();
    host_.notify();
}

void PersonInput::confirmDualLumenarSocketTarget() {
    const auto* aim = board_->activeMode<input_mode::DualSocketTargeting>();
    if (!aim || !aim->card || aim->picks.size() < 2)
        return;
    const SocketReference first = aim->picks[0];
    const SocketReference second = aim->picks[1];
    const CardRef card = aim->card;
    if (auto refusal = host_.playFromHand(card, {.targetSocketOwner = first.owner,
                                                 .targetSocketSlot = first.slotIndex,
                                                 .targetSocketOwner2 = second.owner,
                                                 .targetSocketSlot2 = second.slotIndex}))
        return host_.reportActionError(*refusal, board_->humanPlayer());
    board_->cancel<input_mode::DualSocketTargeting>();
    focus_.setSelectedElementRect({});
    host_.notify();
}

}  // namespace quorvane
