/*
 * Paints a socket pop-up into a transparent image: a banner on top, a preview of the card below it
 * and, if the event has an effect text, a description at the foot. render() sets the height, clips
 * to the rounded frame and calls one drawing function for each part, handing the lower two their
 * top edge. The parts share the painter, so each sets the pen, brush and font it needs. An event
 * without a card is still drawn, with a gradient for the picture and no cost badge.
 */
#include "ui/game/vfx/socket_popup_card.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include "model/card_model.h"
#include "ui/card_art_cache.h"
#include "ui/theme.h"
#include "ui/theme_game.h"

namespace quorvane {
namespace {

// Shared by the clip and by the banner and description outlines, so that the strokes follow the
// clipped corners.
constexpr double kCorner = 10;
constexpr char16_t kPersonIcon = 0xe7fd, kWandIcon = 0xe664, kShieldIcon = 0xe9e0, kHouseIcon = 0xe88a,
                   kHelpIcon = 0xe887, kBoltIcon = 0xea0b, kCardsIcon = 0xe41d;

QColor popupColor(Argb color, double opacity = 1.0) {
    return theme::withAlpha(theme::argb(color), opacity);
}

// Up to two lines of `text` in `box`, centred, the second cut with an ellipsis.
void drawTwoLines(QPainter& painter, const QRectF& box, const QString& text, const QFont& font) {
    const QFontMetricsF metrics(font);
    QStringList lines;
    QString rest = text;
    while (!rest.isEmpty() && lines.size() < 2) {
        // The second line takes all that is left and lets the ellipsis cut it, so no third line
        // arises.
        if (lines.size() == 1) {
            lines << metrics.elidedText(rest, Qt::ElideRight, box.width());
            break;
        }
        int cut = static_cast<int>(rest.size());
        // Steps back a word at a time until the line fits. If "Fire Storm Totem" is too wide, the
        // cut goes from 16 to the space at 10, leaving "Fire Storm" here and "Totem" for the next
        // line. Without a usable space it drops single characters.
        while (cut > 0 && metrics.horizontalAdvance(rest.left(cut)) > box.width()) {
            const int space = static_cast<int>(rest.left(cut).lastIndexOf(QLatin1Char(' ')));
            cut = space > 0 ? space : cut - 1;
        }
        // Takes at least one character, even in a box too narrow for it, so the line is not empty
        // and the rest gets shorter.
        lines << rest.left(std::max(cut, 1));
        rest = rest.mid(std::max(cut, 1)).trimmed();
    }
    painter.setFont(font);
    const double lineHeight = metrics.height();
    // In a low box the lines stand on the bottom edge, so a single line takes the lower row.
    double y = box.bottom() - lineHeight * static_cast<double>(lines.size());
    // With a line height of 14 the limit is 35: in a box 50 high, two lines start (50 - 28) / 2 =
    // 11 below its top.
    if (box.height() > lineHeight * 2.5)  // a tall box centres its lines
        y = box.top() + (box.height() - lineHeight * static_cast<double>(lines.size())) / 2;
    for (const QString& line : lines) {
        painter.drawText(QRectF(box.left(), y, box.width(), lineHeight), Qt::AlignHCenter | Qt::AlignVCenter, line);
        y += lineHeight;
    }
}

// Fills the box without distortion by cutting the overhang evenly from both sides. The cut is
// found at the covering size and mapped back to picture pixels: a 400 by 200 picture in a 100 by
// 100 box covers it at 200 by 100, so the source starts at x = 50 * 400 / 200 = 100 and is 200
// wide.
void drawCovering(QPainter& painter, const QRectF& box, const QImage& picture) {
    const QSizeF scaled = QSizeF(picture.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
    const QRectF source((scaled.width() - box.width()) / 2 * picture.width() / scaled.width(),
                        (scaled.height() - box.height()) / 2 * picture.height() / scaled.height(),
                        box.width() * picture.width() / scaled.width(),
                        box.height() * picture.height() / scaled.height());
    painter.drawImage(box, picture, source);
}

void drawBanner(QPainter& painter, const QColor& karma) {
    // Inset by 1 px at the left, top and right, so that the outer half of the 2 px pen stays
    // inside the image.
    const QRectF box(1, 1, SocketPopupCard::kWidth - 2, SocketPopupCard::kBannerHeight - 1);
    QPainterPath path;
    path.moveTo(box.bottomLeft());
    path.lineTo(box.left(), box.top() + kCorner);
    // Qt counts arc angles counter-clockwise from three o'clock, so the negative sweep runs
    // clockwise from the left edge to the top. Only the upper corners are round; the lower ones
    // meet the preview.
    path.arcTo(QRectF(box.left(), box.top(), 2 * kCorner, 2 * kCorner), 180, -90);
    path.lineTo(box.right() - kCorner, box.top());
    path.arcTo(QRectF(box.right() - 2 * kCorner, box.top(), 2 * kCorner, 2 * kCorner), 90, -90);
    path.lineTo(box.bottomRight());
    path.closeSubpath();
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0, theme::withAlpha(karma, 0.9));
    fill.setColorAt(1, theme::withAlpha(karma, 0.6));
    painter.setPen(QPen(karma, 2));
    painter.setBrush(fill);
    painter.drawPath(path);
    QFont font = theme::plainFont(theme::type::small, true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    painter.setFont(font);
    // The shadow copy, 1 px right and down, must come before the white text.
    painter.setPen(theme::argb(theme::colors::socketPopupShadow));
    painter.drawText(box.translated(1, 1), Qt::AlignCenter, QStringLiteral("TRIGGERED!"));
    painter.setPen(Qt::white);
    painter.drawText(box, Qt::AlignCenter, QStringLiteral("TRIGGERED!"));
}

// Layers run from back to front: the picture or its substitute, the shade, the side strips, the
// type icon, the cost badge and the name. The order matters, as each covers what lies under it.
void drawPreview(QPainter& painter, const SocketNotificationEvent& event, const QColor& karma, double top) {
    const QRectF box(0, top, SocketPopupCard::kWidth, SocketPopupCard::kPreviewHeight);
    painter.fillRect(box, popupColor(theme::colors::socketPopupFill));
    const CardModel* card = event.card.get();
    if (card) {
        CardArtCache& art = CardArtCache::instance();
        // Art counts only if its path is set and the cache has the picture; otherwise the card
        // gets a plain fill with an icon.
        if (card->art && !card->art->imagePath.empty() && art.hasPicture(card->art->imagePath)) {
            drawCovering(painter, box, art.picture(card->art->imagePath));
        } else {
            painter.fillRect(box, popupColor(theme::colors::socketPopupEmptyArt));
            painter.setFont(theme::iconFont(theme::iconSize::emptyList));
            painter.setPen(popupColor(theme::colors::socketPopupEmptyIcon));
            painter.drawText(box, Qt::AlignCenter, theme::icon(kCardsIcon));
        }
    } else {
        QLinearGradient fill(box.topLeft(), box.bottomLeft());
        fill.setColorAt(0, theme::withAlpha(karma, 0.3));
        fill.setColorAt(1, theme::argb(theme::colors::socketPopupFoot));
        painter.fillRect(box, fill);
    }
    // The upper 40 % of the picture stays unshaded; below that the shade grows to full strength at
    // the bottom edge.
    QLinearGradient shade(box.topLeft(), box.bottomLeft());
    shade.setColorAt(0.4, theme::argb(theme::colors::transparent));
    shade.setColorAt(1.0, theme::argb(theme::colors::socketPopupShade));
    painter.fillRect(box, shade);
    // The side strips are 2 px wide like the banner's pen, so the karma colour carries on down the
    // preview's edges.
    painter.fillRect(QRectF(box.left(), box.top(), 2, box.height()), karma);
    painter.fillRect(QRectF(box.right() - 2, box.top(), 2, box.height()), karma);
    // The type icon, top left.
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::argb(theme::colors::socketPopupShadow));
    painter.drawRoundedRect(QRectF(box.left() + 4, box.top() + 4, 22, 22), 4, 4);
    painter.setFont(theme::iconFont(theme::type::control));
    painter.setPen(karma);
    painter.drawText(QRectF(box.left() + 4, box.top() + 4, 22, 22), Qt::AlignCenter,
                     theme::icon(SocketPopupCard::typeIcon(event)));
    if (card) {
        const QFont costFont = theme::plainFont(theme::type::caption, true);
        const QString cost = QString::number(card->cost);
        // Padding 6, icon 12, gap 2, the digits and padding 6: digits 8 px wide make a badge of
        // 34. The badge is placed from its right edge, so a longer cost grows to the left.
        const double width = 6 + 12 + 2 + QFontMetricsF(costFont).horizontalAdvance(cost) + 6;
        const QRectF badge(box.right() - 4 - width, box.top() + 4, width, 18);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::argb(theme::colors::socketPopupShadow));
        painter.drawRoundedRect(badge, 4, 4);
        painter.setFont(theme::iconFont(theme::type::small));
        painter.setPen(popupColor(theme::colors::socketPopupMark));
        painter.drawText(QRectF(badge.left() + 6, badge.top(), 12, badge.height()), Qt::AlignCenter,
                         theme::icon(kBoltIcon));
        painter.setFont(costFont);
        painter.setPen(Qt::white);
        // The text starts after 6 + 12 + 2 = 20 px, and taking off the fixed 26 leaves exactly the
        // digits' width.
        painter.drawText(QRectF(badge.left() + 20, badge.top(), width - 26, badge.height()), Qt::AlignCenter, cost);
    }
    // Starts 4 px below the type icon, which ends at 4 + 22 = 26, and stops 4 px above the
    // preview's bottom.
    const QRectF name(box.left() + 4, box.top() + 30, box.width() - 8, box.height() - 34);
    const QFont nameFont = theme::plainFont(theme::type::small, true);
    painter.setPen(theme::argb(theme::colors::socketPopupTextShadow));
    // The shadow copy uses a box of the same size, so both passes break the name at the same
    // place.
    drawTwoLines(painter, name.translated(0, 1), QString::fromStdString(event.cardName), nameFont);
    painter.setPen(Qt::white);
    drawTwoLines(painter, name, QString::fromStdString(event.cardName), nameFont);
}

// The event must have an effect text, because it is dereferenced unchecked below; render() calls
// this only when there is one.
void drawDescription(QPainter& painter, const SocketNotificationEvent& event, double top) {
    const SocketNotificationStyle& style = event.style();
    // The height is 1 px short so that the outer half of the bottom border stays inside the image.
    const QRectF box(1, top, SocketPopupCard::kWidth - 2, SocketPopupCard::kDescriptionHeight - 1);
    QPainterPath path;
    path.moveTo(box.topLeft());
    path.lineTo(box.topRight());
    path.lineTo(box.right(), box.bottom() - kCorner);
    // Mirrors the banner: the path runs clockwise and rounds only the two lower corners.
    path.arcTo(QRectF(box.right() - 2 * kCorner, box.bottom() - 2 * kCorner, 2 * kCorner, 2 * kCorner), 0, -90);
    path.lineTo(box.left() + kCorner, box.bottom());
    path.arcTo(QRectF(box.left(), box.bottom() - 2 * kCorner, 2 * kCorner, 2 * kCorner), 270, -90);
    path.closeSubpath();
    painter.setPen(QPen(popupColor(style.borderColor), 2));
    painter.setBrush(popupColor(style.backgroundColor));
    painter.drawPath(path);
    QFont font = theme::plainFont(theme::type::tag);
    font.setItalic(true);
    painter.setPen(popupColor(style.textColor));
    drawTwoLines(painter, box.adjusted(8, 6, -8, -6), QString::fromStdString(*event.effectText), font);
}

}  // namespace

