/*
 * Follows a played card from the moment it is shown on the overlay to the moment it resolves, all
 * on a virtual clock. A play of the person starts at onCastCard() and resolves by itself once the
 * clock has moved past the display time. A play of the computer's seat is started through the
 * probe, and the test resolves it through the probe after the wait. The overlay, the info panel,
 * the sounds and the sent messages are read in between, while the card still lies in its hand. The
 * order is fixed: fill the hand, start the play, advance, then look at the piles.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/animation_config.h"
#include "controller_fixture.h"
#include "net/game_action_message.h"
#include "support/active_mode.h"
#include "support/game_manager_probe.h"
#include "support/match_fixture.h"
#include "support/packaged_cards.h"
#include "support/unit_fixtures.h"

namespace quorvane::testing {
namespace {

// This spell needs no target, so a single onCastCard() brings up its display without a choosing
// step in between.
std::shared_ptr<const CardModel> shadowTide() {
    return packagedCard("minor_arcana/spell_black_054");
}

class CardActivationDisplayTest : public ::testing::Test {
protected:
    // The speed multiplier sits in one shared instance. Left changed, it would alter the display
    // time of whichever test runs next in the process.
    ~CardActivationDisplayTest() override { AnimationConfig::resetForTesting(); }

    UnifiedGameController& controller() { return *match.harness; }
    GameManager& facade() { return controller().match(); }
    // getIf gives null for a message of another kind, which is passed over; the actions are copied
    // out in the order they were sent.
    std::vector<GameActionMessage> sentActions() const {
        std::vector<GameActionMessage> actions;
        for (const GameMessage& message : sent)
            if (const auto* action = message.getIf<GameActionMessage>())
                actions.push_back(*action);
        return actions;
    }

    // Declared ahead of match, whose initializer takes the clock: members are built in this order
    // and destroyed in reverse, so the clock outlives its user.
    VirtualTime time;
    PersonMainPhase match{time.clock()};
    std::vector<GameMessage> sent;
};

TEST_F(CardActivationDisplayTest, PersonsPlayShowsIsSentAndResolvesAfterTheDisplayTime) {
    struct Case {
        double multiplier;
        std::int64_t resolvesAtMs;
    };
    // The display never outlasts the longest wait on it (5 s), also at the slowest speed.
    for (const Case& c : {Case{1.0, 3000}, Case{0.5, 1500}, Case{2.0, 5000}}) {
        // The multiplier scales the 3000 ms of normal speed. 0.5 gives 1500 ms; 2.0 would give
        // 6000 ms and is cut to 5000 ms.
        AnimationConfig::instance().setSpeedMultiplier(c.multiplier);
        // A new match for each speed starts with empty piles and sounds. The clock runs on from
        // the case before, so times below are steps, not absolute values.
        PersonMainPhase person(time.clock());
        std::vector<GameMessage> actions;
        person.harness.sendActionsTo(actions);
        auto card = shadowTide();
        // The played card is second in the hand, so a message that carried index 0 regardless of
        // the selection would fail below.
        person.hold({makeSpellCard(), card});
        person.input().selectCard(1);
        person.harness->personInput().onCastCard();

        UnifiedGameController& shown = *person.harness;
        ASSERT_TRUE(shown.overlays().showActivationOverlay()) << c.multiplier;
        EXPECT_EQ(shown.overlays().currentActivation()->card, card);
        EXPECT_EQ(person.harness.sounds, std::vector<std::string>{"card_play"});
        ASSERT_EQ(actions.size(), 1u);
        const auto& cast = *actions[0].getIf<GameActionMessage>();
        EXPECT_EQ(cast.action, "cast_spell");
        EXPECT_EQ(cast.cardIndex, 1);  // still in the hand while it shows
        EXPECT_EQ(cast.cardId, card->id);

        // Two steps pin the exact moment: at normal speed the overlay is still up after 2999 ms
        // and gone after 3000 ms.
        person.harness.advance(c.resolvesAtMs - 1);
        EXPECT_TRUE(shown.overlays().showActivationOverlay()) << c.multiplier;
        person.harness.advance(1);
        EXPECT_FALSE(shown.overlays().showActivationOverlay()) << c.multiplier;
        EXPECT_FALSE(shown.overlays().currentActivation());
        EXPECT_EQ(person.state().player1.scrapPile.back(), card);
    }
}

TEST_F(CardActivationDisplayTest, ComputersPlayIsShownUnsentAndItsDisplayEndsByTheTimerNotTheCap) {
    match.harness.sendActionsTo(sent);
    GameState& game = match.state();
    game.currentPlayer = Player::player2;
    auto card = shadowTide();
    game.player2.hand = {card};
    // A result that tests false means the play was accepted; one that tests true carries a refusal
    // and would make the rest pointless.
    ASSERT_FALSE(GameManagerProbe::startCardActivation(facade(), card));

    EXPECT_TRUE(controller().overlays().showActivationOverlay());
    EXPECT_EQ(match.input().selection().viewingCard, card);
    EXPECT_EQ(match.input().selection().viewingCardLabel, facade().getPlayerName(Player::player2));
    EXPECT_EQ(match.harness.sounds, std::vector<std::string>{"card_play"});
    EXPECT_TRUE(sent.empty());

    // The computer waits for the display, then resolves its own play.
    const std::int64_t start = time.clock().nowMs();
    // Runs the wait to its end on the virtual clock. It takes the display's own 3000 ms, not the
    // 5000 ms at which a wait is cut off.
    runTask(facade().waitForActivationDisplay());
    EXPECT_EQ(time.clock().nowMs() - start, 3000);
    // Waiting resolves nothing for this seat: the overlay stays up and the card stays in the hand
    // until the resolve call below.
    EXPECT_TRUE(controller().overlays().showActivationOverlay());
    EXPECT_EQ(game.player2.hand.size(), 1u);
    ASSERT_FALSE(GameManagerProbe::resolveCurrentActivation(facade()));
    EXPECT_FALSE(controller().overlays().showActivationOverlay());
    EXPECT_FALSE(controller().focus().pendingPlacementCard());
}

// The info panel shows another seat's play as it is shown on the board: a trap is set face down, so its
// card never reaches the person's view; the person's own trap is shown, and no hand card stays selected (the
// card leaves the hand when it resolves, and the one sliding into its place must not look chosen).
TEST_F(CardActivationDisplayTest, AnotherSeatsTrapIsNeverShownInTheInfoPanel) {
    auto trap = packagedCard("minor_arcana/trap_snare_net");
    match.state().currentPlayer = Player::player2;
    match.state().player2.hand = {trap};
    ASSERT_FALSE(GameManagerProbe::startCardActivation(facade(), trap, {.targetPosition = Position{3, 7}}));
    ASSERT_TRUE(controller().overlays().showActivationOverlay());
    // The overlay is up for the trap as well, so the empty panel is a matter of what is revealed,
    // not of a play that failed to start.
    EXPECT_FALSE(match.input().selection().viewingCard);
    EXPECT_FALSE(match.input().selection().viewingCardLabel);
    EXPECT_FALSE(match.input().selectedCard());
    match.harness.advance(3000);
    ASSERT_FALSE(GameManagerProbe::resolveCurrentActivation(facade()));

    match.state().currentPlayer = Player::player1;
    match.hold({makeSpellCard(), trap});
    ASSERT_FALSE(GameManagerProbe::startCardActivation(facade(), trap, {.targetPosition = Position{11, 7}}));
    EXPECT_EQ(match.input().selection().viewingCard, trap);
    EXPECT_FALSE(match.input().selection().selectedCardIndex);
}

TEST_F(CardActivationDisplayTest, OnlyThePersonsUnitCardWaitsForPlacementOnTheActivatingSeatsCells) {
    auto knight = packagedCard("minor_arcana/unit_black_009");
    match.hold({knight});
    controller().personInput().onCastCard();
    ASSERT_TRUE(controller().overlays().showActivationOverlay());
    EXPECT_TRUE(sentActions().empty());  // its summon is sent when it is placed
    // Resolving a unit card does not put it on the board. It opens a placement, recorded both in
    // focus and in the input with its allowed cells.
    match.harness.advance(3000);
    EXPECT_EQ(controller().focus().pendingPlacementCard(), knight);
    EXPECT_TRUE(match.input().pendingPlacement().has_value());
    // With no placement open, value_or supplies an empty one, so the comparison fails with a
    // readable difference instead of reading an empty optional.
    EXPECT_EQ(match.input().pendingPlacement().value_or(PendingUnitPlacement{}).card, knight);
    const auto cells = facade().validSummonPlacements(*knight, Player::player1);
    ASSERT_FALSE(cells.empty());
    EXPECT_EQ(match.input().pendingPlacement().value_or(PendingUnitPlacement{}).cells, cells);
    EXPECT_TRUE(match.harness.printed("[Placement] Valid positions for " + knight->name + " (activator="));

    // The computer's unit card shows, resolves, and leaves nothing to place here.
    controller().focus().setPendingPlacementCard(nullptr);
    // The waiting unit is recorded in two places and both are cleared; otherwise the last two
    // checks would find the person's own leftover.
    match.input().endUnitPlacement();
    match.state().currentPlayer = Player::player2;
    match.state().player2.hand = {knight};
    ASSERT_FALSE(GameManagerProbe::startCardActivation(facade(), knight));
    match.harness.advance(3000);
    ASSERT_FALSE(GameManagerProbe::resolveCurrentActivation(facade()));
    EXPECT_FALSE(controller().focus().pendingPlacementCard());
    EXPECT_FALSE(match.input().pendingPlacement().has_value());
}

// A play that arrives while another is shown waits behind it; when the first resolves it is shown and
// then resolved in its turn, never left current with its Flow paid.
TEST_F(CardActivationDisplayTest, PlayQueuedBehindTheShownOneIsShownAndResolvedAfterIt) {
    auto first = shadowTide();
    auto second = packagedCard("minor_arcana/spell_neutral_burst_of_speed");
    // The second spell aims at a unit, so one is put on the board before either card is played.
    auto ally = match.harness.place(makeUnitCard({.name = "Ally"}), Player::player1, {12, 6});
    match.see();
    match.hold({first, second});
    controller().personInput().onCastCard();
    ASSERT_TRUE(controller().overlays().showActivationOverlay());
    ASSERT_FALSE(GameManagerProbe::startCardActivation(facade(), second, {.targetUnit = ally}));
    // Flow is paid when a play is accepted, not when it is shown: both costs are already gone from
    // the 10 while the first card is still on display.
    EXPECT_EQ(match.state().player1.flow, 10 - first->cost - second->cost);
    EXPECT_EQ(controller().overlays().currentActivation()->card, first);

    match.harness.advance(3000);
    ASSERT_TRUE(controller().overlays().showActivationOverlay());
    ASSERT_TRUE(controller().overlays().currentActivation());
    EXPECT_EQ(controller().overlays().currentActivation()->card, second);
    EXPECT_EQ(match.state().player1.scrapPile, std::vector<std::shared_ptr<const CardModel>>{first});

    // The second play gets a full display time of its own, counted from when it came up, so the
    // pair takes 6000 ms in all.
    match.harness.advance(3000);
    EXPECT_FALSE(controller().overlays().showActivationOverlay());
    EXPECT_FALSE(facade().activations().currentActivation());
    EXPECT_EQ(match.state().player1.scrapPile.back(), second);
    EXPECT_TRUE(match.state().player1.hand.empty());
}

}  // namespace
}  // namespace quorvane::testing
