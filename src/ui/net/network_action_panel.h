#pragma once

#include <functional>

#include <QString>
#include <QWidget>

#include "controller/game_screen_actions.h"
#include "controller/match_view.h"
#include "ui/game/end_turn_button.h"

namespace quorvane {

class GameActionButton;
class GameStatusPanel;
class InlineActionLogWidget;
class SilenceClockWidget;

// The action panel of a network match: the match status, the opponent's badge, END TURN on the local
// main phase (held while a unit card or an ability waits for its cell), the waiting box on the
// opponent's main phase, the acting unit in the battle phase when it is the local seat's, the silence clock
// in the last seconds of the silence limit, the action log and the leave button. It reads everything from the match
// view on each refresh.
class NetworkActionPanel : public QWidget {
    Q_OBJECT

public:
    NetworkActionPanel(MatchView view, GameScreenActions& actions, std::function<void()> onLeave, QWidget* parent);

    void refresh();
    GameActionButton* endTurnButton() const { return endTurn_; }
    GameActionButton* leaveButton() const { return leave_; }
    GameStatusPanel* statusPanel() const { return status_; }
    InlineActionLogWidget* actionLog() const { return log_; }
    SilenceClockWidget* silenceClock() const { return clock_; }
    // What the panel shows now; empty when that block is not shown.
    QString opponentName() const;
    QString waitingText() const { return waiting_; }
    QString actingUnitName() const { return acting_; }
    bool showsDivider() const { return dividerY_ >= 0; }
    bool showsActingNote() const { return !acting_.isEmpty() && !isShort(); }
    bool isNarrow() const { return width() < 150; }
    bool isShort() const { return height() < 400; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();
    double scale() const;

    const MatchView view_;
    GameScreenActions& actions_;
    GameStatusPanel* status_;
    EndTurnButton* endTurn_;
    GameActionButton* leave_;
    InlineActionLogWidget* log_ = nullptr;
    SilenceClockWidget* clock_;
    QString waiting_;
    QString acting_;
    double dividerY_ = -1;
    QRectF badge_;
    QRectF waitingBox_;
    QRectF actingBox_;
    double bottomDividerY_ = 0;
};

}  // namespace quorvane
