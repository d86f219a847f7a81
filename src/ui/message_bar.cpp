#include "ui/message_bar.h"

#include <QEvent>

namespace quorvane {

MessageBar::MessageBar(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    if (parent)
        parent->installEventFilter(this);
    hide();
}

bool MessageBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QLabel::eventFilter(watched, event);
}

void MessageBar::showMessage(const QString& text, quint32 color, int durationMs) {
    setStyleSheet(QStringLiteral("QLabel { background: #%1; color: white; padding: 14px 16px; font-size: 14px; }")
                      .arg(color & 0xFFFFFF, 6, 16, QLatin1Char('0')));
    setText(text);
    place();
    show();
    raise();
    timer_.startSingleShot(durationMs, [this] { hide(); });
}

void MessageBar::place() {
    if (QWidget* parent = parentWidget())
        setGeometry(0, parent->height() - kHeight, parent->width(), kHeight);
}

}  // namespace quorvane
