#include <algorithm>

#include "content/animation_config.h"
#include "controller/unified_game_controller.h"
#include "net/game_action_message.h"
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
    const auto found = std::find(player.hand.begin(), player.hand.end(), card);
    const int handIndex = found == player.hand.end() ? -1 : static_cast<int>(found - player.hand.begin());
    // The match checks the phase, the turn, the card and the slot, as it does the computer's and the peer's.
    if (std::optional<std::string> error = match().apply(game_action::Socket{seat, card, slot, faceUpWish}).error())
        return reportActionError(*error, state->humanPlayer);
    // The slot decides the face: a one-shot card lies hidden whatever was asked, and it is sent,
    // logged and shown as the hidden card it is.
    const bool faceUp = player.sockets[static_cast<std::size_t>(slot)]->isFaceUp;
    broadcastLocalAction(GameActionMessage::socket(card->id, handIndex, slot, faceUp));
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
        broadcastLocalAction(GameActionMessage{.action = "toggle_socket", .slotIndex = slot});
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
    castFromSocketSlot = slot;
    const std::optional<std::string> refusal =
        match().apply(game_action::CastFromSocket{personsSeat(), slot, std::move(targets)}).error();
    // A started cast has taken the mark; a refused one must not hand it to the next play.
    castFromSocketSlot.reset();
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