// The accent colour of the banner, strips and type icon is the border colour of the karma's style.
Argb SocketPopupCard::karmaColor(const std::string& karma) {
    return SocketNotificationStyle::forKarma(karma).borderColor;
}

char16_t SocketPopupCard::typeIcon(const SocketNotificationEvent& event) {
    // An event without a card counts as a spell. The comparisons below are exact, so a type
    // spelled "Unit" falls through to the help icon.
    const std::string type = event.card ? event.card->type : std::string("spell");
    if (type == "unit")
        return kPersonIcon;
    if (type == "spell")
        return kWandIcon;
    if (type == "item")
        return kShieldIcon;
    if (type == "building")
        return kHouseIcon;
    return kHelpIcon;
}

QImage SocketPopupCard::render(const SocketNotificationEvent& event) {
    const bool described = event.effectText.has_value();
    // The height depends on the effect text, so callers must take the size from the image, as
    // restingBox() does.
    const int height = kBannerHeight + kPreviewHeight + (described ? kDescriptionHeight : 0);
    QImage image(kWidth, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, and the corners outside the clip are not painted
    // later.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The whole card is clipped to its rounded frame.
    QPainterPath frame;
    frame.addRoundedRect(QRectF(0, 0, kWidth, height), kCorner, kCorner);
    // Has to be set before the parts are drawn: the preview fills square rectangles, and without a
    // description its lower corners are rounded by this clip alone.
    painter.setClipPath(frame);
    const QColor karma = popupColor(karmaColor(event.karma));
    // The preview goes first so that the banner's lower border, which reaches over the shared
    // edge, is not painted over.
    drawPreview(painter, event, karma, kBannerHeight);
    drawBanner(painter, karma);
    if (described)
        drawDescription(painter, event, kBannerHeight + kPreviewHeight);
    return image;
}

}  // namespace quorvane
