/*
 * Turns a draw effect's data into a banner that pops in, holds and fades out over the board. The
 * constructor derives bounded timing, colours, texts and an opacity sequence from the draw once,
 * and painting reads these stored results. For a moment of the run, paintEvent() takes the size
 * from bannerSize() and the place from anchor(), then lays out icon, two text lines and badge
 * inside that box. bannerSize() and paintEvent() use the same fonts, gaps and paddings, so a
 * change to one has to be made in the other.
 */
#include "ui/game/announce/card_draw_notification.h"

#include <algorithm>
#include <cmath>

#include <QPaintEvent>
#include <QPainter>

#include "ui/game/box_shadow.h"
#include "ui/shown_name.h"
#include "ui/theme.h"
#include "ui/theme_game.h"

namespace quorvane {
namespace {

constexpr double kDrawPadX = 24, kDrawPadY = 14, kDrawIcon = 28, kDrawGap = 12, kDrawTextMax = 380;

// The three font helpers serve both measuring and painting, so the box is sized for the text that
// is drawn in it.
QFont drawSourceFont() {
    QFont font = theme::plainFont(theme::type::body, true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    return font;
}

QFont drawMessageFont() {
    return theme::plainFont(theme::type::detail);
}

QFont drawBadgeFont() {
    return theme::plainFont(theme::type::control, true);
}

}  // namespace

// Looks for the word anywhere in the id, with case counting. Gold is tested first, so an id such
// as "dark_gold" gets the gold colours.
DrawNotificationTheme DrawNotificationTheme::of(const std::string& vfxId) {
    if (vfxId.find("gold") != std::string::npos)
        return {theme::colors::drawTreasure, theme::colors::drawTreasureMain, theme::colors::drawTreasureDeep,
                0xe263};  // monetization_on
    if (vfxId.find("dark") != std::string::npos)
        return {theme::colors::drawSpecial, theme::colors::drawSpecialMain, theme::colors::drawSpecialDeep,
                0xe65f};  // auto_awesome
    return {theme::colors::drawPlain, theme::colors::drawPlainMain, theme::colors::drawPlainDeep, 0xe41d};  // style
}

// Both fades last at least 1 ms, so the total is never 0 when the shares are divided by it. The
// upper bounds keep the total at 720000 ms or less, which fits the int the base overlay is given.
DrawNotificationTiming DrawNotificationTiming::of(const NotificationPopupConfig& config) {
    DrawNotificationTiming timing;
    timing.fadeInMs = std::clamp<std::int64_t>(config.fadeInMs, 1, 60000);
    timing.holdMs = std::clamp<std::int64_t>(config.holdMs, 0, 600000);
    timing.fadeOutMs = std::clamp<std::int64_t>(config.fadeOutMs, 1, 60000);
    const double total = static_cast<double>(timing.totalMs());
    timing.inWeight = static_cast<int>(std::lround(timing.fadeInMs / total * 100));
    timing.holdWeight = static_cast<int>(std::lround(timing.holdMs / total * 100));
    // The fade out takes what is left, so that rounding does not move the sum off 100: 300, 2000
    // and 500 ms give 11, 71 and 18. It gets at least 1: 60, 10000 and 20 ms give 1 and 99, which
    // would leave it nothing.
    timing.outWeight = std::clamp(100 - timing.inWeight - timing.holdWeight, 1, 100);
    return timing;
}

TweenSequence DrawNotificationTiming::opacity() const {
    std::vector<TweenSegment> segments{{static_cast<double>(inWeight), 0, 1}};
    if (holdWeight > 0)
        segments.push_back({static_cast<double>(holdWeight), 1, 1});
    segments.push_back({static_cast<double>(outWeight), 1, 0});
    return TweenSequence(std::move(segments));
}

// These weights are fixed and do not follow the configured fades. In a run of 2800 ms the banner
// swells to 1.05 by 420 ms, is back at 1.0 by 700 ms and shrinks slightly from 2380 ms.
const TweenSequence& DrawNotificationTiming::scale() {
    static const TweenSequence sequence{{15, 0.85, 1.05}, {10, 1.05, 1.0}, {60, 1.0, 1.0}, {15, 1.0, 0.95}};
    return sequence;
}

// The badge shows the count even when the draw brings its own message: three cards give "+3
// cards". The player's name is used just in the message made up here.
DrawNotificationTexts DrawNotificationTexts::of(const DrawVfxInfo& draw, const QString& playerName) {
    DrawNotificationTexts texts;
    texts.count = draw.cardCount == 1 ? QStringLiteral("1 card") : QStringLiteral("%1 cards").arg(draw.cardCount);
    texts.message =
        draw.message ? QString::fromStdString(*draw.message) : playerName + QStringLiteral(" drew ") + texts.count;
    texts.badge = QStringLiteral("+") + texts.count;
    texts.source = QString::fromStdString(draw.cardName);
    return texts;
}

// The base is built first and reads the configuration from the parameter before that is moved into
// draw_. The members after it build on each other (config_, timing_ and opacity_, for example) in
// the order the class declares them, so reordering the declarations could read a member not yet
// set.
CardDrawNotificationOverlay::CardDrawNotificationOverlay(DrawVfxInfo draw, QString playerName,
                                                         std::function<void()> onComplete, CellOrigin cellOrigin,
                                                         double cellSize, QWidget* parent)
    : TimedOverlay(
          static_cast<int>(DrawNotificationTiming::of(draw.popupConfig.value_or(NotificationPopupConfig{})).totalMs()),
          std::move(onComplete), parent),
      draw_(std::move(draw)),
      config_(draw_.popupConfig.value_or(NotificationPopupConfig{})),
      timing_(DrawNotificationTiming::of(config_)),
      theme_(DrawNotificationTheme::of(draw_.vfxId)),
      texts_(DrawNotificationTexts::of(draw_, playerName)),
      cellOrigin_(std::move(cellOrigin)),
      cellSize_(cellSize),
      opacity_(timing_.opacity()) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

// With a cell, the anchor values are fractions of a cell added to its top left corner: origin 400,
// cell size 80, anchorX 0.5 and no offset give x = 440. Otherwise they are fractions of the board,
// so 0.5 on a width of 1000 gives 500. Offsets are pixels in both cases.
QPointF CardDrawNotificationOverlay::anchorFor(const NotificationPopupConfig& config,
                                               const std::optional<Position>& cell, const CellOrigin& cellOrigin,
                                               double cellSize, QSizeF board) {
    double x = 0, y = 0;
    if (config.anchorOnUnit && cell && cellOrigin) {
        const QPointF origin = cellOrigin(*cell);
        x = origin.x() + config.anchorX * cellSize + config.offsetX;
        y = origin.y() + config.anchorY * cellSize + config.offsetY;
    } else {
        x = config.anchorX * board.width() + config.offsetX;
        y = config.anchorY * board.height() + config.offsetY;
    }
    // On a board 1000 px wide x stays within 238 to 762. The inner max keeps the upper limit from
    // falling below the lower one, which std::clamp does not allow: a width of 400 gives x = 238.
    x = std::clamp(x, 238.0, std::max(238.0, board.width() - 238));
    y = std::clamp(y, 8.0, std::max(8.0, board.height() - 88));
    return {x, y};
}

QPointF CardDrawNotificationOverlay::anchor() const {
    return anchorFor(config_, draw_.position, cellOrigin_, cellSize_, QSizeF(size()));
}

// The wider of the two texts sets the text width, up to 380 px. With 200 px of text and a badge
// text of 60, the width is 24 + 28 + 12 + 200 + 12 + 80 + 24 = 380. The tallest of icon, text
// lines and badge sets the row height.
QSizeF CardDrawNotificationOverlay::bannerSize() const {
    const QFontMetricsF source(drawSourceFont()), message(drawMessageFont()), badge(drawBadgeFont());
    const double textWidth = std::min(
        kDrawTextMax, std::max(source.horizontalAdvance(texts_.source), message.horizontalAdvance(texts_.message)));
    const double badgeWidth = badge.horizontalAdvance(texts_.badge) + 20;
    const double rowHeight = std::max({kDrawIcon, source.height() + 2 + message.height(), badge.height() + 8});
    return {kDrawPadX + kDrawIcon + kDrawGap + textWidth + kDrawGap + badgeWidth + kDrawPadX,
            rowHeight + 2 * kDrawPadY};
}

void CardDrawNotificationOverlay::paintEvent(QPaintEvent*) {
    const double t = progress();
    const double alpha = std::clamp(opacity_.valueAt(t), 0.0, 1.0);
    if (alpha <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QSizeF size = bannerSize();
    const QPointF top = anchor();
    // The anchor is the middle of the top edge, but the scaling below turns on the centre of the
    // box, so the pop grows evenly to all sides.
    const QRectF box(top.x() - size.width() / 2, top.y(), size.width(), size.height());
    const double s = DrawNotificationTiming::scale().valueAt(t);
    painter.translate(box.center());
    painter.scale(s, s);
    painter.translate(-box.center());
    painter.setOpacity(alpha);

    const QColor primary = theme::argb(theme_.primary);
    paintBoxShadow(painter, box, 12, BoxShadow{theme::argb(theme::colors::drawShadow), 0, 10, {0, 4}});
    paintBoxShadow(painter, box, 12, BoxShadow{theme::withAlpha(primary, 0.4), 4, 20, {}});
    QLinearGradient fill(box.topLeft(), box.bottomRight());
    fill.setColorAt(0, theme::withAlpha(theme::argb(theme_.dark), 0.92));
    fill.setColorAt(1, theme::withAlpha(theme::argb(theme_.secondary), 0.92));
    painter.setPen(QPen(theme::withAlpha(primary, 0.8), 2));
    painter.setBrush(fill);
    painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), 12, 12);

