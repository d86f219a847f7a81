/*
 * Draws a selectable dialog choice by hand over QAbstractButton, which supplies the label text,
 * the clicks and the focus handling. The setters defined here store a value and ask for a repaint,
 * and paintEvent then draws a row or a chip from the stored state, by the look fixed at
 * construction. A click leaves the chosen state alone: the owner listens for it and calls
 * setChosen on the buttons concerned. Distances and fonts follow the scale, with lower limits on
 * font sizes so that text stays legible in a small window.
 */
#include "ui/game/setup_choice_button.h"

#include <algorithm>

#include <QFontMetricsF>
#include <QPainter>

#include "ui/theme.h"
#include "ui/theme_game.h"

namespace quorvane {
namespace {}  // namespace

SetupChoiceButton::SetupChoiceButton(Look look, const QString& label, QWidget* parent)
    : QAbstractButton(parent), look_(look) {
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

// Repaints on a real change alone, so an owner can call it on a whole group after each click at no
// cost.
void SetupChoiceButton::setChosen(bool chosen) {
    if (chosen_ != chosen) {
        chosen_ = chosen;
        update();
    }
}

void SetupChoiceButton::setSubtitle(const QString& subtitle) {
    subtitle_ = subtitle;
    update();
}

void SetupChoiceButton::setShowsSubtitle(bool shows) {
    showsSubtitle_ = shows;
    update();
}

// A chipColor of 0 means "same as the accent". The primary colour tints the chosen background and
// the accent draws its frame.
void SetupChoiceButton::setColors(quint32 primary, quint32 accent, quint32 chipColor) {
    primary_ = primary;
    accent_ = accent;
    chipColor_ = chipColor ? chipColor : accent;
    update();
}

void SetupChoiceButton::setSideBySide(bool sideBySide) {
    sideBySide_ = sideBySide;
    update();
}

// Changes the drawing and trailingRect(), not the widget's own size. A list placed by
// trailingRect() has to be placed again afterwards.
void SetupChoiceButton::setScale(double scale) {
    scale_ = scale;
    update();
}

// Repeats the horizontal steps of paintRow (margin 12, mark 18, gap 10, then the label in the same
// font), so the two must change together. At scale 1 with a label 60 wide in a 300 x 40 row, left
// is 112 and the result is 180 wide and 32 high. A label too long for the row gives width 0, not a
// negative one.
QRect SetupChoiceButton::trailingRect() const {
    const QFont label = theme::plainFont(std::max(10.0, 14 * scale_), true);
    const double left = 12 * scale_ + 18 * scale_ + 10 * scale_ + QFontMetricsF(label).horizontalAdvance(text()) + 12;
    return QRectF(left, 4, std::max(0.0, width() - left - 8), height() - 8).toRect();
}

void SetupChoiceButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (look_ == Look::radioRow)
        paintRow(painter);
    else
        paintChip(painter);
}

void SetupChoiceButton::paintRow(QPainter& painter) {
    // The opacity affects what is painted after it, so it has to come before the first shape.
    if (!isEnabled())
        painter.setOpacity(0.5);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = 8 * scale_;
    if (chosen_) {
        painter.setPen(QPen(theme::withAlpha(theme::argb(accent_), 0.3), 1));
        painter.setBrush(theme::withAlpha(theme::argb(primary_), 0.1));
        painter.drawRoundedRect(box, radius, radius);
    } else if (underMouse() && isEnabled()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::argb(theme::colors::setupChoiceFill));
        painter.drawRoundedRect(box, radius, radius);
    }
    // The brush is cleared because the tint's brush may still be set and would fill the row a
    // second time.
    if (hasFocus()) {
        painter.setPen(QPen(theme::argb(theme::colors::focusRing), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box, radius, radius);
    }
    // The radio mark.
    const double mark = 18 * scale_;
    const QRectF ring(12 * scale_, (height() - mark) / 2, mark, mark);
    // A disabled row that is chosen keeps its dot, in grey.
    const QColor markColor = isEnabled() && chosen_ ? theme::argb(accent_) : theme::argb(theme::colors::secondaryText);
    painter.setPen(QPen(markColor, 2));
    painter.setBrush(Qt::NoBrush);
    // The pen is 2 wide and centred on the outline, so an inset of 1 keeps the stroke inside the
    // mark's square.
    painter.drawEllipse(ring.adjusted(1, 1, -1, -1));
    if (chosen_) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(markColor);
        // Cutting 0.28 from each side leaves 0.44 of the mark: a dot about 8 across when the mark
        // is 18.
        painter.drawEllipse(ring.adjusted(mark * 0.28, mark * 0.28, -mark * 0.28, -mark * 0.28));
    }
    const double textLeft = ring.right() + 10 * scale_;
    const QFont label = theme::plainFont(std::max(10.0, 14 * scale_), true);
    const QFont sub = theme::plainFont(std::max(9.0, 11 * scale_));
    const bool subtitle = showsSubtitle_ && !subtitle_.isEmpty();
    const double labelHeight = QFontMetricsF(label).height();
    const double subHeight = subtitle ? QFontMetricsF(sub).height() : 0;
    // Centres label and subtitle as one block; without a subtitle subHeight is 0 and the label is
    // centred alone. With height 44, label 17 and subtitle 13, the label starts at 7 and the
    // subtitle at 24.
    const double top = (height() - labelHeight - subHeight) / 2;
    const double textWidth = width() - textLeft - 8;
    painter.setFont(label);
    painter.setPen(isEnabled() ? theme::argb(theme::colors::white) : theme::argb(theme::colors::secondaryText));
    painter.drawText(QRectF(textLeft, top, textWidth, labelHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(label).elidedText(text(), Qt::ElideRight, textWidth));
    if (subtitle) {
        painter.setFont(sub);
        painter.setPen(theme::argb(theme::colors::secondaryText));
        painter.drawText(QRectF(textLeft, top + labelHeight, textWidth, subHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetricsF(sub).elidedText(subtitle_, Qt::ElideRight, textWidth));
    }
}

void SetupChoiceButton::paintChip(QPainter& painter) {
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    const double radius = 8 * scale_;
    if (chosen_) {
        painter.setPen(QPen(theme::argb(accent_), 1.5));
        painter.setBrush(theme::withAlpha(theme::argb(primary_), 0.2));
    } else {
        painter.setPen(QPen(theme::argb(theme::colors::setupChoiceOffBorder), 1));
        painter.setBrush(
            theme::argb(underMouse() ? theme::colors::setupChoiceHoverShade : theme::colors::setupChoiceShade));
    }
    painter.drawRoundedRect(box, radius, radius);
    if (hasFocus()) {
        painter.setPen(QPen(theme::argb(theme::colors::focusRing), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), radius, radius);
    }
    const QColor iconColor = chosen_ ? theme::argb(chipColor_) : theme::argb(theme::colors::secondaryText);
    const QColor labelColor = chosen_ ? theme::argb(theme::colors::white) : theme::argb(theme::colors::secondaryText);
    const double iconSize = std::max(14.0, 22 * scale_);
    QFont label = theme::plainFont(std::max(10.0, 12 * scale_));
    // The weight must be set before the metrics are taken: they keep the font they were built
    // with, and the heavier text is wider.
    label.setWeight(chosen_ ? QFont::DemiBold : QFont::Normal);
    const QFontMetricsF metrics(label);
    if (sideBySide_) {
        // Caps the label so that icon, gap of 4 and text leave at least 5 free on each side: a box
        // 100 wide with an icon of 14 allows 72 for text, 90 in all.
        const double textWidth = std::min(metrics.horizontalAdvance(text()), box.width() - iconSize - 14);
        const double x = box.center().x() - (iconSize + 4 + textWidth) / 2;
        painter.setFont(theme::iconFont(iconSize));
        painter.setPen(iconColor);
        painter.drawText(QRectF(x, box.top(), iconSize, box.height()), Qt::AlignCenter, theme::icon(icon_));
        painter.setFont(label);
        painter.setPen(labelColor);
        // The extra unit of width keeps rounding from eliding a label that just fits.
        painter.drawText(QRectF(x + iconSize + 4, box.top(), textWidth + 1, box.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, metrics.elidedText(text(), Qt::ElideRight, textWidth + 1));
        return;
    }
    // Stacks icon, gap of 2 and label, centred as a block. An icon of 22 and a label of 14 make
    // 38, so in a box 58 high the icon starts 10 below its top.
    const double total = iconSize + 2 + metrics.height();
    const double top = box.center().y() - total / 2;
    painter.setFont(theme::iconFont(iconSize));
    painter.setPen(iconColor);
    painter.drawText(QRectF(box.left(), top, box.width(), iconSize), Qt::AlignCenter, theme::icon(icon_));
    painter.setFont(label);
    painter.setPen(labelColor);
    painter.drawText(QRectF(box.left() + 2, top + iconSize + 2, box.width() - 4, metrics.height()), Qt::AlignCenter,
                     metrics.elidedText(text(), Qt::ElideRight, box.width() - 4));
}

}  // namespace quorvane
