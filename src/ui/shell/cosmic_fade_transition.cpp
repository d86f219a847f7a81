/*
 * Fades and scales a picture of the incoming page. The route turns the animation's 0..1 value into
 * opacity and scale; the controller starts in the constructor, each tick asks for a repaint, and
 * paintEvent draws the picture for the current value.
 */
#include "ui/shell/cosmic_fade_transition.h"

#include <QPainter>

#include "ui/shell/easing.h"

namespace quorvane {

double CosmicFadePageRoute::opacityAt(double t) {
    return intervalValue(t, 0.0, 0.6, easing::easeOut);
}

double CosmicFadePageRoute::scaleAt(double t) {
    return tweenValue(t, 0.97, 1.0, 0.2, 1.0, easing::easeOutQuart);
}

CosmicFadeTransition::CosmicFadeTransition(QWidget* incoming, QWidget* parent)
    : QWidget(parent), incoming_(incoming), animation_(CosmicFadePageRoute::kForwardMs, this) {
    setAttribute(Qt::WA_NoSystemBackground);
    connect(&animation_, &AnimationController::ticked, this, qOverload<>(&QWidget::update));
    connect(&animation_, &AnimationController::finished, this, &CosmicFadeTransition::finished);
    animation_.start(AnimationController::Mode::once);
}

void CosmicFadeTransition::paintEvent(QPaintEvent*) {
    if (!incoming_)
        return;
    double t = animation_.value();
    // Sizes are compared in logical pixels, because at a device pixel ratio of 2 the grab of an
    // 800 x 600 page holds 1600 x 1200 pixels and would otherwise be taken again every frame.
    if (frame_.isNull() || frame_.deviceIndependentSize() != QSizeF(incoming_->size()))
        frame_ = incoming_->grab();
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(CosmicFadePageRoute::opacityAt(t));
    double scale = CosmicFadePageRoute::scaleAt(t);
    QPointF centre = rect().center();
    painter.translate(centre);
    painter.scale(scale, scale);
    painter.translate(-centre);
    painter.drawPixmap(0, 0, frame_);
}

}  // namespace quorvane
