#include <algorithm>

#include "content/animation_config.h"
#include "controller/action_post.h"
#include "controller/board_focus.h"
#include "controller/board_interaction.h"
#include "controller/cast_plan.h"
#include "controller/game_mode_config.h"
#include "controller/match_seat.h"
#include "controller/network_mirror.h"
#include "controller/person_input.h"
#include "controller/timed_overlays.h"
#include "match/game_manager.h"
#include "net/game_action_codec.h"

// The human player's socket actions: socketing hand cards face-down or face-up, casting a socketed
// card, switching one-shot cards on and off, and the banner of a face-up continuous socket card.

namespace quorvane {
namespace {

constexpr int kFaceUpSlotCodeBase = 100;

bool isContinuousSocketCard(const CardModel& card) {
    return card.socketConfig && !card.socketConfig->oneShot;
}

}  // namespace

void PersonInput::onSocketCard(int slotCode) {
    if (overlays_.showActivationOverlay())
        return;
    if (focus_.pendingPlacementCard())
        return host_.reportActionError("Place summoned unit first", board_->humanPlayer());
    const CardRef card = board_->selectedCard();
    if (!card)
        return host_.reportActionError("No card selected", board_->humanPlayer());
    const Player seat = host_.personsSeat();
    const bool faceUpWish = slotCode >= kFaceUpSlotCodeBase;
    const int slot = faceUpWish ? slotCode - kFaceUpSlotCodeBase : slotCode;
    const PlayerState& player = match_.state().getPlayerState(seat);
    // The match checks the phase, the turn, the card and the slot, as it does the computer's and the peer's.
    if (std::optional<std::string> error =
            posting_.postByPerson(game_action::Socket{seat, card, slot, faceUpWish}).error())
        return host_.reportActionError(*error, board_->humanPlayer());
    // The slot decides the face: a one-shot card lies hidden whatever was asked, and it is sent,
    // logged and shown as the hidden card it is.
    const bool faceUp = player.sockets[static_cast<std::size_t>(slot)]->isFaceUp;
    if (faceUp && isContinuousSocketCard(*card))
        showFaceUpSocketBanner(card, seat);
    board_->clearSelection(true);
    focus_.setSelectedElementRect({});
    host_.notify();
}

void PersonInput::onSocketSlotTap(int slot) {
    if (overlays_.showActivationOverlay())
        return;
    if (focus_.pendingPlacementCard())
        return host_.reportActionError("Place summoned unit first", board_->humanPlayer());
    const CardRef card = board_->selectedCard();
    if (!card)
        return host_.reportActionError("Select a card from your hand first", board_->humanPlayer());
    onSocketCard(isContinuousSocketCard(*card) ? slot + kFaceUpSlotCodeBase : slot);
}

void PersonInput::onSelectSocketForCast(int slot) {
    if (overlays_.showActivationOverlay())
        return;
    if (focus_.pendingPlacementCard())
        return host_.reportActionError("Place summoned unit first", board_->humanPlayer());
    pendingSocketCast.reset();
    board_->selectSocketedCardForCast(slot);
    host_.notify();
}

void PersonInput::onSocketCardTap(const CardRef& card, const std::string& label) {
    board_->setViewingCard(card, label);
    focus_.setSelectedElementRect({});
    host_.notify();
}

void PersonInput::onToggleSocketEnabled(int slot) {
    if (focus_.pendingPlacementCard() || slot < 0 || slot >= static_cast<int>(PlayerState::kSocketSlotCount))
        return;
    // A press switches the card to the other state, and the act names that state: the peer's copy sets the
    // same one, whatever it held.
    const Player seat = board_->humanPlayer();
    const auto& socketed = match_.state().getPlayerState(seat).sockets[static_cast<std::size_t>(slot)];
    posting_.postByPerson(game_action::ToggleSocket{seat, slot, !(socketed && socketed->isEnabled)});
}

void PersonInput::onCastFromSocket(int slot) {
    if (overlays_.showActivationOverlay())
        return;
    if (focus_.pendingPlacementCard())
        return host_.reportActionError("Place summoned unit first", board_->humanPlayer());
    pendingSocketCast.reset();
    // The match's answer, with the picks it takes, aimed as from the hand: a refused cast leaves the card in
    // its slot.
    CastPlan plan = planSocketCast(match_, host_.personsSeat(), slot);
    if (plan.refusal)
        return host_.reportActionError(*plan.refusal, board_->humanPlayer());
    const CardRef card =
        match_.state().getPlayerState(host_.personsSeat()).sockets[static_cast<std::size_t>(slot)]->card;
    if (std::holds_alternative<input_mode::Idle>(plan.mode)) {
        if (std::optional<std::string> refusal = castFromSocketNow(slot, {}))
            host_.reportActionError(*refusal, board_->humanPlayer());
        board_->clearSelection(true);
    } else {
        // The card leaves its slot when the cast starts: a cancelled aiming leaves it where it is.
        pendingSocketCast = PendingSocketCast{slot, card};
        board_->start(std::move(plan.mode));
    }
    focus_.setSelectedElementRect({});
    host_.notify();
}

std::optional<std::string> PersonInput::castFromSocketNow(int slot, CardActivationTargets targets) {
    focus_.setCastFromSocketSlot(slot);
    std::optional<std::string> refusal =
        posting_.postByPerson(game_action::CastFromSocket{host_.personsSeat(), slot, std::move(targets)}).error();
    // A started cast has taken the mark; a refused one must not hand it to the next play.
    focus_.setCastFromSocketSlot({});
    return refusal;
}

void PersonInput::playFaceUpContinuousSocketActivation(const CardRef& card, Player seat) {
    showFaceUpSocketBanner(card, seat);
    match_.refreshSocketModifiers();
}

void PersonInput::showFaceUpSocketBanner(const CardRef& card, Player seat) {
    overlays_.setCurrentActivation(CardActivation(seat, card, CardActivationType::socket));
    overlays_.setShowActivationOverlay(true);
    // A card play shown later takes the overlay; the banner's end then leaves it alone.
    const std::uint64_t banner = ++socketBannerNumber_;
    const std::uint64_t shownPlay = host_.shownPlayNumber();
    host_.notify();
    const std::int64_t displayMs = AnimationConfig::instance().activationDisplayDuration().count();
    socketBannerTimer_.startSingleShot(displayMs, [this, banner, shownPlay] {
        // Nothing of a disposed controller changes any more.
        if (host_.isDisposed() || banner != socketBannerNumber_ || shownPlay != host_.shownPlayNumber() ||
            !overlays_.showActivationOverlay())
            return;
        overlays_.setShowActivationOverlay(false);
        overlays_.setCurrentActivation({});
        host_.notify();
    });
}

}  // namespace quorvane
