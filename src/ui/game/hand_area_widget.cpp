/*
 * Shows the person's hand as a scrolling row of cards and turns mouse input on it into calls to
 * HandInput. refresh takes a new view model and repaints as little as the change allows, while
 * cardRect, fed by the strip's size and offset_, is the one source of card positions for painting,
 * hit tests and reported places. A press goes through cardAt to tapCard, which selects, deselects
 * or picks a discard; a double click opens the detail dialog. That dialog's callbacks may run
 * after the hand has changed, so they look the card up again. Two arrow buttons drive the
 * scrolling through a timer.
 */
#include "ui/game/hand_area_widget.h"

#include <algorithm>
#include <cmath>

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleHints>
#include <QToolTip>

#include "controller/match_view.h"
#include "foundation/log.h"
#include "model/game_state.h"
#include "ui/game/box_shadow.h"
#include "ui/game/card_detail/card_detail_dialog.h"
#include "ui/game/card_face_cache.h"
#include "ui/game/game_screen_layout.h"
#include "ui/game/selection_popup.h"
#include "ui/theme.h"
#include "ui/theme_game.h"

namespace quorvane {
namespace {

constexpr char16_t kAutoAwesome = 0xe65f;
constexpr char16_t kTouchApp = 0xe913;
constexpr char16_t kChevronLeft = 0xe5cb;
constexpr char16_t kChevronRight = 0xe5cc;

// The steady green glow of a card a story match's player can play: the selection glow at its brightest.
void paintStoryGlow(QPainter& painter, const QRectF& box, double radius) {
    const GlowShadows glow = GlowShadows::at(1.0);
    // Two shadows are laid over each other, the green one first and the white one on top.
    paintBoxShadow(
        painter, box, radius,
        {theme::withAlpha(theme::argb(theme::colors::handStoryGlow), glow.opacity), glow.spread, glow.blur, {}});
    paintBoxShadow(painter, box, radius,
                   {theme::argb(theme::colors::white, static_cast<int>(std::lround(glow.whiteOpacity * 255))),
                    glow.whiteSpread,
                    glow.whiteBlur,
                    {}});
}

}  // namespace

HandAreaWidget::HandAreaWidget(MatchView view, GameScreenActions& actions, HandInput& input, QWidget* parent)
    : QWidget(parent), view_(view), actions_(actions), input_(input) {
    // Without tracking, Qt sends move events only while a button is held, and hovering would go
    // unnoticed.
    setMouseTracking(true);
    // Qt no longer clears the background first, so paintEvent has to fill the whole exposed area
    // itself, which it does before anything else.
    setAttribute(Qt::WA_OpaquePaintEvent);
    left_ = new GameActionButton(QString(), kChevronLeft, theme::colors::handArrow, this);
    right_ = new GameActionButton(QString(), kChevronRight, theme::colors::handArrow, this);
    left_->setAccessibleName(QStringLiteral("Scroll hand left"));
    right_->setAccessibleName(QStringLiteral("Scroll hand right"));
    left_->hide();
    right_->hide();
    // At 8 px a step, a held arrow scrolls about 500 px a second.
    scrollTimer_.setInterval(16);
    connect(&scrollTimer_, &QTimer::timeout, this, [this] { scrollBy(scrollDirection_); });
    for (auto [button, direction] : {std::pair{left_, -1}, std::pair{right_, 1}}) {
        // The first step is taken at once, so even a click shorter than the timer's interval moves
        // the row.
        connect(button, &QAbstractButton::pressed, this, [this, direction] {
            scrollDirection_ = direction;
            scrollBy(direction);
            scrollTimer_.start();
        });
        connect(button, &QAbstractButton::released, this, [this] { scrollTimer_.stop(); });
    }
    connect(&hintBounce_, &AnimationController::ticked, this, [this] {
        const QRectF hint = hintRect();
        if (!hint.isEmpty())
            update(hint.toAlignedRect().adjusted(-4, -8, 4, 8));
    });
    // Only the surroundings of selected cards are repainted on a tick, widened by the glow's reach
    // since it is drawn outside the card.
    connect(&glow_, &SelectedGlow::ticked, this, [this] {
        for (std::size_t index = 0; index < model_.cards.size(); ++index)
            if (model_.cards[index].selected) {
                const double reach = std::ceil(SelectedGlow::reach());
                update(cardRect(static_cast<int>(index)).toAlignedRect().adjusted(-reach, -reach, reach, reach));
            }
    });
}

double HandAreaWidget::arrowWidth() const {
    return width() - 2 * kPadding >= 300 ? 32 : 20;
}

QSizeF HandAreaWidget::cardSize() const {
    return handCardSize(height() - 2 * kPadding);
}

// The room for the left arrow is kept free even while that arrow is hidden, so the cards do not
// jump when it appears. An index outside the hand gives an empty rectangle, which callers use as
// their test for a card that is gone.
QRectF HandAreaWidget::cardRect(int index) const {
    if (index < 0 || index >= static_cast<int>(model_.cards.size()))
        return {};
    const QSizeF size = cardSize();
    const double left = kPadding + arrowWidth() + 4 + index * (size.width() + kCardGap) - offset_;
    return {left, kPadding + (height() - 2 * kPadding - size.height()) / 2, size.width(), size.height()};
}

int HandAreaWidget::maxScrollOffset() const {
    const QSizeF size = cardSize();
    // The gap after the last card is counted too. A row of 1000 in a room of 700.5 gives 299.5,
    // rounded up to 300 so that the end can be reached; a row that fits gives 0.
    const double row = model_.cards.size() * (size.width() + kCardGap);
    const double room = width() - 2 * kPadding - 2 * (arrowWidth() + 4);
    return std::max(0, static_cast<int>(std::ceil(row - room)));
}

void HandAreaWidget::refresh() {
    HandViewModel next = makeHandViewModel(view_);
    // An equal model changes nothing on screen, so repeated refreshes cost no repaint.
    if (next == model_)
        return;
    const bool sameShape = next.cards.size() == model_.cards.size() && next.myTurn == model_.myTurn;
    HandViewModel before = std::move(model_);
    model_ = std::move(next);
    glow_.setSelected(
        std::any_of(model_.cards.begin(), model_.cards.end(), [](const HandCardModel& card) { return card.selected; }));
    // A hand that has lost cards has a shorter scroll range, and the old offset could lie beyond
    // its end.
    offset_ = std::min(offset_, maxScrollOffset());
    updateArrows();
    // A hint that moves, appears or goes touches more than one card's area, so the whole strip is
    // repainted.
    if (model_.hintIndex != before.hintIndex) {
        updateHint();
        update();
        return;
    }
    if (!sameShape) {
        update();
        return;
    }
    // Reached only with the same number of cards, so the scroll range and the positions are
    // unchanged and repainting the cards that differ is enough. The margin also clears the glow of
    // a card that has just been deselected.
    for (std::size_t index = 0; index < model_.cards.size(); ++index)
        if (!(model_.cards[index] == before.cards[index])) {
            const int reach = static_cast<int>(std::ceil(SelectedGlow::reach()));
            update(cardRect(static_cast<int>(index)).toAlignedRect().adjusted(-reach, -reach, reach, reach));
        }
}

void HandAreaWidget::updateArrows() {
    const int most = maxScrollOffset();
    const double arrow = arrowWidth();
    left_->setGeometry(0, 0, static_cast<int>(arrow), height());
    right_->setGeometry(width() - static_cast<int>(arrow), 0, static_cast<int>(arrow), height());
    // Each arrow shows only while there is something to scroll to on its side.
    left_->setVisible(most > 0 && offset_ > 0);
    right_->setVisible(most > 0 && offset_ < most);
    // An arrow can vanish while it is held down; with neither in sight the timer must not keep
    // running.
    if (!left_->isVisible() && !right_->isVisible())
        scrollTimer_.stop();
}

void HandAreaWidget::scrollBy(int direction) {
    // Steps 8 px and stops at the ends: from 296 with a maximum of 300 it goes to 300, and the
    // next tick finds no change and stops the timer.
    const int next = std::clamp(offset_ + direction * 8, 0, maxScrollOffset());
    if (next == offset_) {
        scrollTimer_.stop();
        updateArrows();
        return;
    }
    offset_ = next;
    updateArrows();
    update();
}

void HandAreaWidget::resizeEvent(QResizeEvent*) {
    // A wider strip has less to scroll, so the offset is pulled back into range before the arrows
    // are judged by it.
    offset_ = std::min(offset_, maxScrollOffset());
    updateArrows();
}

void HandAreaWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), theme::argb(theme::colors::handStrip));
    if (model_.cards.empty()) {
        painter.setPen(theme::argb(theme::colors::handCountText));
        painter.setFont(theme::displayFont(theme::type::lead));
        painter.drawText(rect(), Qt::AlignCenter, model_.emptyText);
        return;
    }
    // Stays in force for all that follows, the marks of paintCues included, so the whole hand
    // looks faded outside the person's turn.
    painter.setOpacity(model_.myTurn ? 1.0 : 0.6);
    // Keeps scrolled cards out of the padding at both ends.
    painter.setClipRect(QRectF(kPadding, 0, width() - 2 * kPadding, height()));
    // The selected card's glow lies under the cards.
    const double radius = 10 * (height() - 2 * kPadding) * 0.71 * 1.2 / 160;
    // The glows get a pass of their own before any face, or the glow of one card would cover its
    // neighbour. Selection wins over the story glow, and a discard candidate shows no story glow.
    for (std::size_t index = 0; index < model_.cards.size(); ++index) {
        const HandCardModel& card = model_.cards[index];
        if (card.selected)
            glow_.paint(painter, cardRect(static_cast<int>(index)), radius);
        else if (card.storyGlow && !card.discardCandidate)
            paintStoryGlow(painter, cardRect(static_cast<int>(index)), radius);
    }
    for (std::size_t index = 0; index < model_.cards.size(); ++index) {
        const QRectF box = cardRect(static_cast<int>(index));
        // Cards outside the exposed region, give or take 3 px, are skipped; a glow tick then
        // repaints few faces.
        if (!event->region().intersects(box.toAlignedRect().adjusted(-3, -3, 3, 3)))
            continue;
        const HandCardModel& card = model_.cards[index];
        CardFaceLook look;
        look.dimmed = !card.affordable || card.possessedEquipped;
        // Order matters: a chosen card counts as chosen even if it is a candidate too, and the
        // cover below likewise prefers a card being cast to an equipped one.
        look.highlight = card.discardChosen      ? theme::colors::handDiscardChosen
                         : card.discardCandidate ? theme::colors::handDiscardCandidate
                                                 : 0;
        look.cover = card.beingCast           ? theme::colors::handCastCover
                     : card.possessedEquipped ? theme::colors::handEquippedCover
                                              : 0;
        faces_.paint(painter, box, card.card, look);
        if (card.possessedEquipped) {
            // The ribbon is a tenth of the card's height but at least 10 px: 17 on a card of 170,
            // 10 on one of 55.
            const QRectF ribbon(box.left() + 2, box.top() + 2, box.width() - 4, std::max(10.0, box.height() * 0.1));
            painter.fillRect(ribbon, theme::argb(theme::colors::handRibbon));
            painter.setPen(Qt::white);
            painter.setFont(theme::displayFont(theme::type::mark, 700));
            painter.drawText(ribbon, Qt::AlignCenter, QStringLiteral("EQUIPPED"));
        }
    }
    paintCues(painter, event->region());
}

