/*
 * Shows a timed notice as a full-width strip along the bottom of its parent, raised above its
 * siblings. An event filter on the parent keeps the strip in place when the parent resizes.
 */
#include "ui/message_bar.h"

#include <algorithm>

#include <QEvent>

namespace quorvane {

MessageBar::MessageBar(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setWordWrap(true);
    // A notice only: a click on it reaches what lies below (the hand, a board row, a button).
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (parent)
        parent->installEventFilter(this);
    hide();
}

bool MessageBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    // Passes the event on, since returning true would keep the resize from the parent itself.
    return QLabel::eventFilter(watched, event);
}

void MessageBar::showMessage(const QString& text, quint32 color, int durationMs) {
    // The mask drops any alpha byte and the padding keeps six digits: 0xFF00AA33 gives #00aa33.
    setStyleSheet((QStringLiteral("QLabel { background: #%1; color: white; padding: 14px 16px; ") +
                   theme::fontSize(theme::type::control) + QStringLiteral(" }"))
                      .arg(color & 0xFFFFFF, 6, 16, QLatin1Char('0')));
    setText(text);
    // Comes after style and text, because the wrapped height depends on both.
    place();
    show();
    raise();
    timer_.startSingleShot(durationMs, [this] { hide(); });
}

void MessageBar::place() {
    if (QWidget* parent = parentWidget()) {
        const int height = std::max(kHeight, heightForWidth(parent->width()));
        setGeometry(0, parent->height() - height, parent->width(), height);
    }
}

}  // namespace quorvane
