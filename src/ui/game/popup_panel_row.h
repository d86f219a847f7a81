#pragma once

#include <QAbstractButton>

#include "ui/game/selection_popup_model.h"

namespace quorvane {

class GameActionButton;

// A bordered row of the selection popup (an equipped item, an activated ability, a hand card of the
// discard choice): its glyph or icon, its title over its notes, and at its end a chip or an action
// button. A row with a press of its own is a button as a whole (a tap chooses the card).
class PopupPanelRow : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int kWidth = 260;

    PopupPanelRow(PopupPanel panel, QWidget* parent = nullptr);
    // The row's action button, or null.
    GameActionButton* action() const { return action_; }
    const PopupPanel& panel() const { return panel_; }
    // Takes the panel's look and presses when its shape did not change.
    void setPanel(PopupPanel panel);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRectF textBox() const;
    double trailingWidth() const;

    PopupPanel panel_;
    GameActionButton* action_ = nullptr;
};

}  // namespace quorvane
