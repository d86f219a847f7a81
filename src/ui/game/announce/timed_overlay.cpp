/*
 * Runs a timed animation over its parent and repaints only what changed from one frame to the
 * next. Each tick asks frameAt for the new frame, compares it with shown_, takes or drops the
 * picture of what lies below, and then schedules the repaint. The end of the run and the
 * destructor both lead to complete, where a flag lets only the first call through.
 */
#include "ui/game/announce/timed_overlay.h"

#include <algorithm>

#include <QEvent>
#include <QPainter>
#include <QRegion>
#include <QTransform>

namespace quorvane {

TimedOverlay::TimedOverlay(int durationMs, std::function<void()> onComplete, QWidget* parent)
    : QWidget(parent), animation_(std::max(1, durationMs), this), onComplete_(std::move(onComplete)) {
    connect(&animation_, &AnimationController::ticked, this, [this] { repaintChangedFrame(); });
    connect(&animation_, &AnimationController::finished, this, [this] { complete(); });
}

// Stopped first, so no tick arrives while the overlay is being taken down. Derived parts are
// already destroyed when the completion runs from here.
TimedOverlay::~TimedOverlay() {
    animation_.stop();
    complete();
}

void TimedOverlay::start() {
    if (started_)
        return;
    started_ = true;
    animation_.start(AnimationController::Mode::once);
}

// Marks the run as started, so a later start does nothing and the frozen frame stays.
void TimedOverlay::freezeAt(double progress) {
    started_ = true;
    animation_.setValue(std::clamp(progress, 0.0, 1.0));
    shown_.reset();
    update();
}

TimedOverlay::Frame TimedOverlay::frameAt(double progress) const {
    return Frame{rect(), {progress}};
}

// The last call on a QTransform applies first: the centre goes to the origin, then scale, then
// back with the shift. A box from 0 to 100 scaled by 2 about 50 covers -50 to 150, and -51 to 151
// with the margin.
QRect TimedOverlay::transformedArea(const QRectF& box, QPointF centre, double scale, QPointF shift) {
    QTransform transform;
    transform.translate(centre.x() + shift.x(), centre.y() + shift.y());
    transform.scale(scale, scale);
    transform.translate(-centre.x(), -centre.y());
    return transform.mapRect(box).toAlignedRect().adjusted(-1, -1, 1, 1);
}

void TimedOverlay::resizeEvent(QResizeEvent*) {
    // Qt repaints the whole overlay after a resize.
    shown_.reset();
    dropBackdropPicture();
}

bool TimedOverlay::event(QEvent* event) {
    // While the picture of what lies below is taken, the overlay shows nothing.
    if (takingPicture_ && event->type() == QEvent::Paint)
        return true;
    return QWidget::event(event);
}

void TimedOverlay::takeBackdropPicture() {
    QWidget* below = parentWidget();
    if (!below || !isVisible() || size().isEmpty())
        return;
    const qreal ratio = devicePixelRatioF();
    QPixmap picture(size() * ratio);
    picture.setDevicePixelRatio(ratio);
    takingPicture_ = true;
    below->render(&picture, QPoint(), QRegion(geometry()), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    takingPicture_ = false;
    below_ = std::move(picture);
    // Tells Qt not to paint what lies below any more. That holds only while paintBackdrop draws
    // the picture, so dropping the picture clears the attribute.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
}

void TimedOverlay::dropBackdropPicture() {
    if (below_.isNull())
        return;
    below_ = QPixmap();
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void TimedOverlay::paintBackdrop(QPainter& painter, const QRect& area, const QColor& dim) const {
    if (!below_.isNull())
        painter.drawPixmap(
            area, below_,
            QRectF(area.topLeft() * below_.devicePixelRatio(), QSizeF(area.size()) * below_.devicePixelRatio()));
    if (dim.alpha() > 0)
        painter.fillRect(area, dim);
}

void TimedOverlay::repaintChangedFrame() {
    const Frame frame = frameAt(progress());
    if (frame == shown_)
        return;
    if (frame.backdrop > 0 && below_.isNull())
        takeBackdropPicture();
    else if (frame.backdrop <= 0 && !below_.isNull())
        dropBackdropPicture();
    QRegion changed(rect());
    // The old area is included to erase what the last frame drew there.
    if (shown_ && shown_->backdrop == frame.backdrop)
        changed = QRegion(frame.area) + shown_->area;
    shown_ = frame;
    update(changed);
}

void TimedOverlay::finishNow() {
    started_ = true;
    animation_.jumpToEnd();
    complete();
}

void TimedOverlay::complete() {
    if (completed_)
        return;
    completed_ = true;
    // Taken out first: the completion may remove this overlay.
    std::function<void()> onComplete = std::move(onComplete_);
    onComplete_ = nullptr;
    if (onComplete)
        onComplete();
}

}  // namespace quorvane
