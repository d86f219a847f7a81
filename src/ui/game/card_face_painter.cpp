/*
 * Draws a playing card's face at a given box, from its shadow to its frame. CardFaceLayout::of()
 * measures the card's texts and places the cost badge, type label and name; paintCardFace() then
 * paints back to front into those rectangles. Both build the same FaceFonts from the same compact
 * flag, so text is painted in the sizes it was measured in. Corners, shadow and frame scale with
 * the width of the box, while fonts and paddings switch between two fixed sets by its height.
 */
#include "ui/game/card_face_painter.h"

#include <cmath>

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

#include "model/card_model.h"
#include "ui/card_art_cache.h"
#include "ui/game/box_shadow.h"
#include "ui/player_words.h"
#include "ui/theme.h"
#include "ui/theme_game.h"

namespace quorvane {
namespace {

// A packaged picture, decoded once and kept; none when the path has no picture of its own.
const QImage* facePicture(std::string_view path) {
    // The null result lets paintCardArt() put in the placeholder and showsTempStamp() stays in
    // step by asking the same question.
    CardArtCache& cache = CardArtCache::instance();
    return cache.hasPicture(path) ? &cache.picture(path) : nullptr;
}

// The scale unit of a face: its width over 160.
double faceUnit(const QRectF& box) {
    return box.width() / 160;
}

// Used both to paint the shadow and to measure it in cardFaceBounds(), so a change of size here
// reaches both. Spread and blur depend on the unit alone, which is why the measuring call can pass
// an empty colour.
BoxShadow faceShadow(const QColor& karma, double unit) {
    return BoxShadow{theme::withAlpha(karma, 0.3), unit, 8 * unit, {}};
}

QFont faceFont(double pixels, bool bold, double letterSpacing = 0) {
    QFont font = QGuiApplication::font();
    // Qt needs a pixel size above zero, so a tiny request such as 0.4 becomes 1.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
    font.setBold(bold);
    if (letterSpacing > 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return font;
}

// The sizes are fixed pixels, not multiples of the face unit. Changing one moves the badge, label
// and name rectangles too, as the layout measures with these fonts.
struct FaceFonts {
    QFont cost;
    QFont suit;
    QFont type;
    QFont name;
    explicit FaceFonts(bool compact)
        : cost(faceFont(compact ? 13 : 17, true)),
          suit(faceFont(compact ? 12 : 14, false)),
          type(faceFont(compact ? 7 : 10, true, 0.5)),
          name(faceFont(compact ? 9 : 11, true)) {}
};

// The three court ranks show a letter in place of the cost; a card with another rank, or none,
// shows its cost number.
QString costLabelOf(const CardModel& card) {
    if (card.stats && card.stats->heroRank) {
        const std::string& rank = *card.stats->heroRank;
        if (rank == "jack")
            return QStringLiteral("J");
        if (rank == "queen")
            return QStringLiteral("Q");
        if (rank == "king")
            return QStringLiteral("K");
    }
    return QString::number(card.cost);
}

// The first match wins, so the order of the tests matters if a card answers to more than one. The
// icon is seen only on cards without art.
char16_t typeIconOf(const CardModel& card) {
    if (card.isUnit())
        return 0xe7fd;  // person
    if (card.type == "spell")
        return 0xe663;  // auto-fix
    if (card.isSocket())
        return 0xe3e7;  // flash
    if (card.isEquipment())
        return 0xe9e0;  // shield
    return 0xe41d;      // stacked cards
}

}  // namespace

// This colour tints the shadow, both labels, the frame and the ground of a card without art. An
// unknown karma gets a colour of its own rather than the neutral one.
quint32 cardFaceKarmaColor(const std::string& karma) {
    if (karma == "white")
        return theme::colors::karmaWhite;
    if (karma == "black")
        return theme::colors::karmaBlackMark;
    if (karma == "neutral")
        return theme::colors::secondaryText;
    return theme::colors::cardKarmaOther;
}

// An unknown or empty suit falls through to the secondary text colour; paintCardFace() passes an
// empty one when the card has no effective suit.
quint32 cardSuitColor(const std::string& suit) {
    if (suit == "diamonds")
        return theme::colors::cardSuitDiamonds;
    if (suit == "clubs")
        return theme::colors::cardSuitClubs;
    if (suit == "spades")
        return theme::colors::cardSuitSpades;
    if (suit == "hearts")
        return theme::colors::cardSuitHearts;
    return theme::colors::secondaryText;
}

// The order of the parts matters: the type label starts from the right edge of the cost badge, and
// the name may take a second line only if it stays below the badge.
CardFaceLayout CardFaceLayout::of(const QRectF& box, const CardModel& card) {
    CardFaceLayout layout;
    layout.unit = faceUnit(box);
    layout.compact = box.height() < 200;
    const bool compact = layout.compact;
    const FaceFonts fonts(compact);
    layout.costLabel = costLabelOf(card);
    if (card.hasSuit())
        layout.suitSymbol = QString::fromStdString(card.suitSymbol());

    // The top band: the cost badge, then the type label taking the rest of the row.
    const double margin = compact ? 5 : 8;
    // paintCardFace() repeats the vertical badge padding and the horizontal label padding as its
    // own numbers; change them in both places or the text shifts inside its box.
    const double badgePadX = compact ? 4 : 5;
    const double badgePadY = compact ? 3 : 4;
    const QFontMetricsF cost(fonts.cost);
    double badgeWidth = cost.horizontalAdvance(layout.costLabel);
    double badgeHeight = fonts.cost.pixelSize();  // line height 1.0
    if (!layout.suitSymbol.isEmpty()) {
        const QFontMetricsF suit(fonts.suit);
        badgeWidth = std::max(badgeWidth, suit.horizontalAdvance(layout.suitSymbol));
        // The suit adds a gap of 1 and a line of 1.3 times its font size. On a large face that
        // makes 17 + 1 + 14 * 1.3 = 36.2, and 44.2 with the padding of 4 above and below.
        badgeHeight += 1 + fonts.suit.pixelSize() * 1.3;
    }
    layout.costBadge =
        QRectF(box.left() + margin, box.top() + margin, badgeWidth + 2 * badgePadX, badgeHeight + 2 * badgePadY);
    layout.topBand = QRectF(box.left(), box.top(), box.width(), layout.costBadge.height() + 2 * margin);
    const double typeLeft = layout.costBadge.right() + (compact ? 4 : 6);
    // On a narrow face this can be small or even negative; the label then keeps its empty
    // rectangle, which tells paintCardFace() to leave it out.
    const double typeWidth = box.right() - margin - typeLeft;
    const double typePadX = compact ? 4 : 6;
    const double typePadY = compact ? 2 : 3;
    const double typeHeight = QFontMetricsF(fonts.type).height() + 2 * typePadY;
    // Room for at least two letters; below that the label would show only its ellipsis.
    if (typeWidth >= 2 * typePadX + 2 * QFontMetricsF(fonts.type).averageCharWidth()) {
        layout.typeLabel = QRectF(typeLeft, box.top() + margin, typeWidth, typeHeight);
        const QFontMetrics metrics(fonts.type);
        const int room = static_cast<int>(typeWidth - 2 * typePadX);
        layout.typeText = upperIdWords(card.type);
        // A text of several words that is too wide keeps just its last word, so "HERO UNIT" would
        // become "UNIT"; if that is still too wide, it is elided below.
        if (metrics.horizontalAdvance(layout.typeText) > room)
            layout.typeText = layout.typeText.section(QLatin1Char(' '), -1);
        layout.typeText = metrics.elidedText(layout.typeText, Qt::ElideRight, room);
    }

    // The name band at the foot: at most two lines of the name.
    const double padX = compact ? 6 : 8;
    const double padTop = compact ? 6 : 12;
    const double padBottom = compact ? 3 : 6;
    const QFontMetricsF name(fonts.name);
    const double textWidth = std::max(1.0, box.width() - 2 * padX);
    const QString text = QString::fromStdString(card.name);
    // Two lines when the name needs them and they stay clear of the cost badge (a small face keeps one).
    const bool twoFit = box.bottom() - padBottom - 2 * name.height() >= layout.costBadge.bottom();
    const double lines = name.horizontalAdvance(text) > textWidth && twoFit ? 2 : 1;
    const double textHeight = lines * name.height();
    layout.nameText = QRectF(box.left() + padX, box.bottom() - padBottom - textHeight, textWidth, textHeight);
    // The height adds up so that the band ends exactly at the foot of the box.
    layout.nameBand = QRectF(box.left(), layout.nameText.top() - padTop, box.width(), textHeight + padTop + padBottom);
    return layout;
}

// All proportions follow s, 0.15 of the art's shorter side: art of 160 by 240 gives s = 24. Below
// s = 4, a shorter side of about 27 pixels, the stamp is left out.
void paintTempStamp(QPainter& painter, const QRectF& art) {
    const double s = 0.15 * std::min(art.width(), art.height());
    if (s < 4)
        return;
    painter.save();
    const QFont font = faceFont(s, true, 0.1 * s);
    const QFontMetricsF metrics(font);
    const QString text = QStringLiteral("TEMP");
    const QSizeF size(metrics.horizontalAdvance(text) + 1.6 * s, metrics.height() + 0.6 * s);
    // The origin goes to the centre of the art before turning, so the stamp, laid out around (0,
    // 0), tilts about its own middle. The angle of -0.3 radians is about 17 degrees
    // counterclockwise.
    painter.translate(art.center());
    painter.rotate(-0.3 * 180 / M_PI);
    const QRectF stamp(-size.width() / 2, -size.height() / 2, size.width(), size.height());
    paintBoxShadow(painter, stamp, 0.2 * s,
                   BoxShadow{theme::argb(theme::colors::cardStampShadow), 0, 8, QPointF(2, 2)});
    painter.setPen(QPen(theme::argb(theme::colors::cardStampEdge), 2));
    painter.setBrush(theme::withAlpha(theme::argb(theme::colors::cardStampFill), 0.08));
    painter.drawRoundedRect(stamp, 0.2 * s, 0.2 * s);
    painter.setFont(font);
    painter.setPen(theme::argb(theme::colors::cardStampText));
    // The first copy lies one pixel right and down, so its edge still shows beneath the white
    // text.
    painter.drawText(stamp.translated(1, 1), Qt::AlignCenter, text);
    painter.setPen(Qt::white);
    painter.drawText(stamp, Qt::AlignCenter, text);
    painter.restore();
}

QRectF cardFaceBounds(const QRectF& box) {
    return boxShadowBounds(box, faceShadow(QColor(), faceUnit(box)));
}

// Returns false only for a card without art, which leaves the ground to the caller; a missing
// picture still paints the placeholder and counts as painted.
bool paintCardArt(QPainter& painter, const QRectF& box, const CardModel& card) {
    if (!card.art)
        return false;
    const QImage* own = facePicture(card.art->imagePath);
    const QImage& picture = own ? *own : CardArtCache::instance().placeholder();
    // The picture covers the whole box and keeps its proportions: 100 by 100 in a box of 160 by
    // 240 becomes 240 by 240, standing out 40 on the left and right. Nothing is clipped here, so
    // the caller must set a clip, as paintCardFace() does.
    const QSizeF scaled = QSizeF(picture.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
    painter.drawImage(QRectF(box.center().x() - scaled.width() / 2, box.center().y() - scaled.height() / 2,
                             scaled.width(), scaled.height()),
                      picture);
    if (showsTempStamp(card))
        paintTempStamp(painter, box);
    return true;
}

bool showsTempStamp(const CardModel& card) {
    return card.art && (card.art->isTemp || !CardArtCache::instance().hasPicture(card.art->imagePath));
}

void paintCardFace(QPainter& painter, const QRectF& box, const CardModel& card, const CardFaceLook& look) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const CardFaceLayout layout = CardFaceLayout::of(box, card);
    const double u = layout.unit;
    const QColor karma = theme::argb(cardFaceKarmaColor(card.karma));
    const double radius = 10 * u;
    // Painted before the clip is set, since the clip to the rounded box would cut away the part
    // outside it.
    paintBoxShadow(painter, box, radius, faceShadow(karma, u));
    QPainterPath outline;
    outline.addRoundedRect(box, radius, radius);
    // A background of 0 stands for "none given" and yields black; highlight and cover treat 0 as
    // "none" in the same way.
    painter.fillPath(outline, look.background ? theme::argb(look.background) : theme::argb(theme::colors::black));

    // The content, clipped to the rounded box; at half strength when dimmed.
    painter.save();
    painter.setClipPath(outline);
    // The background above is already filled at this point, so dimmed content lets it show
    // through.
    painter.setOpacity(look.dimmed ? 0.5 : 1.0);
    if (!paintCardArt(painter, box, card)) {
        painter.fillRect(box, theme::withAlpha(karma, 0.15));
        const double iconSize = 0.3 * box.width();
        painter.setFont(theme::iconFont(iconSize));
        painter.setPen(theme::withAlpha(karma, 0.4));
        painter.drawText(box, Qt::AlignCenter, theme::icon(typeIconOf(card)));
    }

    const FaceFonts fonts(layout.compact);
    // The top band: a shade fading downwards behind the cost badge and the type label.
    QLinearGradient top(layout.topBand.topLeft(), layout.topBand.bottomLeft());
    top.setColorAt(0, theme::argb(theme::colors::cardArtTopShade));
    top.setColorAt(1, theme::argb(theme::colors::transparent));
    painter.fillRect(layout.topBand, top);
    paintBoxShadow(painter, layout.costBadge, 4, BoxShadow{theme::argb(theme::colors::cardStampText), 0, 4, {}});
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::withAlpha(karma, 0.72));
    painter.drawRoundedRect(layout.costBadge, 4, 4);
    const double badgePadY = layout.compact ? 3 : 4;
    // The cost line is as high as the font's pixel size, as in the layout, and the suit line
    // starts 1 below it.
    QRectF line(layout.costBadge.left(), layout.costBadge.top() + badgePadY, layout.costBadge.width(),
                fonts.cost.pixelSize());
    painter.setFont(fonts.cost);
    painter.setPen(Qt::black);
    painter.drawText(line, Qt::AlignCenter, layout.costLabel);
    if (!layout.suitSymbol.isEmpty()) {
        painter.setFont(fonts.suit);
        painter.setPen(theme::argb(cardSuitColor(card.effectiveSuit().value_or(""))));
        painter.drawText(QRectF(line.left(), line.bottom() + 1, line.width(), fonts.suit.pixelSize() * 1.3),
                         Qt::AlignCenter, layout.suitSymbol);
    }
    if (!layout.typeLabel.isEmpty()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::withAlpha(karma, 0.65));
        painter.drawRoundedRect(layout.typeLabel, 4, 4);
        const double padX = layout.compact ? 4 : 6;
        const QRectF text = layout.typeLabel.adjusted(padX, 0, -padX, 0);
        painter.setFont(fonts.type);
        painter.setPen(Qt::black);
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, layout.typeText);
    }

    // The name band: a shade rising from the foot behind the name, in light text with a dark shadow.
    QLinearGradient foot(layout.nameBand.bottomLeft(), layout.nameBand.topLeft());
    foot.setColorAt(0, theme::argb(theme::colors::cardArtFootShade));
    foot.setColorAt(0.5, theme::argb(theme::colors::cardArtFootMiddle));
    foot.setColorAt(1, theme::argb(theme::colors::transparent));
    painter.fillRect(layout.nameBand, foot);
    painter.setFont(fonts.name);
    const QFontMetricsF metrics(fonts.name);
    const QString name = QString::fromStdString(card.name);
    QStringList lines;
    // The layout hands over no line count, so it is read from the height: one line or two, with
    // 1.5 as the midpoint that leaves room for rounding.
    if (layout.nameText.height() > metrics.height() * 1.5) {
        // Two lines: as many words as fit on the first, the rest cut on the second.
        const QStringList words = name.split(QChar(' '));
        QString first;
        int used = 0;
        for (; used < words.size(); ++used) {
            const QString next = first.isEmpty() ? words[used] : first + QChar(' ') + words[used];
            // The first word is taken even when it is too wide; otherwise the first line would
            // stay empty. It is then elided like any other line.
            if (metrics.horizontalAdvance(next) > layout.nameText.width() && !first.isEmpty())
                break;
            first = next;
        }
        lines << metrics.elidedText(first, Qt::ElideRight, layout.nameText.width());
        const QString rest = words.mid(used).join(QChar(' '));
        // A single long word leaves no rest, so a space measured for two lines may hold only one.
        if (!rest.isEmpty())
            lines << metrics.elidedText(rest, Qt::ElideRight, layout.nameText.width());
    } else {
        lines << metrics.elidedText(name, Qt::ElideRight, layout.nameText.width());
    }
    // Counted up from the bottom by the lines really made, so that a lone line in a space for two
    // sits at the foot.
    const double lineTop = layout.nameText.bottom() - lines.size() * metrics.height();
    for (int index = 0; index < lines.size(); ++index) {
        const QRectF row(layout.nameText.left(), lineTop + index * metrics.height(), layout.nameText.width(),
                         metrics.height());
        painter.setPen(theme::argb(theme::colors::cardNameShadow));
        painter.drawText(row.translated(0, 1), Qt::AlignCenter, lines[index]);
        painter.setPen(theme::argb(theme::colors::titleText));
        painter.drawText(row, Qt::AlignCenter, lines[index]);
    }
    // Still inside the clip and the content's opacity: the cover follows the rounded corners and
    // is half as strong on a dimmed face.
    if (look.cover)
        painter.fillRect(box, theme::argb(look.cover));
    // Drops the clip and the content's opacity, so the frame is not dimmed with the content.
    painter.restore();

    // The frame in the karma colour (or the caller's highlight) over everything.
    painter.setBrush(Qt::NoBrush);
    // A face 160 wide gets a frame of 2.5, and one under 64 wide the minimum of 1. A highlight is
    // at least 3 thick and grows beyond that only above a width of 192.
    const double frame = std::max(1.0, 2.5 * u);
    if (look.highlight) {
        painter.setPen(QPen(theme::withAlpha(theme::argb(look.highlight), 0.9), std::max(3.0, frame)));
        // A pen is centred on its path, so moving the path in by half the thickness keeps the
        // whole stroke inside the box.
        const double inset = std::max(3.0, frame) / 2;
        painter.drawRoundedRect(box.adjusted(inset, inset, -inset, -inset), radius, radius);
    } else {
        painter.setPen(QPen(karma, frame));
        painter.drawRoundedRect(box.adjusted(frame / 2, frame / 2, -frame / 2, -frame / 2), radius, radius);
    }
    painter.restore();
}

}  // namespace quorvane
