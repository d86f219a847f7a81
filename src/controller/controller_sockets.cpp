#include <algorithm>

#include "content/animation_config.h"
#include "controller/unified_game_controller.h"
#include "net/game_action_codec.h"
#include "rules/cost_rules.h"

// The human player's socket actions: socketing hand cards face-down or face-up, casting a socketed
// card, switching one-shot cards on and off, and the banner of a face-up continuous socket card.

namespace quorvane {
namespace {

constexpr int kFaceUpSlotCodeBase = 100;

bool isContinuousSocketCard(const CardModel& card) {
    return card.socketConfig && !card.socketConfig->oneShot;
}

}  // namespace

void UnifiedGameController::onSocketCard(int slotCode) {
    if (showActivationOverlay)
        return;
    if (pendingPlacementCard)
        return reportActionError("Place summoned unit first", state->humanPlayer);
    const CardRef card = state->selectedCard();
    if (!card)
        return reportActionError("No card selected", state->humanPlayer);
    const Player seat = personsSeat();
    const bool faceUpWish = slotCode >= kFaceUpSlotCodeBase;
    const int slot = faceUpWish ? slotCode - kFaceUpSlotCodeBase : slotCode;
    const PlayerState& player = match().state().getPlayerState(seat);
    const game_action::Socket action{seat, card, slot, faceUpWish};
    // Read while the card is still in the hand.
    std::optional<GameActionMessage> message = game_action_codec::encode(action, match().state());
    // The match checks the phase, the turn, the card and the slot, as it does the computer's and the peer's.
    if (std::optional<std::string> error = match().apply(action).error())
        return reportActionError(*error, state->humanPlayer);
    // The slot decides the face: a one-shot card lies hidden whatever was asked, and it is sent,
    // logged and shown as the hidden card it is.
    const bool faceUp = player.sockets[static_cast<std::size_t>(slot)]->isFaceUp;
    message->faceUp = faceUp;
    broadcastLocalAction(*message);
    if (faceUp && isContinuousSocketCard(*card))
        showFaceUpSocketBanner(card, seat);
    state->clearSelection(true);
    selectedElementRect.reset();
    notify();
}

void UnifiedGameController::onSocketSlotTap(int slot) {
    if (showActivationOverlay)
        return;
    if (pendingPlacementCard)
        return reportActionError("Place summoned unit first", state->humanPlayer);
    const CardRef card = state->selectedCard();
    if (!card)
        return reportActionError("Select a card from your hand first", state->humanPlayer);
    onSocketCard(isContinuousSocketCard(*card) ? slot + kFaceUpSlotCodeBase : slot);
}

void UnifiedGameController::onSelectSocketForCast(int slot) {
    if (showActivationOverlay)
        return;
    if (pendingPlacementCard)
        return reportActionError("Place summoned unit first", state->humanPlayer);
    pendingSocketCast.reset();
    state->selectSocketedCardForCast(slot);
    notify();
}

void UnifiedGameController::onSocketCardTap(const CardRef& card, const std::string& label) {
    state->setViewingCard(card, label);
    selectedElementRect.reset();
    notify();
}

void UnifiedGameController::onToggleSocketEnabled(int slot) {
    if (pendingPlacementCard || slot < 0 || slot >= static_cast<int>(PlayerState::kSocketSlotCount))
        return;
    if (!match().apply(game_action::ToggleSocket{state->humanPlayer, slot}).applied())
        return;
    // The peer's copy of the match arms the same triggers.
    if (config.isNetworked())
        broadcastAction(game_action::ToggleSocket{state->humanPlayer, slot});
    notify();
}

void UnifiedGameController::onCastFromSocket(int slot) {
    if (showActivationOverlay)
        return;
    if (pendingPlacementCard)
        return reportActionError("Place summoned unit first", state->humanPlayer);
    const GameState& game = match().state();
    const PlayerState& player = state->humanPlayerState();
    if (slot < 0 || slot >= static_cast<int>(PlayerState::kSocketSlotCount) ||
        !player.sockets[static_cast<std::size_t>(slot)])
        return reportActionError("No card in that socket", state->humanPlayer);
    if (game.phase != GamePhase::mainPhase)
        return reportActionError("Can only cast from socket during Main Phase", state->humanPlayer);
    if (game.currentPlayer != state->humanPlayer)
        return reportActionError("Not your turn", state->humanPlayer);
    const CardRef card = player.sockets[static_cast<std::size_t>(slot)]->card;
    const int cost = getEffectiveCost(game, *card, state->humanPlayer);
    if (player.flow < cost)
        return reportActionError("Not enough Flow (need " + std::to_string(cost) + ")", state->humanPlayer);

    pendingSocketCast.reset();
    if (card->requiresUnitTarget()) {
        std::vector<UnitRef> targets = getValidSpellTargets(*card);
        if (targets.empty()) {
            match().apply(game_action::ScrapSocket{state->humanPlayer, slot});
            reportActionError("No valid targets for " + card->name, state->humanPlayer);
            state->clearSelection(true);
        } else {
            // The card leaves its slot when the cast starts: a cancelled targeting leaves it where it is.
            pendingSocketCast = PendingSocketCast{slot, card};
            state->startSpellTargeting(card, std::move(targets));
        }
    } else {
        castFromSocketNow(slot, card, {});
        state->clearSelection(true);
    }
    selectedElementRect.reset();
    notify();
}

void UnifiedGameController::castFromSocketNow(int slot, const CardRef& /*card*/, CardActivationTargets targets) {
    const game_action::CastFromSocket action{personsSeat(), slot, std::move(targets)};
    // Read while the card is still in its slot; sent once the cast has started.
    const std::optional<GameActionMessage> message = game_action_codec::encode(action, match().state());
    castFromSocketSlot = slot;
    const std::optional<std::string> refusal = match().apply(action).error();
    // A started cast has taken the mark; a refused one must not hand it to the next play.
    const bool started = !castFromSocketSlot.has_value();
    castFromSocketSlot.reset();
    if (started && message && isLocalActivationSeat(action.seat))
        broadcastLocalAction(*message);
    if (refusal)
        reportActionError(*refusal, state->humanPlayer);
}

void UnifiedGameController::playFaceUpContinuousSocketActivation(const CardRef& card, Player seat) {
    showFaceUpSocketBanner(card, seat);
    match().refreshSocketModifiers();
}

void UnifiedGameController::showFaceUpSocketBanner(const CardRef& card, Player seat) {
    currentActivation = CardActivation(seat, card, CardActivationType::socket);
    showActivationOverlay = true;
    // A card play shown later takes the overlay; the banner's end then leaves it alone.
    const std::uint64_t banner = ++socketBannerNumber;
    const std::uint64_t shownPlay = activationDisplayNumber;
    notify();
    const std::int64_t displayMs = AnimationConfig::instance().activationDisplayDuration().count();
    socketBannerTimer.startSingleShot(displayMs, [this, banner, shownPlay] {
        if (banner != socketBannerNumber || shownPlay != activationDisplayNumber || !showActivationOverlay)
            return;
        showActivationOverlay = false;
        currentActivation.reset();
        notify();
    });
}

}  // namespace quorvane
