/*
 * Stateless painting and label helpers: callers pass in the painter, the screen and the pulse
 * value, so the animation stays with them.
 */
#include "ui/online/online_screen_frame.h"

#include "ui/theme.h"

namespace quorvane::online_frame {

void paintBackdrop(QPainter& painter, const QWidget& screen) {
    QLinearGradient background(0, 0, 0, screen.height());
    background.setColorAt(0, theme::argb(theme::colors::onlineBackdrop));
    background.setColorAt(1, theme::argb(theme::colors::black));
    painter.fillRect(screen.rect(), background);
}

void paintPulsingIcon(QPainter& painter, QPointF center, char16_t icon, quint32 color, double pulse) {
    painter.save();
    // With the origin moved to the centre, scaling grows the icon around its middle; a pulse of
    // 0.5 gives scale 1.0 and opacity 0.75.
    painter.translate(center);
    const double scale = 0.8 + 0.4 * pulse;
    painter.scale(scale, scale);
    painter.setOpacity(0.5 + 0.5 * pulse);
    painter.setPen(theme::argb(color));
    painter.setFont(theme::iconFont(theme::iconSize::hero));
    painter.drawText(QRectF(-60, -60, 120, 120), Qt::AlignCenter, theme::icon(icon));
    painter.restore();
}

QLabel* plainLabel(QWidget* parent, const QString& style) {
    auto* label = new QLabel(parent);
    // QLabel detects rich text by default, so markup in a name would otherwise be rendered.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("QLabel { %1 }").arg(style));
    return label;
}

}  // namespace quorvane::online_frame
