/*
 * Tests the announcements laid over the game screen and their contract with the controller. What
 * to show stands in the controller's overlay fields, and a Completer in the slot for that kind is
 * the controller's wait; refreshNow() turns the fields into a widget, which answers the wait once,
 * at its end or when it is removed early. The tests play the controller's part by setting fields
 * and slots themselves. Card activations start in the match's activation manager instead.
 */
#include <gtest/gtest.h>

#include <QPainter>

#include "controller/controller_fixture.h"
#include "support/game_manager_probe.h"
#include "support/unit_fixtures.h"
#include "ui/game/announce/card_activation_announcement.h"
#include "ui/game/announce/card_draw_notification.h"
#include "ui/game/announce/game_screen_overlays.h"
#include "ui/game/announce/phase_announcement_overlay.h"
#include "ui/game/announce/pre_battle_overlay.h"
#include "ui/game/game_board_widget.h"
#include "ui/game/unified_game_screen_body.h"
#include "ui/shown_name.h"
#include "ui/ui_test_fixture.h"

namespace quorvane::testing {
namespace {

// The two halves cover the two ways to end. Neither overlay has a parent, so the test deletes them
// itself, while the counters their callbacks capture by reference are still alive.
TEST(TimedOverlayTest, CompletesOnceAtItsEndOrWhenRemovedEarly) {
    const PhaseAnnouncementLook look =
        PhaseAnnouncementLook::of(GamePhase::battlePhase, std::nullopt, std::nullopt, std::nullopt);
    int finished = 0;
    auto* ran = new PhaseAnnouncementOverlay(
        look, 1200, [&finished] { ++finished; }, nullptr);
    ran->start();
    EXPECT_TRUE(AnimationController::isTicking());
    ran->finishNow();
    EXPECT_EQ(finished, 1);
    // After its end nothing ticks, and going later reports nothing more.
    EXPECT_FALSE(AnimationController::isTicking());
    delete ran;
    EXPECT_EQ(finished, 1);

    int removed = 0;
    auto* early = new PhaseAnnouncementOverlay(
        look, 1200, [&removed] { ++removed; }, nullptr);
    early->start();
    // Stopped halfway, so the one report expected below can only come from the deletion and not
    // from reaching the end.
    early->freezeAt(0.5);
    delete early;
    EXPECT_EQ(removed, 1);
    EXPECT_FALSE(AnimationController::isTicking());
}

// The game screen body of a person's main phase, whose controller's overlay fields the tests set.
class GameOverlaysTest : public UiTest {
protected:
    GameOverlaysTest() : match(time.clock()) {
        body =
            std::make_unique<UnifiedGameScreenBody>(match.harness->screen(), nullptr, UnifiedGameScreenBody::Options{});
        body->resize(1280, 720);
        body->show();
        body->refreshNow();
        processEvents();
    }
    UnifiedGameController& c() { return *match.harness; }
    GameScreenOverlays& overlays() { return *body->overlays(); }
    // Sets the fields before refreshNow(), which builds the card from them. A second call replaces
    // the completer in the slot, so a test keeps the returned pointer to watch its own wait.
    std::shared_ptr<Completer<void>> announce(GamePhase phase) {
        auto completer = std::make_shared<Completer<void>>();
        c().overlays().setAnnouncingPhase(phase);
        c().overlays().setAnnouncingPlayerName("You");
        c().overlays().completion(OverlayQueue::Kind::phaseAnnouncement) = completer;
        body->refreshNow();
        return completer;
    }