double HandAreaWidget::cardScale() const {
    // The card's width before handCardSize limits it, relative to 160 px. An inner height of 100
    // gives 0.5325.
    return (height() - 2 * kPadding) * 0.71 * 1.2 / 160;
}

QRectF HandAreaWidget::possessedMarkRect(const QRectF& card) {
    // A fixed 16 px square whose right edge lies 12 px inside the card's. Painting and the tooltip
    // both ask here, so the sensitive spot is the drawn one.
    const double size = 10 + 2 * 3;
    return {card.right() - 12 - size, card.top() + 4, size, size};
}

QRectF HandAreaWidget::hintRect() const {
    // Empty when there is no hint, when a tap has dismissed it or when its card is not in the
    // hand; painting and the bounce both go by that.
    if (!model_.hintIndex || hintDismissed_)
        return {};
    const QRectF card = cardRect(*model_.hintIndex);
    if (card.isEmpty())
        return {};
    const double s = cardScale();
    const double size = 14 * s + 2 * 3 * s;
    // The animation's value moves the mark down by up to 5 px per unit, so the rectangle differs
    // from tick to tick.
    return {card.center().x() - size / 2, card.top() + 2 + 5 * hintBounce_.value(), size, size};
}

void HandAreaWidget::updateHint() {
    if (!hintRect().isEmpty()) {
        // A bounce already under way is left alone, since starting it again would make the mark
        // jump.
        if (!hintBounce_.isRunning())
            hintBounce_.start(AnimationController::Mode::pingPong);
    } else {
        hintBounce_.stop();
    }
}

