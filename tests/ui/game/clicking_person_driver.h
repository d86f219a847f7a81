#pragma once

#include <functional>

#include <QPoint>
#include <QString>

#include "support/scripted_person.h"

class QWidget;

namespace quorvane {
class DetachedTaskTally;
class GameActionButton;
class UnifiedGameController;
class UnifiedGameScreenBody;
}  // namespace quorvane

namespace quorvane::testing {

// Carries out the scripted person's decisions by clicks on the game screen's real widgets: board cells
// at the rectangles of the board's geometry, hand cards at the hand strip's boxes, and the buttons of the
// selection popup, the prompts, the action panel and the dialogs. A decision the screen offers no way to
// make fails the test.
class ClickingPersonDriver {
public:
    // `clock` is the match's: a click's work that runs on (an attack, an ability) is waited for on it, as
    // the controller driver waits for the operation it calls.
    ClickingPersonDriver(UnifiedGameScreenBody& body, const UnifiedGameController& controller, Clock& clock)
        : body_(body), controller_(controller), clock_(clock) {}
    void carryOut(const PersonDecision& decision);

    // Single clicks for tests that click what the screen offers: a board cell, a hand card as it is (a
    // click on the selected card puts it back) and a button; each waits until the work it started ended.
    void clickCellAt(Position cell) { clickCell(cell); }
    void clickHandCardOnce(int index);
    void clickButton(GameActionButton* button);
    void clickWidget(QWidget* widget, QPoint at) { clickAndFinish(widget, at); }

    // How often (virtual ms) the work a click started is looked at while waiting for its end; a whole
    // match waits in coarser steps.
    int waitStepMs = 1;
    // Each click goes to the topmost widget of the window at its point, as a person's would: whatever
    // covers the aimed widget takes it. Off, a click goes straight to the aimed widget.
    bool throughWindow = false;
    // True while the screen waits for the person's answer to something beside the match (a story's line):
    // the work a click started is not waited for then, since it goes on only after that answer.
    std::function<bool()> answerAwaited;

private:
    void click(QWidget* widget, QPoint at) const;
    // Counts on `started` the tasks the click starts.
    void click(QWidget* widget, QPoint at, DetachedTaskTally& started) const;
    void clickCell(Position cell);
    // Clicks and waits until the work the click started has ended.
    void clickAndFinish(QWidget* widget, QPoint at);
    void clickHandCard(int index);
    // The first visible button of the popup, the prompts, the action panel or an open dialog whose label
    // starts with `label`.
    GameActionButton* buttonStartingWith(const QString& label) const;
    void press(const QString& label);
    // The enabled button of the selection popup with that object name ("ability:0", "item:1"), or null.
    GameActionButton* namedPopupButton(const QString& name) const;
    void cancel();

    UnifiedGameScreenBody& body_;
    // The controller behind the body's match: what the driver waits for is read there.
    const UnifiedGameController& controller_;
    Clock& clock_;
};

}  // namespace quorvane::testing
