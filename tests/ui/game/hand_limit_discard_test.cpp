/*
 * Follows a hand-limit discard from the turn loop's question to its answer. The fixture's ask()
 * opens the request as the turn loop would and returns a task; a test then takes the request from
 * the person's input, as the screen does, and answers it through the controller, the dialog or the
 * loss of the screen body. The task yields true after a discard and false when the person goes
 * back or the screen is gone. Separate tests cover the rule for toggling picks and how the match
 * result is decided.
 */
#include <gtest/gtest.h>

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "controller/controller_fixture.h"
#include "net/game_action_message.h"
#include "support/game_manager_probe.h"
#include "support/unit_fixtures.h"
#include "ui/game/discard_card_row.h"
#include "ui/game/game_result_banner.h"
#include "ui/game/hand_limit_discard_dialog.h"
#include "ui/game/selection_popup.h"
#include "ui/game/unified_game_screen_body.h"
#include "ui/ui_test_fixture.h"

namespace quorvane::testing {
namespace {

TEST(HandLimitDiscardPicks, PicksNeverExceedTheNumberToDiscard) {
    struct Case {
        std::vector<int> picks;
        int tapped;
        int needed;
        std::vector<int> after;
    };
    // Picks stay in the order they were tapped. Tapping a picked card removes it; tapping a new
    // one when the number is reached drops the oldest, so {1, 3, 4} with 6 tapped and 3 needed
    // becomes {3, 4, 6}.
    for (const Case& c : {Case{{}, 2, 1, {2}}, Case{{2}, 5, 1, {5}}, Case{{2}, 2, 1, {}}, Case{{1, 3}, 4, 3, {1, 3, 4}},
                          Case{{1, 3, 4}, 6, 3, {3, 4, 6}}, Case{{1, 3, 4}, 3, 3, {1, 4}}})
        EXPECT_EQ(toggleDiscardPick(c.picks, c.tapped, c.needed), c.after);
}

// A person holding eight cards asked by the turn loop to discard down to the hand limit.
class HandLimitDiscardTest : public UiTest {
protected:
    HandLimitDiscardTest() : match(time.clock()) {
        match.harness.sendActionsTo(sent);
        std::vector<std::shared_ptr<const CardModel>> hand;
        // Each id carries the card's starting index, so the checks below can tell which cards left
        // the hand and in what order.
        for (int index = 0; index < 8; ++index) {
            UnitCardRecipe recipe;
            recipe.id = "card_" + std::to_string(index);
            hand.push_back(makeUnitCard(recipe));
        }
        match.state().player1.hand = hand;
    }
    // The request is already open when this returns, before the task is awaited, which is why
    // tests can take it straight away. The task completes only once the request is answered.
    QCoro::Task<bool> ask() {
        TurnManager& turns = GameManagerProbe::turns(match.harness->match());
        return std::move(*GameManagerProbe::turnHooks(turns).handLimitDiscard(match.state().player1));
    }
    // Collects the card ids of the sent discard actions, one string per action; cards discarded
    // together share one string, joined by commas.
    std::vector<std::string> discardActions() const {
        std::vector<std::string> ids;
        for (const GameMessage& message : sent)
            if (const auto* action = message.getIf<GameActionMessage>(); action && action->action == "discard")
                ids.push_back(action->cardId.value_or(""));
        return ids;
    }

