/*
 * Paints a card's picture, or an icon in its place, into a centred square with a tinted frame. All
 * the work is in paintEvent, which asks the shared CardArtCache for the picture at each repaint
 * and keeps no copy in the widget.
 */
#include "ui/game/card_detail/card_detail_art.h"

#include <QPainter>
#include <QPainterPath>

#include "model/card_model.h"
#include "ui/card_art_cache.h"
#include "ui/game/card_face_painter.h"
#include "ui/game/socket_slot_tile.h"
#include "ui/theme.h"

namespace quorvane {

// The card is kept by reference and read at each repaint, so it must outlive the widget; in the
// detail dialog the shared pointer in the options holds it.
CardDetailArt::CardDetailArt(const CardModel& card, quint32 karmaColor, QWidget* parent)
    : QWidget(parent), card_(card), karma_(karmaColor) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setMinimumHeight(120);
}

void CardDetailArt::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(width(), height());
    const QRectF box((width() - side) / 2, (height() - side) / 2, side, side);
    const QColor karma = theme::argb(karma_);
    painter.setPen(QPen(theme::withAlpha(karma, 0.5), 1));
    painter.setBrush(theme::withAlpha(karma, 0.15));
    // The half pixel inset puts the one pixel pen on whole pixels.
    painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    CardArtCache& cache = CardArtCache::instance();
    // Art whose picture cannot be had shows the placeholder, stamped.
    if (card_.art) {
        painter.save();
        QPainterPath clip;
        // The clip lies one pixel inside the box so that the picture leaves the frame visible.
        clip.addRoundedRect(box.adjusted(1, 1, -1, -1), 7, 7);
        painter.setClipPath(clip);
        const QImage& picture = cache.picture(card_.art->imagePath);
        // Fitted to the box's width.
        const QSizeF scaled(box.width(), box.width() * picture.height() / std::max(1, picture.width()));
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(box.left(), box.center().y() - scaled.height() / 2, scaled.width(), scaled.height()),
                          picture);
        if (showsTempStamp(card_))
            paintTempStamp(painter, box);
        painter.restore();
        return;
    }
    painter.setPen(karma);
    painter.setFont(theme::iconFont(theme::iconSize::placeholder));
    painter.drawText(box, Qt::AlignCenter, theme::icon(cardKindIcon(card_)));
}

}  // namespace quorvane
