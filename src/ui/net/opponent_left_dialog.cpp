/*
 * Draws a notice over its whole area and gives control back through one button. boxRect() is the
 * single source of the box's place, so painting and the button's position agree at any size. A
 * click hides the dialog, schedules its deletion and then runs the callback.
 */
#include "ui/net/opponent_left_dialog.h"

#include <QMouseEvent>
#include <algorithm>

#include <QPainter>

#include "ui/game/selection_popup.h"
#include "ui/theme.h"

namespace quorvane {

OpponentLeftDialog::OpponentLeftDialog(std::function<void()> onReturn, QWidget* parent)
    : OpponentLeftDialog(QStringLiteral("Opponent Disconnected"), QStringLiteral("Your opponent has left the game."),
                         std::move(onReturn), parent) {}

OpponentLeftDialog::OpponentLeftDialog(QString title, QString text, std::function<void()> onReturn, QWidget* parent)
    : QWidget(parent), title_(std::move(title)), text_(std::move(text)) {
    setAttribute(Qt::WA_NoSystemBackground);
    return_ = new GameActionButton(QStringLiteral("Return to Menu"), 0, theme::colors::noticeButton, this);
    // Deletion is deferred because the button, a child of the dialog, is still emitting its signal
    // here. An empty callback is allowed: the dialog then just closes.
    connect(return_, &QAbstractButton::clicked, this, [this, onReturn = std::move(onReturn)] {
        hide();
        deleteLater();
        if (onReturn)
            onReturn();
    });
}

QRect OpponentLeftDialog::boxRect() const {
    // Keeps 16 px free on either side of a narrow window: 360 px wide gives a 328 px box at x 16,
    // 800 px gives 420 at x 190.
    const int w = std::min(420, width() - 32);
    const int h = 190;
    return QRect((width() - w) / 2, (height() - h) / 2, w, h);
}

void OpponentLeftDialog::resizeEvent(QResizeEvent*) {
    const QRect box = boxRect();
    // QRect::right() and bottom() name the last pixel inside, so 170 - 154 and 56 - 40 both leave
    // 16 px to the box's edge.
    return_->setGeometry(box.right() - 170, box.bottom() - 56, 154, 40);
}

void OpponentLeftDialog::mousePressEvent(QMouseEvent* event) {
    // Modal: a tap outside the box is taken and does nothing.
    event->accept();
}

void OpponentLeftDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), theme::argb(theme::colors::dialogShade));
    const QRect box = boxRect();
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::argb(theme::colors::noticeBoxFill));
    painter.drawRoundedRect(box, 12, 12);
    painter.setPen(Qt::white);
    painter.setFont(theme::displayFont(theme::type::pageTitle, 700));
    painter.drawText(box.adjusted(24, 20, -24, 0), Qt::AlignLeft | Qt::AlignTop, title_);
    painter.setPen(theme::argb(theme::colors::lightText));
    painter.setFont(theme::plainFont(theme::type::body));
    // The text starts 70 px down and the button about 133 px down, which leaves some 63 px for
    // wrapped lines.
    painter.drawText(box.adjusted(24, 70, -24, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text_);
}

}  // namespace quorvane