// The marks drawn over the faces: the possessed-item mark and the story match's pointer.
void HandAreaWidget::paintCues(QPainter& painter, const QRegion& region) {
    painter.setRenderHint(QPainter::Antialiasing);
    for (std::size_t index = 0; index < model_.cards.size(); ++index) {
        if (!model_.cards[index].possessedLoose)
            continue;
        const QRectF mark = possessedMarkRect(cardRect(static_cast<int>(index)));
        if (!region.intersects(mark.toAlignedRect()))
            continue;
        painter.setPen(QPen(theme::argb(theme::colors::handPossessedBorder), 1));
        painter.setBrush(theme::argb(theme::colors::handPossessedFill));
        // Half a pixel inside on each side, so the 1 px outline stays within the mark's square.
        painter.drawEllipse(mark.adjusted(0.5, 0.5, -0.5, -0.5));
        painter.setFont(theme::iconFont(theme::type::tag));
        painter.setPen(theme::argb(theme::colors::handPossessedIcon));
        painter.drawText(mark, Qt::AlignCenter, theme::icon(kAutoAwesome));
    }
    const QRectF hint = hintRect();
    if (hint.isEmpty())
        return;
    const double t = hintBounce_.value();
    const double previous = painter.opacity();
    // Multiplied with the opacity already set, not put in its place: outside the person's turn at
    // t = 0 it is 0.6 * 0.6 = 0.36. The old value is restored at the end.
    painter.setOpacity(previous * (0.6 + 0.4 * t));
    const QColor green = theme::argb(theme::colors::handStoryGlow);
    paintBoxShadow(painter, hint.adjusted(-1, -1, 1, 1), hint.width() / 2, {theme::withAlpha(green, 0.4), 0, 6, {}});
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::withAlpha(green, 0.85));
    painter.drawEllipse(hint);
    painter.setFont(theme::iconFont(theme::type::control * cardScale()));
    painter.setPen(theme::argb(theme::colors::handCountShadow));
    painter.drawText(hint, Qt::AlignCenter, theme::icon(kTouchApp));
    painter.setOpacity(previous);
}

