/*
 * Paints one card as a small picture and hands the card to a callback on a click. Each paint asks
 * showsArt() anew, so the initial gives way to the art once the cache holds the picture. The art
 * is scaled and cropped at the first paint that has it and then kept in picture_, while shadow,
 * edge and initial are drawn afresh.
 */
#include "ui/game/log/card_thumbnail.h"

#include <QPainter>
#include <QPainterPath>

#include "model/card_model.h"
#include "ui/card_art_cache.h"
#include "ui/theme.h"
#include "ui/theme_game.h"

namespace quorvane {

CardThumbnail::CardThumbnail(std::shared_ptr<const CardModel> card,
                             std::function<void(std::shared_ptr<const CardModel>)> onOpen, QWidget* parent)
    : QAbstractButton(parent), card_(std::move(card)) {
    setFixedSize(kWidth, kHeight);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    const QString name = QString::fromStdString(card_->name);
    setToolTip(name);
    setAccessibleName(name);
    connect(this, &QAbstractButton::clicked, this, [this, onOpen = std::move(onOpen)] {
        if (onOpen)
            onOpen(card_);
    });
}

bool CardThumbnail::showsArt() const {
    return card_->art && CardArtCache::instance().hasPicture(card_->art->imagePath);
}

QString CardThumbnail::initial() const {
    const QString name = QString::fromStdString(card_->name);
    if (name.isEmpty())
        return QStringLiteral("?");
    // A character outside the basic plane takes two UTF-16 units; taking just the first would
    // leave half a character.
    return name.left(name.at(0).isHighSurrogate() ? 2 : 1);
}

void CardThumbnail::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Leaves 21 by 28 of the 22 by 30: the half pixels keep the outline inside the widget, and the
    // extra row at the bottom holds the shadow.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -1.5);
    // The small shadow: black at 30 %, one pixel down.
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::argb(theme::colors::thumbnailShadow));
    painter.drawRoundedRect(box.translated(0, 1), 2, 2);
    QPainterPath outline;
    outline.addRoundedRect(box, 2, 2);
    painter.save();
    painter.setClipPath(outline);
    if (showsArt()) {
        if (picture_.isNull()) {
            // Scaled once, not on every paint: a long log repaints many thumbnails while it scrolls.
            const QImage& full = CardArtCache::instance().picture(card_->art->imagePath);
            // Counted in device pixels, so the art stays sharp on a dense screen: 21 by 28 at
            // ratio 2 gives 42 by 56.
            const QSize target = (box.size() * devicePixelRatioF()).toSize();
            const QImage scaled = full.scaled(target, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
            // The expanding scale covers the target and may overshoot it in one direction; the
            // middle is kept, so 60 by 56 loses 9 pixels at the left and 9 at the right.
            picture_ = scaled.copy((scaled.width() - target.width()) / 2, (scaled.height() - target.height()) / 2,
                                   target.width(), target.height());
            picture_.setDevicePixelRatio(devicePixelRatioF());
        }
        painter.drawImage(box.topLeft(), picture_);
    } else {
        painter.fillRect(box, theme::argb(theme::colors::thumbnailEmpty));
        QFont font;
        font.setPixelSize(theme::type::note);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(theme::argb(theme::colors::thumbnailIcon));
        painter.drawText(box, Qt::AlignCenter, initial());
    }
    painter.restore();
    painter.setPen(QPen(theme::argb(theme::colors::thumbnailEdge), 0.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);
}

}  // namespace quorvane
