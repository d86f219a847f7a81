/*
 * Draws a player's flow, cap and gold in a strip whose detail depends on its size. setPlayer
 * stores the values and asks for a repaint; paintEvent then works out the layout afresh from the
 * current size and cap, so no layout is cached that a resize could make stale. The text rows are
 * built as lists of runs and handed to one helper that fits and centres them. The chips are placed
 * by a static function apart from the drawing, with the same layout numbers.
 */
#include "ui/game/flow_display.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <QFontMetricsF>
#include <QPainter>

#include "model/player_state.h"
#include "ui/game/box_shadow.h"
#include "ui/theme.h"
#include "ui/theme_game.h"

namespace quorvane {
namespace {

constexpr char16_t kFlowBolt = 0xe3e7;  // flash_on
constexpr char16_t kFlowCoin = 0xe263;  // monetization_on
constexpr double kFlowChipGap = 2;
constexpr double kFlowHeaderHeight = 14;

// One piece of a centred row: its font, colour and text, and the space before it.
struct FlowRun {
    QFont font;
    QColor color;
    QString text;
    double gapBefore = 0;
};

double flowRunsWidth(const std::vector<FlowRun>& runs) {
    double width = 0;
    for (const FlowRun& run : runs)
        width += run.gapBefore + QFontMetricsF(run.font).horizontalAdvance(run.text);
    return width;
}

// The runs centred in `box` on one line; the last run is cut with an ellipsis when the row is too wide.
void paintFlowRuns(QPainter& painter, const QRectF& box, std::vector<FlowRun> runs) {
    // The row is shortened from its end, and a run too narrow even for an ellipsis is dropped
    // whole. With a total of 65, a last text of 20 and a box of 60, the others take 45 and the
    // text is cut to 15. In a box of 50 only 5 would be left, so with an ellipsis of 8 the run
    // goes and the next one is tried. A single remaining run is never cut.
    double total = flowRunsWidth(runs);
    while (total > box.width() && runs.size() > 1) {
        FlowRun& last = runs.back();
        const double others = total - QFontMetricsF(last.font).horizontalAdvance(last.text);
        const double room = box.width() - others;
        if (room > QFontMetricsF(last.font).horizontalAdvance(QStringLiteral("…"))) {
            last.text = QFontMetricsF(last.font).elidedText(last.text, Qt::ElideRight, room);
            total = flowRunsWidth(runs);
            break;
        }
        runs.pop_back();
        total = flowRunsWidth(runs);
    }
    double x = box.center().x() - total / 2;
    for (const FlowRun& run : runs) {
        x += run.gapBefore;
        const double width = QFontMetricsF(run.font).horizontalAdvance(run.text);
        painter.setFont(run.font);
        painter.setPen(run.color);
        // The extra pixel keeps a fractional width from clipping the last glyph; x moves on by the
        // measured width alone, so the spacing stays exact.
        painter.drawText(QRectF(x, box.top(), width + 1, box.height()), Qt::AlignLeft | Qt::AlignVCenter, run.text);
        x += width;
    }
}

}  // namespace

FlowDisplay::Layout FlowDisplay::layoutFor(double width, double height, int cap) {
    Layout layout;
    layout.narrow = width < 150;
    // A negative cap counts as 0, which keeps the divisor at 1 or more. A width of 200 with a cap
    // of 10 gives 184 / 11, about 16.7 px.
    layout.chipSize = std::clamp((width - 16) / (std::max(cap, 0) + 1), 12.0, 18.0);
    // An unbounded height counts as endless room and so gets the chips. A wide strip 40 px high
    // has 40 - 8 - 2 = 30 left and draws the header alone; the chips start at a height of 44, or
    // 42 when narrow.
    const double room =
        std::isfinite(height) ? height - (layout.narrow ? 6 : 8) - 2 : std::numeric_limits<double>::infinity();
    layout.form = room < 18 ? Form::oneLine : room < 34 ? Form::header : Form::chips;
    return layout;
}

FlowDisplay::Values FlowDisplay::valuesOf(const PlayerState& player, bool isOpponent) {
    Values values;
    values.flow = player.flow;
    values.cap = player.flowCap;
    // The gold is copied even when it must stay hidden, so whoever draws or words it has to test
    // showsGold first.
    values.gold = player.gold;
    values.showsGold = !isOpponent && player.gold > 0;
    return values;
}

QColor FlowDisplay::accent(bool isPlayer2) {
    return theme::argb(isPlayer2 ? theme::colors::flowSideTwo : theme::colors::flowSideOne);
}

QColor FlowDisplay::background(bool isPlayer2) {
    return theme::withAlpha(theme::argb(isPlayer2 ? theme::colors::flowSideTwoGlow : theme::colors::flowSideOneGlow),
                            0.4);
}

FlowDisplay::FlowDisplay(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
}

void FlowDisplay::setPlayer(const PlayerState& player, bool isOpponent, bool isPlayer2) {
    const Values values = valuesOf(player, isOpponent);
    // Equal values return early, so calling this on every change of the match costs no repaint.
    // isOpponent isn't kept: it acts only through showsGold.
    if (values.flow == values_.flow && values.cap == values_.cap && values.gold == values_.gold &&
        values.showsGold == values_.showsGold && isPlayer2 == isPlayer2_)
        return;
    values_ = values;
    isPlayer2_ = isPlayer2;
    const QString gold = values_.showsGold ? QStringLiteral(", %1 gold").arg(values_.gold) : QString();
    setToolTip(QStringLiteral("Flow %1 of %2%3").arg(values_.flow).arg(values_.cap).arg(gold));
    update();
}

void FlowDisplay::paintHeader(QPainter& painter, const QRectF& box, bool narrow) const {
    const QColor accent = FlowDisplay::accent(isPlayer2_);
    const double size = narrow ? 10 : 11;
    // The order is also the priority, since paintFlowRuns cuts from the end: the gold goes before
    // the flow, and the bolt stays to the last.
    std::vector<FlowRun> runs;
    runs.push_back({theme::iconFont(size), accent, theme::icon(kFlowBolt), 0});
    runs.push_back(
        {theme::plainFont(size, true), accent, QStringLiteral("%1/%2").arg(values_.flow).arg(values_.cap), 2});
    if (!narrow)
        runs.push_back({theme::plainFont(theme::type::fine), theme::withAlpha(accent, 0.7), QStringLiteral("Flow"), 3});
    if (values_.showsGold) {
        const QColor gold = theme::argb(theme::colors::flowGold);
        runs.push_back({theme::iconFont(size), gold, theme::icon(kFlowCoin), 6});
        runs.push_back({theme::plainFont(size, true), gold, QString::number(values_.gold), 1});
        if (!narrow)
            runs.push_back(
                {theme::plainFont(theme::type::fine), theme::withAlpha(gold, 0.7), QStringLiteral("Gold"), 2});
    }
    paintFlowRuns(painter, box, std::move(runs));
}

void FlowDisplay::paintOneLine(QPainter& painter, const QRectF& box) const {
    const QColor accent = FlowDisplay::accent(isPlayer2_);
    std::vector<FlowRun> runs;
    runs.push_back({theme::iconFont(theme::type::note), accent, theme::icon(kFlowBolt), 0});
    runs.push_back({theme::plainFont(theme::type::note, true), accent,
                    QStringLiteral("%1/%2").arg(values_.flow).arg(values_.cap), 0});
    if (values_.showsGold) {
        runs.push_back({theme::iconFont(theme::type::note), accent, theme::icon(kFlowCoin), 6});
        runs.push_back({theme::plainFont(theme::type::note, true), accent, QString::number(values_.gold), 0});
    }
    paintFlowRuns(painter, box, std::move(runs));
}

std::vector<QRectF> FlowDisplay::chipBoxes(const QRectF& area, double size, int cap) {
    std::vector<QRectF> boxes;
    if (cap <= 0 || area.width() < size)
        return boxes;
    // n chips need n sizes but only n - 1 gaps, so one gap is added to the width before dividing.
    // An area 100 wide with 18 px chips holds 102 / 20 = 5 per line, and a cap of 12 makes lines
    // of 5, 5 and 2, each centred by its own width.
    const int perLine = std::max(1, static_cast<int>((area.width() + kFlowChipGap) / (size + kFlowChipGap)));
    for (int first = 0, line = 0; first < cap; first += perLine, ++line) {
        const int count = std::min(perLine, cap - first);
        const double lineWidth = count * size + (count - 1) * kFlowChipGap;
        const double top = area.top() + line * (size + kFlowChipGap);
        for (int i = 0; i < count; ++i)
            boxes.emplace_back(area.center().x() - lineWidth / 2 + i * (size + kFlowChipGap), top, size, size);
    }
    return boxes;
}

QRectF FlowDisplay::chipArea() const {
    const Layout layout = currentLayout();
    const double down = layout.narrow ? 2 : 3;
    // Starts 2 px below the header; `down` must match the value in paintEvent, or the header and
    // the chips would overlap or drift apart.
    return QRectF(rect()).adjusted(6, down + kFlowHeaderHeight + 2, -6, -down);
}

void FlowDisplay::paintChips(QPainter& painter, const QRectF& area, double size) const {
    const QColor accent = FlowDisplay::accent(isPlayer2_);
    const std::vector<QRectF> boxes = chipBoxes(area, size, values_.cap);
    painter.save();
    // Chips that wrap past the strip's height are clipped here, and the loop ends at the first
    // chip wholly below the area, as the boxes run from top to bottom.
    painter.setClipRect(area);
    const double border = size > 14 ? 2 : 1;
    for (std::size_t index = 0; index < boxes.size(); ++index) {
        const QRectF& chip = boxes[index];
        if (chip.top() >= area.bottom())
            break;
        // A flow above the cap fills every chip and adds none; only the number in the header shows
        // the excess.
        const bool filled = static_cast<int>(index) < values_.flow;
        if (filled) {
            paintBoxShadow(painter, chip, size / 2, {theme::withAlpha(accent, 0.5), 0, 4, {}});
            painter.setBrush(accent);
            painter.setPen(QPen(theme::withAlpha(accent, 0.6), border));
        } else {
            painter.setBrush(theme::argb(theme::colors::flowEmptyChip));
            painter.setPen(QPen(theme::argb(theme::colors::flowEmptyChipBorder), border));
        }
        // Drawn half a border inwards, so the outline stays inside the chip's box and doesn't eat
        // into the gap.
        painter.drawEllipse(chip.adjusted(border / 2, border / 2, -border / 2, -border / 2));
        if (filled && size >= 14) {
            painter.setFont(theme::iconFont(size / 2));
            painter.setPen(Qt::white);
            painter.drawText(chip, Qt::AlignCenter, theme::icon(kFlowBolt));
        }
    }
    painter.restore();
}

void FlowDisplay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    const QColor accent = FlowDisplay::accent(isPlayer2_);
    painter.fillRect(box, background(isPlayer2_));
    painter.setPen(QPen(theme::withAlpha(accent, 0.3), 1));
    // The half pixel puts the centre of the 1 px pen in the middle of a pixel row, which keeps the
    // line sharp under antialiasing.
    painter.drawLine(QPointF(box.left(), box.top() + 0.5), QPointF(box.right(), box.top() + 0.5));
    painter.drawLine(QPointF(box.left(), box.bottom() - 0.5), QPointF(box.right(), box.bottom() - 0.5));

    const Layout layout = currentLayout();
    const double down = layout.narrow ? 2 : 3;
    switch (layout.form) {
        case Form::oneLine:
            paintOneLine(painter, box.adjusted(4, 1, -4, -1));
            break;
        case Form::header:
            paintHeader(painter, box.adjusted(6, down, -6, -down), layout.narrow);
            break;
        case Form::chips:
            paintHeader(painter, QRectF(6, down, box.width() - 12, kFlowHeaderHeight), layout.narrow);
            paintChips(painter, chipArea(), layout.chipSize);
            break;
    }
}

}  // namespace quorvane
