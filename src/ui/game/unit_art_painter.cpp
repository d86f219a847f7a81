#include "ui/game/unit_art_painter.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>

#include "model/card_model.h"
#include "ui/card_art_cache.h"
#include "ui/theme.h"

namespace quorvane {
namespace {

// A packaged picture, decoded once and kept; none when the path has no picture of its own.
const QImage* unitPicture(std::string_view path) {
    CardArtCache& cache = CardArtCache::instance();
    return cache.hasPicture(path) ? &cache.picture(path) : nullptr;
}

QString initialsOf(const std::string& name) {
    QString initials;
    bool start = true;
    for (const QChar ch : QString::fromStdString(name)) {
        if (ch.isSpace()) {
            start = true;
        } else if (start) {
            initials += ch.toUpper();
            start = false;
        }
        if (initials.size() == 2)
            break;
    }
    return initials.isEmpty() ? QStringLiteral("?") : initials;
}

QString spriteKey(const UnitLook& look, QSize size) {
    return QStringLiteral("unit|%1|%2|%3|%4x%5|%6%7%8%9%10%11%12%13%14")
        .arg(QString::fromStdString(look.card ? look.card->id : std::string()))
        .arg(look.owner == Player::player1 ? 1 : 2)
        .arg(QString::number(look.hp) + "/" + QString::number(look.maxHp))
        .arg(size.width())
        .arg(size.height())
        .arg(look.selected)
        .arg(look.isActiveUnit)
        .arg(look.hasReadyAction)
        .arg(look.isEffectTarget)
        .arg(look.isAttackTarget)
        .arg(look.isTributeTarget)
        .arg(look.isTributeSelected)
        .arg(look.isMoving)
        .arg(look.remembered);
}

void drawSprite(QPainter& painter, const QRectF& box, const UnitLook& look) {
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor seat =
        theme::argb(look.owner == Player::player1 ? UnitArtPainter::kPlayer1 : UnitArtPainter::kPlayer2);
    const double inset = std::max(1.5, std::min(box.width(), box.height()) * 0.06);
    const QRectF frame = box.adjusted(inset, inset, -inset, -inset);
    const double radius = std::min(frame.width(), frame.height()) * 0.18;

    // Marks behind the picture: a soft ring in the mark's colour.
    quint32 mark = 0;
    if (look.isTributeSelected)
        mark = 0xFFF44336;
    else if (look.isAttackTarget)
        mark = 0xFFFF9800;
    else if (look.isEffectTarget)
        mark = 0xFF9C27B0;
    else if (look.isTributeTarget)
        mark = 0xFFEF9A9A;
    else if (look.isActiveUnit)
        mark = 0xFF00BCD4;
    else if (look.hasReadyAction)
        mark = 0xFF69F0AE;
    else if (look.selected)
        mark = 0xFF80DEEA;
    if (mark) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::withAlpha(theme::argb(mark), 0.55));
        painter.drawRoundedRect(box, radius + inset, radius + inset);
    }

    QPainterPath clip;
    clip.addRoundedRect(frame, radius, radius);
    painter.save();
    painter.setClipPath(clip);
    const QImage* art = look.card && look.card->art ? unitPicture(look.card->art->imagePath) : nullptr;
    if (art) {
        const QSizeF scaled = QSizeF(art->size()).scaled(frame.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target(frame.center().x() - scaled.width() / 2, frame.center().y() - scaled.height() / 2,
                            scaled.width(), scaled.height());
        painter.drawImage(target, *art);
    } else {
        QLinearGradient fill(frame.topLeft(), frame.bottomRight());
        fill.setColorAt(0, seat.darker(140));
        fill.setColorAt(1, seat.darker(260));
        painter.fillRect(frame, fill);
        QFont font = theme::displayFont(std::max(6.0, frame.height() * 0.34), 700);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(frame.adjusted(0, 0, 0, -frame.height() * 0.18), Qt::AlignCenter,
                         initialsOf(look.card ? look.card->name : std::string()));
    }
    // The health bar along the foot.
    if (look.maxHp > 0) {
        const double barHeight = std::max(2.0, frame.height() * 0.1);
        const QRectF bar(frame.left(), frame.bottom() - barHeight, frame.width(), barHeight);
        painter.fillRect(bar, QColor(0, 0, 0, 170));
        const double share = std::clamp(static_cast<double>(look.hp) / static_cast<double>(look.maxHp), 0.0, 1.0);
        const QColor health = share > 0.5    ? QColor(0x66, 0xBB, 0x6A)
                              : share > 0.25 ? QColor(0xFF, 0xCA, 0x28)
                                             : QColor(0xEF, 0x53, 0x50);
        painter.fillRect(QRectF(bar.left(), bar.top(), bar.width() * share, bar.height()), health);
    }
    painter.restore();

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(look.remembered ? QColor(0x9E, 0x9E, 0x9E) : seat, std::max(1.0, inset * 0.8)));
    painter.drawRoundedRect(frame, radius, radius);
    if (look.category == UnitCategory::champion || look.category == UnitCategory::building) {
        const double badge = std::max(6.0, frame.height() * 0.26);
        const QRectF corner(frame.left() + 1, frame.top() + 1, badge, badge);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 160));
        painter.drawEllipse(corner);
        painter.setFont(theme::iconFont(badge * 0.8));
        painter.setPen(QColor(0xFF, 0xD5, 0x4F));
        // workspace_premium for a champion, fort for a building.
        painter.drawText(corner, Qt::AlignCenter,
                         theme::icon(look.category == UnitCategory::champion ? char16_t(0xe7af) : char16_t(0xeaaf)));
    }
}

}  // namespace

QPixmap UnitArtPainter::sprite(const UnitLook& look, QSize size) {
    const QString key = spriteKey(look, size);
    QPixmap cached;
    if (QPixmapCache::find(key, &cached))
        return cached;
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        drawSprite(painter, QRectF(QPointF(0, 0), QSizeF(size)), look);
    }
    QPixmapCache::insert(key, picture);
    return picture;
}

void UnitArtPainter::paint(QPainter& painter, const QRectF& box, const UnitLook& look) {
    const QRect whole = box.toAlignedRect();
    if (whole.width() <= 0 || whole.height() <= 0)
        return;
    const QPixmap picture = sprite(look, whole.size());
    const double previous = painter.opacity();
    painter.setOpacity(previous * look.opacity);
    painter.drawPixmap(box, picture, QRectF(picture.rect()));
    painter.setOpacity(previous);
}

}  // namespace quorvane
