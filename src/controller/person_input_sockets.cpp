#include <algorithm>

#include "content/animation_config.h"
#include "controller/person_input.h"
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

void PersonInput::onSocketCard(int slotCode) {
    if (c_.showActivationOverlay())
        return;
    if (c_.pendingPlacementCard())
        return c_.reportActionError("Place summoned unit first", c_.interaction()->humanPlayer());
    const CardRef card = c_.interaction()->selectedCard();
    if (!card)
        return c_.reportActionError("No card selected", c_.interaction()->humanPlayer());
    const Player seat = c_.personsSeat();
    const bool faceUpWish = slotCode >= kFaceUpSlotCodeBase;
    const int slot = faceUpWish ? slotCode - kFaceUpSlotCodeBase : slotCode;
    const PlayerState& player = c_.match().state().getPlayerState(seat);
    const game_action::Socket action{seat, card, slot, faceUpWish};
    // Read while the card is still in the hand.
    std::optional<GameActionMessage> message = game_action_codec::encode(action, c_.match().state());
    // The match checks the phase, the turn, the card and the slot, as it does the computer's and the peer's.
    if (std::optional<std::string> error = c_.match().apply(action).error())
        return c_.reportActionError(*error, c_.interaction()->humanPlayer());
    // The slot decides the face: a one-shot card lies hidden whatever was asked, and it is sent,
    // logged and shown as the hidden card it is.
    const bool faceUp = player.sockets[static_cast<std::size_t>(slot)]->isFaceUp;
    message->faceUp = faceUp;
    c_.broadcastLocalAction(*message);
    if (faceUp && isContinuousSocketCard(*card))
        showFaceUpSocketBanner(card, seat);
    c_.interaction()->clearSelection(true);
    c_.setSelectedElementRect({});
    c_.notify();
}

void PersonInput::onSocketSlotTap(int slot) {
    if (c_.showActivationOverlay())
        return;
    if (c_.pendingPlacementCard())
        return c_.reportActionError("Place summoned unit first", c_.interaction()->humanPlayer());
    const CardRef card = c_.interaction()->selectedCard();
    if (!card)
        return c_.reportActionError("Select a card from your hand first", c_.interaction()->humanPlayer());
    onSocketCard(isContinuousSocketCard(*card) ? slot + kFaceUpSlotCodeBase : slot);
}

void PersonInput::onSelectSocketForCast(int slot) {
    if (c_.showActivationOverlay())
        return;
    if (c_.pendingPlacementCard())
        return c_.reportActionError("Place summoned unit first", c_.interaction()->humanPlayer());
    pendingSocketCast.reset();
    c_.interaction()->selectSocketedCardForCast(slot);
    c_.notify();
}

void PersonInput::onSocketCardTap(const CardRef& card, const std::string& label) {
    c_.interaction()->setViewingCard(card, label);
    c_.setSelectedElementRect({});
    c_.notify();
}

void PersonInput::onToggleSocketEnabled(int slot) {
    if (c_.pendingPlacementCard() || slot < 0 || slot >= static_cast<int>(PlayerState::kSocketSlotCount))
        return;
    if (!c_.match().apply(game_action::ToggleSocket{c_.interaction()->humanPlayer(), slot}).applied())
        return;
    // The peer's copy of the match arms the same triggers.
    if (c_.config().isNetworked())
        c_.broadcastAction(game_action::ToggleSocket{c_.interaction()->humanPlayer(), slot});
    c_.notify();
}

void PersonInput::onCastFromSocket(int slot) {
    if (c_.showActivationOverlay())
        return;
    if (c_.pendingPlacementCard())
        return c_.reportActionError("Place summoned unit first", c_.interaction()->humanPlayer());
    const GameState& game = c_.match().state();
    const PlayerState& player = c_.match().state().getPlayerState(c_.interaction()->humanPlayer());
    if (slot < 0 || slot >= static_cast<int>(PlayerState::kSocketSlotCount) ||
        !player.sockets[static_cast<std::size_t>(slot)])
        return c_.reportActionError("No card in that socket", c_.interaction()->humanPlayer());
    if (game.phase != GamePhase::mainPhase)
        return c_.reportActionError("Can only cast from socket during Main Phase", c_.interaction()->humanPlayer());
    if (game.currentPlayer != c_.interaction()->humanPlayer())
        return c_.reportActionError("Not your turn", c_.interaction()->humanPlayer());
    const CardRef card = player.sockets[static_cast<std::size_t>(slot)]->card;
    const int cost = getEffectiveCost(game, *card, c_.interaction()->humanPlayer());
    if (player.flow < cost)
        return c_.reportActionError("Not enough Flow (need " + std::to_string(cost) + ")",
                                    c_.interaction()->humanPlayer());

    pendingSocketCast.reset();
    if (card->requiresUnitTarget()) {
        std::vector<UnitRef> targets = getValidSpellTargets(*card);
        if (targets.empty()) {
            c_.match().apply(game_action::ScrapSocket{c_.interaction()->humanPlayer(), slot});
            c_.reportActionError("No valid targets for " + card->name, c_.interaction()->humanPlayer());
            c_.interaction()->clearSelection(true);
        } else {
            // The card leaves its slot when the cast starts: a cancelled targeting leaves it where it is.
            pendingSocketCast = PendingSocketCast{slot, card};
            c_.interaction()->start(input_mode::UnitTargeting{card, std::move(targets)});
        }
    } else {
        castFromSocketNow(slot, card, {});
        c_.interaction()->clearSelection(true);
    }
    c_.setSelectedElementRect({});
    c_.notify();
}

void PersonInput::castFromSocketNow(int slot, const CardRef& /*card*/, CardActivationTargets targets) {
    const game_action::CastFromSocket action{c_.personsSeat(), slot, std::move(targets)};
    // Read while the card is still in its slot; sent once the cast has started.
    const std::optional<GameActionMessage> message = game_action_codec::encode(action, c_.match().state());
    c_.setCastFromSocketSlot(slot);
    const std::optional<std::string> refusal = c_.match().apply(action).error();
    // A started cast has taken the mark; a refused one must not hand it to the next play.
    const bool started = !c_.castFromSocketSlot().has_value();
    c_.setCastFromSocketSlot({});
    if (started && message && c_.isLocalActivationSeat(action.seat))
        c_.broadcastLocalAction(*message);
    if (refusal)
        c_.reportActionError(*refusal, c_.interaction()->humanPlayer());
}

void PersonInput::playFaceUpContinuousSocketActivation(const CardRef& card, Player seat) {
    showFaceUpSocketBanner(card, seat);
    c_.match().refreshSocketModifiers();
}

void PersonInput::showFaceUpSocketBanner(const CardRef& card, Player seat) {
    c_.setCurrentActivation(CardActivation(seat, card, CardActivationType::socket));
    c_.setShowActivationOverlay(true);
    // A card play shown later takes the overlay; the banner's end then leaves it alone.
    const std::uint64_t banner = ++c_.socketBannerNumber;
    const std::uint64_t shownPlay = c_.activationDisplayNumber;
    c_.notify();
    const std::int64_t displayMs = AnimationConfig::instance().activationDisplayDuration().count();
    c_.socketBannerTimer.startSingleShot(displayMs, [this, banner, shownPlay] {
        if (banner != c_.socketBannerNumber || shownPlay != c_.activationDisplayNumber || !c_.showActivationOverlay())
            return;
        c_.setShowActivationOverlay(false);
        c_.setCurrentActivation({});
        c_.notify();
    });
}

}  // namespace quorvane
