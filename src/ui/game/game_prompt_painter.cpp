/*
 * Measures and paints the banners that GamePrompt values describe. The measuring functions and the
 * paint functions build their fonts through promptFont and share the same metrics, so a box sized
 * by the former fits what the latter draw into it; a change to a padding, gap or font has to reach
 * both sides. Each paint function lays down shadow, card and then content, moving a cursor down or
 * to the right as it goes. Buttons are not painted here: the look functions just derive their
 * measures and colours for GameActionButton. Apart from paintLumenarShift, the painters leave the
 * pen, brush and font they set last on the QPainter.
 */
#include "ui/game/game_prompt_painter.h"

#include <cmath>

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

#include "ui/game/box_shadow.h"
#include "ui/layout_clamp.h"
#include "ui/theme.h"
#include "ui/theme_game.h"

namespace quorvane {

QFont promptFont(double pixels, bool bold, bool italic, double letterSpacing) {
    QFont font = QGuiApplication::font();
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
    font.setBold(bold);
    font.setItalic(italic);
    if (letterSpacing > 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return font;
}

double promptTextWidth(const QFont& font, const QString& text) {
    return QFontMetricsF(font).horizontalAdvance(text);
}

// Uses the same alignment and wrap flags as the drawText calls, so the lines break at the same
// places when measured and when drawn. The 10000 is merely a height the text is not expected to
// reach, and the width is held at 1 or more. Empty text takes no height, not that of a blank line.
double promptWrappedHeight(const QFont& font, const QString& text, double width) {
    if (text.isEmpty())
        return 0;
    return QFontMetricsF(font)
        .boundingRect(QRectF(0, 0, std::max(1.0, width), 10000), Qt::AlignHCenter | Qt::TextWordWrap, text)
        .height();
}

double promptLineHeight(const QFont& font) {
    return QFontMetricsF(font).height();
}

BattleBannerParts::BattleBannerParts()
    : head(promptFont(10, true, false, 1)), name(promptFont(14, true)), chip(promptFont(9, true)) {}

double BattleBannerParts::chipWidth(const QString& text) const {
    return promptTextWidth(chip, text) + 2 * kChipPadX;
}

// Head and name stand one above the other, so the wider of them sets the column.
double BattleBannerParts::columnWidth(const GamePrompt& p) const {
    return std::max(promptTextWidth(head, p.title), promptTextWidth(name, p.subtitle));
}

// Without a speed, both its chip and the gap before it drop out of the sum.
double BattleBannerParts::chipsWidth(const GamePrompt& p) const {
    return chipWidth(p.owner) + (p.speed.isEmpty() ? 0 : kGap + chipWidth(p.speed));
}

double BattleBannerParts::chipHeight() const {
    return promptLineHeight(chip) + 2 * kChipPadY;
}

// Tries one row first: icon, text column and chips side by side, as tall as the larger of icon and
// text. If that is wider than maxWidth, the chips move under the text and the width needs just the
// wider of the two. The stacked width is returned even if it still exceeds maxWidth, so the caller
// gets no promise that the banner fits.
QSizeF BattleBannerParts::size(const GamePrompt& p, double maxWidth) const {
    const double text = promptLineHeight(head) + promptLineHeight(name);
    const double row = 2 * (kBorder + kPadX) + kIcon + kGap + columnWidth(p) + kGap + chipsWidth(p);
    // The rounded-up width is what gets compared, as it is also what gets returned: a row of 300.4
    // needs 301 and does not fit into 300.
    if (std::ceil(row) <= maxWidth)
        return {std::ceil(row), std::ceil(2 * (kBorder + kPadY) + std::max(kIcon, text))};
    const double stacked = 2 * (kBorder + kPadX) + kIcon + kGap + std::max(columnWidth(p), chipsWidth(p));
    return {std::ceil(stacked), std::ceil(2 * (kBorder + kPadY) + text + kChipPadY + chipHeight())};
}

// Lets the painter recover from the box alone which layout size() chose. With a one-row width of
// 301, a box of 301 keeps the row and a box of 300 stacks. This relies on size()'s default
// maxWidth leaving the chips in one row.
bool BattleBannerParts::stacksChips(const GamePrompt& p, double width) const {
    return width < size(p).width();
}

GameActionButton::Look mulliganButtonLook(const MulliganCardMetrics& m, quint32 border) {
    GameActionButton::Look look;
    look.border = border;
    look.borderWidth = m.border;
    look.iconSize = m.buttonIconSize;
    look.labelSize = m.buttonLabelSize;
    look.paddingX = m.buttonPaddingX;
    look.paddingY = m.buttonPaddingY;
    look.radius = m.buttonRadius;
    look.displayFont = false;
    return look;
}

// The button takes half the strip's vertical padding and its gap as side padding, so it shrinks
// along with the strip.
GameActionButton::Look stripCancelLook(const TargetingStripMetrics& m) {
    GameActionButton::Look look;
    look.iconSize = m.cancelIconSize;
    look.labelSize = m.cancelLabelSize;
    look.paddingX = m.gap;
    look.paddingY = m.paddingY / 2;
    look.radius = 4;
    look.inkOpacity = 0.7;
    look.displayFont = false;
    return look;
}

GameActionButton::Look centredButtonLook(double s, quint32 border) {
    GameActionButton::Look look;
    look.border = border;
    // A border colour of 0 stands for no border, so the width becomes 0 as well.
    look.borderWidth = border ? clampSize(2 * s, 1, 2) : 0;
    look.iconSize = clampSize(18 * s, 12, 18);
    look.labelSize = clampSize(13 * s, 9, 13);
    look.paddingX = 12 * s;
    look.paddingY = 7 * s;
    look.radius = 8 * s;
    look.displayFont = false;
    return look;
}

namespace {

QColor whiteAt(double opacity) {
    // Converts a fraction to an alpha byte, rounded to the nearest: 0.85 gives 216.75 and so 217.
    return theme::argb(theme::colors::white, static_cast<int>(std::lround(opacity * 255)));
}

void fillCard(QPainter& painter, const QRectF& box, double radius, const QBrush& fill, QColor border,
              double borderWidth) {
    QPainterPath path;
    // A pen is centred on its path, so the path is drawn in by half the border width to keep the
    // stroke inside the box: a 3 px border is inset by 1.5 and covers the outermost 3 px.
    path.addRoundedRect(box.adjusted(borderWidth / 2, borderWidth / 2, -borderWidth / 2, -borderWidth / 2), radius,
                        radius);
    // Zero width needs an explicit NoPen, because Qt draws a pen of width 0 as a one-pixel
    // cosmetic line.
    painter.setPen(borderWidth > 0 ? QPen(border, borderWidth) : QPen(Qt::NoPen));
    painter.setBrush(fill);
    painter.drawPath(path);
}

QLinearGradient diagonal(const QRectF& box, quint32 from, quint32 to) {
    QLinearGradient gradient(box.topLeft(), box.bottomRight());
    gradient.setColorAt(0, theme::argb(from));
    gradient.setColorAt(1, theme::argb(to));
    return gradient;
}

// Leaves the icon font and colour set on the painter, so callers choose their own font and pen
// again before they draw text.
void drawPromptIcon(QPainter& painter, const QRectF& box, char16_t icon, double size, const QColor& color) {
    painter.setFont(theme::iconFont(size));
    painter.setPen(color);
    painter.drawText(box, Qt::AlignCenter, theme::icon(icon));
}

}  // namespace

// `s` has to be the scale the box was measured with, since all paddings and text sizes are derived
// from it again here.
void paintCentredBanner(QPainter& painter, const GamePrompt& p, const QRectF& box, double s) {
    const CenteredBannerMetrics m = CenteredBannerMetrics::at(s);
    paintBoxShadow(painter, box, m.radius,
                   BoxShadow{theme::withAlpha(theme::argb(p.palette.base), 0.5), m.shadowSpread, m.shadowBlur, {}});
    fillCard(painter, box, m.radius, diagonal(box, p.palette.shade700, p.palette.shade900),
             theme::argb(p.palette.shade300), m.border);
    const double inner = box.width() - 2 * m.paddingX;
    double y = box.top() + m.paddingY;
    drawPromptIcon(painter, QRectF(box.left(), y, box.width(), m.iconSize), p.icon, m.iconSize, Qt::white);
    y += m.iconSize + m.iconGap;
    const QFont title = promptFont(m.titleSize, true);
    // The title may wrap; its measured height pushes the subtitle down, so a second line does not
    // run into it.
    const double titleHeight = promptWrappedHeight(title, p.title, inner);
    painter.setFont(title);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(box.left() + m.paddingX, y, inner, titleHeight), Qt::AlignHCenter | Qt::TextWordWrap,
                     p.title);
    y += titleHeight + m.titleGap;
    const QFont subtitle = promptFont(m.subtitleSize, false);
    painter.setFont(subtitle);
    painter.setPen(whiteAt(0.85));
    painter.drawText(QRectF(box.left() + m.paddingX, y, inner, promptWrappedHeight(subtitle, p.subtitle, inner)),
                     Qt::AlignHCenter | Qt::TextWordWrap, p.subtitle);
}

// Derives its metrics from the body, not from the box, so the body has to be the one used to size
// the card. Unlike in the centred banner, the border width is added to the top padding.
void paintMulliganCard(QPainter& painter, const GamePrompt& p, const QRectF& box, QSizeF body) {
    const MulliganCardMetrics m = MulliganCardMetrics::of(body);
    paintBoxShadow(painter, box, m.radius,
                   BoxShadow{theme::withAlpha(theme::argb(p.palette.base), 0.5), m.shadowSpread, m.shadowBlur, {}});
    fillCard(painter, box, m.radius, diagonal(box, p.palette.shade700, p.palette.shade900),
             theme::argb(p.palette.shade300), m.border);
    double y = box.top() + m.border + m.paddingY;
    // The compact card drops the icon together with its gap, so the title moves up to the padding.
    if (!m.compact) {
        drawPromptIcon(painter, QRectF(box.left(), y, box.width(), m.iconSize), p.icon, m.iconSize, Qt::white);
        y += m.iconSize + m.iconGap;
    }
    const QFont title = promptFont(m.titleSize, true);
    painter.setFont(title);
    painter.setPen(Qt::white);
    // The title gets a single line across the whole box and does not wrap; the subtitle below it
    // does, within the side paddings.
    painter.drawText(QRectF(box.left(), y, box.width(), promptLineHeight(title)), Qt::AlignCenter, p.title);
    y += promptLineHeight(title) + m.titleGap;
    const QFont subtitle = promptFont(m.subtitleSize, false);
    const double inner = box.width() - 2 * m.paddingX;
    painter.setFont(subtitle);
    painter.setPen(whiteAt(0.85));
    painter.drawText(QRectF(box.left() + m.paddingX, y, inner, promptWrappedHeight(subtitle, p.subtitle, inner)),
                     Qt::AlignHCenter | Qt::TextWordWrap, p.subtitle);
}

namespace {

void paintChip(QPainter& painter, const QRectF& box, const QColor& fill, const QColor& text, const QFont& font,
               const QString& label) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(box, 4, 4);
    painter.setFont(font);
    painter.setPen(text);
    painter.drawText(box, Qt::AlignCenter, label);
}

}  // namespace

