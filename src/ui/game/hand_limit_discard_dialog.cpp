/*
 * Lets the person choose which cards to give up when their hand is over the limit, and turns that
 * choice into one answer. A tap on a row changes an ordered list of picks; the row checks, the
 * button text and the painted counter are then brought in line with that list. The number of cards
 * to give up is worked out again from the match when needed, not stored. Confirming, going back
 * and being destroyed look at one flag, so the destructor answers false only if nothing was
 * answered before.
 */
#include "ui/game/hand_limit_discard_dialog.h"

#include <algorithm>

#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "controller/discard_input.h"
#include "controller/game_screen_actions.h"
#include "model/game_state.h"
#include "ui/game/discard_card_row.h"
#include "ui/game/selection_popup.h"
#include "ui/game/selection_popup_model.h"
#include "ui/theme.h"
#include "ui/theme_game.h"

namespace quorvane {
namespace {

constexpr double kBoxWidth = 450;
constexpr double kBoxHeight = 550;
constexpr double kListTop = 124;
constexpr double kFooterHeight = 60;
constexpr char16_t kWarningGlyph = 0xe002;

}  // namespace

// The picks stay in the order they were tapped, which is what makes the front one the oldest. With
// needed 2 and picks {0, 3}, a tap on 5 gives {3, 5}, and a second tap on 5 gives {3}. With needed
// 0 and no picks, nothing is added.
std::vector<int> toggleDiscardPick(std::vector<int> picks, int index, int needed) {
    const auto found = std::find(picks.begin(), picks.end(), index);
    if (found != picks.end()) {
        picks.erase(found);
    } else if (needed == 1) {
        picks = {index};
    } else if (static_cast<int>(picks.size()) < needed) {
        picks.push_back(index);
    } else if (!picks.empty()) {
        picks.erase(picks.begin());
        picks.push_back(index);
    }
    return picks;
}

HandLimitDiscardDialog::HandLimitDiscardDialog(MatchView view, GameScreenActions& actions, DiscardInput& input,
                                               QWidget* parent)
    : QWidget(parent), view_(view), actions_(actions), input_(input), alive_(view.guard()) {
    back_ = new GameActionButton(QStringLiteral("Back to Game"), 0xe5c4, theme::colors::plainButton, this);
    confirm_ = new GameActionButton(QString(), 0xe872, theme::colors::handLimitDiscard, this);
    connect(back_, &QAbstractButton::clicked, this, &HandLimitDiscardDialog::backToGame);
    connect(confirm_, &QAbstractButton::clicked, this, &HandLimitDiscardDialog::confirm);

    // The hand, one row per card in hand order, in a list that scrolls when it does not fit.
    list_ = new QScrollArea(this);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setWidgetResizable(true);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setStyleSheet(
        QStringLiteral(
            "QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"
            "QScrollBar:vertical { background: rgba(255, 255, 255, 20); width: 8px; border-radius: 4px; margin: 0; }"
            "QScrollBar::handle:vertical { background: %1; border-radius: 4px; min-height: 24px; }"
            "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
            "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }")
            .arg(theme::css(theme::colors::secondaryText)));
    auto* rows = new QWidget;
    auto* column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 6, 0);
    column->setSpacing(6);
    // The rows are made once, from the hand as it is now, so a row's place in rows_ is the hand
    // index its click reports. With no seat due to discard the list stays empty.
    if (const std::optional<Player> seat = view_.person().handLimitDiscardSeat()) {
        const auto& hand = view_.handOf(*seat);
        for (int index = 0; index < static_cast<int>(hand.size()); ++index) {
            auto* row = new DiscardCardRow(hand[static_cast<std::size_t>(index)], rows);
            connect(row, &QAbstractButton::clicked, this, [this, index] { toggle(index); });
            column->addWidget(row);
            rows_.push_back(row);
        }
    }
    column->addStretch(1);
    list_->setWidget(rows);
    refreshButtons();
}

HandLimitDiscardDialog::~HandLimitDiscardDialog() {
    // The order matters: alive_ is tested before the view is asked anything, because the view and
    // the actions must not be used once the controller behind them is gone. With no seat due to
    // discard, no answer is sent.
    if (!answered_ && alive_ && !view_.isDisposed() && view_.person().handLimitDiscardSeat())
        actions_.answerDiscard(false);
}

int HandLimitDiscardDialog::needed() const {
    const std::optional<Player> seat = view_.person().handLimitDiscardSeat();
    if (!seat || !view_.hasMatch())
        return 0;
    const std::size_t held = view_.handSize(*seat);
    // held is unsigned, so the comparison has to come first: for a hand under the limit the
    // subtraction would wrap round to a huge number. Two cards over the limit give 2.
    return held > PlayerState::kHandLimit ? static_cast<int>(held - PlayerState::kHandLimit) : 0;
}

QRectF HandLimitDiscardDialog::box() const {
    // Keeps 8 pixels free on each side when space is short: in a widget 400 wide the box is 384
    // wide and starts at 8, while one 1000 wide gets the full 450, starting at 275.
    const double w = std::min(kBoxWidth, width() - 16.0);
    const double h = std::min(kBoxHeight, height() - 16.0);
    return {(width() - w) / 2, (height() - h) / 2, w, h};
}

