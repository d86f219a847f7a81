/*
 * Paints an arc whose start angle follows a repeating animation, which runs between the show and
 * hide events and asks for a repaint at each tick.
 */
#include "ui/busy_indicator.h"

#include <QPainter>

namespace quorvane {

BusyIndicator::BusyIndicator(QColor color, QWidget* parent) : QWidget(parent), color_(color) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(20, 20);
    connect(&turn_, &AnimationController::ticked, this, qOverload<>(&QWidget::update));
}

void BusyIndicator::showEvent(QShowEvent*) {
    turn_.start(AnimationController::Mode::repeat);
}

void BusyIndicator::hideEvent(QHideEvent*) {
    turn_.stop();
}

void BusyIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color_, 2, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    // Qt counts sixteenths of a degree counterclockwise, so the minus sign turns the arc
    // clockwise: a value of 0.25 starts it at -1440, a quarter turn.
    painter.drawArc(QRectF(rect()).adjusted(2, 2, -2, -2), static_cast<int>(-turn_.value() * 360 * 16), 270 * 16);
}

}  // namespace quorvane
