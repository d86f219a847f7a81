#pragma once

#include <array>

#include <QWidget>

class QAbstractButton;

namespace quorvane {

class BoardInteraction;

// Whose sight a spectator's board shows: "All", "P1" or "P2". It reads and sets only the
// board-interaction state's vision mode; outside spectator mode it is hidden and takes no space.
class SpectatorVisionToggle : public QWidget {
    Q_OBJECT

public:
    explicit SpectatorVisionToggle(BoardInteraction& state, QWidget* parent = nullptr);

    // Follows the state: hidden outside spectator mode, else the current mode's button selected.
    void refresh();
    // 0 outside spectator mode.
    int preferredHeight() const;
    QAbstractButton* button(const QString& label) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    BoardInteraction& state_;
    std::array<QAbstractButton*, 3> buttons_{};
};

}  // namespace quorvane
