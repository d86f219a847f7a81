/*
 * Replaces the system pointer by a painted one that trails behind it. An event filter on the whole
 * application turns mouse events into target_, the timer moves drawn_ towards it through step, and
 * paintEvent draws at drawn_. An empty target means that the pointer is not over the root's
 * window; it brings the system pointer back at once and lets the next tick erase the drawn cursor.
 * Switching the setting off clears both positions and stops the timer.
 */
#include "ui/shell/stream_cursor_overlay.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "ui/theme.h"

namespace quorvane {
namespace {

// The tip is the origin, so the painter's translation decides where the arrow points. The shape
// reaches 14 to the right and 22 down.
QPolygonF arrowPolygon() {
    return QPolygonF({{0, 0}, {0, 20}, {5.5, 15.5}, {9, 22}, {12, 20.5}, {8.5, 13.5}, {14, 13.5}});
}

QPolygonF diamondPolygon() {
    return QPolygonF({{0, -10}, {7, 0}, {0, 10}, {-7, 0}});
}

const QColor kShadow = theme::argb(theme::colors::cursorShadow);

void paintShape(QPainter& painter, const QPolygonF& shape) {
    // A soft shadow (two widened passes stand in for a small blur), then the black outline and white fill.
    painter.setPen(Qt::NoPen);
    painter.setBrush(kShadow);
    painter.drawPolygon(shape.translated(1.5, 1.5));
    painter.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(shape);
    // The outline is 2 wide and centred on the edge. The white fill, painted last, covers its
    // inner half and leaves about 1 px of black around the shape.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawPolygon(shape);
}

}  // namespace

StreamCursorOverlay::StreamCursorOverlay(QWidget* parent) : QWidget(parent) {
    // The overlay covers the whole root view, so without this it would take the clicks meant for
    // the widgets below.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    if (parent)
        setGeometry(parent->rect());
    // Installed on the application, because the overlay itself receives no mouse events and must
    // also notice the program's other windows.
    qApp->installEventFilter(this);
    connect(&UISettings::instance(), &UISettings::changed, this, &StreamCursorOverlay::onSettingsChanged);
    connect(&ticker_, &QTimer::timeout, this, &StreamCursorOverlay::tick);
    // About 60 frames per second.
    ticker_.setInterval(16);
    applySystemCursor();
}

StreamCursorOverlay::~StreamCursorOverlay() {
    // Override cursors form an application-wide stack. An entry left there would keep the pointer
    // invisible after the overlay is gone.
    if (cursorHidden_)
        QApplication::restoreOverrideCursor();
}

// An empty target clears the cursor at once, and a cursor not yet drawn appears right at the
// target, so it glides only between two known positions. From (0, 0) towards (100, 0) the frames
// give 45, then 69.75, and so on.
std::optional<QPointF> StreamCursorOverlay::step(std::optional<QPointF> drawn, std::optional<QPointF> target) {
    if (!target)
        return std::nullopt;
    if (!drawn)
        return target;
    QPointF delta = *target - *drawn;
    // Compares squared lengths: 0.25 is half a pixel squared. Returning the target itself lets
    // tick find both positions equal and stop; the 45 % steps alone would only creep closer.
    if (QPointF::dotProduct(delta, delta) < 0.25)
        return target;
    return *drawn + delta * 0.45;
}

void StreamCursorOverlay::setTarget(std::optional<QPointF> target) {
    target_ = target;
    applySystemCursor();
    // An emptied target starts the timer too, since a tick is needed to erase the cursor that is
    // still drawn.
    if (UISettings::instance().streamCursorEnabled() && target_ != drawn_ && !ticker_.isActive())
        ticker_.start();
}

void StreamCursorOverlay::tick() {
    if (!UISettings::instance().streamCursorEnabled()) {
        ticker_.stop();
        return;
    }
    std::optional<QPointF> next = step(drawn_, target_);
    if (next != drawn_) {
        // The old place has to be marked before drawn_ is overwritten, or the previous image would
        // stay on the screen.
        if (drawn_)
            update(cursorBounds(*drawn_));
        if (next)
            update(cursorBounds(*next));
        drawn_ = next;
    }
    if (drawn_ == target_)
        ticker_.stop();
}

// The rectangle is rounded outwards to whole pixels: at (100.5, 100.5) it spans 88.5 to 124.5 and
// becomes 88 to 125. A style that reaches further needs a larger area here, or its edges leave
// traces.
QRect StreamCursorOverlay::cursorBounds(QPointF at) {
    // Every style lies within 12 px left and above and 24 px right and below its point (shadow and
    // outline included).
    return QRectF(at - QPointF(12, 12), QSizeF(36, 36)).toAlignedRect();
}

// Only watches: every path returns false, so the events go on to their receivers unchanged.
bool StreamCursorOverlay::eventFilter(QObject* watched, QEvent* event) {
    QWidget* root = parentWidget();
    if (!root || !UISettings::instance().streamCursorEnabled())
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return false;
    const bool inRootWindow = widget->window() == root->window();
    switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
            // An open drop-down list takes every pointer event, also those over the main window: the
            // pointer then belongs to that window, which shows the system pointer.
            if (inRootWindow) {
                // Global coordinates are used because the event may belong to any widget in the
                // window, each with its own local origin.
                setTarget(root->mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPosition()));
            } else {
                setTarget(std::nullopt);
            }
            break;
        case QEvent::Enter:
            if (!inRootWindow)
                setTarget(std::nullopt);
            break;
        case QEvent::Leave:
            // Leave events of single child widgets are ignored, as the pointer is then usually
            // just moving on to a neighbour.
            if (watched == root->window())
                setTarget(std::nullopt);
            break;
        case QEvent::Show:
            // Another window of the program opening under the pointer (tooltips never lie under it).
            if (widget->isWindow() && !inRootWindow && widget->windowType() != Qt::ToolTip)
                setTarget(std::nullopt);
            break;
        default:
            break;
    }
    return false;
}

