/*
 * Answers a height from a memo: each call compares the label's present text, font and layout
 * settings with those last measured, drops the stored heights on a difference, and has QLabel lay
 * the text out for a width not yet stored.
 */
#include "ui/game/info/info_text_label.h"

#include <QEvent>

namespace quorvane {

InfoTextLabel::InfoTextLabel(const QString& text) : QLabel(text) {
    setWordWrap(true);
}

InfoTextLabel::Measure InfoTextLabel::measure() const {
    return Measure{text(), font(), textFormat(), alignment(), contentsMargins(), margin(), indent(), wordWrap()};
}

int InfoTextLabel::heightForWidth(int width) const {
    if (width < 0)
        return QLabel::heightForWidth(width);
    Measure now = measure();
    if (!(now == measured_)) {
        heights_.forget();
        measured_ = std::move(now);
    }
    return heights_.at(width, [this](int w) { return QLabel::heightForWidth(w); });
}

void InfoTextLabel::changeEvent(QEvent* event) {
    // A new style can change the height while every field of Measure stays equal.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ContentsRectChange ||
        event->type() == QEvent::StyleChange)
        heights_.forget();
    QLabel::changeEvent(event);
}

}  // namespace quorvane
