/*
 * Draws a two-line button for one attack kind and tracks whether the pointer is over it. The enter
 * and leave handlers only set a flag and ask for a repaint; paintEvent then picks shadow, outline,
 * fill and ink from that flag. Both lines are laid out by hand from measured text widths, so the
 * fixed gaps in the width sums must match the steps used while drawing.
 */
#include "ui/game/compact_attack_type_button.h"

#include <cmath>

#include <QPainter>

#include "ui/game/box_shadow.h"
#include "ui/theme.h"
#include "ui/theme_game.h"

namespace quorvane {
namespace {

constexpr char16_t kCrosshairGlyph = 0xe55c;  // gps_fixed
constexpr char16_t kTargetGlyph = 0xe55f;     // place

}  // namespace

CompactAttackTypeButton::CompactAttackTypeButton(const QString& name, char16_t icon, quint32 color, std::int64_t attack,
                                                 std::int64_t range, QWidget* parent)
    : GameActionButton(name, icon, color, parent), attack_(attack), range_(range) {
    setAttribute(Qt::WA_Hover);
    // The button may stretch sideways, but its height stays at the size hint, since the two text
    // lines sit at fixed offsets.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize CompactAttackTypeButton::sizeHint() const {
    const QFontMetricsF metrics(theme::plainFont(theme::type::caption, true));
    // The name is measured in the font paintEvent draws it with. Of the 40 added, 18 go to the
    // icon and its gap and 6 to the box inset. A name 40 wide would give 80 and is raised to 90;
    // one 60 wide gives 100. At height 48 the box runs from 3 to 45 and the second line from 27 to
    // 43.
    return QSize(std::max(90, static_cast<int>(std::ceil(metrics.horizontalAdvance(text()))) + 40), 48);
}

void CompactAttackTypeButton::enterEvent(QEnterEvent* event) {
    // The flag is set before the repaint is requested, so the next paint already shows the new
    // state.
    hovered_ = true;
    update();
    GameActionButton::enterEvent(event);
}

void CompactAttackTypeButton::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    GameActionButton::leaveEvent(event);
}

void CompactAttackTypeButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor kind = theme::argb(color());
    // The inset keeps the outline, half of whose 2-pixel width falls outside the box, within the
    // widget.
    const QRectF box = QRectF(rect()).adjusted(3, 3, -3, -3);
    if (hovered_)
        paintBoxShadow(painter, box, 8, BoxShadow{theme::withAlpha(kind, 0.4), 1, 8, {}});
    painter.setPen(QPen(hovered_ ? kind : theme::withAlpha(kind, 0.4), 2));
    painter.setBrush(theme::withAlpha(kind, hovered_ ? 0.5 : 0.15));
    painter.drawRoundedRect(box, 8, 8);
    if (hasFocus()) {
        painter.setPen(QPen(theme::argb(theme::colors::focusRing), 1, Qt::DashLine));
        // Without clearing the brush, the ring would lay the translucent fill over the box a
        // second time.
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box.adjusted(2, 2, -2, -2), 6, 6);
    }
    const QColor ink = hovered_ ? theme::argb(theme::colors::white) : kind;
    const QFont name = theme::plainFont(theme::type::caption, true);
    const QFontMetricsF metrics(name);
    const double lineTop = box.top() + 4;
    // Icon 14, gap 4, then the name. With the box centred at 60 and a name 50 wide, the line is 68
    // wide, the icon starts at 26 and the name at 44.
    const double first = 14 + 4 + metrics.horizontalAdvance(text());
    double x = box.center().x() - first / 2;
    painter.setPen(ink);
    painter.setFont(theme::iconFont(theme::type::control));
    painter.drawText(QRectF(x, lineTop, 14, 18), Qt::AlignCenter, theme::icon(glyph()));
    painter.setFont(name);
    painter.drawText(QRectF(x + 18, lineTop, box.right() - x - 18, 18), Qt::AlignLeft | Qt::AlignVCenter, text());

    const QFont small = theme::plainFont(theme::type::tag, true);
    const QString atk = QString::number(attack_);
    const QString range = QString::number(range_);
    const QFontMetricsF smallMetrics(small);
    // The sum follows the drawing order: attack, gap 2, icon 11, gap 10, icon 11, gap 2, range.
    // With both numbers 8 wide it is 52, so around a centre of 60 the line runs from 34 to 86,
    // with the icons at 44 and 65.
    const double second =
        smallMetrics.horizontalAdvance(atk) + 2 + 11 + 10 + 11 + 2 + smallMetrics.horizontalAdvance(range);
    x = box.center().x() - second / 2;
    const double y = lineTop + 20;
    painter.setPen(theme::argb(theme::colors::softText));
    painter.setFont(small);
    painter.drawText(QRectF(x, y, smallMetrics.horizontalAdvance(atk) + 1, 16), Qt::AlignLeft | Qt::AlignVCenter, atk);
    x += smallMetrics.horizontalAdvance(atk) + 2;
    painter.setPen(theme::argb(theme::colors::secondaryText));
    painter.setFont(theme::iconFont(theme::type::caption));
    painter.drawText(QRectF(x, y, 11, 16), Qt::AlignCenter, theme::icon(kCrosshairGlyph));
    x += 11 + 10;
    painter.drawText(QRectF(x, y, 11, 16), Qt::AlignCenter, theme::icon(kTargetGlyph));
    x += 11 + 2;
    // The icons changed the pen and font, so both are set back for the range number.
    painter.setPen(theme::argb(theme::colors::softText));
    painter.setFont(small);
    painter.drawText(QRectF(x, y, smallMetrics.horizontalAdvance(range) + 1, 16), Qt::AlignLeft | Qt::AlignVCenter,
                     range);
}

}  // namespace quorvane
