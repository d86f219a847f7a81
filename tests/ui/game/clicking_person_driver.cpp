/*
 * Plays a scripted person's decisions as mouse clicks on the screen's widgets, looking each one up
 * afresh after the event loop has settled. Control enters at carryOut, which turns a decision into
 * lookups and clicks. A plain click only settles the screen afterwards, while clickAndFinish also
 * runs the match's virtual clock until the work the click started has ended. The plain form serves
 * steps whose work may pause for a further decision. A missing widget is recorded as a test
 * failure and the rest of that decision is dropped.
 */
#include "clicking_person_driver.h"
#include "support/active_mode.h"

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QScrollArea>
#include <QTest>

#include "content/damage_kind_display.h"
#include "foundation/task_guard.h"
#include "support/virtual_time.h"
#include "ui/game/discard_card_row.h"
#include "ui/game/game_board_widget.h"
#include "ui/game/hand_area_widget.h"
#include "ui/game/hand_limit_discard_dialog.h"
#include "ui/game/player_panel.h"
#include "ui/game/poker_gambit_dialog.h"
#include "ui/game/selection_popup.h"
#include "ui/game/socket_slot_dialog.h"
#include "ui/game/socket_slot_tile.h"
#include "ui/game/socket_zones_widget.h"
#include "ui/game/unified_game_screen_body.h"

