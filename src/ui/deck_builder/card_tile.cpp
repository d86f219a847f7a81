/*
 * Paints one card with its copy badge and hover strip, and turns mouse input into an add or a
 * preview callback. A left press starts a timer: if it fires first, the preview is asked for and
 * the release that follows adds nothing; otherwise a release inside the tile adds the card. The
 * tile does not count its own adds, so its owner has to pass new numbers through setCount.
 */
#include "ui/deck_builder/card_tile.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "model/card_model.h"
#include "ui/game/card_face_painter.h"
#include "ui/theme.h"

namespace quorvane {

CardTile::CardTile(std::shared_ptr<const CardModel> card, int count, int limit, CardAction onAdd, CardAction onPreview,
                   QWidget* parent)
    : QWidget(parent),
      card_(std::move(card)),
      count_(count),
      limit_(limit),
      onAdd_(std::move(onAdd)),
      onPreview_(std::move(onPreview)) {
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    // The card is dereferenced here and in paintEvent, so the tile must be given a non-null one.
    setAccessibleName(QString::fromStdString(card_->name));
}

void CardTile::setCount(int count, int limit) {
    if (count == count_ && limit == limit_)
        return;
    count_ = count;
    limit_ = limit;
    update();
}

QString CardTile::badgeText() const {
    if (count_ <= 0)
        return QString();
    return QStringLiteral("%1/%2").arg(count_).arg(limit_);
}

QString CardTile::hoverText() const {
    if (!hovered_)
        return QString();
    return isAtLimit() ? QStringLiteral("Max copies") : QStringLiteral("Click to add");
}

void CardTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    paintCardFace(painter, box, *card_, CardFaceLook{});
    if (hovered_) {
        const QRectF strip(box.left(), box.bottom() - 26, box.width(), 26);
        painter.fillRect(strip, theme::argb(theme::colors::tileNameStrip));
        painter.setPen(Qt::white);
        painter.setFont(theme::plainFont(theme::type::caption, true));
        painter.drawText(strip, Qt::AlignCenter, hoverText());
    }
    const QString badge = badgeText();
    if (!badge.isEmpty()) {
        painter.setFont(theme::plainFont(theme::type::caption, true));
        // The pill grows with its text, 6 pixels of room on either side, and its corner radius of
        // 10 is half the height of 20, which makes the ends round.
        const double width = painter.fontMetrics().horizontalAdvance(badge) + 12;
        const QRectF pill(box.right() - width - 4, box.top() + 4, width, 20);
        painter.setPen(Qt::NoPen);
        painter.setBrush(isAtLimit() ? theme::argb(theme::colors::danger) : theme::argb(theme::colors::success));
        painter.drawRoundedRect(pill, 10, 10);
        painter.setPen(Qt::white);
        painter.drawText(pill, Qt::AlignCenter, badge);
    }
}

void CardTile::enterEvent(QEnterEvent*) {
    hovered_ = true;
    update();
}

void CardTile::leaveEvent(QEvent*) {
    hovered_ = false;
    // A long press still pending must not open the preview once the pointer has gone.
    longPress_.cancel();
    update();
}

void CardTile::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        if (onPreview_)
            onPreview_(card_);
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    // Cleared on each left press, so a long press whose release never arrived cannot swallow this
    // click.
    longPressed_ = false;
    longPress_.startSingleShot(kLongPressMs, [this] {
        longPressed_ = true;
        if (onPreview_)
            onPreview_(card_);
    });
}

void CardTile::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // Read before the reset below, which would otherwise make each long press end in an add as
    // well.
    const bool wasLongPress = longPressed_;
    longPress_.cancel();
    longPressed_ = false;
    // A release outside the tile drops the click. The copy limit is not tested here, so the add
    // action runs at the limit too and has to decide what happens then.
    if (!wasLongPress && rect().contains(event->position().toPoint()) && onAdd_)
        onAdd_(card_);
}

}  // namespace quorvane