// The positions are cleared before applySystemCursor, which reads target_. After switching on, the
// target stays empty until the next mouse event, so the system pointer remains visible until then.
// The full update also shows a changed style.
void StreamCursorOverlay::onSettingsChanged() {
    if (!UISettings::instance().streamCursorEnabled()) {
        target_.reset();
        drawn_.reset();
        ticker_.stop();
    }
    applySystemCursor();
    update();
}

void StreamCursorOverlay::applySystemCursor() {
    bool hide = UISettings::instance().streamCursorEnabled() && target_.has_value();
    // Keeps pushes and pops of the override cursor paired: at most one entry of this overlay is on
    // the stack, however often this is called.
    if (hide == cursorHidden_)
        return;
    if (hide) {
        QApplication::setOverrideCursor(Qt::BlankCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
    cursorHidden_ = hide;
}

void StreamCursorOverlay::paintEvent(QPaintEvent*) {
    if (!drawn_ || !UISettings::instance().streamCursorEnabled())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintCursor(painter, UISettings::instance().cursorStyle(), *drawn_);
}

void StreamCursorOverlay::paintCursor(QPainter& painter, CursorStyle style, QPointF at) {
    painter.save();
    switch (style) {
        case CursorStyle::arrow:
            painter.translate(at - QPointF(1, 1));
            paintShape(painter, arrowPolygon());
            break;
        case CursorStyle::diamond:
            painter.translate(at);
            paintShape(painter, diamondPolygon());
            break;
        case CursorStyle::crosshair: {
            painter.translate(at);
            QPainterPath path;
            // Four arms from 3 to 10 px off the centre; the gap leaves room for the middle dot.
            for (auto [a, b] : {std::pair{QPointF(-10, 0), QPointF(-3, 0)},
                                {QPointF(3, 0), QPointF(10, 0)},
                                {QPointF(0, -10), QPointF(0, -3)},
                                {QPointF(0, 3), QPointF(0, 10)}}) {
                path.moveTo(a);
                path.lineTo(b);
            }
            // The black stroke, 4 wide, lies under the white one, 2 wide, and leaves a 1 px dark
            // border that keeps the cross visible on light pages.
            painter.strokePath(path, QPen(Qt::black, 4, Qt::SolidLine, Qt::RoundCap));
            painter.strokePath(path, QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::white);
            painter.drawEllipse(QPointF(0, 0), 1.5, 1.5);
            break;
        }
        case CursorStyle::dot:
            painter.setPen(Qt::NoPen);
            painter.setBrush(kShadow);
            painter.drawEllipse(at + QPointF(1, 1), 5, 5);
            painter.setBrush(Qt::black);
            painter.drawEllipse(at, 5, 5);
            painter.setBrush(Qt::white);
            painter.drawEllipse(at, 4, 4);
            break;
    }
    painter.restore();
}

}  // namespace quorvane