    const QRectF row = box.adjusted(kDrawPadX, kDrawPadY, -kDrawPadX, -kDrawPadY);
    painter.setPen(primary);
    painter.setFont(theme::iconFont(kDrawIcon));
    painter.drawText(QRectF(row.left(), row.top(), kDrawIcon, row.height()), Qt::AlignCenter, theme::icon(theme_.icon));

    const QFontMetricsF source(drawSourceFont()), message(drawMessageFont()), badge(drawBadgeFont());
    const double badgeWidth = badge.horizontalAdvance(texts_.badge) + 20;
    const double textLeft = row.left() + kDrawIcon + kDrawGap;
    // Undoes the sum in bannerSize(), which gives back the measured text width or the 380 px
    // limit; longer texts are elided to it.
    const double textWidth = row.right() - badgeWidth - kDrawGap - textLeft;
    const double textTop = row.center().y() - (source.height() + 2 + message.height()) / 2;
    painter.setFont(drawSourceFont());
    const QString sourceText = source.elidedText(texts_.source, Qt::ElideRight, textWidth);
    // The same elided string is drawn twice, first as a shadow 1 px down and to the right, then in
    // colour on top.
    painter.setPen(theme::argb(theme::colors::drawTextShadow));
    painter.drawText(QRectF(textLeft + 1, textTop + 1, textWidth, source.height()), Qt::AlignLeft, sourceText);
    painter.setPen(primary);
    painter.drawText(QRectF(textLeft, textTop, textWidth, source.height()), Qt::AlignLeft, sourceText);
    painter.setFont(drawMessageFont());
    painter.setPen(theme::argb(theme::colors::drawText));
    // The names are fitted with the painter's current font, so the message font has to be set
    // before this call. Eliding afterwards cuts what is still too wide.
    painter.drawText(
        QRectF(textLeft, textTop + source.height() + 2, textWidth, message.height()), Qt::AlignLeft,
        message.elidedText(fitShownNames(texts_.message, painter.font(), textWidth), Qt::ElideRight, textWidth));

    const QRectF badgeBox(row.right() - badgeWidth, row.center().y() - (badge.height() + 8) / 2, badgeWidth,
                          badge.height() + 8);
    painter.setPen(QPen(theme::withAlpha(primary, 0.5), 1));
    painter.setBrush(theme::withAlpha(primary, 0.25));
    painter.drawRoundedRect(badgeBox, 8, 8);
    painter.setPen(primary);
    painter.setFont(drawBadgeFont());
    painter.drawText(badgeBox, Qt::AlignCenter, texts_.badge);
}

}  // namespace quorvane
