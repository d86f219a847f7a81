/*
 * Drives the poker gambit dialog through its reveal, the winner's picking and its closing, on the
 * fixture's clock. The fixture's open() builds a dialog over two made-up hands and records what
 * its callbacks deliver, while advanceTo() moves the time and lets due timers run. Who wins is set
 * by the comparison handed in, not worked out from the cards. The last test needs no dialog: it
 * checks how a request is turned round for the person on the second seat.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QTest>

#include "controller/controller_fixture.h"
#include "model/card_model.h"
#include "ui/game/poker_gambit_dialog.h"
#include "ui/game/selection_popup.h"
#include "ui/ui_test_fixture.h"

namespace quorvane::testing {
namespace {

// Five hearts with the values 2 to 6, named by prefix and index, so that "own1" in a result tells
// both the hand and the row.
std::vector<PokerCard> hand(const std::string& prefix) {
    std::vector<PokerCard> cards;
    for (int index = 0; index < 5; ++index) {
        auto card = std::make_shared<CardModel>();
        card->name = prefix + std::to_string(index);
        card->type = "unit";
        cards.push_back(PokerCard{index + 2, "hearts", card});
    }
    return cards;
}

class PokerGambitDialogTest : public UiTest {
protected:
    // The dialog takes its size from host, so a test must resize host before it calls this;
    // rowRect() and the clicks depend on that size. host is the parent and owns the dialog. A
    // comparison of 1 means the own hand wins, -1 the enemy's, 0 a tie.
    PokerGambitDialog* open(int comparison, bool noPicking = false) {
        PokerGambitDialog::Hands hands;
        hands.own = hand("own");
        hands.enemy = hand("enemy");
        hands.ownResult.description = "Flush";
        hands.enemyResult.description = "High Card";
        hands.comparison = comparison;
        hands.noPicking = noPicking;
        auto* dialog = new PokerGambitDialog(
            std::move(hands), [this](auto card) { viewed.push_back(card->name); },
            [this](std::optional<std::vector<int>> picks) {
                // Counted apart from the value: an answer without picks is an empty optional, just
                // like the state before any answer, so only the count tells the two apart.
                ++answers;
                answer = std::move(picks);
            },
            &host);
        dialog->setGeometry(host.rect());
        return dialog;
    }
    // Lets the clock reach `ms`, the timers due then included (the last millisecond is waited for
    // alone, so that a step scheduled for `ms` runs before the wait ends).
    void advanceTo(std::int64_t ms) {
        // Time never runs backwards: a moment already reached only lets pending events run, as
        // with the stage at 0.
        if (ms <= elapsed)
            return processEvents();
        // From 400 to 1600 this waits 1199 and then 1. From 399 to 400 only the last millisecond
        // is left, so the first wait is skipped.
        if (ms - elapsed > 1)
            runTask(sleepFor(time.clock(), ms - elapsed - 1));
        runTask(sleepFor(time.clock(), 1));
        elapsed = ms;
        processEvents();
    }

    QWidget host;
    // Counts from the start of the test, not from the opening of a dialog; a second dialog must
    // add its times to it.
    std::int64_t elapsed = 0;
    std::vector<std::string> viewed;
    int answers = 0;
    std::optional<std::vector<int>> answer;
};

// One pair is turned every 400 ms, the first at once, so the fifth shows at 1600. The hand names
// follow 1000 later at 2600, the result 800 after that at 3400, and the dialog closes another 2500
// later at 5900. Most steps are tried one millisecond early as well, to catch a timer that fires
// too soon.
TEST_F(PokerGambitDialogTest, TheStagesFollowTheClockAndALostHandClosesByItself) {
    host.resize(1280, 720);
    PokerGambitDialog* dialog = open(-1);
    struct Stage {
        std::int64_t at;
        int pairs;
        bool names;
        bool result;
    };
    for (const Stage& stage : std::vector<Stage>{{0, 1, false, false},
                                                 {399, 1, false, false},
                                                 {400, 2, false, false},
                                                 {1600, 5, false, false},
                                                 {2599, 5, false, false},
                                                 {2600, 5, true, false},
                                                 {3399, 5, true, false},
                                                 {3400, 5, true, true}}) {
        advanceTo(stage.at);
        SCOPED_TRACE(stage.at);
        EXPECT_EQ(dialog->revealedPairs(), stage.pairs);
        EXPECT_EQ(dialog->handNamesShown(), stage.names);
        EXPECT_EQ(dialog->handNameText(true), stage.names ? QStringLiteral("Flush") : QStringLiteral("???"));
        EXPECT_EQ(dialog->resultShown(), stage.result);
    }
    EXPECT_EQ(dialog->resultText(), QStringLiteral("ENEMY WINS! They add 3 cards to their hand."));
    EXPECT_EQ(dialog->confirmButton(), nullptr);
    // A row of either hand only shows its card.
    QTest::mouseClick(dialog, Qt::LeftButton, {}, dialog->rowRect(true, 1).center().toPoint());
    QTest::mouseClick(dialog, Qt::LeftButton, {}, dialog->rowRect(false, 4).center().toPoint());
    EXPECT_EQ(viewed, (std::vector<std::string>{"own1", "enemy4"}));
    EXPECT_TRUE(dialog->picks().empty());
    advanceTo(5899);
    EXPECT_EQ(answers, 0);
    advanceTo(5900);
    EXPECT_EQ(answers, 1);
    // A lost hand answers with an empty optional, not with an empty list of picks.
    EXPECT_FALSE(answer);
}

TEST_F(PokerGambitDialogTest, AWinnerPicksThreeAndAFourthPickDropsTheEarliest) {
    host.resize(1920, 1080);
    PokerGambitDialog* dialog = open(1);
    // Picking opens with the result stage, so the taps must wait until 3400.
    advanceTo(3400);
    ASSERT_TRUE(dialog->pickingEnabled());
    GameActionButton* confirm = dialog->confirmButton();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->text(), QStringLiteral("Select 3 more cards"));
    const auto tap = [&](int index) {
        QTest::mouseClick(dialog, Qt::LeftButton, {}, dialog->rowRect(true, index).center().toPoint());
    };
    tap(0);
    EXPECT_EQ(confirm->text(), QStringLiteral("Select 2 more cards"));
    tap(1);
    EXPECT_EQ(confirm->text(), QStringLiteral("Select 1 more card"));
    EXPECT_FALSE(confirm->isEnabled());
    // The third tap makes the picks 0, 1, 2; the fourth pushes out 0, the first one tapped, and
    // leaves 1, 2, 3.
    tap(2);
    tap(3);
    EXPECT_EQ(dialog->picks(), (std::vector<int>{1, 2, 3}));
    // A tap on a picked row takes it back, which frees a place, so the next tap on 4 drops
    // nothing.
    tap(2);
    EXPECT_EQ(dialog->picks(), (std::vector<int>{1, 3}));
    tap(4);
    EXPECT_EQ(confirm->text(), QStringLiteral("Add to Hand (3/3)"));
    ASSERT_TRUE(confirm->isEnabled());
    confirm->click();
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(answer, (std::vector<int>{1, 3, 4}));
    // No auto-close follows a confirmed pick.
    advanceTo(10'000);
    // At 10000 the 5900 at which an unanswered dialog closes is long past; a timer still alive
    // would have made this 2.
    EXPECT_EQ(answers, 1);
}

TEST_F(PokerGambitDialogTest, AWinWithoutPickingAndATieCloseByThemselves) {
    host.resize(1280, 720);
    for (const int comparison : {1, 0}) {
        SCOPED_TRACE(comparison);
        // Reset for each round, so the count of 1 in the second round also shows that the first
        // dialog does not answer again.
        answers = 0;
        PokerGambitDialog* dialog = open(comparison, comparison == 1);
        // Relative to elapsed, since the second dialog opens only at 5900: its result comes at
        // 9300 and its close at 11800.
        advanceTo(elapsed + 3400);
        EXPECT_FALSE(dialog->pickingEnabled());
        // The winner's button is there even when picking is off, but its text stays at three cards
        // to go.
        if (comparison == 1) {
            EXPECT_EQ(dialog->confirmButton()->text(), QStringLiteral("Select 3 more cards"));
        }
        advanceTo(elapsed + 2500);
        EXPECT_EQ(answers, 1);
        EXPECT_FALSE(answer);
    }
}

// For the second seat the hands and their results change places and the comparison changes sign,
// so -1 in the request becomes a win, 1. The first seat gets the request as it stands.
TEST(PokerGambitSeatTest, APersonOnTheSecondSeatSeesTheirOwnHandAsTheirs) {
    PokerGambitState request;
    request.playerCards = hand("first");
    request.opponentCards = hand("second");
    request.playerResult.description = "Pair";
    request.opponentResult.description = "Straight";
    request.comparison = -1;
    const PokerGambitDialog::Hands second = PokerGambitDialog::forSeat(request, Player::player2, false);
    EXPECT_EQ(second.own.front().card->name, "second0");
    EXPECT_EQ(second.ownResult.description, "Straight");
    EXPECT_EQ(second.comparison, 1);
    EXPECT_FALSE(second.noPicking);
    const PokerGambitDialog::Hands first = PokerGambitDialog::forSeat(request, Player::player1, false);
    EXPECT_EQ(first.own.front().card->name, "first0");
    EXPECT_EQ(first.comparison, -1);
    // revealOnly alone turns picking off, even for the seat that won.
    request.revealOnly = true;
    EXPECT_TRUE(PokerGambitDialog::forSeat(request, Player::player2, false).noPicking);
}

}  // namespace
}  // namespace quorvane::testing
