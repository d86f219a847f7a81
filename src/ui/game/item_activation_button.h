#pragma once

#include "ui/game/selection_popup.h"

namespace quorvane {

// One item of the items menu: its glyph, its name over its card's description, and a chip of its Flow
// cost, teal while the Flow pays for it and grey with a red chip (and the forbidden pointer) while not;
// then it takes no tap.
class ItemActivationButton : public GameActionButton {
    Q_OBJECT

public:
    ItemActivationButton(const PopupButton& item, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    PopupBadge costChip() const;

    QString glyph_;
    QString detail_;
    std::int64_t cost_;
};

}  // namespace quorvane
