/*
 * Works out how a socket tile looks and what a tap on it means, without painting or changing the
 * match. computeSocketSlotState sorts a slot into a case with its colours and icon; the casting
 * checks, the border and the tap routing then take that result together with the view it came
 * from, and the two must belong to the same slot. Apart from that, it computes the sizes of the
 * row of five tiles and two animation curves that run over a progress from 0 to 1.
 */
#include "ui/game/socket_slot_state.h"

#include <algorithm>
#include <cmath>

#include "model/card_model.h"
#include "model/socketed_card.h"
#include "ui/theme_game.h"

namespace quorvane {
namespace {

// Icon font code points of the tile.
constexpr char16_t kIconPlus = 0xe145;
constexpr char16_t kIconHelpFilled = 0xe887;
constexpr char16_t kIconHelpOutline = 0xe8fd;
constexpr char16_t kIconInfinity = 0xeb3d;
constexpr char16_t kIconChip = 0xe322;
constexpr char16_t kIconNoEntry = 0xe14b;
constexpr char16_t kIconHourglass = 0xe88b;
constexpr char16_t kIconBolt = 0xe3e7;

// Turns an opacity from 0 to 1 into an alpha from 0 to 255: 0.60 gives 153.
quint32 atOpacity(quint32 color, double opacity) {
    return theme::argbWithAlpha(color, static_cast<quint32>(std::lround(opacity * 255)));
}

quint32 sideShade900(bool isPlayer2) {
    return isPlayer2 ? theme::colors::socketSideTwoFill : theme::colors::socketSideOneFill;
}

quint32 sideShade700(bool isPlayer2) {
    return isPlayer2 ? theme::colors::socketSideTwoEdge : theme::colors::socketSideOneEdge;
}

// The common gate for the one-shot switch and for casting from a slot; false for an opponent's
// slot, whoever's turn it is.
bool isMainPhaseOfOwner(const SocketSlotView& view) {
    return !view.isOpponent && view.phase == GamePhase::mainPhase && view.isCurrentTurn;
}

}  // namespace

// The first matching case wins, so the order of the tests carries meaning. An empty slot and an
// opponent's face-down card return before state.card is filled in, which keeps the hidden card out
// of the result.
SocketSlotState computeSocketSlotState(const SocketSlotView& view) {
    SocketSlotState state;
    if (!view.socketed) {
        state.kind = SocketSlotState::Case::empty;
        state.background = atOpacity(sideShade900(view.isPlayer2), 0.30);
        state.icon = kIconPlus;
        return state;
    }
    const SocketedCard& socketed = *view.socketed;
    if (view.isOpponent && !socketed.isFaceUp) {
        state.kind = SocketSlotState::Case::hidden;
        state.background = atOpacity(theme::colors::socketEmptyFill, 0.60);
        state.icon = kIconHelpFilled;
        return state;
    }
    const CardModel& card = *socketed.card;
    const auto& config = card.socketConfig;
    state.card = socketed.card;
    state.isEnabled = socketed.isEnabled;
    state.isFaceUp = socketed.isFaceUp;
    // Set apart from the cases below, so a disabled trigger has the switch as well and can be
    // turned on again.
    state.showsSwitch = isMainPhaseOfOwner(view) && config && config->oneShot && !socketed.isFaceUp;
    if (!card.isSocket()) {
        state.kind = SocketSlotState::Case::notSocketCard;
        state.background = theme::colors::socketEmptyFill;
        state.icon = kIconHelpOutline;
        state.accent = theme::colors::secondaryText;
    } else if (config && !config->oneShot && socketed.isFaceUp) {
        state.kind = SocketSlotState::Case::continuousFaceUp;
        state.background = atOpacity(theme::colors::socketSealedFill, 0.60);
        state.icon = kIconInfinity;
        state.accent = theme::colors::socketSealedAccent;
    } else if (!config || !config->oneShot) {
        // Holds a card without a configuration and a continuous one that is still face down. Past
        // this branch the card is known to be one-shot.
        state.kind = SocketSlotState::Case::notTrigger;
        state.background = theme::colors::socketEmptyFill;
        state.icon = kIconChip;
        state.accent = theme::colors::secondaryText;
    } else if (!socketed.isEnabled) {
        // Tested before the cooldown: a trigger that is both disabled and cooling down shows as
        // disabled.
        state.kind = SocketSlotState::Case::disabled;
        state.background = atOpacity(theme::colors::socketSideTwoFill, 0.40);
        state.icon = kIconNoEntry;
        state.accent = theme::colors::socketRefused;
    } else if (socketed.isInCooldown) {
        state.kind = SocketSlotState::Case::coolingDown;
        state.background = atOpacity(theme::colors::socketUsedFill, 0.50);
        state.icon = kIconHourglass;
        state.accent = theme::colors::softText;
    } else {
        state.kind = SocketSlotState::Case::readyTrigger;
        state.background = atOpacity(theme::colors::socketChosenFill, 0.50);
        state.icon = kIconBolt;
        state.accent = theme::colors::socketChosenAccent;
    }
    return state;
}

// Tells whether the owner may pick the slot's face-down card for casting. Socket cards are ruled
// out even when their type is "spell". Whether it can be cast right now is left to
// isCastableFromSlot.
bool canInteractForCast(const SocketSlotView& view, const SocketSlotState& state) {
    if (!state.card || state.isFaceUp || !isMainPhaseOfOwner(view))
        return false;
    const CardModel& card = *state.card;
    return (card.isUnit() || card.type == "spell" || card.isItem()) && !card.isSocket();
}

bool isCastableFromSlot(const SocketSlotView& view, const SocketSlotState& state) {
    return canInteractForCast(view, state) && view.castable;
}

// Ranks the reasons for a border: selected target, valid target, empty slot that takes a tap,
// castable card, then the plain edge.
SocketSlotBorder socketSlotBorder(const SocketSlotView& view, const SocketSlotState& state) {
    if (view.selectedTarget)
        return {theme::colors::socketReady, 2, atOpacity(theme::colors::socketReady, 0.60), 8, 2};
    if (view.validTarget)
        return {theme::colors::socketRefused, 2, atOpacity(theme::colors::socketRefused, 0.60), 8, 2};
    const bool empty = !view.socketed;
    if (empty && view.hasTapAction)
        return {theme::colors::socketFrame, 1.5, atOpacity(theme::colors::socketSealedAccent, 0.20), 4, 0};
    if (isCastableFromSlot(view, state))
        return {theme::colors::socketLiveEdge, 1.5, atOpacity(theme::colors::socketReady, 0.30), 4, 0};
    // A hidden card is given no accent, so it falls back to the edge colour of its side.
    if (!empty)
        return {atOpacity(state.accent.value_or(sideShade700(view.isPlayer2)), 0.70), 1, std::nullopt, 0, 0};
    return {sideShade700(view.isPlayer2), 1, std::nullopt, 0, 0};
}

// Names the kind of tap and leaves acting on it to the caller. Targeting comes first, so during it
// even an opponent's face-down card can be tapped.
SocketTileTap routeSocketTileTap(const SocketSlotView& view, const SocketSlotState& state) {
    if (view.validTarget || view.selectedTarget) {
        if (view.hasCardTapAction)
            return SocketTileTap::cardTap;
        return view.hasTapAction ? SocketTileTap::tap : SocketTileTap::none;
    }
    if (!view.socketed)
        return view.hasTapAction ? SocketTileTap::tap : SocketTileTap::none;
    // Comes before the card tap, so an owner's face-down card is selected even if it is not
    // castable at the moment.
    if (canInteractForCast(view, state))
        return SocketTileTap::selectForCast;
    if (view.hasCardTapAction && (view.socketed->isFaceUp || !view.isOpponent))
        return SocketTileTap::cardTap;
    return SocketTileTap::none;
}

// A negative height means unbounded. For 120 x 60 the gap is 2 and the width allows tiles of 21.6,
// ideally 30.24 high; the label and margins leave 21, so the tiles become 15 x 21. A width under
// 30 returns the default layout.
SocketZoneLayout SocketZoneLayout::compute(double width, double height, int occupied) {
    SocketZoneLayout layout;
    const bool bounded = height >= 0;
    if (width < 30)
        return layout;
    layout.gap = width < 100 ? 1 : (width < 200 ? 2 : 3);
    const QString count = QStringLiteral("%1/5").arg(occupied);
    if (bounded && height - 4 < 12) {
        layout.form = Form::countOnly;
        layout.label = QStringLiteral("⬡ ") + count;
        return layout;
    }
    layout.form = (!bounded || (height - 4 >= 25 && width >= 80)) ? Form::labelled : Form::tilesOnly;
    // An unbounded zone counts as labelled at any width, so the width is tested again here.
    layout.showLabel = layout.form == Form::labelled && width >= 80;
    if (layout.showLabel) {
        layout.label = width < 200 ? count : QStringLiteral("Lumenar Sockets (%1)").arg(count);
        layout.labelSize = width < 200 ? 7 : 9;
    }
    double tileWidth = std::clamp((width - (4 * layout.gap + 4)) / 5, 8.0, 70.0);
    const double ideal = 1.4 * tileWidth;
    double tileHeight = ideal;
    if (bounded) {
        const double room = std::max(10.0, height - (layout.showLabel ? 15 : 0) - 4 - 18 - 2);
        tileHeight = std::clamp(ideal, 10.0, std::max(10.0, room));
        // Narrows the tile to keep its 1.4 proportion, though not below 8: a height of 10 would
        // give 7.1 and yields 8.
        if (tileHeight < ideal)
            tileWidth = std::clamp(tileHeight / 1.4, 8.0, tileWidth);
    }
    layout.tileWidth = tileWidth;
    layout.tileHeight = tileHeight;
    return layout;
}

// Fades in up to 0.1, stays full until 0.7 and fades out by 1: both 0.05 and 0.85 give 0.5. Values
// outside the range are clamped.
double severanceOpacity(double t) {
    const double alpha = t < 0.1 ? t / 0.1 : (t > 0.7 ? 1 - (t - 0.7) / 0.3 : 1);
    return std::clamp(alpha, 0.0, 1.0);
}

// Grows to 1.08 by 0.15, holds until 0.6, then shrinks to 0.70 at 1; 0.8 gives 0.89. Nothing is
// clamped here, so t should stay between 0 and 1.
double severanceScale(double t) {
    if (t < 0.15)
        return 1 + 0.08 * t / 0.15;
    if (t > 0.6)
        return 1.08 - 0.38 * (t - 0.6) / 0.4;
    return 1.08;
}

}  // namespace quorvane