    PersonMainPhase match;
    std::vector<GameMessage> sent;
};

TEST_F(HandLimitDiscardTest, TheControllerChecksDiscardsHighestFirstSendsOneActionAndAnswersTrue) {
    auto answer = ask();
    UnifiedGameController& c = *match.harness;
    ASSERT_EQ(c.personInput().takeDiscardRequest(), &match.state().player1);
    EXPECT_EQ(c.personInput().takeDiscardRequest(), nullptr) << "taken once";
    // Eight cards against a limit of six leave two to discard, so a single pick is refused.
    EXPECT_EQ(c.personInput().discardForHandLimit({1}), "Select 2 card(s) to discard");
    EXPECT_EQ(c.personInput().discardForHandLimit({1, 1}), "A card was chosen twice");
    // Index 8 is one past the end of a hand of eight.
    EXPECT_EQ(c.personInput().discardForHandLimit({1, 8}), "No such card in hand");
    EXPECT_EQ(match.state().player1.hand.size(), 8u) << "a refusal changes nothing";
    EXPECT_TRUE(discardActions().empty());

    // The zero timer fires inside the event loop that runTask turns, so the answer arrives while
    // the task is being awaited.
    QTimer::singleShot(0, [&c] { EXPECT_EQ(c.personInput().discardForHandLimit({1, 4}), std::nullopt); });
    EXPECT_TRUE(runTask(std::move(answer)));
    const PlayerState& player = match.state().player1;
    ASSERT_EQ(player.hand.size(), 6u);
    // Without indices 1 and 4 the hand is cards 0, 2, 3, 5, 6, 7, so position 1 holds card_2 and
    // position 3 holds card_5.
    EXPECT_EQ(player.hand[1]->id, "card_2");
    EXPECT_EQ(player.hand[3]->id, "card_5");
    ASSERT_EQ(player.scrapPile.size(), 2u);
    // The higher index goes first: removing 1 before 4 would shift the hand and make index 4 point
    // at card_5.
    EXPECT_EQ(player.scrapPile[0]->id, "card_4");
    EXPECT_EQ(player.scrapPile[1]->id, "card_1");
    EXPECT_EQ(discardActions(), std::vector<std::string>{"card_4,card_1"});
    EXPECT_EQ(c.personInput().discardForHandLimit({0, 1}), "No discard is asked for");
}

TEST_F(HandLimitDiscardTest, TheDialogConfirmsThroughTheControllerOrGoesBackWithFalse) {
    auto confirmed = ask();
    UnifiedGameController& c = *match.harness;
    ASSERT_TRUE(c.personInput().takeDiscardRequest());
    QWidget host;
    host.resize(800, 700);
    // The host widget is the parent and so owns the dialog; the test doesn't delete it.
    auto* dialog = new HandLimitDiscardDialog(c, c.actions(), c.personInput(), &host);
    dialog->setGeometry(host.rect());
    host.show();
    EXPECT_EQ(dialog->needed(), 2);
    EXPECT_FALSE(dialog->confirmButton()->isEnabled());
    EXPECT_EQ(dialog->confirmButton()->text(), QStringLiteral("Select 2 More"));
    dialog->toggle(0);
    dialog->toggle(7);
    EXPECT_EQ(dialog->confirmButton()->text(), QStringLiteral("Discard & End Phase"));
    // Passing the button as the timer's context drops the click if the button is destroyed first.
    QTimer::singleShot(0, dialog->confirmButton(), [dialog] { dialog->confirmButton()->click(); });
    EXPECT_TRUE(runTask(std::move(confirmed)));
    EXPECT_EQ(discardActions(), std::vector<std::string>{"card_7,card_0"});

    // The first discard left six cards, which is within the limit. One more makes seven, so there
    // is something to ask about again.
    match.state().player1.hand.push_back(match.state().player1.hand.front());
    auto back = ask();
    ASSERT_TRUE(c.personInput().takeDiscardRequest());
    auto* again = new HandLimitDiscardDialog(c, c.actions(), c.personInput(), &host);
    QTimer::singleShot(0, again->backButton(), [again] { again->backButton()->click(); });
    EXPECT_FALSE(runTask(std::move(back)));
    EXPECT_EQ(match.state().player1.hand.size(), 7u) << "going back keeps the hand";
}

TEST_F(HandLimitDiscardTest, EveryCardOfAHandOfTenCanBeScrolledToAndPickedAt1280x720) {
    auto& hand = match.state().player1.hand;
    // Indices 8 and 9 now repeat card_0 and card_1, and ten cards against the limit of six mean
    // four to discard.
    hand.push_back(hand[0]);
    hand.push_back(hand[1]);
    auto answer = ask();
    UnifiedGameController& c = *match.harness;
    ASSERT_TRUE(c.personInput().takeDiscardRequest());
    QWidget host;
    host.resize(1280, 720);
    auto* dialog = new HandLimitDiscardDialog(c, c.actions(), c.personInput(), &host);
    dialog->setGeometry(host.rect());
    host.show();
    processEvents();
    ASSERT_EQ(dialog->needed(), 4);
    QScrollArea& list = *dialog->list();
    EXPECT_TRUE(dialog->box().contains(QRectF(list.geometry())));
    EXPECT_GT(list.verticalScrollBar()->maximum(), 0) << "ten rows do not fit at once";
    for (int index = 0; index < 10; ++index) {
        DiscardCardRow* row = dialog->row(index);
        ASSERT_NE(row, nullptr);
        list.ensureWidgetVisible(row);
        // Lets the scroll take effect before the row's position is measured.
        processEvents();
        // The row's middle is on screen inside the list, and a click there lands on the row.
        const QPoint middle = row->mapTo(dialog, row->rect().center());
        ASSERT_TRUE(list.geometry().contains(middle)) << index;
        ASSERT_EQ(dialog->childAt(middle), row) << index;
        QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
    }
    // All ten rows were clicked in order, and from the fifth click on the oldest pick gave way to
    // the new one.
    EXPECT_EQ(dialog->picks(), (std::vector<int>{6, 7, 8, 9})) << "the four latest picks";
    EXPECT_TRUE(dialog->row(9)->isChecked());
    EXPECT_FALSE(dialog->row(0)->isChecked());
    QTimer::singleShot(0, dialog->confirmButton(), [dialog] { dialog->confirmButton()->click(); });
    EXPECT_TRUE(runTask(std::move(answer)));
    EXPECT_EQ(match.state().player1.hand.size(), 6u);
    // Highest index first again: 9 and 8 are the repeated card_1 and card_0, followed by 7 and 6.
    EXPECT_EQ(discardActions(), std::vector<std::string>{"card_1,card_0,card_7,card_6"});
}

TEST_F(HandLimitDiscardTest, ARequestTakenByABodyThatIsGoneIsAnsweredFalse) {
    auto answer = ask();
    auto* body = new UnifiedGameScreenBody(match.harness->screen(), {}, {});
    body->refreshNow();  // takes the request; the dialog would open after this frame
    EXPECT_EQ(match.harness->dialogs().pendingDiscardPlayer(), nullptr);
    // The body holds the request by now, so its destruction has to answer it; otherwise the
    // awaited task would have nothing left to complete it.
    delete body;
    EXPECT_FALSE(runTask(std::move(answer)));
}

// Both players and the winner share one name, so only winnerSeat can tell defeat from victory for
// the person in seat 1. The draw case has no winning seat.
TEST_F(HandLimitDiscardTest, TheResultIsDecidedByTheWinningSeatNotByName) {
    UnifiedGameController& c = *match.harness;
    match.state().player1.name = "Alex";
    match.state().player2.name = "Alex";
    c.session().arrangeResult().winnerName = "Alex";
    c.session().arrangeResult().winnerSeat = Player::player2;
    EXPECT_EQ(gameResultType(c), GameResultType::defeat);
    c.session().arrangeResult().winnerSeat = Player::player1;
    EXPECT_EQ(gameResultType(c), GameResultType::victory);
    c.session().arrangeResult().winnerName = "Draw";
    c.session().arrangeResult().winnerSeat.reset();
    EXPECT_EQ(gameResultType(c), GameResultType::draw);
}

}  // namespace
}  // namespace quorvane::testing