    // Declared before body, so that body is destroyed first, while the controller it reports to
    // still exists.
    PersonMainPhase match;
    std::unique_ptr<UnifiedGameScreenBody> body;
};

TEST_F(GameOverlaysTest, EachAnnouncedPhaseGetsItsOwnCardWhichReportsItsEndOnce) {
    const auto first = announce(GamePhase::mainPhase);
    // A QPointer turns null when its widget is deleted, which lets the test see the card go.
    QPointer<PhaseAnnouncementOverlay> card = overlays().phase();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->look().largeLine(), isolated("You") + QStringLiteral("'s Turn"));
    EXPECT_EQ(card->durationMs(), 1200);
    EXPECT_TRUE(card->isRunning());
    card->finishNow();
    EXPECT_TRUE(first->isCompleted());
    // The next wait of the controller is a new card; the finished one goes.
    const auto second = announce(GamePhase::battlePhase);
    // The slot already holds the second completer when the old card is deleted, so a repeated
    // report from that card could answer the wrong wait.
    EXPECT_FALSE(card);
    EXPECT_FALSE(second->isCompleted()) << "the finished card answered the next wait as it went";
    ASSERT_TRUE(overlays().phase());
    EXPECT_EQ(overlays().phase()->look().largeLine(), QStringLiteral("BATTLE PHASE"));
    // Cleared by the controller (its fallback ran out): removed, and its wait is answered then.
    c().overlays().setAnnouncingPhase({});
    body->refreshNow();
    // Nobody has finished the second card; its removal alone has to answer the wait.
    EXPECT_FALSE(overlays().phase());
    EXPECT_TRUE(second->isCompleted());
    EXPECT_FALSE(AnimationController::isTicking());
}

TEST_F(GameOverlaysTest, ClosingTheScreenAnswersTheShownWaitButNeverADisposedController) {
    const auto shown = announce(GamePhase::mainPhase);
    ASSERT_TRUE(overlays().phase());
    body.reset();
    EXPECT_TRUE(shown->isCompleted());

    body = std::make_unique<UnifiedGameScreenBody>(c().screen(), nullptr, UnifiedGameScreenBody::Options{});
    announce(GamePhase::battlePhase);
    ASSERT_TRUE(overlays().phase());
    c().dispose();
    // A wait the disposed controller still holds is not reached while the screen is torn down.
    auto later = std::make_shared<Completer<void>>();
    // Put in after dispose(), so that nothing dispose() does to the earlier completer can decide
    // the result.
    c().overlays().completion(OverlayQueue::Kind::phaseAnnouncement) = later;
    body.reset();
    EXPECT_FALSE(later->isCompleted());
}

// Reverses the fixture's usual order of destruction. Nothing is left to compare, so the test
// passes when body.reset() gets through without touching the destroyed controller.
TEST_F(GameOverlaysTest, AControllerDestroyedFirstIsNotReachedAtAll) {
    announce(GamePhase::battlePhase);
    ASSERT_TRUE(overlays().phase());
    match.harness.controller.reset();
    body.reset();
}

TEST_F(GameOverlaysTest, TheDrawNoticeLiesOverTheBoardAndReportsToItsWait) {
    auto completer = std::make_shared<Completer<void>>();
    DrawVfxInfo draw;
    draw.vfxId = "card_draw_gold";
    draw.cardCount = 2;
    draw.cardName = "Treasure Vault";
    c().overlays().setActiveDrawNotification(draw);
    c().overlays().completion(OverlayQueue::Kind::drawNotification) = completer;
    body->refreshNow();
    CardDrawNotificationOverlay* notice = overlays().draw();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->parentWidget(), body->board());
    // As a child of the board the notice is placed in the board's own coordinates, hence rect()
    // and not geometry().
    EXPECT_EQ(notice->geometry(), body->board()->rect());
    // With a count of 2 the message gives the number and leaves out the card's name.
    EXPECT_EQ(notice->texts().message, QStringLiteral("Opponent drew 2 cards"));
    EXPECT_EQ(notice->durationMs(), 1900);
    notice->finishNow();
    EXPECT_TRUE(completer->isCompleted());
}

