#pragma once

#include <QLabel>
#include <QPainter>
#include <QString>
#include <QWidget>

#include "ui/page_title_bar.h"

namespace quorvane {

// What the online waiting and list screens share below their title bar: a dark gradient and the pulsing
// status icon.
namespace online_frame {

constexpr int kAppBarHeight = PageTitleBar::kHeight;

void paintBackdrop(QPainter& painter, const QWidget& screen);
// The icon centred on `center`, at scale 0.8 + 0.4 × pulse and opacity 0.5 + 0.5 × pulse.
void paintPulsingIcon(QPainter& painter, QPointF center, char16_t icon, quint32 color, double pulse);
// A centred, word-wrapped label that shows its text as plain text (names from the server included).
QLabel* plainLabel(QWidget* parent, const QString& style);

}  // namespace online_frame
}  // namespace quorvane