namespace quorvane::testing {

namespace {

// Lets the body recompute (once per turn of the event loop) and the dialogs open.
void settleScreen() {
    // One turn's events may post more for the next, such as a recompute that then opens a dialog,
    // so a single turn would not be enough.
    for (int turn = 0; turn < 3; ++turn) {
        QCoreApplication::processEvents();
        // processEvents called like this, outside a running event loop, does not carry out
        // deleteLater. Without this line closed dialogs and their buttons would linger and could
        // still be found by findChildren.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Lets virtual time pass in steps of `step` ms until the tasks the click started have ended (at most
// 60 s), or until the match asks the person to discard to the hand limit: the task that waits for that
// discard ends only with the person's next decision. Only the click's own tasks count: another match of
// the process (the peer's window, a server's copy) may wait on the person's next decision, which comes
// only after this wait.
QCoro::Task<void> untilClickTasksEnd(Clock& clock, const DetachedTaskTally& started,
                                     const UnifiedGameController& controller, int step,
                                     const std::function<bool()>& answerAwaited) {
    // The conditions are read before the first delay, so a click that started nothing costs no
    // virtual time. With a step of 50 the limit allows 1,200 looks. An empty answerAwaited is
    // tested before the call because calling an empty std::function throws.
    for (int waited = 0; waited < 60'000 && started.live() > 0 && !controller.personInput().discardRequestSeat() &&
                         !(answerAwaited && answerAwaited());
         waited += step)
        co_await clock.delay(step);
}

// Lets virtual time pass until the condition holds (at most 10 s).
template <typename Condition>
QCoro::Task<void> untilOnClock(Clock& clock, Condition condition) {
    // At most 200 looks, 50 ms apart. The screen is settled after each delay so that the condition
    // reads widgets that have caught up with the clock. Running out of time is not reported here,
    // so a caller that needs the condition checks it again, as pickPoker does.
    for (int waited = 0; waited < 10'000 && !condition(); waited += 50) {
        co_await clock.delay(50);
        settleScreen();
    }
}

}  // namespace

// The tally is discarded on return, so the tasks this click starts run on without being waited
// for.
void ClickingPersonDriver::click(QWidget* widget, QPoint at) const {
    DetachedTaskTally started;
    click(widget, at, started);
}

void ClickingPersonDriver::click(QWidget* widget, QPoint at, DetachedTaskTally& started) const {
    QWidget* target = widget;
    QPoint point = at;
    if (throughWindow) {
        // Where a person's pointer would land: the topmost widget of the window at that point.
        QWidget* window = widget->window();
        // The point goes through window coordinates because the widget that takes the click has
        // its own origin. For a widget at (100, 50) and a click at (10, 10) this gives (110, 60);
        // a cover whose corner is at (105, 55) then receives (5, 5).
        const QPoint inWindow = widget->mapTo(window, at);
        QWidget* top = window->childAt(inWindow);
        // childAt gives null where no child lies under the point, and the window itself takes the
        // click.
        target = top ? top : window;
        point = target->mapFrom(window, inWindow);
    }
    QTest::mouseClick(target, Qt::LeftButton, {}, point);
    // The widgets start a click's work as they take the click.
    started.close();
    settleScreen();
}

void ClickingPersonDriver::clickAndFinish(QWidget* widget, QPoint at) {
    DetachedTaskTally started;
    click(widget, at, started);
    // The step is held at 1 or more: with 0 the waited time would never grow and the limit of 60 s
    // could not end the wait.
    runTask(untilClickTasksEnd(clock_, started, controller_, std::max(1, waitStepMs), answerAwaited));
    // The tasks that just ended may have changed the match, so the screen is brought up to date
    // once more before the next lookup.
    settleScreen();
}

void ClickingPersonDriver::clickCell(Position cell) {
    GameBoardWidget* board = body_.board();
    clickAndFinish(board, board->geometry().cellRect(cell).center().toPoint());
}

void ClickingPersonDriver::clickHandCard(int index) {
    HandAreaWidget* hand = body_.hand();
    const QRectF box = hand->cardRect(index);
    if (box.isEmpty()) {
        ADD_FAILURE() << "hand card " << index << " is not shown";
        return;
    }
    // A click on the selected card puts it back: it is chosen afresh.
    if (controller_.interaction()->selection().selectedCardIndex == index &&
        !modeOr<input_mode::DiscardCostSelection>(*controller_.interaction()).card)
        click(hand, box.center().toPoint());
    // With card 2 selected, asking for card 2 sends two clicks, off and on again, while asking for
    // card 3 sends just this one. While a card's discard cost is being chosen the first click is
    // left out, so each card asked for gets exactly one.
    click(hand, box.center().toPoint());
}

void ClickingPersonDriver::clickHandCardOnce(int index) {
    HandAreaWidget* hand = body_.hand();
    const QRectF box = hand->cardRect(index);
    if (box.isEmpty()) {
        ADD_FAILURE() << "hand card " << index << " is not shown";
        return;
    }
    clickAndFinish(hand, box.center().toPoint());
}

void ClickingPersonDriver::clickButton(GameActionButton* button) {
    clickAndFinish(button, button->rect().center());
}

// Disabled buttons are passed over too, so pressing one fails as if it were not there. The match
// is a case-sensitive prefix: "ATTACK" also finds "ATTACK...". A button inside a hidden parent
// does not count as visible.
GameActionButton* ClickingPersonDriver::buttonStartingWith(const QString& label) const {
    for (GameActionButton* button : body_.findChildren<GameActionButton*>())
        if (button->isVisible() && button->isEnabled() && button->text().startsWith(label))
            return button;
    return nullptr;
}

// Goes by the exact object name, which carries the index, so that one ability or item can be told
// from another whatever the labels say. It settles first because callers have just clicked the
// unit's cell.
GameActionButton* ClickingPersonDriver::namedPopupButton(const QString& name) const {
    settleScreen();
    for (GameActionButton* button : body_.popup()->findChildren<GameActionButton*>())
        if (button->isVisible() && button->isEnabled() && button->objectName() == name)
            return button;
    return nullptr;
}

// Settles before the lookup so that buttons brought up by the previous click are found, and waits
// for the work afterwards, so a caller may click the next thing at once.
void ClickingPersonDriver::press(const QString& label) {
    settleScreen();
    GameActionButton* button = buttonStartingWith(label);
    if (!button) {
        ADD_FAILURE() << "no button " << label.toStdString();
        return;
    }
    clickAndFinish(button, button->rect().center());
}

// A targeting strip's CANCEL, or else a click on a cell no mode offers.
void ClickingPersonDriver::cancel() {
    settleScreen();
    if (GameActionButton* button = buttonStartingWith(QStringLiteral("CANCEL")))
        return click(button, button->rect().center());
    const UnifiedGameController& c = controller_;
    const BoardInteraction& input = *c.interaction();
    // Takes the first cell, row by row from (0, 0), that holds no unit and is no target of the
    // three modes. A unit's cell could select that unit, and an allowed cell would carry out the
    // targeting instead of leaving it.
    for (int row = 0; row < 15; ++row)
        for (int col = 0; col < 15; ++col) {
            const Position cell{row, col};
            if (!c.match().state().getUnitAt(cell) && !modeOr<input_mode::CellTargeting>(input).allows(cell) &&
                !modeOr<input_mode::AbilityPlacementTargeting>(input).allows(cell) &&
                !modeOr<input_mode::BattleAbilityTargeting>(input).allows(cell))
                return clickCell(cell);
        }
}

void ClickingPersonDriver::carryOut(const PersonDecision& decision) {
    using Kind = PersonDecision::Kind;
    // The previous decision may have left events pending; the lookups below need the screen as it
    // is after them.
    settleScreen();
    switch (decision.kind) {
        case Kind::keepHand:
            return press(QStringLiteral("KEEP HAND"));
        case Kind::tapCell:
            return clickCell(decision.cell);
        case Kind::castCard: {
            clickHandCard(decision.index);
            settleScreen();
            // A card played for a tribute offers TRIBUTE in place of CAST. The click is not waited
            // out, as a unit's play then stands until its cell is tapped, which is a later
            // decision.
            GameActionButton* cast = buttonStartingWith(QStringLiteral("CAST"));
            if (!cast)
                cast = buttonStartingWith(QStringLiteral("TRIBUTE"));
            if (cast)
                return click(cast, cast->rect().center());
            // The popup refuses the play (no flow, no target, no cell): the card is put back.
            if (GameActionButton* close = buttonStartingWith(QStringLiteral("CLOSE")))
                click(close, close->rect().center());
            // Reached without a failure: a refused play is an accepted outcome here, unlike a
            // missing button in press.
            return;
        }
        case Kind::socketCard: {
            clickHandCard(decision.index);
            press(QStringLiteral("SOCKET"));
            // press has already waited and settled, so a dialog opened by SOCKET exists by now.
            SocketSlotDialog* dialog = body_.socketDialog();
            if (!dialog) {
                ADD_FAILURE() << "no socket slot dialog";
                return;
            }
            return click(dialog->slotButton(decision.slot), dialog->slotButton(decision.slot)->rect().center());
        }
        case Kind::useUnitAbility: {
            clickCell(decision.unit->position);
            GameActionButton* use = namedPopupButton(QStringLiteral("ability:%1").arg(decision.index));
            if (!use) {
                ADD_FAILURE() << "no USE of ability " << decision.index;
                return;
            }
            // Not waited out, since an ability with a discard cost goes on only after the card is
            // chosen and confirmed below.
            click(use, use->rect().center());
            if (decision.indices.empty())
                return;
            // A discard cost: the card is chosen in the popup's list of the hand, then confirmed.
            const auto& rows = body_.popup()->panels();
            // Only the first index is used. A negative one turns into a huge unsigned number and
            // is caught by the range check below.
            const auto row = static_cast<std::size_t>(decision.indices.front());
            if (row >= rows.size()) {
                ADD_FAILURE() << "no hand card " << row << " to discard";
                return;
            }
            click(rows[row], rows[row]->rect().center());
            return press(QStringLiteral("CONFIRM"));
        }
        case Kind::useItem: {
            clickCell(decision.unit->position);
            GameActionButton* use = namedPopupButton(QStringLiteral("item:%1").arg(decision.slot));
            if (!use) {
                ADD_FAILURE() << "no USE of the item in slot " << decision.slot;
                return;
            }
            return click(use, use->rect().center());
        }
        case Kind::useBattleAbility:
            if (!buttonStartingWith(QStringLiteral("ABILITY")))
                clickCell(decision.unit->position);
            // The unit's cell is clicked above only if the button is not on screen yet. Move,
            // attack and wait follow the same pattern.
            return press(QStringLiteral("ABILITY"));
        case Kind::chooseAbilityCost:
            // Here the index holds the amount of Flow: 2 looks for a label starting with "2 Flow",
            // which "12 Flow" does not match.
            return press(QStringLiteral("%1 Flow").arg(decision.index));
        case Kind::confirmTribute:
            return press(QStringLiteral("SUMMON"));
        case Kind::confirmDiscardCost:
            // The clicks on the hand are all that is sent; no button is pressed afterwards. This
            // relies on clickHandCard leaving out its extra click while a discard cost is being
            // chosen.
            for (const int index : decision.indices)
                clickHandCard(index);
            return;
        case Kind::cancelMode:
            return cancel();
        case Kind::discardToHandLimit: {
            HandLimitDiscardDialog* dialog = body_.discardDialog();
            if (!dialog) {
                ADD_FAILURE() << "no hand-limit discard dialog";
                return;
            }
            // A missing row returns before the confirm button is reached, so an incomplete choice
            // is not confirmed.
            for (const int index : decision.indices) {
                DiscardCardRow* row = dialog->row(index);
                if (!row) {
                    ADD_FAILURE() << "no discard row " << index;
                    return;
                }
                // A row scrolled out of the list has something else at its place in the window,
                // which would take the click when throughWindow is on. Settling lets the scroll
                // take effect before the point is mapped.
                dialog->list()->ensureWidgetVisible(row);
                settleScreen();
                click(row, row->rect().center());
            }
            return click(dialog->confirmButton(), dialog->confirmButton()->rect().center());
        }
        case Kind::dismissPoker:
            // The dialog closes by itself once it has shown the result.
            runTask(untilOnClock(clock_, [this] { return !controller_.dialogs().pendingPokerGambit(); }));
            return settleScreen();
        case Kind::pickPoker: {
            runTask(
                untilOnClock(clock_, [this] { return body_.pokerDialog() && body_.pokerDialog()->pickingEnabled(); }));
            // Fetched again because the wait can also end by running out of time, with no dialog
            // or with picking still disabled.
            PokerGambitDialog* dialog = body_.pokerDialog();
            if (!dialog || !dialog->pickingEnabled()) {
                ADD_FAILURE() << "no poker hand to pick from";
                return;
            }
            for (const int index : decision.indices)
                click(dialog, dialog->rowRect(true, index).center().toPoint());
            return click(dialog->confirmButton(), dialog->confirmButton()->rect().center());
        }
        case Kind::pickSocket:
        case Kind::pickDualSocket: {
            // The owner picks whose socket zone is searched, as a slot number alone does not say
            // which player's socket is meant.
            SocketSlotTile* tile = body_.playerPanel()->sockets(decision.owner == Player::player2)->tile(decision.slot);
            if (!tile->isVisible()) {
                ADD_FAILURE() << "socket " << decision.slot << " is not shown";
                return;
            }
            return click(tile, tile->tileRect().center().toPoint());
        }
        case Kind::continueStandby:
            return press(QStringLiteral("CONTINUE"));
        case Kind::passResponse:
            return press(QStringLiteral("PASS"));
        case Kind::move:
            if (!buttonStartingWith(QStringLiteral("MOVE")))
                clickCell(decision.unit->position);
            press(QStringLiteral("MOVE"));
            // press has waited for its work and settled, so the cell is clicked only after the
            // screen has taken up the move.
            return clickCell(decision.cell);
        case Kind::attack:
            if (!buttonStartingWith(QStringLiteral("ATTACK")))
                clickCell(decision.unit->position);
            if (decision.manifest) {
                // The longer label makes sure the button that leads to the kinds is meant. The
                // kind is then pressed by its display name in capitals, since the label match is
                // case-sensitive.
                press(QStringLiteral("ATTACK..."));
                // A sole kind in reach is chosen by itself.
                if (!controller_.interaction()->selection().showAttacks)
                    press(QString::fromStdString(getManifestDisplayName(*decision.manifest)).toUpper());
            } else {
                press(QStringLiteral("ATTACK"));
            }
            return clickCell(decision.cell);
        case Kind::wait:
            if (!buttonStartingWith(QStringLiteral("WAIT")))
                clickCell(decision.unit->position);
            return press(QStringLiteral("WAIT"));
        case Kind::endTurn:
            return press(QStringLiteral("END TURN"));
        case Kind::placeTrap: {
            clickHandCard(decision.index);
            settleScreen();
            // As with castCard, a missing button is taken as a refusal and ends the decision
            // without a failure.
            GameActionButton* set = buttonStartingWith(QStringLiteral("SET TRAP"));
            if (!set) {
                // The popup refuses the trap (no flow, no cell): the card is put back.
                if (GameActionButton* close = buttonStartingWith(QStringLiteral("CLOSE")))
                    click(close, close->rect().center());
                return;
            }
            // Not waited out: the trap still needs its cell, which the next click gives and then
            // waits for.
            click(set, set->rect().center());
            return clickCell(decision.cell);
        }
    }
}

}  // namespace quorvane::testing
