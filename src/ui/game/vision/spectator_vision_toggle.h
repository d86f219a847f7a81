#pragma once

#include <array>

#include <QWidget>

#include "controller/match_view.h"

class QAbstractButton;

namespace quorvane {

class GameScreenActions;

// Whose sight a spectator's board shows: "All", "P1" or "P2". It reads the person's vision mode through
// the view and sets it through the screen's actions; outside spectator mode it is hidden and takes no space.
class SpectatorVisionToggle : public QWidget {
    Q_OBJECT

public:
    SpectatorVisionToggle(MatchView view, GameScreenActions& actions, QWidget* parent = nullptr);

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

    const MatchView view_;
    GameScreenActions& actions_;
    std::array<QAbstractButton*, 3> buttons_{};
};

}  // namespace quorvane
