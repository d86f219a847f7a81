/*
 * Checks the card detail dialog, first alone on a plain host and then opened from the hand strip
 * of a running match. The first fixture passes options straight to the dialog and reads its
 * labels, buttons and scroll area by object name or accessor. The second drives the hand widget
 * and follows the effect into selection, hand, scrap pile and action log. Events are processed
 * after opening or closing a dialog, before its state is read.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "controller/controller_fixture.h"
#include "support/unit_fixtures.h"
#include "ui/game/card_detail/card_detail_dialog.h"
#include "ui/game/hand_area_widget.h"
#include "ui/game/unified_game_screen_body.h"
#include "ui/ui_test_fixture.h"

namespace quorvane::testing {
namespace {

// Builds a card whose height in the dialog grows with the number of effects. The name and
// description stay the same, so tests can match the text.
std::shared_ptr<const CardModel> unitWith(int effects, std::string description = "Guards the gate.") {
    return makeUnitCard({.id = "guard", .name = "Gate Guard", .speed = 1500, .move = 2, .attackRange = 1},
                        [effects, description](CardModel& card) {
                            card.description = description;
                            card.rarity = "rare";
                            card.cardNumber = "C01/001";
                            for (int index = 0; index < effects; ++index) {
                                CardEffect effect = makeEffect("on_play", "heal");
                                effect.description = "Heals an ally by two and then some more words to wrap.";
                                card.effects.push_back(effect);
                            }
                        });
}

// A missing label gives an empty string, so an isEmpty() check passes both when the label is
// absent and when it is blank.
QString detailLabelText(const QWidget& root, const QString& name) {
    const auto* label = root.findChild<QLabel*>(name);
    return label ? label->text() : QString();
}

class CardDetailTest : public UiTest {
protected:
    CardDetailTest() {
        host.resize(1280, 720);
        host.show();
    }
    CardDetailDialog* open(CardDetailOptions options) {
        CardDetailDialog* dialog = CardDetailDialog::show(&host, std::move(options));
        processEvents();
        return dialog;
    }
    QWidget host;
};

TEST_F(CardDetailTest, EffectsTakeThePlaceOfTheDescriptionAndSpeedReadsInThousands) {
    CardDetailDialog* plain = open({.card = unitWith(0)});
    EXPECT_EQ(detailLabelText(*plain, "descriptionText"), QStringLiteral("Guards the gate."));
    EXPECT_FALSE(plain->findChild<QWidget*>("detailEffects"));
    // A speed of 1500 is divided by a thousand and reads 1.5k; the range of 1 stays a plain
    // number.
    EXPECT_EQ(detailLabelText(*plain, "statSPD"), QStringLiteral("1.5k"));
    EXPECT_EQ(detailLabelText(*plain, "statRNG"), QStringLiteral("1"));
    EXPECT_FALSE(plain->playButton());
    EXPECT_FALSE(plain->discardButton());
    // The first dialog is closed before the second is opened on the same host.
    plain->dismiss();

    CardDetailDialog* effects = open({.card = unitWith(1)});
    EXPECT_TRUE(effects->findChild<QWidget*>("detailEffects"));
    EXPECT_TRUE(detailLabelText(*effects, "descriptionText").isEmpty());
}

// Twelve wrapped effects are more than the box can hold. The text must scroll, the box must stay
// within 600 of the host's 720 pixels, and both buttons must remain inside it.
TEST_F(CardDetailTest, ATallCardScrollsWhileItsButtonsStayInReach) {
    int discarded = 0;
    CardDetailDialog* dialog = open({.card = unitWith(12),
                                     .canAfford = false,
                                     .showPlayButton = true,
                                     .showDiscardButton = true,
                                     .onDiscard = [&discarded] { ++discarded; }});
    EXPECT_LE(dialog->box()->height(), 600);
    EXPECT_GT(dialog->scrollArea()->verticalScrollBar()->maximum(), 0);
    for (QPushButton* button : {dialog->discardButton(), dialog->playButton()}) {
        ASSERT_TRUE(button);
        EXPECT_TRUE(button->isVisible());
        // isVisible() stays true for a button pushed beyond the box, so its rectangle is mapped
        // into the box's coordinates and checked for containment.
        const QRect inBox(button->mapTo(dialog->box(), QPoint(0, 0)), button->size());
        EXPECT_TRUE(dialog->box()->rect().contains(inBox)) << button->accessibleName().toStdString();
    }
    EXPECT_FALSE(dialog->playButton()->isEnabled());
    EXPECT_EQ(dialog->playButton()->accessibleName(), QStringLiteral("Can't Afford"));
    // Turns null when the dialog is destroyed. After the click the test looks only at this
    // pointer, since the raw one may dangle once events have been processed.
    QPointer<CardDetailDialog> alive(dialog);
    QTest::mouseClick(dialog->discardButton(), Qt::LeftButton);
    EXPECT_EQ(discarded, 1);
    processEvents();
    EXPECT_FALSE(alive);
}

// The hand strip of a person's main phase opens the detail of a card.
class HandDetailTest : public UiTest {
protected:
    // The hands are filled before the body is built, then the body is refreshed at once so that
    // the card rectangles exist before a test clicks on them.
    HandDetailTest() : match(time.clock()) {
        match.state().player1.hand = {unitWith(0), unitWith(1)};
        match.state().player2.hand = {unitWith(0)};
        body =
            std::make_unique<UnifiedGameScreenBody>(match.harness->screen(), nullptr, UnifiedGameScreenBody::Options{});
        body->resize(1280, 720);
        body->show();
        body->refreshNow();
        processEvents();
    }
    QList<CardDetailDialog*> dialogs() const { return body->findChildren<CardDetailDialog*>(); }
    // The card's rectangle is in the hand widget's own coordinates, which is what the simulated
    // click expects.
    void doubleClickCard(int index) {
        HandAreaWidget* hand = body->hand();
        QTest::mouseDClick(hand, Qt::LeftButton, {}, hand->cardRect(index).center().toPoint());
        processEvents();
    }

    // Declared before the body, so it is destroyed after it: the body is built on this match's
    // screen and must go first.
    PersonMainPhase match;
    std::unique_ptr<UnifiedGameScreenBody> body;
};

TEST_F(HandDetailTest, ADoubleClickSelectsTheCardOnceAndOpensOneDetail) {
    doubleClickCard(1);
    EXPECT_EQ(match.input().selection().selectedCardIndex, 1);
    ASSERT_EQ(dialogs().size(), 1);
    // Compares pointers, because both cards in the hand are named Gate Guard and a name would not
    // tell them apart.
    EXPECT_EQ(dialogs().front()->options().card, match.state().player1.hand[1]);
    EXPECT_TRUE(body->hand()->glow().isPulsing());
}

TEST_F(HandDetailTest, DiscardTakesThePersonsOwnCardThroughTheController) {
    // Holds the card itself, so that it can be recognised in the scrap pile after it has left the
    // hand.
    const auto card = match.state().player1.hand[0];
    const std::size_t logged = match.input().actionLog().actions().size();
    body->hand()->openCardDetail(0);
    ASSERT_EQ(dialogs().size(), 1);
    ASSERT_TRUE(dialogs().front()->discardButton());
    QTest::mouseClick(dialogs().front()->discardButton(), Qt::LeftButton);
    processEvents();
    const PlayerState& person = match.state().player1;
    EXPECT_EQ(person.hand.size(), 1u);
    EXPECT_EQ(person.scrapPile.back(), card);
    // Exactly one new entry: the discard is logged, and logged once.
    ASSERT_EQ(match.input().actionLog().actions().size(), logged + 1);
    EXPECT_NE(match.input().actionLog().actions().back().message.find("discards Gate Guard"), std::string::npos);
}

// The missing button and the refusal are tested separately, so the rule holds even for a call that
// does not come from the dialog. A value returned by discardFromHand is the refusal.
TEST_F(HandDetailTest, NoDiscardOffTheTurnOrForASpectator) {
    match.state().currentPlayer = Player::player2;
    body->refreshNow();
    body->hand()->openCardDetail(0);
    ASSERT_EQ(dialogs().size(), 1);
    EXPECT_FALSE(dialogs().front()->discardButton());
    EXPECT_TRUE(match.harness->personInput().discardFromHand(0).has_value());
    // The old dialog has to be gone before the next is opened, or dialogs() would count two.
    dialogs().front()->dismiss();
    processEvents();

    // A spectator watching the computer's seat on its own turn sees no Discard, and the controller refuses.
    match.input().enableSpectatorMode();
    // Gives the turn back to seat 1, so that the missing buttons can only come from watching, not
    // from the turn.
    match.state().currentPlayer = Player::player1;
    body->refreshNow();
    body->hand()->openCardDetail(0);
    ASSERT_EQ(dialogs().size(), 1);
    EXPECT_FALSE(dialogs().front()->discardButton());
    EXPECT_FALSE(dialogs().front()->playButton());
    EXPECT_TRUE(match.harness->personInput().discardFromHand(0).has_value());
    // Both refused calls left the hands as they were dealt, 2 and 1.
    EXPECT_EQ(match.state().player1.hand.size(), 2u);
    EXPECT_EQ(match.state().player2.hand.size(), 1u);
}

}  // namespace
}  // namespace quorvane::testing
