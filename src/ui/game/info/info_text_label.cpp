#include "ui/game/info/info_text_label.h"

#include <algorithm>

#include <QEvent>

namespace quorvane {

InfoTextLabel::InfoTextLabel(const QString& text) : QLabel(text) {
    setWordWrap(true);
}

int InfoTextLabel::heightForWidth(int width) const {
    const int* known = std::find(std::begin(widths_), std::end(widths_), width);
    if (width >= 0 && known != std::end(widths_))
        return heights_[known - std::begin(widths_)];
    const int height = QLabel::heightForWidth(width);
    widths_[next_] = width;
    heights_[next_] = height;
    next_ = (next_ + 1) % kRemembered;
    return height;
}

void InfoTextLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ContentsRectChange)
        std::fill(std::begin(widths_), std::end(widths_), -1);
    QLabel::changeEvent(event);
}

}  // namespace quorvane
