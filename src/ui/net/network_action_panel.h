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

// The action panel of a network match: the match status, the opponent's badge, the words about the game
// server the player must read (kept until the screen clears them), END TURN on the local main phase (held while a unit
// card or an ability waits for its cell), the waiting box on the opponent's main phase, the acting unit in the battle
// phase when it is the local seat's, the silence clock in the last seconds of the silence limit, the action log and the
// leave button. It reads everything from the match view on each refresh.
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
    // Online: the words about this window's standing with the game server that the player must read (it waits
    // for the server's result, none came, the match has parted from the server's), a line each; empty: none.
    // They stay until set again.
    void setRefereeNotice(const QString& text);
    QString refereeNotice() const { return notice_; }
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
    QFont noticeFont() const;
    // The notice's text box inside its box.
    QRectF noticeTextRect(const QRectF& box) const;

    const MatchView view_;
    GameScreenActions& actions_;
    GameStatusPanel* status_;
    EndTurnButton* endTurn_;
    GameActionButton* leave_;
    InlineActionLogWidget* log_ = nullptr;
    SilenceClockWidget* clock_;
    QString waiting_;
    QString acting_;
    QString notice_;
    double dividerY_ = -1;
    QRectF badge_;
    QRectF noticeBox_;
    QRectF waitingBox_;
    QRectF actingBox_;
    double bottomDividerY_ = 0;
};

}  // namespace quorvane
