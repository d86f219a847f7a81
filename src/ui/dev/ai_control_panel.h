#pragma once

#include <functional>

#include <QWidget>

#include "controller/game_screen_actions.h"
#include "controller/match_view.h"

class QCheckBox;
class QLabel;
class QSlider;
class QToolButton;

namespace quorvane {

class GameActionButton;
class GameStatusPanel;
class InlineActionLogWidget;
class SpectatorVisionToggle;

// The control panel of a spectated match: the spectating status, pause and resume, the animation
// speed (the process-wide multiplier, within its own bounds), the action log, the vision switch, the
// debug overlay flag, New Game and Back to Menu.
class AIControlPanel : public QWidget {
    Q_OBJECT

public:
    AIControlPanel(MatchView view, GameScreenActions& actions, std::function<void()> onNewGame,
                   std::function<void()> onBack, std::function<void()> onChanged, QWidget* parent);

    void refresh();
    QToolButton* pauseButton() const { return pause_; }
    QString runningText() const;
    QSlider* speedSlider() const { return speed_; }
    QString speedText() const;
    SpectatorVisionToggle* visionToggle() const { return vision_; }
    QCheckBox* debugOverlay() const { return overlay_; }
    GameActionButton* button(const QString& label) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    const MatchView view_;
    GameScreenActions& actions_;
    std::function<void()> onChanged_;
    GameStatusPanel* status_;
    QToolButton* pause_;
    QLabel* running_;
    QLabel* speedCaption_;
    QSlider* speed_;
    QLabel* speedValue_;
    InlineActionLogWidget* log_ = nullptr;
    SpectatorVisionToggle* vision_ = nullptr;
    QCheckBox* overlay_;
    GameActionButton* newGame_;
    GameActionButton* back_;
    double dividerY_ = 0;
};

}  // namespace quorvane
