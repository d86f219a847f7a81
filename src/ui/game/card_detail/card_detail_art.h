#pragma once

#include <QWidget>

namespace quorvane {

struct CardModel;

// The card's art in the detail dialog: a square box tinted and framed in the karma colour holding the
// card's picture (the "TEMP" stamp on placeholder art), or the card's kind icon when it has no picture.
class CardDetailArt : public QWidget {
    Q_OBJECT

public:
    CardDetailArt(const CardModel& card, quint32 karmaColor, QWidget* parent);

    int heightForWidth(int width) const override { return width; }
    bool hasHeightForWidth() const override { return true; }
    QSize sizeHint() const override { return {320, 320}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const CardModel& card_;
    quint32 karma_;
};

}  // namespace quorvane
