/*
 * Plays the intro by moving, scaling and fading three ready-made pictures: two seat panels and a
 * badge between them. The tween sequences turn the run's progress into opacity, panel offsets and
 * badge scale, which frameAt reports and paintEvent draws. The pictures are made at the first
 * visible paint for a size, and a resize marks them as out of date.
 */
#include "ui/game/announce/pre_battle_overlay.h"

#include <QPaintEvent>
#include <QPainter>

namespace quorvane {

PreBattleOverlay::PreBattleOverlay(PreBattleSeat left, PreBattleSeat right, std::function<void()> onComplete,
                                   QWidget* parent)
    : TimedOverlay(kDurationMs, std::move(onComplete), parent), left_(std::move(left)), right_(std::move(right)) {
    // The side decides the Sun or Moon role, whatever the passed seats say.
    left_.isMoon = false;
    right_.isMoon = true;
    // Qt does not clear the area first, so paintEvent must fill it with black before anything
    // else.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Nothing below is reached while the intro shows.
    setFocusPolicy(Qt::StrongFocus);
}

const TweenSequence& PreBattleOverlay::fade() {
    static const TweenSequence sequence({{10, 0, 1}, {80, 1, 1}, {10, 1, 0}}, easing::easeInOut);
    return sequence;
}

const TweenSequence& PreBattleOverlay::slideLeft() {
    static const TweenSequence sequence({{10, -100, 0}, {80, 0, 0}, {10, 0, -100}}, easing::easeOut);
    return sequence;
}

const TweenSequence& PreBattleOverlay::slideRight() {
    static const TweenSequence sequence({{10, 100, 0}, {80, 0, 0}, {10, 0, 100}}, easing::easeOut);
    return sequence;
}

// The first two weights, 7 and 3, add up to the panels' 10, so the badge settles just as the
// panels arrive.
const TweenSequence& PreBattleOverlay::vs() {
    static const TweenSequence sequence({{7, 0, 1.2}, {3, 1.2, 1.0}, {80, 1.0, 1.0}, {10, 1.0, 0}}, easing::easeOut);
    return sequence;
}

void PreBattleOverlay::resizeEvent(QResizeEvent* event) {
    TimedOverlay::resizeEvent(event);
    // Only marks the pictures as stale; the next visible paint makes them again.
    picturesFor_ = QSize();
}

// The panels hold still for most of the run; the right one mirrors the left.
TimedOverlay::Frame PreBattleOverlay::frameAt(double t) const {
    return Frame{rect(), {std::clamp(fade().valueAt(t), 0.0, 1.0), slideLeft().valueAt(t), vs().valueAt(t)}};
}

void PreBattleOverlay::ensurePictures() {
    if (picturesFor_ == size())
        return;
    picturesFor_ = size();
    const PreBattleMetrics metrics = PreBattleMetrics::of(QSizeF(size()));
    // The badge column is taken out first: a width of 1200 with a column of 200 leaves 500 for
    // each panel.
    const QSizeF half((width() - metrics.vsWidth) / 2, height());
    const qreal ratio = devicePixelRatioF();
    leftPanel_ = paintPreBattlePanel(left_, metrics, half, ratio);
    rightPanel_ = paintPreBattlePanel(right_, metrics, half, ratio);
    vsBadge_ = paintPreBattleVs(metrics, QSizeF(metrics.vsWidth, height() * 0.85), ratio);
    ++panelPaints_;
}

void PreBattleOverlay::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::black);
    const double t = progress();
    const double alpha = std::clamp(fade().valueAt(t), 0.0, 1.0);
    if (alpha <= 0)
        return;
    ensurePictures();
    const PreBattleMetrics metrics = PreBattleMetrics::of(QSizeF(size()));
    painter.setOpacity(alpha);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double half = (width() - metrics.vsWidth) / 2;
    // Logical sizes, since on a dense screen the pixmaps hold more pixels than they cover.
    const QSizeF leftSize = leftPanel_.deviceIndependentSize();
    const QSizeF rightSize = rightPanel_.deviceIndependentSize();
    // Each panel leans towards the badge.
    painter.drawPixmap(
        QPointF(half - leftSize.width() + slideLeft().valueAt(t) * metrics.s, (height() - leftSize.height()) / 2),
        leftPanel_);
    painter.drawPixmap(
        QPointF(half + metrics.vsWidth + slideRight().valueAt(t) * metrics.s, (height() - rightSize.height()) / 2),
        rightPanel_);
    const double scale = vs().valueAt(t);
    // At zero scale there is nothing to draw, and the transform could not be inverted.
    if (scale > 0) {
        const QSizeF badge = vsBadge_.deviceIndependentSize();
        const QPointF centre(width() / 2.0, height() / 2.0);
        painter.translate(centre);
        painter.scale(scale, scale);
        painter.drawPixmap(QPointF(-badge.width() / 2, -badge.height() / 2), vsBadge_);
    }
}

}  // namespace quorvane
