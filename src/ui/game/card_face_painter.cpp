#include "ui/game/card_face_painter.h"

#include <QPainter>
#include <QPainterPath>

#include "model/card_model.h"
#include "ui/card_art_cache.h"
#include "ui/game/selection_popup_model.h"
#include "ui/theme.h"

namespace quorvane {
namespace {

// A packaged picture, decoded once and kept; none when the path has no picture of its own.
const QImage* facePicture(std::string_view path) {
    CardArtCache& cache = CardArtCache::instance();
    return cache.hasPicture(path) ? &cache.picture(path) : nullptr;
}

}  // namespace

quint32 cardKindColor(const CardModel& card) {
    if (card.isUnit())
        return 0xFF2E7D32;
    if (card.isItem())
        return 0xFF00695C;
    if (card.isSocket())
        return 0xFF00838F;
    return 0xFF6A1B9A;
}

void paintCardFace(QPainter& painter, const QRectF& box, const CardModel& card, const CardFaceLook& look) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = std::max(3.0, box.width() * 0.06);
    const QColor karma = theme::argb(karmaAccent(card.karma));
    QPainterPath outline;
    outline.addRoundedRect(box, radius, radius);
    painter.fillPath(outline, QColor(0x26, 0x26, 0x2E));
    painter.setClipPath(outline);

    // Art band: the upper three fifths.
    const double pad = std::max(2.0, box.width() * 0.04);
    const QRectF art(box.left() + pad, box.top() + box.height() * 0.16, box.width() - 2 * pad, box.height() * 0.52);
    const QImage* picture = card.art ? facePicture(card.art->imagePath) : nullptr;
    if (picture) {
        const QSizeF scaled = QSizeF(picture->size()).scaled(art.size(), Qt::KeepAspectRatioByExpanding);
        painter.save();
        painter.setClipRect(art, Qt::IntersectClip);
        painter.drawImage(QRectF(art.center().x() - scaled.width() / 2, art.center().y() - scaled.height() / 2,
                                 scaled.width(), scaled.height()),
                          *picture);
        painter.restore();
    } else {
        QLinearGradient fill(art.topLeft(), art.bottomRight());
        fill.setColorAt(0, theme::argb(cardKindColor(card)));
        fill.setColorAt(1, theme::argb(cardKindColor(card)).darker(250));
        painter.fillRect(art, fill);
        painter.setPen(QColor(255, 255, 255, 120));
        painter.setFont(theme::displayFont(std::max(7.0, art.height() * 0.22), 700));
        painter.drawText(art, Qt::AlignCenter, QString::fromStdString(card.type).toUpper());
    }

    // Name over the art, cost in the corner.
    const double nameSize = std::clamp(box.height() * 0.085, 6.0, 13.0);
    painter.setFont(theme::displayFont(nameSize, 700));
    painter.setPen(Qt::white);
    const QRectF name(box.left() + pad + box.height() * 0.14, box.top() + 1,
                      box.width() - 2 * pad - box.height() * 0.14, box.height() * 0.15);
    painter.drawText(
        name, Qt::AlignVCenter | Qt::AlignLeft,
        painter.fontMetrics().elidedText(QString::fromStdString(card.name), Qt::ElideRight, int(name.width())));
    const double costSize = box.height() * 0.13;
    const QRectF cost(box.left() + pad * 0.5, box.top() + pad * 0.5, costSize, costSize);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::argb(0xFF1565C0));
    painter.drawEllipse(cost);
    painter.setPen(Qt::white);
    painter.setFont(theme::displayFont(std::max(6.0, costSize * 0.6), 700));
    painter.drawText(cost, Qt::AlignCenter, QString::number(card.cost));

    // Foot: type, and a unit's attack and health.
    const QRectF foot(box.left() + pad, art.bottom() + 2, box.width() - 2 * pad, box.bottom() - art.bottom() - 4);
    painter.setFont(QFont(painter.font().family(), -1));
    QFont small = theme::displayFont(std::clamp(box.height() * 0.075, 5.0, 11.0), 400);
    painter.setFont(small);
    // Light text: the darker karma colours do not read on the dark foot; the frame carries the karma.
    painter.setPen(theme::argb(theme::colors::titleText));
    QString footText = QString::fromStdString(card.subtype.value_or(card.type));
    if (card.stats)
        footText = QStringLiteral("ATK %1  HP %2").arg(card.stats->atk.value_or(0)).arg(card.stats->hp);
    painter.drawText(foot, Qt::AlignCenter | Qt::TextWordWrap, footText);

    if (look.cover)
        painter.fillRect(box, theme::argb(look.cover));
    if (look.dimmed)
        painter.fillRect(box, QColor(0, 0, 0, 120));
    painter.setClipping(false);
    painter.setBrush(Qt::NoBrush);
    if (look.highlight) {
        painter.setPen(QPen(theme::withAlpha(theme::argb(look.highlight), 0.9), 3));
        painter.drawRoundedRect(box.adjusted(1.5, 1.5, -1.5, -1.5), radius, radius);
    } else {
        painter.setPen(QPen(theme::withAlpha(karma, 0.8), 1.5));
        painter.drawRoundedRect(box.adjusted(0.75, 0.75, -0.75, -0.75), radius, radius);
    }
    painter.restore();
}

}  // namespace quorvane
