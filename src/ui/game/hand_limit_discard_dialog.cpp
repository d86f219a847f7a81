#include "ui/game/hand_limit_discard_dialog.h"

#include <algorithm>

#include <QMouseEvent>
#include <QPainter>

#include "controller/unified_game_controller.h"
#include "model/game_state.h"
#include "ui/game/selection_popup.h"
#include "ui/game/selection_popup_model.h"
#include "ui/theme.h"

namespace quorvane {
namespace {

constexpr double kBoxWidth = 450;
constexpr double kBoxHeight = 550;
constexpr double kRowHeight = 44;
constexpr double kListTop = 120;

}  // namespace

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

HandLimitDiscardDialog::HandLimitDiscardDialog(UnifiedGameController& controller, QWidget* parent)
    : QWidget(parent), controller_(controller), alive_(&controller) {
    back_ = new GameActionButton(QStringLiteral("Back to Game"), 0xe5c4, 0xFF424242, this);
    confirm_ = new GameActionButton(QString(), 0xe872, 0xFFC62828, this);
    connect(back_, &QAbstractButton::clicked, this, &HandLimitDiscardDialog::backToGame);
    connect(confirm_, &QAbstractButton::clicked, this, &HandLimitDiscardDialog::confirm);
    refreshButtons();
}

HandLimitDiscardDialog::~HandLimitDiscardDialog() {
    if (!answered_ && alive_ && !controller_.isDisposed() && controller_.discardRequestSeat())
        controller_.answerDiscard(false);
}

int HandLimitDiscardDialog::needed() const {
    const std::optional<Player> seat = controller_.discardRequestSeat();
    if (!seat || !controller_.gameManager || !controller_.gameManager->hasMatch())
        return 0;
    const std::size_t held = controller_.gameManager->state().getPlayerState(*seat).hand.size();
    return held > PlayerState::kHandLimit ? static_cast<int>(held - PlayerState::kHandLimit) : 0;
}

QRectF HandLimitDiscardDialog::box() const {
    const double w = std::min(kBoxWidth, width() - 16.0);
    const double h = std::min(kBoxHeight, height() - 16.0);
    return {(width() - w) / 2, (height() - h) / 2, w, h};
}

QRectF HandLimitDiscardDialog::rowRect(int index) const {
    const QRectF frame = box();
    return {frame.left() + 16, frame.top() + kListTop + index * (kRowHeight + 4), frame.width() - 32, kRowHeight};
}

void HandLimitDiscardDialog::toggle(int index) {
    picks_ = toggleDiscardPick(std::move(picks_), index, needed());
    refreshButtons();
    update();
}

void HandLimitDiscardDialog::refreshButtons() {
    const int n = needed();
    const bool complete = n > 0 && static_cast<int>(picks_.size()) == n;
    confirm_->setText(complete ? QStringLiteral("Discard & End Phase")
                               : QStringLiteral("Select %1 More").arg(n - static_cast<int>(picks_.size())));
    confirm_->setAccessibleName(confirm_->text());
    confirm_->setEnabled(complete);
    confirm_->setColor(complete ? 0xFFC62828 : 0xFF616161);
}

void HandLimitDiscardDialog::confirm() {
    if (answered_)
        return;
    if (const std::optional<std::string> refused = controller_.discardForHandLimit(picks_)) {
        if (controller_.onError)
            controller_.onError(*refused);
        return;
    }
    close(true);
}

void HandLimitDiscardDialog::backToGame() {
    if (answered_)
        return;
    controller_.answerDiscard(false);
    close(false);
}

void HandLimitDiscardDialog::close(bool) {
    answered_ = true;
    hide();
    deleteLater();
}

void HandLimitDiscardDialog::resizeEvent(QResizeEvent*) {
    const QRectF frame = box();
    const double buttonWidth = (frame.width() - 48) / 2;
    back_->setGeometry(QRectF(frame.left() + 16, frame.bottom() - 52, buttonWidth, 36).toRect());
    confirm_->setGeometry(QRectF(frame.left() + 32 + buttonWidth, frame.bottom() - 52, buttonWidth, 36).toRect());
}

void HandLimitDiscardDialog::mousePressEvent(QMouseEvent* event) {
    const std::optional<Player> seat = controller_.discardRequestSeat();
    if (!seat)
        return;
    const auto& hand = controller_.gameManager->state().getPlayerState(*seat).hand;
    for (int index = 0; index < static_cast<int>(hand.size()); ++index)
        if (rowRect(index).contains(event->position())) {
            toggle(index);
            return;
        }
}

void HandLimitDiscardDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor(0, 0, 0, 150));
    const QRectF frame = box();
    painter.setPen(QPen(theme::argb(0xFFFF9800), 2));
    painter.setBrush(QColor(0x30, 0x30, 0x30));
    painter.drawRoundedRect(frame, 12, 12);
    const int n = needed();
    painter.setPen(Qt::white);
    painter.setFont(theme::displayFont(18, 700));
    painter.drawText(QRectF(frame.left() + 16, frame.top() + 12, frame.width() - 32, 28),
                     Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Hand Limit Exceeded"));
    painter.setFont(QFont(font().family(), 11));
    painter.drawText(QRectF(frame.left() + 16, frame.top() + 40, frame.width() - 32, 20),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Select %1 card%2 to discard").arg(n).arg(n == 1 ? "" : "s"));
    const bool complete = n > 0 && static_cast<int>(picks_.size()) == n;
    painter.setPen(theme::argb(complete ? 0xFF66BB6A : 0xFFEF5350));
    painter.drawText(QRectF(frame.left() + 16, frame.top() + 62, frame.width() - 32, 20),
                     Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Selected: %1 / %2").arg(picks_.size()).arg(n));
    painter.setPen(QColor(255, 255, 255, 160));
    painter.drawText(QRectF(frame.left() + 16, frame.top() + 90, frame.width() - 32, 20),
                     Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Click cards to select for discard:"));
    const std::optional<Player> seat = controller_.discardRequestSeat();
    if (!seat)
        return;
    const auto& hand = controller_.gameManager->state().getPlayerState(*seat).hand;
    for (int index = 0; index < static_cast<int>(hand.size()); ++index) {
        const QRectF row = rowRect(index);
        if (row.bottom() > frame.bottom() - 60)
            break;
        const CardModel& card = *hand[static_cast<std::size_t>(index)];
        const bool picked = std::find(picks_.begin(), picks_.end(), index) != picks_.end();
        const QColor karma = theme::argb(karmaAccent(card.karma));
        painter.setPen(QPen(picked ? theme::argb(0xFFF44336) : theme::withAlpha(karma, 0.5), picked ? 2 : 1));
        painter.setBrush(picked ? QColor(0xF4, 0x43, 0x36, 50) : QColor(255, 255, 255, 10));
        painter.drawRoundedRect(row, 6, 6);
        painter.setPen(Qt::white);
        painter.setFont(theme::iconFont(18));
        painter.drawText(QRectF(row.left() + 6, row.top(), 22, row.height()), Qt::AlignCenter,
                         theme::icon(picked ? char16_t(0xe834) : char16_t(0xe835)));
        painter.setFont(theme::displayFont(12, 700));
        painter.drawText(QRectF(row.left() + 34, row.top() + 4, row.width() - 90, 18), Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromStdString(card.name));
        painter.setPen(karma);
        painter.setFont(QFont(font().family(), 9));
        painter.drawText(QRectF(row.left() + 34, row.top() + 22, row.width() - 90, 16),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromStdString(card.type).toUpper() + QStringLiteral(" • ") +
                             QString::fromStdString(card.karma).toUpper());
        painter.setPen(Qt::white);
        painter.drawText(QRectF(row.right() - 50, row.top(), 44, row.height()), Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("%1 ⚡").arg(card.cost));
    }
}

}  // namespace quorvane
