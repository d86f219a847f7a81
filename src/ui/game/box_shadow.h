#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace quorvane {

// A soft shadow of a rounded box: the box grown by `spread` on every side, filled with `color` and
// blurred by `blur` (the distance over which it fades out), drawn `offset` away. The blurred pictures
// are made once per size, corner radius, colour, spread and blur and kept, so a repaint only copies one.
struct BoxShadow {
    QColor color;
    double spread = 0;
    double blur = 0;
    QPointF offset;
};

void paintBoxShadow(QPainter& painter, const QRectF& box, double radius, const BoxShadow& shadow);
// The box together with everything its shadow may paint.
QRectF boxShadowBounds(const QRectF& box, const BoxShadow& shadow);

}  // namespace quorvane
