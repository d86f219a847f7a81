#pragma once

#include <QPointF>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <optional>

#include "content/ui_settings.h"

namespace quorvane {

// The stream cursor: while the layout settings' stream cursor is on, the system pointer is hidden over
// the window and a cursor of the chosen style is painted on top of every page and dialog, gliding after
// the pointer (45 % of the remaining distance each frame, landing exactly once closer than half a pixel)
// and vanishing when the pointer leaves. The system pointer is hidden only where the drawn cursor is shown:
// over the program's other top-level windows (a drop-down list, a dialog window) the pointer is visible
// and nothing is drawn. While it is off, the overlay adds nothing. The frame timer runs only while the
// cursor glides, and each frame repaints only the cursor's old and new places.
class StreamCursorOverlay : public QWidget {
    Q_OBJECT

public:
    // Sits above the content of `parent` (the root view), covering it.
    explicit StreamCursorOverlay(QWidget* parent);
    ~StreamCursorOverlay() override;

    // One frame of the glide: the new drawn position for a target and the previous drawn position.
    static std::optional<QPointF> step(std::optional<QPointF> drawn, std::optional<QPointF> target);

    // Frame and pointer inputs (the event filter and the frame timer call these; tests call them too).
    void setTarget(std::optional<QPointF> target);
    void tick();
    bool isGliding() const { return ticker_.isActive(); }

    std::optional<QPointF> drawnPosition() const { return drawn_; }

    // Paints the cursor of `style` with its point at `at`.
    static void paintCursor(QPainter& painter, CursorStyle style, QPointF at);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void onSettingsChanged();
    void applySystemCursor();
    // The area the cursor covers when drawn at `at`.
    static QRect cursorBounds(QPointF at);

    std::optional<QPointF> target_;
    std::optional<QPointF> drawn_;
    QTimer ticker_;
    bool cursorHidden_ = false;
};

}  // namespace quorvane
