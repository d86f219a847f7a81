#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QTest>

#include "controller/controller_fixture.h"
#include "model/card_model.h"
#include "model/card_play_configs.h"
#include "support/game_manager_probe.h"
#include "support/match_fixture.h"
#include "support/packaged_cards.h"
#include "support/unit_fixtures.h"
#include "ui/game/hand_area_widget.h"
#include "ui/game/hand_view_model.h"
#include "ui/game/player_panel.h"
#include "ui/game/selection_popup_model.h"
#include "ui/game/socket_slot_tile.h"
#include "ui/game/socket_zones_widget.h"
#include "ui/ui_test_fixture.h"

namespace quorvane::testing {
namespace {

class HandCuesTest : public UiTest {
protected:
    HandCuesTest() : match(time.clock()) {}

    static std::shared_ptr<const CardModel> unitCosting(int cost) {
        return makeUnitCard({}, [cost](CardModel& card) { card.cost = cost; });
    }

    PersonMainPhase match;
};

// A spectator following a seat sees that seat's aimed card playable by what that seat sees: here seat 2
// sees seat 1's unit while seat 1 sees nothing of seat 2's stealthed one.
TEST_F(HandCuesTest, ASpectatorSeesTheFollowedSeatsAimedCardPlayableByThatSeatsSight) {
    GameState& game = match.state();
    match.harness.place(makeUnitCard(), Player::player1, {13, 0});
    const UnitRef stealthed = match.harness.place(makeUnitCard(), Player::player2, {11, 0});
    stealthed->addStatusEffect("Stealthed");
    match.see();
    ASSERT_TRUE(game.isVisibleTo({13, 0}, Player::player2));
    ASSERT_TRUE(game.isUnitConcealed(*stealthed, Player::player1));
    game.currentPlayer = Player::player2;
    game.player2.flow = 5;
    game.player2.hand = {packagedCard("minor_arcana/spell_black_046")};  // aimed at an enemy unit
    match.input().enableSpectatorMode();
    match.input().setVisionMode(SpectatorVisionMode::player2Vision);

    const HandViewModel hand = makeHandViewModel(*match.harness);
    EXPECT_EQ(hand.viewed, Player::player2);
    ASSERT_EQ(hand.cards.size(), 1u);
    EXPECT_TRUE(hand.cards[0].playable);
}

TEST_F(HandCuesTest, AStoryMatchGlowsItsPlayableCardsAndPointsAtTheFirstAffordableOneUntilATap) {
    GameState& game = match.state();
    game.player1.flow = 2;
    auto item = makeUnitCard({}, [](CardModel& card) {
        card.type = "equipment";
        card.stats.reset();
        card.cost = 9;
        ItemConfig config;
        config.possessed = true;
        card.itemConfig = config;
    });
    game.player1.hand = {unitCosting(5), unitCosting(2), unitCosting(1), item};

    // Not a story match: no glow, no pointer; the possessed item carries its mark all the same.
    HandViewModel plain = makeHandViewModel(*match.harness);
    EXPECT_FALSE(plain.hintIndex);
    EXPECT_FALSE(plain.cards[1].storyGlow);
    EXPECT_TRUE(plain.cards[3].possessedLoose);

    match.harness->config().modeName = "Story: The Road";
    const HandViewModel story = makeHandViewModel(*match.harness);
    ASSERT_EQ(story.hintIndex, 1) << "the first card the person can afford";
    EXPECT_FALSE(story.cards[0].storyGlow) << "too dear";
    EXPECT_TRUE(story.cards[1].storyGlow);
    EXPECT_TRUE(story.cards[2].storyGlow);

    // Off the person's turn nothing glows and nothing points.
    game.currentPlayer = Player::player2;
    const HandViewModel waiting = makeHandViewModel(*match.harness);
    EXPECT_FALSE(waiting.hintIndex);
    EXPECT_FALSE(waiting.cards[1].storyGlow);
    game.currentPlayer = Player::player1;

    // The strip shows the pointer until the first tap, and never again after it.
    QWidget host;
    host.resize(900, 170);
    HandAreaWidget strip(*match.harness, match.harness->actions(), match.harness->personInput(), &host);
    strip.setGeometry(host.rect());
    host.show();
    strip.refresh();
    EXPECT_FALSE(strip.hintRect().isEmpty());
    EXPECT_TRUE(strip.hintRect().intersects(strip.cardRect(1)));
    QTest::mouseClick(&strip, Qt::LeftButton, {}, strip.cardRect(2).center().toPoint());
    processEvents();
    EXPECT_TRUE(strip.hintDismissed());
    EXPECT_TRUE(strip.hintRect().isEmpty());
}

// The hand's glow (a story match's green glow too) and an own socket tile's castable border are lit exactly when
// the popup's CAST of that card is: not while a played card is on show or the last spell still resolves, and by
// what the card costs the seat, not its printed cost.
TEST_F(HandCuesTest, TheGlowAndTheSocketBorderAreLitExactlyWhenTheCastButtonIs) {
    struct Case {
        const char* name;
        std::function<void(PersonMainPhase&)> change;
        bool lit;
        std::string words;  // of the greyed buttons, when the case decides them
    };
    const std::vector<Case> cases = {
        {"Flow for the printed cost", [](PersonMainPhase& m) { m.state().player1.flow = 4; }, true, ""},
        {"Flow one short", [](PersonMainPhase& m) { m.state().player1.flow = 3; }, false, ""},
        // A Warlock's black spells cost 1 less: 3 Flow cast the printed 4.
        {"a seat's discount with Flow at the cost",
         [](PersonMainPhase& m) {
             m.harness.place(packagedCard("minor_arcana/unit_black_020"), Player::player1, {12, 2});
             m.state().player1.flow = 3;
         },
         true, ""},
        {"a played card on show", [](PersonMainPhase& m) { m.harness->overlays().setShowActivationOverlay(true); },
         false, "Wait until the card being played resolves"},
        {"the last spell still resolving",
         [this](PersonMainPhase& m) {
             spawnDetached(GameManagerProbe::turns(m.harness->match()).runPlayEffects(sleepFor(time.clock(), 1000)),
                           "hand cues");
         },
         false, "The last spell is still resolving"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PersonMainPhase m(time.clock());
        m.harness->config().modeName = "Story: The Road";
        const auto dark = makeSpellCard(4, "black", "dark_pact_test");
        m.state().player1.sockets[0].emplace("p1_socket_0", makeSpellCard(4, "black", "dark_socketed_test"),
                                             Player::player1, 0, 1, false);
        m.hold({dark});
        c.change(m);
        UnifiedGameController& controller = *m.harness;

        SelectionPopupModel popup =
            makeSelectionPopupModel(controller, controller.actions(), controller.personInput(), {});
        const PopupButton* cast = popup.button(QStringLiteral("CAST"));
        ASSERT_NE(cast, nullptr);
        EXPECT_EQ(cast->enabled, c.lit) << cast->reason.toStdString();
        if (!c.words.empty()) {
            EXPECT_EQ(cast->reason.toStdString(), c.words);
        }
        const HandViewModel hand = makeHandViewModel(controller);
        EXPECT_EQ(hand.cards.at(0).playable, c.lit) << "the hand's glow";
        EXPECT_EQ(hand.cards.at(0).storyGlow, c.lit) << "the story's green glow";

        m.input().clearSelection();
        m.input().selectSocketedCardForCast(0);
        popup = makeSelectionPopupModel(controller, controller.actions(), controller.personInput(), {});
        ASSERT_EQ(popup.kind, SelectionPopupModel::Kind::socketed);
        cast = popup.button(QStringLiteral("CAST"));
        ASSERT_NE(cast, nullptr);
        EXPECT_EQ(cast->enabled, c.lit) << cast->reason.toStdString();
        if (!c.words.empty()) {
            EXPECT_EQ(cast->reason.toStdString(), c.words);
        }
        QWidget host;
        host.resize(300, 900);
        PlayerPanel panel(controller, controller.personInput(), &host, &host);
        panel.setGeometry(host.rect());
        panel.refresh();
        const SocketSlotView& tile = panel.sockets(false)->tile(0)->view();
        EXPECT_EQ(isCastableFromSlot(tile, computeSocketSlotState(tile)), c.lit) << "the socket tile's border";
        runTask(sleepFor(time.clock(), 2000));
    }
}

}  // namespace
}  // namespace quorvane::testing