bool HandAreaWidget::event(QEvent* event) {
    // The marks are painted, not widgets, so the tooltip is chosen here by position. Anywhere else
    // on the strip a tooltip still showing is taken down.
    if (event->type() == QEvent::ToolTip) {
        const QPointF at = static_cast<QHelpEvent*>(event)->pos();
        for (std::size_t index = 0; index < model_.cards.size(); ++index)
            if (model_.cards[index].possessedLoose &&
                possessedMarkRect(cardRect(static_cast<int>(index))).contains(at)) {
                QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(),
                                   QStringLiteral("Possessed Item - Returns to hand when unequipped"), this);
                return true;
            }
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QWidget::event(event);
}

std::optional<int> HandAreaWidget::cardAt(QPointF point) const {
    // Cards scrolled under the arrow bands do not react there. Between two cards the result is
    // also nothing.
    if (point.x() < kPadding + arrowWidth() || point.x() > width() - kPadding - arrowWidth())
        return std::nullopt;
    for (int index = 0; index < static_cast<int>(model_.cards.size()); ++index)
        if (cardRect(index).contains(point))
            return index;
    return std::nullopt;
}

void HandAreaWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const std::optional<int> index = cardAt(event->position());
    if (!index)
        return;
    // The second press of a double click on the same card is the double click's, which opens the detail:
    // the card is selected once, not selected and put back.
    const quint64 now = event->timestamp();
    // The comparison of times comes first because they are unsigned: a smaller timestamp would
    // wrap to a huge difference. With an interval of 400 ms, a press on the same card 300 ms after
    // the last one is not passed on.
    const bool secondOfDouble =
        lastTapIndex_ == index && now >= lastTapTime_ &&
        now - lastTapTime_ <= static_cast<quint64>(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    lastTapIndex_ = index;
    lastTapTime_ = now;
    if (!secondOfDouble)
        tapCard(*index);
}

void HandAreaWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    const MatchView& view = view_;
    // The press before it selected the card already: the double click only opens its detail.
    if (event->button() != Qt::LeftButton)
        return;
    const std::optional<int> index = cardAt(event->position());
    if (!index)
        return;
    // A second press seen as a click of its own put the card back: it is selected again, once.
    if (view.person().selectedCardIndex() != index &&
        !std::get_if<input_mode::DiscardCostSelection>(&view.person().inputMode()))
        tapCard(*index);
    openCardDetail(*index);
}

CardDetailDialog* HandAreaWidget::detailDialog() const {
    return detail_.data();
}

// Fills the dialog's options from the card as shown now and hands it callbacks for later. These
// hold the card, a copy of the view and a guard instead of this widget, since the dialog is given
// the window and the strip may go first.
void HandAreaWidget::openCardDetail(int index) {
    const MatchView& view = view_;
    if (index < 0 || index >= static_cast<int>(model_.cards.size()) || view.isDisposed())
        return;
    const HandCardModel& shown = model_.cards[static_cast<std::size_t>(index)];
    const bool spectator = view.isSpectating();
    CardDetailOptions options;
    options.card = shown.card;
    options.canAfford = shown.affordable;
    options.isAlreadyEquipped = shown.possessedEquipped;
    // Only the person's own card, in their own main phase; a spectator only looks.
    options.showDiscardButton = !input_.handDiscardRefusal(index);
    options.showPlayButton = !spectator && shown.card->isUnit() && model_.myTurn && !shown.possessedEquipped;
    const QPointer<const QObject> alive(view.guard());
    GameScreenActions* actions = &actions_;
    HandInput* input = &input_;
    const std::shared_ptr<const CardModel> card = shown.card;
    // The card is found again when a button is pressed: the hand may have moved meanwhile.
    auto indexNow = [alive, view, card]() -> std::optional<int> {
        // The guard is tested before the view is used, since the view may refer to a match that is
        // gone.
        if (!alive)
            return std::nullopt;
        if (view.isDisposed() || !view.hasMatch())
            return std::nullopt;
        const auto& hand = view.handOf(view.personsSeat());
        // Searches for the very card the dialog was opened for. If it was at index 3 and a card
        // before it has left the hand, it is found at 2; if it has left itself, the button does
        // nothing.
        const auto found = std::find(hand.begin(), hand.end(), card);
        if (found == hand.end())
            return std::nullopt;
        return static_cast<int>(found - hand.begin());
    };
    options.onDiscard = [input, indexNow] {
        if (const std::optional<int> at = indexNow())
            if (std::optional<std::string> refusal = input->discardFromHand(*at))
                Log::line("HandArea", "Discard refused: " + *refusal);
    };
    if (options.showPlayButton)
        options.onPlay = [self = QPointer<HandAreaWidget>(this), input, indexNow] {
            if (const std::optional<int> at = indexNow()) {
                input->selectCard(*at);
                // Selecting may have destroyed the strip, hence the test. The position is reported
                // from the event loop, and with self as context the call is dropped if the strip
                // dies before then.
                if (self)
                    QTimer::singleShot(0, self, [self, at] { self->reportCard(*at); });
            }
        };
    detail_ = CardDetailDialog::show(window(), std::move(options));
    // The screen hides the card's popup while its detail is open and shows it again after.
    connect(detail_, &QObject::destroyed, this, [alive, view, actions] {
        if (alive && !view.isDisposed())
            actions->requestRefresh();
    });
    // Asks for the refresh on opening; the connection above asks for the one on closing.
    actions_.requestRefresh();
}

