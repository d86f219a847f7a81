#pragma once

#include <memory>

#include <QAbstractButton>

namespace quorvane {

struct CardModel;

// One card of the hand-limit discard list, a checkable row: its check box, a round cost badge, an icon
// of its kind in its karma colour, its name over its type and karma, and a chip of a card with stats
// (attack/defence/hit points). A picked row is tinted and outlined red; the others are outlined in their
// karma colour at half strength. A click toggles it.
class DiscardCardRow : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int kHeight = 52;

    DiscardCardRow(std::shared_ptr<const CardModel> card, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    const CardModel& card() const { return *card_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<const CardModel> card_;
};

}  // namespace quorvane
