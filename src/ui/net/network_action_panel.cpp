/*
 * Keeps a column of match information and controls fitted to its size and in step with the match.
 * refresh() reads the match view, turns it into texts and child visibility, then calls place(),
 * which stacks everything from the top down and stores the rectangles of the parts the panel draws
 * itself. paintEvent() draws from those stored texts and rectangles, so they must be current
 * before a repaint. Until there is a match, only the background is painted and the log widget does
 * not exist.
 */
#include "ui/net/network_action_panel.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include <QFontMetricsF>
#include <QPainter>

#include "controller/match_view.h"
#include "model/game_state.h"
#include "ui/game/end_turn_button.h"
#include "ui/game/log/inline_action_log_widget.h"
#include "ui/game/selection_popup.h"
#include "ui/game/status/game_status_panel.h"
#include "ui/layout_clamp.h"
#include "ui/net/silence_clock_widget.h"
#include "ui/shown_name.h"
#include "ui/theme.h"

namespace quorvane {

namespace {

// The notice's icon (info), its size and the padding around its text.
constexpr char16_t kNoticeIcon = 0xe88e;
constexpr double kNoticeIconSize = 16;
constexpr double kNoticePad = 6;

}  // namespace

NetworkActionPanel::NetworkActionPanel(MatchView view, GameScreenActions& actions, std::function<void()> onLeave,
                                       QWidget* parent)
    : QWidget(parent),
      view_(view),
      actions_(actions),
      status_(new GameStatusPanel(this)),
      clock_(new SilenceClockWidget(this)) {
    endTurn_ = new EndTurnButton(
        view_, [this] { actions_.endTurn(); }, this);
    leave_ =
        new GameActionButton(QStringLiteral("Disconnect"), theme::icons::logout, theme::colors::leaveMatchButton, this);
    // An empty callback is accepted: calling an empty std::function would throw, so the click then
    // does nothing.
    connect(leave_, &QAbstractButton::clicked, this, [onLeave = std::move(onLeave)] {
        if (onLeave)
            onLeave();
    });
    refresh();
}

// Horizontal scale that sizes margins, fonts and icons: 200 pixels or wider gives 1, 150 gives
// 0.75, and 100 or less stays at 0.5.
double NetworkActionPanel::scale() const {
    return clampSize(width() / 200.0, 0.5, 1.0);
}

// Empty without a match; otherwise the name of whichever of the two seats is not this person's,
// with "Player" handed over as the fallback.
QString NetworkActionPanel::opponentName() const {
    const MatchView& view = view_;
    if (!view.hasMatch())
        return {};
    const Player opponent = view.personsSeat() == Player::player1 ? Player::player2 : Player::player1;
    return shownName(view.playerName(opponent), QStringLiteral("Player"));
}

// Can be called at any time, with or without a match. An empty text removes the box, and the parts
// below it move up.
void NetworkActionPanel::setRefereeNotice(const QString& text) {
    if (text == notice_)
        return;
    notice_ = text;
    // The box's height depends on the words, so everything beneath it has to be laid out again.
    // The repaint is asked for here because the before-and-after comparison in refresh() does not
    // run on this path.
    place();
    update();
}

// Shared by place(), which measures the wrapped text, and paintEvent(), which draws it; with
// different fonts the words could outgrow their box.
QFont NetworkActionPanel::noticeFont() const {
    return theme::plainFont(clampSize(13 * scale(), 8, 13), true);
}

// Leaves 28 pixels on the left (padding, icon, padding) and 6 on the other sides. Measuring and
// drawing both use it, so the lines break at the same places.
QRectF NetworkActionPanel::noticeTextRect(const QRectF& box) const {
    return box.adjusted(kNoticePad + kNoticeIconSize + kNoticePad, kNoticePad, -kNoticePad, -kNoticePad);
}

void NetworkActionPanel::refresh() {
    const MatchView& view = view_;
    if (!view.hasMatch()) {
        endTurn_->hide();
        clock_->setClock(std::nullopt, {});
        return;
    }
    // Made on the first refresh that has a match, since it needs that match's action log. A child
    // added to a parent already on screen stays hidden until show() is called, and lower() puts it
    // beneath its siblings.
    if (!log_) {
        log_ = new InlineActionLogWidget(*view.actionLog(), actions_, this);
        log_->lower();
        log_->show();
    }
    // What the panel paints itself (its children paint their own): a refresh that changes none of it
    // repaints nothing, and the action log beneath stays as it is.
    const auto painted = [this] {
        // make_tuple copies the values, so the tuple taken before the update is not altered by it.
        return std::make_tuple(opponentName(), waiting_, acting_, notice_, dividerY_, badge_, noticeBox_, waitingBox_,
                               actingBox_, bottomDividerY_, scale(), isShort());
    };
    const auto before = painted();
    const Player person = view.personsSeat();
    const bool myTurn = view.currentSeat() == person;
    const bool main = view.phase() == GamePhase::mainPhase;
    const bool narrow = isNarrow();

    // The button needs this person's main phase, the waiting text the other seat's main phase and
    // the acting name the battle phase, so at most one of the three is present.
    endTurn_->setVisible(myTurn && main);
    endTurn_->refresh(narrow);
    waiting_ = !myTurn && main ? (narrow ? QStringLiteral("WAITING...") : opponentName() + QStringLiteral("'s Turn"))
                               : QString();
    // Cleared first, so the name goes away once the battle phase ends or the current unit belongs
    // to the opponent.
    acting_.clear();
    if (view.phase() == GamePhase::battlePhase && view.person().currentBattleUnit() &&
        view.person().currentBattleUnit()->owner == person)
        acting_ = QString::fromStdString(view.person().currentBattleUnit()->card->name);
    clock_->setClock(view.silenceClock(), opponentName());
    leave_->setText(narrow ? QStringLiteral("Leave") : QStringLiteral("Disconnect"));
    status_->setStatus(makeGameStatusTexts(view, GameStatusMode::multiplayer, person, isShort()), scale());
    // Must come after the updates above: the layout asks which children are hidden, which texts
    // are empty and how tall the status panel wants to be.
    place();
    if (painted() != before)
        update();
}

void NetworkActionPanel::resizeEvent(QResizeEvent*) {
    // A full refresh and not just a new layout, because the narrow and short forms also change the
    // wording of labels and status.
    refresh();
}

// Stacks the parts with `top` as a running cursor; an absent part gets an empty rectangle and
// takes no space. The leave button is anchored to the bottom edge and the log receives what
// remains between.
void NetworkActionPanel::place() {
    const double s = scale();
    const double v = clampSize(height() / 600.0, 0.5, 1.0);
    const double margin = clampSize(12 * s, 4, 12);
    const double inner = width() - 2 * margin;
    const double gap = clampSize(8 * v, 2, 8);
    double top = margin;
    status_->setGeometry(QRectF(margin, top, inner, status_->preferredHeight()).toRect());
    top += status_->preferredHeight();
    // A negative value means no divider; paintEvent() checks for it.
    dividerY_ = -1;
    if (!isShort()) {
        top += clampSize(12 * v, 4, 12);
        dividerY_ = top;
        top += 1;
    }
    top += gap;
    badge_ = QRectF(margin, top, inner, clampSize(30 * s, 20, 30));
    top += badge_.height() + gap;
    noticeBox_ = QRectF();
    if (!notice_.isEmpty()) {
        // As tall as its words, wrapped to the panel's width.
        const QRectF text = noticeTextRect(QRectF(margin, top, inner, 10'000));
        // Only the width limits the wrapping; 10'000 is just ample height. In a panel 200 wide,
        // inner is 176 and the text gets 142; a wrapped height of 31.2 gives a box of 32 + 12 =
        // 44.
        const double wrapped = QFontMetricsF(noticeFont())
                                   .boundingRect(QRectF(0, 0, text.width(), 10'000), Qt::TextWordWrap, notice_)
                                   .height();
        noticeBox_ = QRectF(margin, top, inner, std::ceil(wrapped) + 2 * kNoticePad);
        top += noticeBox_.height() + gap;
    }
    const double endHeight = clampSize(48 * v, 28, 48);
    endTurn_->setGeometry(QRectF(margin, top, inner, endHeight).toRect());
    // isHidden() tells whether the child itself was hidden. isVisible() would also be false while
    // the panel is not yet on screen, and the space would be missing.
    if (!endTurn_->isHidden())
        top += endHeight + gap;
    waitingBox_ = QRectF();
    if (!waiting_.isEmpty()) {
        waitingBox_ = QRectF(margin, top, inner, clampSize(40 * v, 26, 40));
        top += waitingBox_.height() + gap;
    }
    actingBox_ = QRectF();
    if (!acting_.isEmpty()) {
        actingBox_ = QRectF(margin, top, inner, isShort() ? 28 : 46);
        top += actingBox_.height() + gap;
    }
    if (!clock_->isHidden()) {
        // The width is set first so that the preferred height is asked for at the width the clock
        // will really have.
        clock_->resize(int(inner), clock_->height());
        const double clockHeight = clock_->preferredHeight();
        clock_->setGeometry(QRectF(margin, top, inner, clockHeight).toRect());
        top += clockHeight + gap;
    }
    const double leaveHeight = clampSize(40 * v, 26, 40);
    leave_->setGeometry(QRectF(margin, height() - margin - leaveHeight, inner, leaveHeight).toRect());
    // In a panel 200 by 600 the button starts at 600 - 12 - 40 = 548, this rule lies at 540 and
    // the log ends at 532. The log's height is held at zero when the parts above leave no room.
    bottomDividerY_ = height() - margin - leaveHeight - gap;
    if (log_)
        log_->setGeometry(QRectF(margin, top, inner, std::max(0.0, bottomDividerY_ - gap - top)).toRect());
}

void NetworkActionPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), theme::argb(theme::colors::actionPanelFill));
    if (!view_.hasMatch())
        return;
    const double s = scale();
    // Margin and inner width repeat the formulas of place(); change them together, or the rules no
    // longer line up with the boxes.
    const double margin = clampSize(12 * s, 4, 12);
    const double inner = width() - 2 * margin;
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::argb(theme::colors::actionPanelRule));
    if (dividerY_ >= 0)
        painter.drawRect(QRectF(margin, dividerY_, inner, 1));
    painter.drawRect(QRectF(margin, bottomDividerY_, inner, 1));

    // The opponent's badge: a network icon and the name, cut to fit.
    painter.setPen(theme::argb(theme::colors::opponentBadgeEdge));
    painter.setBrush(theme::withAlpha(theme::argb(theme::colors::opponentBadgeFill), 0.35));
    painter.drawRoundedRect(badge_, 6, 6);
    const double iconSize = clampSize(16 * s, 10, 16);
    painter.setFont(theme::iconFont(iconSize));
    painter.setPen(theme::argb(theme::colors::opponentBadgeIcon));
    const QRectF iconBox(badge_.left() + 6, badge_.top(), iconSize + 4, badge_.height());
    painter.drawText(iconBox, Qt::AlignCenter, theme::icon(0xeb2f));
    painter.setPen(Qt::white);
    painter.setFont(theme::plainFont(clampSize(13 * s, 8, 13), true));
    const QRectF nameBox = badge_.adjusted(iconBox.width() + 10, 0, -6, 0);
    painter.drawText(nameBox, Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(opponentName(), Qt::ElideRight, int(nameBox.width())));

    if (!noticeBox_.isEmpty()) {
        painter.setPen(QPen(theme::argb(theme::colors::waitingEdge), 2));
        painter.setBrush(theme::withAlpha(theme::argb(theme::colors::waitingFill), 0.5));
        // The 2-pixel pen is centred on the outline, so the inset of 1 keeps the whole stroke
        // inside the box.
        painter.drawRoundedRect(noticeBox_.adjusted(1, 1, -1, -1), 6, 6);
        painter.setFont(theme::iconFont(kNoticeIconSize));
        painter.setPen(theme::argb(theme::colors::waitingSpinner));
        painter.drawText(
            QRectF(noticeBox_.left() + kNoticePad, noticeBox_.top() + kNoticePad, kNoticeIconSize, kNoticeIconSize),
            Qt::AlignCenter, theme::icon(kNoticeIcon));
        painter.setPen(Qt::white);
        painter.setFont(noticeFont());
        painter.drawText(noticeTextRect(noticeBox_), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, notice_);
    }
    if (!waitingBox_.isEmpty()) {
        painter.setPen(theme::argb(theme::colors::waitingEdge));
        painter.setBrush(theme::withAlpha(theme::argb(theme::colors::waitingFill), 0.35));
        painter.drawRoundedRect(waitingBox_, 6, 6);
        const double spin = clampSize(14 * s, 8, 14);
        const QRectF arc(waitingBox_.left() + 8, waitingBox_.center().y() - spin / 2, spin, spin);
        painter.setPen(QPen(theme::argb(theme::colors::waitingSpinner), 2));
        painter.setBrush(Qt::NoBrush);
        // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock: the arc
        // starts at the top and runs 270 degrees, leaving the upper right quarter open.
        painter.drawArc(arc, 90 * 16, 270 * 16);
        painter.setPen(theme::argb(theme::colors::waitingText));
        painter.setFont(theme::plainFont(clampSize(13 * s, 8, 13), true));
        const QRectF text = waitingBox_.adjusted(spin + 14, 0, -6, 0);
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(fitShownNames(waiting_, painter.font(), text.width()),
                                                          Qt::ElideRight, int(text.width())));
    }
    if (!actingBox_.isEmpty()) {
        painter.setPen(theme::argb(theme::colors::actingEdge));
        painter.setBrush(theme::argb(theme::colors::actingFill));
        painter.drawRoundedRect(actingBox_, 6, 6);
        painter.setPen(Qt::white);
        painter.setFont(theme::displayFont(theme::type::small, 700));
        // The 46-pixel box splits into 20 for the name (4 to 24) and 20 for the hint (24 to 44);
        // the short 28-pixel box has room for the name alone.
        const QRectF nameRect = isShort() ? actingBox_.adjusted(6, 2, -6, -2) : actingBox_.adjusted(6, 4, -6, -22);
        painter.drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(acting_, Qt::ElideRight, int(nameRect.width())));
        if (!isShort()) {
            painter.setPen(theme::argb(theme::colors::actingHint));
            painter.setFont(theme::plainFont(theme::type::note));
            painter.drawText(actingBox_.adjusted(6, 24, -6, -2), Qt::AlignLeft | Qt::AlignVCenter,
                             QStringLiteral("Select action from popup"));
        }
    }
}

}  // namespace quorvane
