#include "ui/shell/stream_cursor_overlay.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace quorvane {
namespace {

QPolygonF arrowPolygon() {
    return QPolygonF({{0, 0}, {0, 20}, {5.5, 15.5}, {9, 22}, {12, 20.5}, {8.5, 13.5}, {14, 13.5}});
}

QPolygonF diamondPolygon() { return QPolygonF({{0, -10}, {7, 0}, {0, 10}, {-7, 0}}); }

const QColor kShadow = QColor::fromRgba(0x66000000);

void paintShape(QPainter& painter, const QPolygonF& shape) {
    // A soft shadow (two widened passes stand in for a small blur), then the black outline and white fill.
    painter.setPen(Qt::NoPen);
    painter.setBrush(kShadow);
    painter.drawPolygon(shape.translated(1.5, 1.5));
    painter.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(shape);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawPolygon(shape);
}

}  // namespace

StreamCursorOverlay::StreamCursorOverlay(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    if (parent) setGeometry(parent->rect());
    qApp->installEventFilter(this);
    connect(&UISettings::instance(), &UISettings::changed, this, &StreamCursorOverlay::onSettingsChanged);
    connect(&ticker_, &QTimer::timeout, this, &StreamCursorOverlay::tick);
    ticker_.start(16);
    applySystemCursor();
}

StreamCursorOverlay::~StreamCursorOverlay() {
    if (cursorHidden_) QApplication::restoreOverrideCursor();
}

std::optional<QPointF> StreamCursorOverlay::step(std::optional<QPointF> drawn, std::optional<QPointF> target) {
    if (!target) return std::nullopt;
    if (!drawn) return target;
    QPointF delta = *target - *drawn;
    if (QPointF::dotProduct(delta, delta) < 0.25) return target;
    return *drawn + delta * 0.45;
}

void StreamCursorOverlay::tick() {
    if (!UISettings::instance().streamCursorEnabled()) return;
    std::optional<QPointF> next = step(drawn_, target_);
    if (next != drawn_) {
        drawn_ = next;
        update();
    }
}

bool StreamCursorOverlay::eventFilter(QObject* watched, QEvent* event) {
    QWidget* root = parentWidget();
    if (!root || !UISettings::instance().streamCursorEnabled()) return false;
    switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->window() == root->window()) {
                target_ = root->mapFromGlobal(mouse->globalPosition());
            }
            break;
        }
        case QEvent::Leave:
            if (watched == root->window()) target_.reset();
            break;
        default:
            break;
    }
    return false;
}

void StreamCursorOverlay::onSettingsChanged() {
    if (!UISettings::instance().streamCursorEnabled()) {
        target_.reset();
        drawn_.reset();
    }
    applySystemCursor();
    update();
}

void StreamCursorOverlay::applySystemCursor() {
    bool hide = UISettings::instance().streamCursorEnabled();
    if (hide == cursorHidden_) return;
    if (hide) {
        QApplication::setOverrideCursor(Qt::BlankCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
    cursorHidden_ = hide;
}

void StreamCursorOverlay::paintEvent(QPaintEvent*) {
    if (!drawn_ || !UISettings::instance().streamCursorEnabled()) return;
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
            for (auto [a, b] : {std::pair{QPointF(-10, 0), QPointF(-3, 0)}, {QPointF(3, 0), QPointF(10, 0)},
                                {QPointF(0, -10), QPointF(0, -3)}, {QPointF(0, 3), QPointF(0, 10)}}) {
                path.moveTo(a);
                path.lineTo(b);
            }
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