void HandAreaWidget::tapCard(int index) {
    const MatchView& view = view_;
    // A unit waiting to be placed blocks card taps altogether, ahead of the discard and selection
    // cases.
    if (view.person().isWaitingForPlacement()) {
        Log::line("HandArea", "Blocked card tap - pending unit placement");
        return;
    }
    if (std::get_if<input_mode::DiscardCostSelection>(&view.person().inputMode())) {
        input_.toggleDiscardPick(index);
        // The mode is read again, since the toggle may have changed it and the earlier pointer
        // cannot be relied on. With two cards required, the second pick confirms the cost at once
        // without a further button.
        const auto* discard = std::get_if<input_mode::DiscardCostSelection>(&view.person().inputMode());
        if (discard && static_cast<int>(discard->picks.size()) >= discard->required)
            input_.confirmDiscardCostAndCast();
        return;
    }
    if (!hintDismissed_) {
        // The first ordinary tap dismisses the hint, and hintRect is empty from then on; blocked
        // taps and discard picks return earlier and leave it.
        hintDismissed_ = true;
        hintBounce_.stop();
        update();
    }
    const bool wasSelected = view.person().selectedCardIndex() == index;
    Log::line("HandArea", "Card tapped at index " + std::to_string(index) + ", isMyTurn=" +
                              (model_.myTurn ? "true" : "false") + ", isSelected=" + (wasSelected ? "true" : "false"));
    // Tapping the selected card again puts it back.
    if (wasSelected) {
        input_.clearSelection();
        return;
    }
    input_.selectCard(index);
    // Posted to the event loop so that the position is taken after this press has been handled.
    if (model_.myTurn)
        QTimer::singleShot(0, this, [this, index] { reportCard(index); });
}

void HandAreaWidget::reportCard(int index) {
    if (!isVisible())
        return;
    // Widens the box by the gap to the next card. For an index no longer in the hand the rectangle
    // has width but no height, so it still counts as empty and nothing is reported.
    const QRectF box = cardRect(index).adjusted(0, 0, kCardGap, 0);
    if (box.isEmpty())
        return;
    // The receiver gets window coordinates, not the strip's own.
    input_.onSelectedElementPositionChanged(QRectF(mapTo(window(), box.topLeft().toPoint()), box.size()));
}

void HandAreaWidget::mouseMoveEvent(QMouseEvent* event) {
    const std::optional<int> index = cardAt(event->position());
    // Only a change of card is passed on, not each mouse movement; moving into a gap counts as a
    // change to none.
    if (index == hovered_)
        return;
    hovered_ = index;
    input_.hoverCard(index);
}

void HandAreaWidget::leaveEvent(QEvent*) {
    // Nothing is sent if the pointer was over no card, as the input has already been told.
    if (!hovered_)
        return;
    hovered_.reset();
    input_.hoverCard(std::nullopt);
}

}  // namespace quorvane