void paintBattleBanner(QPainter& painter, const GamePrompt& p, const QRectF& box) {
    const BattleBannerParts parts;
    using B = BattleBannerParts;
    paintBoxShadow(painter, box, 8, BoxShadow{theme::argb(theme::colors::promptShadow), 2, 8, {}});
    fillCard(painter, box, 8, theme::argb(p.palette.shade800), theme::argb(p.palette.shade300), B::kBorder);
    // Takes off the border and padding that size() added on each side, which leaves exactly the
    // room for icon, text and chips.
    const QRectF content =
        box.adjusted(B::kBorder + B::kPadX, B::kBorder + B::kPadY, -B::kBorder - B::kPadX, -B::kBorder - B::kPadY);
    double x = content.left();
    // The icon's box spans the full content height, so it is centred vertically in both layouts.
    drawPromptIcon(painter, QRectF(x, content.top(), B::kIcon, content.height()), p.icon, B::kIcon,
                   theme::argb(promptPalettes::amber.base));
    x += B::kIcon + B::kGap;
    const double column = parts.columnWidth(p);
    const bool stacked = parts.stacksChips(p, box.width());
    const double chipHeight = promptLineHeight(parts.chip) + 2 * B::kChipPadY;
    const double textHeight = promptLineHeight(parts.head) + promptLineHeight(parts.name);
    // In one row the text is centred on the content. Stacked, it starts at the top, since the
    // chips need the space below.
    const double textTop = stacked ? content.top() : content.center().y() - textHeight / 2;
    painter.setFont(parts.head);
    painter.setPen(whiteAt(0.7));
    // The extra pixel gives the text some slack over its measured width, against clipping through
    // rounding.
    painter.drawText(QRectF(x, textTop, column + 1, promptLineHeight(parts.head)), Qt::AlignLeft | Qt::AlignVCenter,
                     p.title);
    painter.setFont(parts.name);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(x, textTop + promptLineHeight(parts.head), column + 1, promptLineHeight(parts.name)),
                     Qt::AlignLeft | Qt::AlignVCenter, p.subtitle);
    // The chips beside the name, or under it in a narrow banner.
    x = stacked ? x : x + column + B::kGap;
    // Stacked, this repeats the terms of size(): text height, kChipPadY, then the chip height, so
    // the chips end at the bottom of the content.
    const double chipTop = stacked ? textTop + textHeight + B::kChipPadY : content.center().y() - chipHeight / 2;
    paintChip(painter, QRectF(x, chipTop, parts.chipWidth(p.owner), chipHeight), theme::argb(theme::colors::promptChip),
              whiteAt(0.7), parts.chip, p.owner);
    // The owner chip is always drawn, so the speed chip can start from its right edge.
    x += parts.chipWidth(p.owner) + B::kGap;
    if (!p.speed.isEmpty())
        paintChip(painter, QRectF(x, chipTop, parts.chipWidth(p.speed), chipHeight),
                  theme::argb(promptPalettes::amber.shade800), Qt::white, parts.chip, p.speed);
}

