#pragma once

#include <functional>

#include <QWidget>

#include "controller/game_screen_actions.h"
#include "controller/match_view.h"
#include "ui/game/end_turn_button.h"
#include "ui/shell/animation_controller.h"
#include "ui/story/story_info_panel.h"

namespace quorvane {

class GameActionButton;
class GameStatusPanel;
class InlineActionLogWidget;

// The action panel of a story battle: the match status, END TURN (lit by the rule of every match screen,
// `EndTurnButton`; while the story highlights it, it glows with an 800 ms pulse), the story's information lines, the
// action log and "Exit Story". (Over the match the information lines stand here, where they cover none of its panels.)
class StoryActionPanel : public QWidget {
    Q_OBJECT

public:
    static constexpr int kPulseMs = 800;

    StoryActionPanel(MatchView view, GameScreenActions& actions, std::function<void()> onEndTurn,
                     std::function<void()> onExit, QWidget* parent);

    void refresh();
    void setEndTurnHighlighted(bool highlighted);
    void setInfoLines(std::vector<StoryInfoPanel::Line> lines);
    StoryInfoPanel* infoPanel() const { return info_; }
    bool isEndTurnHighlighted() const { return highlighted_; }
    GameActionButton* endTurnButton() const { return endTurn_; }
    GameActionButton* exitButton() const { return exit_; }
    InlineActionLogWidget* actionLog() const { return log_; }
    AnimationController& pulse() { return pulse_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    const MatchView view_;
    GameScreenActions& actions_;
    GameStatusPanel* status_;
    EndTurnButton* endTurn_;
    GameActionButton* exit_;
    StoryInfoPanel* info_;
    InlineActionLogWidget* log_ = nullptr;
    bool highlighted_ = false;
    AnimationController pulse_{kPulseMs, this};
};

}  // namespace quorvane
