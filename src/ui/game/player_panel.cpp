/*
 * Lays out both players' blocks in one column and fills them from the match view. State flows one
 * way through refresh(): it takes each seat as the view shows it, builds new input structs with
 * taps wired to SocketInput, and hands them to that seat's card, Flow strip and sockets. Resizing
 * only moves, shows or hides blocks, so layout and content do not depend on each other. A scrap
 * tap reads the view again when it fires and opens a dialog over the overlay parent, replacing the
 * one before.
 */
#include "ui/game/player_panel.h"

#include <set>

#include "ai/ai_personality.h"
#include "controller/match_seat.h"
#include "controller/match_view.h"
#include "model/game_state.h"
#include "ui/game/avatar_renderer.h"
#include "ui/game/flow_display.h"
#include "ui/game/player_info_card.h"
#include "ui/game/scrap_pile_dialog.h"
#include "ui/game/socket_zones_widget.h"

namespace quorvane {
namespace {

// Being a set, the result drops repeats: {player1, 0}, {player2, 2}, {player2, 2} asked for player
// 2 gives {2}.
std::set<int> slotsOf(const std::vector<SocketReference>& references, Player owner) {
    std::set<int> slots;
    for (const SocketReference& reference : references)
        if (reference.owner == owner)
            slots.insert(reference.slotIndex);
    return slots;
}

}  // namespace

PlayerPanel::PlayerPanel(MatchView view, SocketInput& input, QWidget* overlayParent, QWidget* parent)
    : QWidget(parent),
      view_(view),
      input_(input),
      overlayParent_(overlayParent),
      card1_(new PlayerInfoCard(this)),
      card2_(new PlayerInfoCard(this)),
      sockets1_(new SocketZonesWidget(this)),
      sockets2_(new SocketZonesWidget(this)),
      flow1_(new FlowDisplay(this)),
      flow2_(new FlowDisplay(this)) {}

// Null before the first opening, and again once the dialog is destroyed, because QPointer clears
// itself.
ScrapPileDialog* PlayerPanel::scrapDialog() const {
    return scrapDialog_.data();
}

void PlayerPanel::resizeEvent(QResizeEvent*) {
    placeBlocks();
}

void PlayerPanel::placeBlocks() {
    const double h = height();
    const bool roomy = h >= 200;
    const bool tall = h >= 250;
    const double gap = roomy ? (h >= 400 ? 4 : 1) : 0;
    const double cardFlex = roomy ? 3 : 1;
    const double socketFlex = roomy ? 2 : 0;
    const double flowFlex = tall ? 1 : 0;
    // The flex values are shares of the height, counted once for each side. At 400 px the gap is 4
    // and the shares add up to 12, so a unit is 33 px: card 99, Flow 33 and sockets 66 per side.
    // Below 200 px only the cards have a share, and each gets half.
    const double unit = (h - gap) / (2 * cardFlex + 2 * socketFlex + 2 * flowFlex);
    const double w = width();
    double y = 0;
    const auto place = [&](QWidget* block, double flex) {
        // A block without a share is hidden and leaves y alone, so the next block closes up to it.
        block->setVisible(flex > 0);
        if (flex <= 0)
            return;
        block->setGeometry(QRectF(0, y, w, unit * flex).toRect());
        y += unit * flex;
    };
    card2_->setGeometry(QRectF(0, y, w, unit * cardFlex).toAlignedRect());
    y += unit * cardFlex;
    place(flow2_, flowFlex);
    place(sockets2_, socketFlex);
    y += gap;
    place(sockets1_, socketFlex);
    place(flow1_, flowFlex);
    // The last card takes all that is left down to the bottom edge, so no remainder from the
    // divisions stays uncovered.
    card1_->setGeometry(QRectF(0, y, w, h - y).toRect());
}

std::shared_ptr<const AIPersonality> PlayerPanel::personalityOf(Player seat) {
    const MatchView& view = view_;
    const std::size_t index = seat == Player::player1 ? 0 : 1;
    const AIPersonality* source = view.computerPersonality(seat);
    if (!source)
        return view.config().personalityOf(seatNumber(seat));
    // A copy of the computer's personality, made again only when the computer has another one.
    if (personalitySource_[index] != source || !personalityCopy_[index]) {
        personalitySource_[index] = source;
        // Whoever still holds the earlier shared pointer keeps that copy alive after this one
        // replaces it.
        personalityCopy_[index] = std::make_shared<const AIPersonality>(*source);
    }
    return personalityCopy_[index];
}

void PlayerPanel::openScrapPile(const PlayerState& player) {
    // If the old dialog has already gone, the QPointer is null and the delete does nothing.
    delete scrapDialog_.data();
    scrapDialog_ = new ScrapPileDialog(player, overlayParent_);
    scrapDialog_->setGeometry(overlayParent_->rect());
    // A child created after its parent became visible starts hidden, so it has to be shown, then
    // raised above its siblings.
    scrapDialog_->show();
    scrapDialog_->raise();
}

void PlayerPanel::refresh() {
    const MatchView& view = view_;
    if (view.isDisposed() || !view.hasMatch())
        return;
    // Who looks: in a spectated match the seat of the vision mode (nobody under show-all).
    const bool everyoneSees = view.person().selection().isSpectatorMode &&
                              view.person().selection().visionMode == SpectatorVisionMode::showAll;
    Player viewer = view.personsSeat();
    // Under show-all this yields player 1, but the value is not consulted: everyoneSees already
    // makes isOpponent false for both seats.
    if (view.person().selection().isSpectatorMode)
        viewer = view.person().selection().visionMode == SpectatorVisionMode::player2Vision ? Player::player2
                                                                                            : Player::player1;
    const auto* single = std::get_if<input_mode::SocketTargeting>(&view.person().inputMode());
    const auto* dual = std::get_if<input_mode::DualSocketTargeting>(&view.person().inputMode());
    // The pointer is null unless the input mode holds this alternative, and the mode counts as
    // targeting only once its card is set.
    const bool singleTargeting = single && single->card;
    const bool dualTargeting = dual && dual->card;
    for (const Player seat : {Player::player1, Player::player2}) {
        const bool isPlayer2 = seat == Player::player2;
        const bool isOpponent = !everyoneSees && viewer != seat;
        const PlayerState player = view.seatAsSeen(seat);
        const bool currentTurn = view.currentSeat() == seat;

        PlayerInfoCard::Inputs cardInputs;
        cardInputs.isOpponent = isOpponent;
        cardInputs.isPlayer2 = isPlayer2;
        // The tap captures the seat and not the state, so the dialog lists the pile as it is at
        // that moment; the match may have ended since the last refresh, hence the repeated check.
        cardInputs.onScrapTap = [this, seat] {
            const MatchView& now = view_;
            if (!now.isDisposed() && now.hasMatch())
                openScrapPile(now.seatAsSeen(seat));
        };
        cardInputs.personality = personalityOf(seat);
        cardInputs.isCurrentTurn = currentTurn;
        cardInputs.playerLabel = isPlayer2 ? QStringLiteral("P2") : QStringLiteral("P1");
        cardInputs.isRelicActivating = view.overlays().relicActivationActive();
        if (!isOpponent)
            cardInputs.avatar = LocalAvatar::painter();
        (isPlayer2 ? card2_ : card1_)->setPlayer(player, std::move(cardInputs));
        (isPlayer2 ? flow2_ : flow1_)->setPlayer(player, isOpponent, isPlayer2);

        SocketZonesWidget::Inputs zone;
        zone.isOpponent = isOpponent;
        zone.isPlayer2 = isPlayer2;
        zone.phase = view.phase();
        zone.isCurrentTurn = currentTurn;
        // The refusal query takes a slot but no seat, so it is asked only for the seat the rules
        // view, on its own turn in the main phase. Empty slots are passed over.
        if (!isOpponent && seat == view.rules().viewedSeat() && currentTurn && view.phase() == GamePhase::mainPhase)
            for (int slot = 0; slot < static_cast<int>(player.sockets.size()); ++slot)
                if (player.sockets[static_cast<std::size_t>(slot)] && !view.rules().socketCastButtonRefusal(slot))
                    zone.castableSlots.insert(slot);
        // On an opponent's side these three callbacks stay empty; card taps and targeting below
        // are wired for both sides.
        if (!isOpponent) {
            zone.onEmptySlotTap = [this](int slot) { input_.onSocketSlotTap(slot); };
            zone.onToggleEnabled = [this](int slot) { input_.onToggleSocketEnabled(slot); };
            zone.onSelectForCast = [this](int slot, QRectF bounds) {
                input_.onSelectedElementPositionChanged(bounds);
                input_.onSelectSocketForCast(slot);
            };
        }
        zone.onCardTap = [this](std::shared_ptr<const CardModel> card, std::string owner) {
            input_.onSocketCardTap(card, owner);
        };
        zone.isSocketTargeting = singleTargeting;
        if (singleTargeting) {
            // Candidates may belong to either owner, so each side receives just its own slots, and
            // the tap sends the seat along with the slot.
            zone.validSocketTargets = slotsOf(single->candidates, seat);
            zone.onTargetTap = [this, seat](int slot) { input_.confirmLumenarSocketTarget(seat, slot); };
        }
        zone.isDualSocketTargeting = dualTargeting;
        if (dualTargeting) {
            zone.validDualSocketTargets = slotsOf(dual->candidates, seat);
            zone.selectedDualSocketTargets = slotsOf(dual->picks, seat);
            zone.onDualTargetTap = [this, seat](int slot) { input_.handleDualLumenarSocketSelection(seat, slot); };
        }
        (isPlayer2 ? sockets2_ : sockets1_)->setPlayer(player, std::move(zone));
    }
}

}  // namespace quorvane
