#pragma once

#include <array>
#include <functional>

#include <QWidget>

namespace quorvane {

class GameActionButton;
struct PlayerState;

// The in-window choice of a socket slot for a card: one button per slot of the player's five, enabled
// while the slot is empty, and "Cancel". A choice closes the dialog, then hands the slot index on;
// dismissing calls nothing.
class SocketSlotDialog : public QWidget {
    Q_OBJECT

public:
    SocketSlotDialog(const PlayerState& player, const QString& cardName, std::function<void(int)> onSlotSelected,
                     QWidget* parent);

    GameActionButton* slotButton(int slot) const { return slots_[static_cast<std::size_t>(slot)]; }
    GameActionButton* cancelButton() const { return cancel_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRectF box() const;

    QString cardName_;
    std::array<GameActionButton*, 5> slots_{};
    GameActionButton* cancel_;
};

}  // namespace quorvane
