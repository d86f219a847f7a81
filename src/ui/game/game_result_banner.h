#pragma once

#include <functional>
#include <string>

#include <QWidget>
#include "controller/match_view.h"

namespace quorvane {

class GameActionButton;
class MessageBar;
class GameScreenActions;

enum class GameResultType { victory, defeat, scenarioComplete, draw };

// The result as the person here sees it, decided by the winning seat (never by names, which two
// players may share): a draw without a winning seat; with a seat played here by a person, victory when
// it won; with none (two computers), victory.
GameResultType gameResultType(const MatchView& view);

// A rating change as the result shows it: "+16", "+0", "-10".
std::string ratingChangeText(int change);

// The end-of-match banner. Full: a dimming layer over the whole game area that takes every click, and in
// its centre a card with the result's icon, title, reason, turns, the rating change, the automatic
// restart's countdown with CANCEL (or a hint), RESTART and BACK, and in a spectated match COPY BATTLE
// LOGS. Minimised: a pill near the top right (icon, short label, chevron) that brings the card back and
// leaves the board to inspect. The controller keeps the minimised flag and the countdown.
class GameResultBanner : public QWidget {
    Q_OBJECT

public:
    GameResultBanner(MatchView matchView, GameScreenActions& actions, std::function<void()> onRestart,
                     std::function<void()> onBack, QWidget* parent);

    void refresh();
    bool isMinimized() const { return minimized_; }
    GameActionButton* restartButton() const { return restart_; }
    GameActionButton* backButton() const { return back_; }
    GameActionButton* minimizeButton() const { return minimize_; }
    // Shown while the automatic restart counts down.
    GameActionButton* cancelButton() const { return cancel_; }
    // Only in a spectated match.
    GameActionButton* copyLogsButton() const { return copyLogs_; }
    // Puts the battle-log text on the clipboard and confirms it in the message bar; with no entries it
    // says so and leaves the clipboard alone.
    void copyBattleLogs();
    // The message bar at the foot of the banner's parent.
    MessageBar* messageBar() const { return message_; }
    // "ELO: <new> (<change>)" once an online result's rating change is known, else empty.
    QString ratingLine() const;
    // The banner's own box in the parent's coordinates for a parent of that size: the whole parent in
    // the full form, the pill in the minimised one.
    QRect bannerRect(QSize parent) const;
    // The full form's card, in the banner's coordinates.
    QRectF cardRect() const;
    // The reason's line as the card shows it in `width` pixels: whole, with only the players' names in it cut
    // to leave it room (empty without a reason).
    QString reasonLine(double width) const;
    // The width the card gives the reason's line.
    double reasonWidth() const { return cardLayout().reason.width() - 32; }

protected:
    bool countdownRunning() const;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Where the full form's parts go, top to bottom, in the banner's coordinates.
    struct CardLayout {
        QRectF card;
        QRectF icon, title, reason, turns, rating, countdown, hint;
        double buttonsTop = 0;
        double copyTop = 0;
    };
    CardLayout cardLayout() const;
    void paintFull(QPainter& painter, const MatchView& seen);
    void paintMinimized(QPainter& painter, const MatchView& seen);
    QString pillLabel() const;
    MatchView view() const;

    MatchView view_;
    GameScreenActions& actions_;
    bool minimized_ = false;
    GameActionButton* restart_ = nullptr;
    GameActionButton* back_ = nullptr;
    GameActionButton* minimize_ = nullptr;
    GameActionButton* cancel_ = nullptr;
    GameActionButton* copyLogs_ = nullptr;
    MessageBar* message_ = nullptr;
};

}  // namespace quorvane
