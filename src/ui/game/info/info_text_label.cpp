#include "ui/game/info/info_text_label.h"

#include <algorithm>
#include <iterator>

#include <QEvent>

namespace quorvane {

InfoTextLabel::InfoTextLabel(const QString& text) : QLabel(text) {
    setWordWrap(true);
}

InfoTextLabel::Measure InfoTextLabel::measure() const {
    return Measure{text(), font(), textFormat(), alignment(), contentsMargins(), margin(), indent(), wordWrap()};
}

void InfoTextLabel::forget() const {
    std::fill(std::begin(widths_), std::end(widths_), -1);
    next_ = 0;
}

int InfoTextLabel::heightForWidth(int width) const {
    if (width < 0)
        return QLabel::heightForWidth(width);
    Measure now = measure();
    if (!(now == measured_)) {
        forget();
        measured_ = std::move(now);
    }
    const int* known = std::find(std::begin(widths_), std::end(widths_), width);
    if (known != std::end(widths_))
        return heights_[known - std::begin(widths_)];
    const int height = QLabel::heightForWidth(width);
    widths_[next_] = width;
    heights_[next_] = height;
    next_ = (next_ + 1) % kRemembered;
    return height;
}

void InfoTextLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ContentsRectChange ||
        event->type() == QEvent::StyleChange)
        forget();
    QLabel::changeEvent(event);
}

}  // namespace quorvane
