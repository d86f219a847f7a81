/*
 * Paints the rounded boxes of the info panel and the labels that sit on them. A box draws itself
 * into whatever rectangle its widget passes, and its inset becomes the widget's contents margins,
 * so contents never lie on the border. A label made from runs measures them once in its
 * constructor; the size hints and the paint code then reuse those numbers, while a label without
 * runs leaves both to QLabel.
 */
#include "ui/game/info/info_box.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QPainter>

namespace quorvane {

void InfoBox::paint(QPainter& painter, const QRect& rect) const {
    if (fill.alpha() == 0 && (borderWidth <= 0 || border.alpha() == 0))
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen is centred on its path, so the shape shrinks by half the border to keep the stroke
    // inside the rectangle. The corner shrinks too: a radius of 8 with a border of 2 is drawn as
    // 7, and its outer edge comes out at 8.
    const double half = borderWidth / 2;
    const QRectF shape = QRectF(rect).adjusted(half, half, -half, -half);
    if (borderWidth > 0 && border.alpha() > 0)
        painter.setPen(QPen(border, borderWidth));
    else
        painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    const double corner = std::max(0.0, radius - half);
    painter.drawRoundedRect(shape, corner, corner);
    painter.restore();
}

int InfoBox::inset() const {
    // Margins are whole pixels, so a border of 1.5 takes 2.
    return static_cast<int>(std::ceil(borderWidth));
}

InfoBoxFrame::InfoBoxFrame(const InfoBox& box, QWidget* parent) : QFrame(parent), box_(box) {
    const int inset = box_.inset();
    setContentsMargins(inset, inset, inset, inset);
}

void InfoBoxFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    box_.paint(painter, rect());
}

InfoChipLabel::InfoChipLabel(const QString& text, const InfoBox& box, int padX, int padY) : QLabel(text), box_(box) {
    const int inset = box_.inset();
    setContentsMargins(inset + padX, inset + padY, inset + padX, inset + padY);
}

InfoChipLabel::InfoChipLabel(std::vector<InfoRun> runs, const InfoBox& box, int padX, int padY)
    : InfoChipLabel(QString(), box, padX, padY) {
    runs_ = std::move(runs);
    QString words;
    double descent = 0;
    for (const InfoRun& run : runs_) {
        // The line is as wide as the sum of the advances, and as high as the tallest ascent plus
        // the deepest descent, which may come from different runs.
        const QFontMetricsF metrics(run.font);
        advances_.push_back(metrics.horizontalAdvance(run.text));
        line_.rwidth() += advances_.back();
        ascent_ = std::max(ascent_, metrics.ascent());
        descent = std::max(descent, metrics.descent());
        if (!run.icon)
            words += run.text;
    }
    line_.setHeight(ascent_ + descent);
    // Plain text keeps QLabel from reading markup into the words. They are not painted from here,
    // since paintEvent draws the runs.
    setTextFormat(Qt::PlainText);
    setText(words.trimmed());
}

QSize InfoChipLabel::sizeHint() const {
    if (runs_.empty())
        return QLabel::sizeHint();
    const QMargins margins = contentsMargins();
    return QSize(static_cast<int>(std::ceil(line_.width())) + margins.left() + margins.right(),
                 static_cast<int>(std::ceil(line_.height())) + margins.top() + margins.bottom());
}

QSize InfoChipLabel::minimumSizeHint() const {
    return runs_.empty() ? QLabel::minimumSizeHint() : sizeHint();
}

void InfoChipLabel::paintEvent(QPaintEvent* event) {
    // The inner block ends this painter before QLabel opens its own on the same widget; two
    // painters cannot be active on one device.
    if (runs_.empty()) {
        {
            QPainter painter(this);
            box_.paint(painter, rect());
        }
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    box_.paint(painter, rect());
    const QRectF room = contentsRect();
    double x = room.left();
    if (alignment() & Qt::AlignHCenter)
        x += (room.width() - line_.width()) / 2;
    else if (alignment() & Qt::AlignRight)
        x += room.width() - line_.width();
    // Centres the line's height in the room, then goes down by the largest ascent to the baseline
    // all runs share. With a room of 20, a line of 16 and an ascent of 12 it lies 14 below the
    // top.
    const double baseline = room.top() + (room.height() - line_.height()) / 2 + ascent_;
    painter.setClipRect(room);
    for (std::size_t index = 0; index < runs_.size(); ++index) {
        painter.setFont(runs_[index].font);
        painter.setPen(runs_[index].color);
        painter.drawText(QPointF(x, baseline), runs_[index].text);
        x += advances_[index];
    }
}

}  // namespace quorvane
