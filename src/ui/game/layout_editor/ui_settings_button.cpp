/*
 * Draws a fixed-size square icon button by hand and runs a stored callback when it is clicked.
 */
#include "ui/game/layout_editor/ui_settings_button.h"

#include <QPainter>

#include "ui/theme.h"
#include "ui/theme_game.h"

namespace quorvane {

UISettingsButton::UISettingsButton(std::function<void()> onOpen, QWidget* parent) : QAbstractButton(parent) {
    setFixedSize(kSize, kSize);
    setCursor(Qt::PointingHandCursor);
    // Clicking the button leaves the keyboard focus with the widget that had it.
    setFocusPolicy(Qt::NoFocus);
    setToolTip(QStringLiteral("UI Layout Settings"));
    setAccessibleName(QStringLiteral("UI Layout Settings"));
    // The closure owns the callback, and an empty one makes a click do nothing.
    connect(this, &QAbstractButton::clicked, this, [onOpen = std::move(onOpen)] {
        if (onOpen)
            onOpen();
    });
}

void UISettingsButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(theme::argb(theme::colors::divider), 1));
    painter.setBrush(
        theme::argb(underMouse() ? theme::colors::layoutButtonHoverShade : theme::colors::layoutButtonShade));
    // The half-pixel inset centres the 1 px pen on the edge pixels, so the outline of the 36 px
    // widget comes out sharp.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter.setPen(theme::argb(theme::colors::softText));
    painter.setFont(theme::iconFont(theme::iconSize::button));
    painter.drawText(rect(), Qt::AlignCenter, theme::icon(0xe429));  // tune
}

}  // namespace quorvane