TEST_F(GameOverlaysTest, ASummonShowsItsCellOnlyToWhoMaySeeIt) {
    match.see();
    auto card = makeUnitCard({.id = "scout", .name = "Scout"});
    CardActivationTargets hidden;
    hidden.targetPosition = Position(1, 7);
    // A precondition: if player1 could see this cell, the empty chip expected below would be the
    // wrong answer.
    ASSERT_FALSE(c().match().state().isVisibleTo(Position(1, 7), Player::player1));
    GameManagerProbe::activations(c().match())
        .startActivation(Player::player2, card, CardActivationType::summon, hidden);
    body->refreshNow();
    ASSERT_TRUE(overlays().activation());
    EXPECT_EQ(overlays().activation()->positionChipText(), QString());
    EXPECT_EQ(overlays().activation()->durationMs(), 3000);
    // The activation is cleared in the match and in the controller's overlay fields before the
    // refresh, so that the second summon starts with no overlay up.
    GameManagerProbe::activations(c().match()).reset();
    c().overlays().setShowActivationOverlay(false);
    c().overlays().setCurrentActivation({});
    body->refreshNow();
    EXPECT_FALSE(overlays().activation());

    CardActivationTargets own;
    own.targetPosition = Position(12, 7);
    GameManagerProbe::activations(c().match()).startActivation(Player::player1, card, CardActivationType::summon, own);
    body->refreshNow();
    ASSERT_TRUE(overlays().activation());
    // Row and column are printed as stored, counted from 0, with nothing added.
    EXPECT_EQ(overlays().activation()->positionChipText(), QStringLiteral("Row 12, Col 7"));
    EXPECT_FALSE(overlays().activation()->isConcealed());
}

TEST_F(GameOverlaysTest, AnotherSeatsTrapShowsOnlyItsBack) {
    auto trap = makeUnitCard({.id = "snare", .name = "Snare"}, [](CardModel& card) { card.type = "trap"; });
    // The same card is played from both seats. The person sits in player1, so only player2's trap
    // is concealed; clearing everything at the end of a round lets the next seat start its own
    // overlay.
    for (const Player seat : {Player::player2, Player::player1}) {
        GameManagerProbe::activations(c().match()).startActivation(seat, trap, CardActivationType::trap);
        body->refreshNow();
        ASSERT_TRUE(overlays().activation());
        EXPECT_EQ(overlays().activation()->isConcealed(), seat == Player::player2) << enumName(seat);
        GameManagerProbe::activations(c().match()).reset();
        c().overlays().setShowActivationOverlay(false);
        c().overlays().setCurrentActivation({});
        body->refreshNow();
    }
}

// The chip depends on the type as well as on the cell: the spell, trap and socket cases have the
// flag and a cell and still show none.
TEST(CardActivationLook, OnlyASummonWithAShownCellHasTheChip) {
    auto card = makeUnitCard();
    struct Case {
        CardActivationType type;
        bool show;
        std::optional<Position> cell;
        const char* chip;
    };
    for (const Case& c : {Case{CardActivationType::summon, true, Position(3, 4), "Row 3, Col 4"},
                          Case{CardActivationType::summon, false, std::nullopt, ""},
                          Case{CardActivationType::spell, true, Position(3, 4), ""},
                          Case{CardActivationType::trap, true, Position(3, 4), ""},
                          Case{CardActivationType::socket, true, Position(3, 4), ""}}) {
        // Neither started nor shown: the chip's text has to be ready once the view is constructed.
        CardActivationAnnouncement view(
            CardActivationDisplayInfo{card, c.type, c.show, c.cell}, "Sun Player", 3000, [] {}, nullptr);
        EXPECT_EQ(view.positionChipText(), QString::fromUtf8(c.chip)) << enumName(c.type);
    }
    EXPECT_EQ(ActivationTypeLook::of(CardActivationType::trap).label, QStringLiteral("TRAP!"));
    EXPECT_EQ(ActivationTypeLook::of(CardActivationType::effect).color, 0xFFFF9800u);
}

}  // namespace
}  // namespace quorvane::testing