// `buttonsLeft` is the left edge of the buttons at the strip's right end; badge, label and
// instruction are all fitted in before it.
void paintTargetingStrip(QPainter& painter, const GamePrompt& p, const QRectF& box, QSizeF body, double buttonsLeft) {
    const TargetingStripMetrics m = TargetingStripMetrics::of(body);
    paintBoxShadow(painter, box.adjusted(0, 0, 0, -2), 0,
                   BoxShadow{theme::withAlpha(theme::argb(p.palette.base), 0.5), 0, 8, QPointF(0, 2)});
    QLinearGradient fill(box.topLeft(), box.topRight());
    fill.setColorAt(0, theme::argb(p.palette.shade700));
    fill.setColorAt(1, theme::argb(p.palette.shade900));
    painter.fillRect(box, fill);
    painter.fillRect(QRectF(box.left(), box.bottom() - 2, box.width(), 2), theme::argb(p.palette.shade300));
    // The height loses 2 px more than the paddings, for the light line along the bottom edge.
    const QRectF row(box.left() + m.paddingX, box.top() + m.paddingY, box.width() - 2 * m.paddingX,
                     box.height() - 2 - 2 * m.paddingY);
    double x = row.left();
    drawPromptIcon(painter, QRectF(x, row.top(), m.iconSize, row.height()), p.icon, m.iconSize, Qt::white);
    x += m.iconSize + m.gap;
    QString badge;
    // A width of 0 doubles as the sign that there is no badge. The count is tested for presence,
    // not for its value, so a count of zero still shows "0 valid".
    double badgeWidth = 0;
    const QFont badgeFont = promptFont(m.badgeSize, true);
    if (!m.compact && p.count) {
        badge = QStringLiteral("%1 valid").arg(*p.count);
        badgeWidth = promptTextWidth(badgeFont, badge) + 2 * m.gap;
    }
    // Works from right to left. With buttonsLeft = 600, a gap of 8 and a badge of 60, the label
    // ends at 600 - 8 - 68 = 524; the badge then runs from 532 to 592, one gap before the buttons.
    const double labelRight = buttonsLeft - m.gap - (badgeWidth > 0 ? badgeWidth + m.gap : 0);
    const QFont label = promptFont(m.labelSize, true);
    painter.setFont(label);
    painter.setPen(Qt::white);
    // Without room left this is 0, which keeps a negative width out of the rectangle and the
    // elision.
    const double labelWidth = std::max(0.0, labelRight - x);
    painter.drawText(QRectF(x, row.top(), labelWidth, row.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(label).elidedText(p.title, Qt::ElideRight, static_cast<int>(labelWidth)));
    // What to click, after the label in the space that is left.
    const double instructionLeft = x + promptTextWidth(label, p.title) + 2 * m.gap;
    // The start is computed from the uncut title. When the title had to be elided, this point
    // already lies past labelRight, so the instruction is left out and the title has the space to
    // itself.
    if (!p.subtitle.isEmpty() && instructionLeft < labelRight) {
        const QFont instruction = promptFont(m.labelSize, false);
        const int room = static_cast<int>(labelRight - instructionLeft);
        painter.setFont(instruction);
        painter.setPen(theme::withAlpha(theme::argb(theme::colors::white), 0.85));
        painter.drawText(QRectF(instructionLeft, row.top(), room, row.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetrics(instruction).elidedText(p.subtitle, Qt::ElideRight, room));
    }
    if (badgeWidth > 0) {
        // The badge is 4 px taller than its text and centred on the row.
        const double h = promptLineHeight(badgeFont) + 4;
        const QRectF chip(labelRight + m.gap, row.center().y() - h / 2, badgeWidth, h);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::argb(promptPalettes::amber.shade700));
        painter.drawRoundedRect(chip, 6, 6);
        painter.setFont(badgeFont);
        painter.setPen(Qt::white);
        painter.drawText(chip, Qt::AlignCenter, badge);
    }
}

// `t` drives the entrance: it is used directly as the opacity, while the scale runs from half to
// full size, so t = 0.5 gives half opacity at scale 0.75.
void paintLumenarShift(QPainter& painter, const GamePrompt& p, const QRectF& box, double t) {
    painter.save();
    painter.setOpacity(t);
    const double scale = 0.5 + 0.5 * t;
    // Moves the box's centre to the origin, scales and moves back, so the card grows around its
    // centre. Scaling alone would also shift it, as the origin is the painter's own.
    painter.translate(box.center());
    painter.scale(scale, scale);
    painter.translate(-box.center());
    paintBoxShadow(painter, box, 24, BoxShadow{theme::withAlpha(theme::argb(p.palette.base), 0.6), 15, 40, {}});
    // The radius is half the shorter side; beyond it the gradient continues with its last colour,
    // so the corners take shade900.
    QRadialGradient fill(box.center(), std::min(box.width(), box.height()) / 2);
    fill.setColorAt(0, theme::withAlpha(theme::argb(p.palette.shade300), 0.9));
    fill.setColorAt(0.6, theme::withAlpha(theme::argb(p.palette.shade700), 0.9));
    fill.setColorAt(1, theme::withAlpha(theme::argb(p.palette.shade900), 0.9));
    fillCard(painter, box, 24, fill, theme::argb(p.palette.shade200), 4);
    // From here on the sizes are fixed pixels that the body does not influence; just the transform
    // above scales them. The box has to be tall enough for the whole column.
    double y = box.top() + 40;
    const QFont head = promptFont(16, true, false, 4);
    painter.setFont(head);
    painter.setPen(whiteAt(0.9));
    painter.drawText(QRectF(box.left(), y, box.width(), promptLineHeight(head)), Qt::AlignCenter,
                     QStringLiteral("✦ LUMENAR SHIFT ✦"));
    y += promptLineHeight(head) + 16;
    const QRectF icon(box.center().x() - 40, y, 80, 80);
    // The 80 px square is inset by 16 on each side to 48 px, and with a radius of 24 the glow
    // starts out as a circle behind the icon.
    paintBoxShadow(painter, icon.adjusted(16, 16, -16, -16), 24, BoxShadow{theme::argb(p.palette.shade200), 0, 20, {}});
    drawPromptIcon(painter, icon, p.icon, 80, Qt::white);
    y += 80 + 16;
    const QFont title = promptFont(36, true, false, 6);
    painter.setFont(title);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(box.left(), y, box.width(), promptLineHeight(title)), Qt::AlignCenter, p.title);
    y += promptLineHeight(title) + 12;
    const QFont cycle = promptFont(18, false, true);
    painter.setFont(cycle);
    painter.setPen(whiteAt(0.85));
    painter.drawText(QRectF(box.left(), y, box.width(), promptLineHeight(cycle)), Qt::AlignCenter, p.subtitle);
    // Undoes the opacity and the transform, which would otherwise apply to whatever is painted
    // next.
    painter.restore();
}

}  // namespace quorvane