QRectF HandLimitDiscardDialog::listRect() const {
    const QRectF frame = box();
    // A full box of 450 by 550 leaves a list 418 wide and 358 high. A box too short for header and
    // footer gives height 0, not a negative one.
    return {frame.left() + 16, frame.top() + kListTop, frame.width() - 32,
            std::max(0.0, frame.height() - kListTop - kFooterHeight - 8)};
}

DiscardCardRow* HandLimitDiscardDialog::row(int index) const {
    return index >= 0 && index < static_cast<int>(rows_.size()) ? rows_[static_cast<std::size_t>(index)] : nullptr;
}

void HandLimitDiscardDialog::toggle(int index) {
    picks_ = toggleDiscardPick(std::move(picks_), index, needed());
    // Every row is set again, not only the tapped one, since a tap can also drop an older pick.
    for (int at = 0; at < static_cast<int>(rows_.size()); ++at)
        rows_[static_cast<std::size_t>(at)]->setChecked(std::find(picks_.begin(), picks_.end(), at) != picks_.end());
    refreshButtons();
    update();
}

void HandLimitDiscardDialog::refreshButtons() {
    const int n = needed();
    // Only the exact count enables the button, and a count of zero never does. With 3 needed and 1
    // picked it is disabled and reads "Select 2 More".
    const bool complete = n > 0 && static_cast<int>(picks_.size()) == n;
    confirm_->setText(complete ? QStringLiteral("Discard & End Phase")
                               : QStringLiteral("Select %1 More").arg(n - static_cast<int>(picks_.size())));
    confirm_->setAccessibleName(confirm_->text());
    confirm_->setEnabled(complete);
    confirm_->setColor(complete ? theme::colors::handLimitDiscard : theme::colors::heldButton);
}

void HandLimitDiscardDialog::confirm() {
    if (answered_)
        return;
    // A refusal leaves the dialog open with its picks, so the person can choose again. On success
    // the discard itself has given the answer, so answerDiscard is not called here.
    if (const std::optional<std::string> refused = input_.discardForHandLimit(picks_)) {
        actions_.showError(*refused);
        return;
    }
    close(true);
}

void HandLimitDiscardDialog::backToGame() {
    if (answered_)
        return;
    actions_.answerDiscard(false);
    close(false);
}

void HandLimitDiscardDialog::close(bool) {
    // The flag keeps the destructor from sending a second answer. The widget is deleted later, not
    // here, because this can run inside the click of one of its own buttons.
    answered_ = true;
    hide();
    deleteLater();
}

void HandLimitDiscardDialog::resizeEvent(QResizeEvent*) {
    const QRectF frame = box();
    // Two 16 pixel margins and a 16 pixel gap make the 48: a box 450 wide gives buttons of 201,
    // the second running from 233 to 434.
    const double buttonWidth = (frame.width() - 48) / 2;
    back_->setGeometry(QRectF(frame.left() + 16, frame.bottom() - 52, buttonWidth, 36).toRect());
    confirm_->setGeometry(QRectF(frame.left() + 32 + buttonWidth, frame.bottom() - 52, buttonWidth, 36).toRect());
    list_->setGeometry(listRect().toRect());
}

void HandLimitDiscardDialog::mousePressEvent(QMouseEvent* event) {
    event->accept();  // modal: a tap beside the box reaches nothing beneath
}

void HandLimitDiscardDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), theme::argb(theme::colors::handLimitShade));
    const QRectF frame = box();
    painter.setPen(QPen(theme::argb(theme::colors::handLimitOutline), 2));
    painter.setBrush(theme::argb(theme::colors::handLimitFill));
    painter.drawRoundedRect(frame, 12, 12);
    const int n = needed();
    painter.setPen(theme::argb(theme::colors::handLimitTitle));
    painter.setFont(theme::iconFont(theme::iconSize::dialog));
    painter.drawText(QRectF(frame.left() + 14, frame.top() + 12, 40, 48), Qt::AlignCenter, theme::icon(kWarningGlyph));
    const double textLeft = frame.left() + 62;
    const double textWidth = frame.right() - 16 - textLeft;
    painter.setPen(Qt::white);
    painter.setFont(theme::displayFont(theme::type::section, 700));
    painter.drawText(QRectF(textLeft, frame.top() + 12, textWidth, 28), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Hand Limit Exceeded"));
    painter.setFont(QFont(font().family(), 11));
    painter.drawText(QRectF(textLeft, frame.top() + 40, textWidth, 20), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Select %1 card%2 to discard").arg(n).arg(n == 1 ? "" : "s"));
    const bool complete = n > 0 && static_cast<int>(picks_.size()) == n;
    painter.setPen(theme::argb(complete ? theme::colors::handLimitComplete : theme::colors::handLimitShort));
    painter.setFont(QFont(font().family(), 11, QFont::Bold));
    painter.drawText(QRectF(frame.left() + 16, frame.top() + 68, frame.width() - 32, 20),
                     Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Selected: %1 / %2").arg(picks_.size()).arg(n));
    painter.setPen(theme::argb(theme::colors::handLimitRule));
    painter.drawLine(QPointF(frame.left() + 16, frame.top() + 94), QPointF(frame.right() - 16, frame.top() + 94));
    painter.setPen(theme::argb(theme::colors::handLimitText));
    painter.setFont(QFont(font().family(), 10));
    // This line ends 120 below the top of the box, just above the list, which starts at kListTop.
    painter.drawText(QRectF(frame.left() + 16, frame.top() + 98, frame.width() - 32, 22),
                     Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Click cards to select for discard:"));
}

}  // namespace quorvane
