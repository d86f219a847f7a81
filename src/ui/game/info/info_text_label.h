#pragma once

#include <QFont>
#include <QLabel>
#include <QMargins>
#include <QString>

#include "ui/width_memo.h"

namespace quorvane {

// A wrapping label of the info panel whose height for a width is worked out once per width: the panel's
// layouts ask it again and again while the column settles, and each answer lays the text out anew. The
// heights remembered hold only for what they were measured with (text, font, format, margins,
// alignment): any change of those forgets them, so the answer for a width never changes while the label
// does not.
class InfoTextLabel : public QLabel {
public:
    explicit InfoTextLabel(const QString& text);

    int heightForWidth(int width) const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    // What a height depends on besides the width.
    struct Measure {
        QString text;
        QFont font;
        Qt::TextFormat format = Qt::AutoText;
        Qt::Alignment alignment;
        QMargins margins;
        int margin = 0;
        int indent = 0;
        bool wrap = false;

        bool operator==(const Measure&) const = default;
    };
    Measure measure() const;

    mutable Measure measured_;
    mutable WidthMemo<int> heights_;
};

}  // namespace quorvane
