/*
 * Draws the status block of a match from top to bottom: the turn line, the indicator band, the
 * phase chip and the last line. setStatus stores the texts and the scale; line heights, child
 * placement and painting each derive their sizes again from scale_ through gameStatusSizes, so
 * they agree without cached measurements. The band is a child widget that paints itself;
 * placeIndicator fits it between the painted lines, and paintEvent reads its geometry back to
 * place the chip, so it has to be in position before a paint. Before the first setStatus the panel
 * itself paints nothing.
 */
#include "ui/game/status/game_status_panel.h"

#include <cmath>

#include <QLinearGradient>
#include <QPainter>

#include "ui/game/status/lumenar_phase_indicator.h"
#include "ui/shown_name.h"
#include "ui/theme.h"
#include "ui/theme_game.h"

namespace quorvane {
namespace {

// Rounds to whole pixels and stays at 1 or more, because QFont::setPixelSize rejects zero and
// negative sizes. The spacing is in pixels, and 0 keeps the font's own.
QFont statusFont(double pixels, int weight, double spacing = 0) {
    QFont font;
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
    font.setWeight(static_cast<QFont::Weight>(weight));
    if (spacing > 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    return font;
}

// A rounded box across the panel's width with an optional icon before an elided text, centred.
void paintStatusBox(QPainter& painter, const QRectF& box, const QBrush& fill, const QColor& border, const QColor& ink,
                    char16_t icon, const QString& text, const QFont& font, double iconSize, double gap,
                    double paddingX) {
    // A fully transparent border means no pen at all, so only the fill shows.
    painter.setPen(border.alpha() ? QPen(border, 1) : Qt::NoPen);
    painter.setBrush(fill);
    // The half-pixel inset centres the 1 px outline on whole pixels inside the box, which keeps it
    // sharp and unclipped at the panel's edges.
    painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    const double iconWidth = icon ? iconSize + gap : 0;
    // Text room left after both paddings and the icon: a 200 px box with padding 12, icon 14 and
    // gap 6 leaves 200 - 24 - 20 = 156. It stops at 0 when the box is narrower than that overhead.
    const double room = std::max(0.0, box.width() - 2 * paddingX - iconWidth);
    const QFontMetricsF metrics(font);
    // A player's name in the text is cut first ("WOLFGANG…'S TURN"), then the text if still too wide.
    const QString shown = metrics.elidedText(fitShownNames(text, font, room), Qt::ElideRight, room);
    const double rowWidth = iconWidth + metrics.horizontalAdvance(shown);
    // Icon and text are centred as one run, measured with the shortened text, so a cut name still
    // sits in the middle.
    double x = box.center().x() - rowWidth / 2;
    painter.setPen(ink);
    if (icon) {
        painter.setFont(theme::iconFont(iconSize));
        painter.drawText(QRectF(x, box.top(), iconSize, box.height()), Qt::AlignCenter, theme::icon(icon));
        x += iconWidth;
    }
    painter.setFont(font);
    // The 2 extra pixels are slack, so that a rounded text measurement doesn't clip the last
    // letter.
    painter.drawText(QRectF(x, box.top(), rowWidth - iconWidth + 2, box.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     shown);
}

}  // namespace

// The panel only displays, so mouse events pass through it to whatever lies beneath. The indicator
// belongs to the panel through Qt's parent ownership.
GameStatusPanel::GameStatusPanel(QWidget* parent) : QWidget(parent), indicator_(new LumenarPhaseIndicator(this)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void GameStatusPanel::setStatus(const GameStatusTexts& texts, double scale) {
    // Runs before the early return on each refresh; the indicator makes its own comparison, so
    // repeating the same stretch doesn't restart its flash.
    indicator_->setPhase(texts.sun, scale);
    // hasTexts_ lets the first call through even when the given texts equal the default ones;
    // without it such a panel would stay blank.
    if (hasTexts_ && texts == texts_ && scale == scale_)
        return;
    const bool resized = scale != scale_;
    hasTexts_ = true;
    texts_ = texts;
    scale_ = scale;
    // Only the scale moves the indicator vertically; a change of width reaches it through
    // resizeEvent.
    if (resized)
        placeIndicator();
    update();
}

// Rounded up to whole pixels: at scale 1 this is 16 x 1.35 = 21.6, so 22.
double GameStatusPanel::firstLineHeight() const {
    return std::ceil(gameStatusSizes(scale_).turnFont * 1.35);
}

// The taller of text and icon plus padding above and below: at scale 1, max(16.2, 14) + 12 = 28.2,
// so 29. The last line uses this height too, also for the story badge with its own font.
double GameStatusPanel::chipHeight() const {
    const GameStatusSizes sizes = gameStatusSizes(scale_);
    return std::ceil(std::max(sizes.smallFont * 1.35, sizes.icon) + 2 * sizes.paddingY);
}

// Must add up the same heights and gaps that placeIndicator and paintEvent use, or the last line
// gets cut off. At scale 1: 22 + 10 + 46 + 10 + 29 + 8 + 29 = 154.
int GameStatusPanel::preferredHeight() const {
    const GameStatusSizes sizes = gameStatusSizes(scale_);
    return static_cast<int>(std::ceil(firstLineHeight() + sizes.gapAfterLine +
                                      LumenarPhaseIndicator::heightFor(scale_) + sizes.gapAfterLine + chipHeight() +
                                      sizes.gapAfterChip + chipHeight()));
}

void GameStatusPanel::resizeEvent(QResizeEvent*) {
    placeIndicator();
}

void GameStatusPanel::placeIndicator() {
    const double top = firstLineHeight() + gameStatusSizes(scale_).gapAfterLine;
    indicator_->setGeometry(0, static_cast<int>(top), width(),
                            static_cast<int>(LumenarPhaseIndicator::heightFor(scale_)));
}

void GameStatusPanel::paintEvent(QPaintEvent*) {
    if (!hasTexts_)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const GameStatusSizes sizes = gameStatusSizes(scale_);

    // First line: the turn, then unless compact the dot and the cycle, centred as one run.
    const QFont turnFont = statusFont(sizes.turnFont, QFont::Bold, 1);
    const QFont cycleFont = statusFont(sizes.smallFont, QFont::Medium, 0.5);
    const QString turn = QStringLiteral("TURN %1").arg(texts_.turn);
    const QString cycle = QStringLiteral("CYCLE %1").arg(texts_.cycle);
    const QString dot = QStringLiteral("·");
    const double turnWidth = QFontMetricsF(turnFont).horizontalAdvance(turn);
    // In compact form the dot and cycle widths are 0, so the turn alone is centred.
    const double dotWidth = texts_.compact ? 0 : QFontMetricsF(turnFont).horizontalAdvance(dot) + 2 * sizes.dotPadding;
    const double cycleWidth = texts_.compact ? 0 : QFontMetricsF(cycleFont).horizontalAdvance(cycle);
    const double lineHeight = firstLineHeight();
    // When the panel is too narrow the line starts at the left edge, so the turn stays readable
    // and the cycle is what runs off.
    double x = std::max(0.0, (width() - turnWidth - dotWidth - cycleWidth) / 2);
    painter.setFont(turnFont);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(x, 0, turnWidth + 2, lineHeight), Qt::AlignLeft | Qt::AlignVCenter, turn);
    x += turnWidth;
    if (!texts_.compact) {
        painter.setPen(theme::withAlpha(Qt::white, 0.38));
        painter.drawText(QRectF(x, 0, dotWidth, lineHeight), Qt::AlignCenter, dot);
        x += dotWidth;
        painter.setFont(cycleFont);
        painter.setPen(theme::argb(theme::colors::softText));
        painter.drawText(QRectF(x, 0, cycleWidth + 2, lineHeight), Qt::AlignLeft | Qt::AlignVCenter, cycle);
    }

    // The phase chip under the indicator.
    const double chipTop = indicator_->geometry().bottom() + 1 + sizes.gapAfterLine;
    // QRect::bottom() is top + height - 1, hence the + 1 in chipTop; the QRectF below needs none,
    // as its bottom is the true edge. At scale 1 the band starts at 32 and is 46 high, so the chip
    // starts at 77 + 1 + 10 = 88.
    const QRectF chip(0, chipTop, width(), chipHeight());
    const PhaseChipLook& phase = texts_.phase;
    paintStatusBox(painter, chip, theme::withAlpha(theme::argb(phase.dark), 0.6),
                   theme::withAlpha(theme::argb(phase.light), 0.3), theme::argb(phase.light), phase.icon, phase.text,
                   statusFont(sizes.smallFont, QFont::Bold, 1), sizes.icon, sizes.paddingY, sizes.chipPaddingX);

    // The last line: whose turn it is, or the badge.
    const QRectF last(0, chip.bottom() + sizes.gapAfterChip, width(), chipHeight());
    switch (texts_.mode) {
        case GameStatusMode::playerVsAi:
        case GameStatusMode::multiplayer: {
            // One colour tints the fill, border and text; with icon 0 the icon size and gap have
            // no effect.
            const QColor color = theme::argb(texts_.lastColor);
            paintStatusBox(painter, last, theme::withAlpha(color, 0.15), theme::withAlpha(color, 0.3), color, 0,
                           texts_.lastLine, statusFont(sizes.smallFont, QFont::Bold, 0.5), sizes.icon, sizes.paddingY,
                           sizes.badgePaddingX);
            break;
        }
        case GameStatusMode::aiVsAi: {
            // The box is a fixed blue here, and only the text takes lastColor.
            const QColor blue = theme::argb(theme::colors::statusTurnBlue);
            paintStatusBox(painter, last, theme::withAlpha(blue, 0.15), theme::withAlpha(blue, 0.3),
                           theme::argb(texts_.lastColor), 0xe8f4, texts_.lastLine,
                           statusFont(sizes.smallFont, QFont::Bold, 0.5), sizes.icon, sizes.paddingY,
                           sizes.badgePaddingX);
            break;
        }
        case GameStatusMode::storyMode: {
            // The gradient runs from left to right, although its colours are named top and bottom.
            QLinearGradient gradient(last.topLeft(), last.topRight());
            gradient.setColorAt(0, theme::argb(theme::colors::statusLastTop));
            gradient.setColorAt(1, theme::argb(theme::colors::statusLastBottom));
            paintStatusBox(painter, last, gradient, theme::argb(theme::colors::transparent), Qt::white, 0xe865,
                           texts_.lastLine, statusFont(sizes.storyFont, QFont::Bold, 1), sizes.icon, sizes.paddingY,
                           sizes.badgePaddingX);
            break;
        }
    }
}

}  // namespace quorvane
