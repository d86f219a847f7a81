#pragma once

#include <vector>

#include <QPointer>
#include <QWidget>

class QScrollArea;

#include "controller/match_view.h"

namespace quorvane {

class DiscardCardRow;
class GameActionButton;
class DiscardInput;
class GameScreenActions;

// The picks of the hand-limit discard: tapping a picked card drops it; with one card to discard a tap
// moves the pick; otherwise a tap adds the card, dropping the oldest pick when `needed` are picked.
std::vector<int> toggleDiscardPick(std::vector<int> picks, int index, int needed);

// The in-window dialog of the hand-limit discard (a tap outside it does nothing): the hand as a scrolling
// list of rows to pick, the counter, "Back to Game" (answers false) and the confirm button, which discards through the
// controller (one checked, logged and sent "discard" action) and so answers true. Closes itself once
// answered; destroyed unanswered (its screen closing), it answers false.
class HandLimitDiscardDialog : public QWidget {
    Q_OBJECT

public:
    HandLimitDiscardDialog(MatchView view, GameScreenActions& actions, DiscardInput& input, QWidget* parent);
    ~HandLimitDiscardDialog() override;

    int needed() const;
    const std::vector<int>& picks() const { return picks_; }
    void toggle(int index);
    void confirm();
    void backToGame();
    GameActionButton* confirmButton() const { return confirm_; }
    GameActionButton* backButton() const { return back_; }
    // The row of the card at a hand index (null outside the hand) and the list that scrolls them.
    DiscardCardRow* row(int index) const;
    QScrollArea* list() const { return list_; }
    QRectF box() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void refreshButtons();
    QRectF listRect() const;
    void close(bool discarded);

    MatchView view_;
    GameScreenActions& actions_;
    DiscardInput& input_;
    // Empties when the controller behind the view and the actions goes.
    QPointer<const QObject> alive_;
    std::vector<int> picks_;
    GameActionButton* confirm_;
    GameActionButton* back_;
    QScrollArea* list_;
    std::vector<DiscardCardRow*> rows_;
    bool answered_ = false;
};

}  // namespace quorvane
