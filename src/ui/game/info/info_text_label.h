#pragma once

#include <QLabel>

namespace quorvane {

// A wrapping label of the info panel whose height for a width is worked out once per width: the panel's
// layouts ask it again and again while the column settles, and each answer lays the text out anew. Its
// text and font are set before it is first laid out and not changed after.
class InfoTextLabel : public QLabel {
public:
    explicit InfoTextLabel(const QString& text);

    int heightForWidth(int width) const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    static constexpr int kRemembered = 4;
    mutable int widths_[kRemembered] = {-1, -1, -1, -1};
    mutable int heights_[kRemembered] = {};
    mutable int next_ = 0;
};

}  // namespace quorvane
