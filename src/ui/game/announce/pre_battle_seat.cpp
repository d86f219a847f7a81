/*
 * Paints the still pictures of an intro between two seats: one framed panel per seat and the VS
 * badge that stands between them. PreBattleMetrics::of turns the available area into one scale,
 * PanelSizes derives the fonts, icons and row heights from it, and paintPreBattlePanel draws the
 * rows from top to bottom with the small painters above it. Heights are measured first, because
 * the pixmap must be allocated before anything is drawn. The painters therefore have to use the
 * same gaps and fonts as the height functions of PanelSizes, or rows will overlap or run out of
 * the frame.
 */
#include "ui/game/announce/pre_battle_seat.h"

#include <algorithm>

#include <QPainter>
#include <QPainterPath>

#include "ai/ai_personality.h"
#include "model/card_model.h"
#include "ui/card_art_cache.h"
#include "ui/game/box_shadow.h"
#include "ui/game/card_face_painter.h"
#include "ui/game/player_portrait.h"
#include "ui/theme.h"
#include "ui/theme_game.h"

namespace quorvane {
namespace {

constexpr quint32 kSunColor = theme::colors::seatSun, kSunSecond = theme::colors::seatSunSecond;
constexpr quint32 kMoonColor = theme::colors::seatMoon, kMoonSecond = theme::colors::seatMoonSecond;
// Code points from the private use area of Unicode: they only show as pictures when drawn with
// theme::iconFont, so the painters set that font before each of them.
constexpr char16_t kIntroSun = 0xe430, kIntroMoon = 0xe3a8, kIntroPerson = 0xe7fd, kIntroLayers = 0xe53b,
                   kIntroSparkle = 0xe65f, kIntroImage = 0xe3f4;

double clampTo(double value, double low, double high) {
    return std::clamp(value, low, high);
}

// The size is held at 1 or more because Qt rejects a font size of zero or less. Spacing is an
// absolute distance added after each letter, so it widens a text but leaves its height alone; the
// height functions below can measure without it.
QFont introFont(double px, bool bold, double spacing = 0) {
    QFont font = theme::plainFont(std::max(1.0, px), bold);
    if (spacing > 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    return font;
}

// The sizes of one seat's panel column, at the metrics' scale.
struct PanelSizes {
    double s, portrait, nameIcon, nameFont, cardW, cardF, labelFont, relicIcon, relicLabel, relicName, deckIcon,
        deckFont;

    // Each size is its full-scale value times s, held between a readable minimum and that full
    // value. At s = 0.4, the smallest scale PreBattleMetrics::of gives, nameFont is 19.2 and stays
    // above its minimum of 16, while labelFont would be 8.8 and is raised to 10. Texts can thus
    // shrink less than the gaps around them, which is why the row heights are measured and not
    // simply scaled.
    explicit PanelSizes(const PreBattleMetrics& m)
        : s(m.s),
          portrait(m.portrait),
          nameIcon(clampTo(56 * m.s, 20, 56)),
          nameFont(clampTo(48 * m.s, 16, 48)),
          cardW(m.cardWidth),
          cardF(m.cardFont),
          labelFont(clampTo(22 * m.s, 10, 22)),
          relicIcon(clampTo(36 * m.s, 14, 36)),
          relicLabel(clampTo(18 * m.s, 8, 18)),
          relicName(clampTo(28 * m.s, 11, 28)),
          deckIcon(clampTo(44 * m.s, 16, 44)),
          deckFont(clampTo(32 * m.s, 12, 32)) {}

    double nameRow() const { return std::max(nameIcon, QFontMetricsF(introFont(nameFont, true)).height()); }
    // Height of one card column: label, gap, art in a 5 to 7 shape, gap, and 2.6 font sizes for
    // the two name lines. At s = 1 the art is 200 wide and 280 high, and the name gets 83.2. The
    // room for the second line is kept even when the name fits on one.
    double cardDisplay() const {
        return QFontMetricsF(introFont(labelFont, true)).height() + 8 * s + cardW * 7 / 5 + 8 * s + 2.6 * cardF;
    }
    // The 20 s is the padding of 10 s above and below the content, the same 10 s that
    // paintRelicBanner takes off its box. The content is as high as the icon or the two stacked
    // texts, whichever is higher.
    double relicBanner() const {
        return 20 * s + std::max(relicIcon, QFontMetricsF(introFont(relicLabel, true)).height() +
                                                QFontMetricsF(introFont(relicName, true)).height());
    }
    double deckChip() const { return 20 * s + std::max(deckIcon, QFontMetricsF(introFont(deckFont, false)).height()); }
    // Must add up the same steps by which paintPreBattlePanel moves y down. Without a relic only
    // the banner's height drops out; the gaps on both sides of it stay, so the cards and the deck
    // chip are then 32 s apart.
    double column(bool relic) const {
        return portrait + 16 * s + nameRow() + 24 * s + cardDisplay() + 16 * s + (relic ? relicBanner() : 0) + 16 * s +
               deckChip();
    }
};

// Stands in for a portrait picture: a glow, a round gradient that fades outwards, and a person
// icon, all in the seat's colour.
void paintHumanPortrait(QPainter& painter, const QRectF& square, const QColor& color, double s) {
    const double radius = 24 * s;
    paintBoxShadow(painter, square, radius, BoxShadow{theme::withAlpha(color, 0.4), 6 * s, 32 * s, {}});
    QRadialGradient fill(square.center(), square.width() / 2);
    fill.setColorAt(0, theme::withAlpha(color, 0.3));
    fill.setColorAt(1, theme::withAlpha(color, 0.1));
    const double border = clampTo(6 * s, 2, 6);
    painter.setPen(QPen(color, border));
    painter.setBrush(fill);
    // A pen is centred on the outline it draws, so the rectangle is pulled in by half the border;
    // a border of 6 then lies wholly inside the square.
    painter.drawRoundedRect(square.adjusted(border / 2, border / 2, -border / 2, -border / 2), radius, radius);
    painter.setPen(color);
    painter.setFont(theme::iconFont(clampTo(120 * s, 40, 120)));
    painter.drawText(square, Qt::AlignCenter, theme::icon(kIntroPerson));
}

// Draws one labelled card in a column 1.4 card widths wide, so that the label and name may be
// wider than the art. At a card width of 200 the column is 280 and the art starts 40 in from its
// left edge. The vertical steps are those summed in PanelSizes::cardDisplay.
void paintCardDisplay(QPainter& painter, double left, double top, const CardModel& card, const QString& label,
                      const QColor& color, const PanelSizes& z) {
    const double s = z.s, w = z.cardW, column = 1.4 * w;
    const QFont labelFont = introFont(z.labelFont, true, 2 * s);
    const double labelHeight = QFontMetricsF(labelFont).height();
    painter.setPen(theme::withAlpha(color, 0.7));
    painter.setFont(labelFont);
    painter.drawText(QRectF(left, top, column, labelHeight), Qt::AlignCenter, label);
    double y = top + labelHeight + 8 * s;
    const QRectF art(left + (column - w) / 2, y, w, w * 7 / 5);
    const double radius = 16 * s;
    paintBoxShadow(painter, art, radius, BoxShadow{theme::withAlpha(color, 0.3), 4 * s, 20 * s, {}});
    {
        // The rounded clip and the changed hints apply to the art and its stamp alone. The restore
        // below must come before the outline and the name, which would otherwise be cut off at the
        // edge of the art.
        painter.save();
        QPainterPath clip;
        clip.addRoundedRect(art, 12 * s, 12 * s);
        painter.setClipPath(clip);
        CardArtCache& cache = CardArtCache::instance();
        const std::string path = card.art ? card.art->imagePath : std::string(CardArtCache::kPlaceholderPath);
        // Three cases: a card without art gets the placeholder, a card whose picture the cache has
        // gets that picture, and a card with art but no picture yet gets a plain fill with an
        // icon. The panel is painted once, so a picture that arrives later does not show in it.
        if (cache.hasPicture(path) || !card.art) {
            const QImage& picture = card.art ? cache.picture(path) : cache.placeholder();
            // The picture is enlarged until it covers the art area and keeps its proportions; the
            // clip cuts off what sticks out. A square picture in a 200 by 280 area becomes 280 by
            // 280 and loses 40 on the left and on the right.
            const QSizeF scaled = QSizeF(picture.size()).scaled(art.size(), Qt::KeepAspectRatioByExpanding);
            const QRectF target(art.center().x() - scaled.width() / 2, art.center().y() - scaled.height() / 2,
                                scaled.width(), scaled.height());
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(target, picture);
        } else {
            painter.fillRect(art, theme::argb(theme::colors::seatEmptyArt));
            painter.setPen(theme::withAlpha(color, 0.5));
            painter.setFont(theme::iconFont(clampTo(96 * s, 32, 96)));
            painter.drawText(art, Qt::AlignCenter, theme::icon(kIntroImage));
        }
        if (card.art && card.art->isTemp)
            paintTempStamp(painter, art);
        painter.restore();
    }
    // Painted after the art so that the frame lies over the picture's edge. The brush is cleared
    // because a leftover one would fill the rectangle and cover the art.
    painter.setPen(QPen(theme::withAlpha(color, 0.5), clampTo(4 * s, 1, 4)));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(art, radius, radius);
    y = art.bottom() + 8 * s;
    const QFont nameFont = introFont(z.cardF, true);
    painter.setPen(Qt::white);
    painter.setFont(nameFont);
    // At most two lines, the second cut with an ellipsis.
    const QFontMetricsF metrics(nameFont);
    const QString name = QString::fromStdString(card.name);
    QString first = name, second;
    // A name that is too wide is broken at spaces: the first line takes words while they fit, the
    // second takes the rest.
    if (metrics.horizontalAdvance(name) > column) {
        const QStringList words = name.split(QLatin1Char(' '));
        first.clear();
        int index = 0;
        for (; index < words.size(); ++index) {
            const QString trial = first.isEmpty() ? words[index] : first + QLatin1Char(' ') + words[index];
            // The first word is accepted whatever its width, so the first line is never left
            // empty; the eliding below shortens it if needed. A name of one long word ends up as
            // one cut line, since no words are left for the second.
            if (metrics.horizontalAdvance(trial) > column && !first.isEmpty())
                break;
            first = trial;
        }
        first = metrics.elidedText(first, Qt::ElideRight, column);
        second = metrics.elidedText(words.mid(index).join(QLatin1Char(' ')), Qt::ElideRight, column);
    }
    painter.drawText(QRectF(left, y, column, metrics.height()), Qt::AlignHCenter | Qt::AlignTop, first);
    if (!second.isEmpty())
        painter.drawText(QRectF(left, y + metrics.height(), column, metrics.height()), Qt::AlignHCenter | Qt::AlignTop,
                         second);
}

// A rounded chip of an icon and a text (or a column of two texts) centred at `centerX`.
void paintRelicBanner(QPainter& painter, double centerX, double top, double maxWidth, const CardModel& relic,
                      const PanelSizes& z) {
    // The box is fitted to its content and then centred, so the text width has to be settled
    // before the box can be placed.
    const double s = z.s;
    const QColor amber = theme::argb(theme::colors::seatSun);
    const QFont labelFont = introFont(z.relicLabel, true, 2 * s), nameFont = introFont(z.relicName, true);
    const QFontMetricsF label(labelFont), name(nameFont);
    const QString text = QString::fromStdString(relic.name);
    // What is left for the text after 20 s of padding on each side, the icon and the 8 s gap. With
    // a maxWidth of 752 at s = 1 that is 752 - 40 - 36 - 8 = 668; a longer relic name is elided to
    // it.
    const double inner = maxWidth - 40 * s - z.relicIcon - 8 * s;
    const double textWidth = std::min(
        inner, std::max(label.horizontalAdvance(QStringLiteral("RELIC")) + 4 * s, name.horizontalAdvance(text)));
    const QRectF box(centerX - (40 * s + z.relicIcon + 8 * s + textWidth) / 2, top,
                     40 * s + z.relicIcon + 8 * s + textWidth, z.relicBanner());
    paintBoxShadow(painter, box, 24 * s, BoxShadow{theme::withAlpha(amber, 0.15), 2 * s, 12 * s, {}});
    painter.setPen(QPen(theme::withAlpha(amber, 0.5), 1));
    painter.setBrush(theme::argb(theme::colors::seatShadow));
    painter.drawRoundedRect(box, 24 * s, 24 * s);
    const QRectF row = box.adjusted(20 * s, 10 * s, -20 * s, -10 * s);
    painter.setPen(amber);
    painter.setFont(theme::iconFont(z.relicIcon));
    painter.drawText(QRectF(row.left(), row.top(), z.relicIcon, row.height()), Qt::AlignCenter,
                     theme::icon(kIntroSparkle));
    const double textLeft = row.left() + z.relicIcon + 8 * s;
    // The two text lines are centred as one block in the row, which is higher than they are when
    // the icon sets the banner's height.
    const double textTop = row.center().y() - (label.height() + name.height()) / 2;
    painter.setPen(theme::withAlpha(amber, 0.7));
    painter.setFont(labelFont);
    painter.drawText(QRectF(textLeft, textTop, textWidth + 4 * s, label.height()), Qt::AlignLeft, "RELIC");
    painter.setPen(theme::argb(theme::colors::seatName));
    painter.setFont(nameFont);
    painter.drawText(QRectF(textLeft, textTop + label.height(), textWidth, name.height()), Qt::AlignLeft,
                     name.elidedText(text, Qt::ElideRight, textWidth));
}

// Same layout as the relic banner, but with one line of text. Its height comes from
// PanelSizes::deckChip and its width from the text, up to maxWidth.
void paintDeckChip(QPainter& painter, double centerX, double top, double maxWidth, const PlayerState& player,
                   const QColor& color, const PanelSizes& z) {
    const double s = z.s;
    const QFont font = introFont(z.deckFont, false);
    const QFontMetricsF metrics(font);
    const QString text = preBattleDeckText(player);
    // The extra 2 leaves slack, so that rounding in the text measure does not elide a text that
    // fits.
    const double textWidth = std::min(maxWidth - 40 * s - z.deckIcon - 8 * s, metrics.horizontalAdvance(text) + 2);
    const double width = 40 * s + z.deckIcon + 8 * s + textWidth;
    const QRectF box(centerX - width / 2, top, width, z.deckChip());
    painter.setPen(QPen(theme::withAlpha(color, 0.3), 1));
    painter.setBrush(theme::argb(theme::colors::seatShadow));
    painter.drawRoundedRect(box, 24 * s, 24 * s);
    const QRectF row = box.adjusted(20 * s, 10 * s, -20 * s, -10 * s);
    painter.setPen(theme::withAlpha(color, 0.8));
    painter.setFont(theme::iconFont(z.deckIcon));
    painter.drawText(QRectF(row.left(), row.top(), z.deckIcon, row.height()), Qt::AlignCenter,
                     theme::icon(kIntroLayers));
    painter.setPen(theme::argb(theme::colors::seatDetail));
    painter.setFont(font);
    painter.drawText(QRectF(row.left() + z.deckIcon + 8 * s, row.top(), textWidth, row.height()),
                     Qt::AlignVCenter | Qt::AlignLeft, metrics.elidedText(text, Qt::ElideRight, textWidth));
}

// The size is in logical units and the pixmap is allocated in device pixels: 100 by 50 at a ratio
// of 2 gives 200 by 100 pixels, while painters still work in 100 by 50. At least one pixel is
// kept, since a painter cannot start on a null pixmap. The fill is needed because the contents of
// a new pixmap are undefined.
QPixmap transparentPixmap(QSizeF size, qreal ratio) {
    QPixmap pixmap((size * ratio).toSize().expandedTo(QSize(1, 1)));
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

}  // namespace

// The tighter of the two directions decides. An area of 1536 by 1080 gives min(0.8, 1) = 0.8, and
// with it a portrait of 192, a card width of 160 and a VS column of 256.
PreBattleMetrics PreBattleMetrics::of(QSizeF area) {
    PreBattleMetrics m;
    m.s = std::min(clampTo(area.width() / 1920, 0.4, 1.0), clampTo(area.height() / 1080, 0.4, 1.0));
    m.vsWidth = clampTo(320 * m.s, 80, 320);
    m.portrait = clampTo(240 * m.s, 80, 240);
    m.cardWidth = clampTo(200 * m.s, 60, 200);
    m.cardFont = clampTo(32 * m.s, 12, 32);
    return m;
}

// Adding the hand keeps the number the same when cards move from the deck to the hand.
QString preBattleDeckText(const PlayerState& player) {
    return QStringLiteral("Deck: %1 cards").arg(player.deck.size() + player.hand.size());
}

QPixmap paintPreBattlePanel(const PreBattleSeat& seat, const PreBattleMetrics& metrics, QSizeF available,
                            qreal devicePixelRatio) {
    const PanelSizes z(metrics);
    const double s = z.s;
    const QColor color = theme::argb(seat.isMoon ? kMoonColor : kSunColor);
    const QColor second = theme::argb(seat.isMoon ? kMoonSecond : kSunSecond);
    // A missing player is tested first, so an empty seat is measured without the relic banner.
    const bool relic = seat.player && seat.player->relicCard;
    // Margin on every side for the frame's glow: the sum of the 16 s and 60 s lengths given to its
    // shadow below. If those grow, this has to grow too, or the glow is cut off at the pixmap's
    // edge.
    const double glow = 76 * s;
    // The box takes up to 800 s and leaves 32 s of the room free, but the glow is added on top of
    // that. With 800 available at s = 1 the box is 768 and the natural width 920, so the fit below
    // becomes 800 / 920, about 0.87.
    const double boxWidth = std::max(40.0, std::min(800 * s, available.width() - 32 * s));
    const double boxHeight = z.column(relic) + 48 * s;
    const QSizeF natural(boxWidth + 2 * glow, boxHeight + 2 * glow);
    // A panel taller than its room is shown smaller as a whole: the intro takes no input to scroll it.
    const double fit = std::min({1.0, available.width() / natural.width(), available.height() / natural.height()});
    // The pixmap has the reduced size while the painter is scaled by the same factor, so
    // everything below can go on using natural coordinates.
    QPixmap pixmap = transparentPixmap(natural * fit, devicePixelRatio);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(fit, fit);

    const QRectF box(glow, glow, boxWidth, boxHeight);
    paintBoxShadow(painter, box, 48 * s, BoxShadow{theme::withAlpha(color, 0.3), 16 * s, 60 * s, {}});
    QLinearGradient fill(box.topLeft(), box.topRight());
    // The ends are swapped for the Moon seat, so the two panels mirror each other: the second
    // colour is on the left for Sun and on the right for Moon.
    fill.setColorAt(seat.isMoon ? 1 : 0, theme::withAlpha(second, 0.3));
    fill.setColorAt(seat.isMoon ? 0 : 1, theme::withAlpha(color, 0.2));
    const double border = clampTo(6 * s, 2, 6);
    painter.setPen(QPen(theme::withAlpha(color, 0.5), border));
    painter.setBrush(fill);
    painter.drawRoundedRect(box.adjusted(border / 2, border / 2, -border / 2, -border / 2), 48 * s, 48 * s);
    // A seat without a player gets the empty frame only. Everything below reads through
    // seat.player and relies on this return.
    if (!seat.player)
        return pixmap;

    // The frame's padding is 24 s on each side; the same 48 s in total was added to the column
    // height above.
    const double cx = box.center().x(), inner = boxWidth - 48 * s;
    double y = box.top() + 24 * s;
    const QRectF portrait(cx - z.portrait / 2, y, z.portrait, z.portrait);
    // A computer seat that has no personality falls back to the drawn person icon, so the other
    // painter is called only with a personality at hand.
    if (seat.isHuman || !seat.personality)
        paintHumanPortrait(painter, portrait, color, s);
    else
        paintComputerPortrait(painter, portrait, seat.personality, true);
    y += z.portrait + 16 * s;

    const QFont nameFont = introFont(z.nameFont, true, 2 * s);
    const QFontMetricsF nameMetrics(nameFont);
    // The icon and its gap are taken off before eliding, then icon and name are centred together
    // as one group.
    const QString name = nameMetrics.elidedText(seat.name, Qt::ElideRight, inner - z.nameIcon - 8 * s);
    const double nameWidth = z.nameIcon + 8 * s + nameMetrics.horizontalAdvance(name) + 2;
    const double nameLeft = cx - nameWidth / 2;
    painter.setPen(color);
    painter.setFont(theme::iconFont(z.nameIcon));
    painter.drawText(QRectF(nameLeft, y, z.nameIcon, z.nameRow()), Qt::AlignCenter,
                     theme::icon(seat.isMoon ? kIntroMoon : kIntroSun));
    painter.setFont(nameFont);
    painter.drawText(QRectF(nameLeft + z.nameIcon + 8 * s, y, nameWidth - z.nameIcon - 8 * s + 4, z.nameRow()),
                     Qt::AlignVCenter | Qt::AlignLeft, name);
    y += z.nameRow() + 24 * s;

    const bool castle = seat.player->castleCard != nullptr;
    // The champion's place is reserved even when there is no champion, and the castle's only when
    // there is a castle. At s = 1 two cards need 280 + 16 + 280 = 576, so the first column starts
    // 288 left of the centre.
    const double cardsWidth = 1.4 * z.cardW * (castle ? 2 : 1) + (castle ? 16 * s : 0);
    double left = cx - cardsWidth / 2;
    if (seat.player->championCard)
        paintCardDisplay(painter, left, y, *seat.player->championCard, QStringLiteral("CHAMPION"), color, z);
    if (castle)
        paintCardDisplay(painter, left + 1.4 * z.cardW + 16 * s, y, *seat.player->castleCard, QStringLiteral("CASTLE"),
                         color, z);
    // Moves on by the full card height even when neither card was drawn, as PanelSizes::column
    // counts it.
    y += z.cardDisplay() + 16 * s;
    if (relic) {
        paintRelicBanner(painter, cx, y, inner, *seat.player->relicCard, z);
        y += z.relicBanner();
    }
    y += 16 * s;
    paintDeckChip(painter, cx, y, inner, *seat.player, color, z);
    return pixmap;
}

// Stacks a fading line, the badge and a second fading line, centred in the column. The pixmap can
// come out wider than the column, because the glow beside the badge must fit; whoever places it
// should go by its actual size.
QPixmap paintPreBattleVs(const PreBattleMetrics& m, QSizeF column, qreal devicePixelRatio) {
    const double s = m.s;
    const QFont font = introFont(clampTo(80 * s, 24, 80), true, 4 * s);
    const QFontMetricsF metrics(font);
    const double pad = clampTo(48 * s, 12, 48);
    // The circle is sized by the longer side of the text plus padding, so the letters fit
    // whichever way the font runs.
    const double diameter = std::max(metrics.horizontalAdvance(QStringLiteral("VS")), metrics.height()) + 2 * pad;
    const double glow = 76 * s;
    const double lineWidth = clampTo(6 * s, 2, 6);
    // The two lines share what the badge and the two gaps of 16 s leave over. At s = 1, with a
    // column height of 600 and a diameter of 220, each gets (600 - 220 - 32) / 2 = 174. In a
    // column too short for them they shrink to nothing and do not turn negative.
    const double lineHeight =
        std::max(0.0, std::min(clampTo(300 * s, 40, 300), (column.height() - diameter - 32 * s) / 2));
    const QSizeF size(std::max(column.width(), diameter + 2 * glow), column.height());
    QPixmap pixmap = transparentPixmap(size, devicePixelRatio);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double cx = size.width() / 2;
    double y = (size.height() - (2 * lineHeight + 32 * s + diameter)) / 2;
    QLinearGradient down(0, y, 0, y + lineHeight);
    down.setColorAt(0, Qt::transparent);
    down.setColorAt(1, theme::argb(theme::colors::seatShine));
    painter.fillRect(QRectF(cx - lineWidth / 2, y, lineWidth, lineHeight), down);
    y += lineHeight + 16 * s;
    const QRectF circle(cx - diameter / 2, y, diameter, diameter);
    paintBoxShadow(painter, circle, diameter / 2,
                   BoxShadow{theme::withAlpha(theme::argb(theme::colors::versusFill), 0.5), 16 * s, 60 * s, {}});
    QRadialGradient fill(circle.center(), diameter / 2);
    fill.setColorAt(0, theme::argb(theme::colors::versusFill));
    fill.setColorAt(1, theme::argb(theme::colors::versusDeep));
    const double border = clampTo(8 * s, 2, 8);
    painter.setPen(QPen(theme::argb(theme::colors::versusOutline), border));
    painter.setBrush(fill);
    painter.drawEllipse(circle.adjusted(border / 2, border / 2, -border / 2, -border / 2));
    painter.setFont(font);
    // The shadow is the same text drawn first and shifted by 4 s; the white text has to follow to
    // lie on top.
    painter.setPen(theme::argb(theme::colors::versusShadow));
    painter.drawText(circle.translated(4 * s, 4 * s), Qt::AlignCenter, QStringLiteral("VS"));
    painter.setPen(Qt::white);
    painter.drawText(circle, Qt::AlignCenter, QStringLiteral("VS"));
    y += diameter + 16 * s;
    QLinearGradient up(0, y, 0, y + lineHeight);
    up.setColorAt(0, theme::argb(theme::colors::seatShine));
    up.setColorAt(1, Qt::transparent);
    painter.fillRect(QRectF(cx - lineWidth / 2, y, lineWidth, lineHeight), up);
    return pixmap;
}

}  // namespace quorvane
