#pragma once

#include <array>
#include <functional>

#include <QWidget>

namespace quorvane {

struct CardModel;
class GameActionButton;
struct PlayerState;

// The in-window choice of a socket slot for a card: the card (its kind, cost and karma) above the
// player's five slots, each in its own colour. An empty slot reads "Empty - Click to assign" and can be
// chosen; an occupied one names its card, tagged "OCCUPIED", and cannot. A choice closes the dialog,
// then hands the slot index on; "Cancel" closes it and calls nothing.
class SocketSlotDialog : public QWidget {
    Q_OBJECT

public:
    SocketSlotDialog(const PlayerState& player, const CardModel& card, std::function<void(int)> onSlotSelected,
                     QWidget* parent);

    GameActionButton* slotButton(int slot) const { return slots_[static_cast<std::size_t>(slot)]; }
    GameActionButton* cancelButton() const { return cancel_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRectF box() const;

    QString cardName_;
    QString cardKind_;
    QString costLine_;
    bool oneShot_ = false;
    quint32 karma_ = 0;
    std::array<GameActionButton*, 5> slots_{};
    GameActionButton* cancel_;
};

}  // namespace quorvane
