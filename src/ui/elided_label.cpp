#include "ui/elided_label.h"

#include <algorithm>
#include <cmath>

#include <QEvent>
#include <QFontMetrics>
#include <QFontMetricsF>

namespace quorvane {

namespace {

// Enough of a long text to fill any width a window offers; the rest is never measured.
constexpr int kMeasuredCharacters = 512;

}  // namespace

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setFullText(text);
}

void ElidedLabel::setFullText(const QString& text) {
    fullText_ = text;
    setToolTip(text);
    elide();
}

QSize ElidedLabel::minimumSizeHint() const {
    return {0, QLabel::minimumSizeHint().height()};
}

QSize ElidedLabel::sizeHint() const {
    // Whole pixels that hold the text's fractional width: a text given what it asks for is not cut.
    const QFontMetricsF metrics(font());
    const int wanted = static_cast<int>(std::ceil(metrics.horizontalAdvance(fullText_.left(kMeasuredCharacters))));
    return {std::min(wanted, 400), QFontMetrics(font()).height()};
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        elide();
}

void ElidedLabel::elide() {
    // Line breaks would make a one-line label grow; they show as spaces.
    QString oneLine = fullText_.left(kMeasuredCharacters);
    if (fullText_.size() > kMeasuredCharacters)
        oneLine += QChar(0x2026);
    oneLine.replace(QLatin1Char('\n'), QLatin1Char(' '));
    QLabel::setText(QFontMetrics(font()).elidedText(oneLine, Qt::ElideRight, std::max(0, width())));
}

}  // namespace quorvane
