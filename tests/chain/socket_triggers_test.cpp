// Face-down socket cards of the packaged pool reacting to events in the chain.
#include <gtest/gtest.h>

#include "chain/chain_controller.h"
#include "chain_test_support.h"
#include "model/card_model.h"
#include "model/match_event_sink.h"
#include "support/match_fixture.h"
#include "support/packaged_cards.h"
#include "support/virtual_time.h"

namespace quorvane {
namespace {

using testing::effectOf;
using testing::MatchFixture;
using testing::packagedCard;
using testing::socketInto;

// One recorded pop-up, copied field by field out of a SocketTriggered event so that a test can
// read it after the callback has returned.
struct Notification {
    std::string name;
    std::string karma;
    Position cell;
    std::optional<std::string> description;
};

// The pop-ups the match's socket triggers ask for, as the board shows them.
class NotificationRecorder : public MatchEventSink {
public:
    // The list belongs to the fixture and is held here by reference, so tests read it directly
    // while the match context owns the sink.
    explicit NotificationRecorder(std::vector<Notification>& shown) : shown_(shown) {}
    void onEvent(const MatchEvent& event) override {
        // Other event kinds fall through silently, so the size of the list counts socket pop-ups
        // and nothing else the match reports.
        if (const auto* triggered = std::get_if<match_events::SocketTriggered>(&event))
            shown_.push_back({triggered->card->name, triggered->card->karma, triggered->cell, triggered->effectText});
    }
    void logAction(const std::string& /*message*/, Player /*seat*/) override {}

private:
    std::vector<Notification>& shown_;
};

class SocketTriggerTest : public ::testing::Test {
protected:
    MatchFixture match;
    // Built from the context of the match, so it must stay declared after that member: members are
    // initialised in declaration order.
    testing::DiagnosticLines lines{match.context()};
    testing::ScriptedChainController controller;
    std::vector<Notification> notifications;

    // Both seats start with 10 Flow and sight of the whole board, so a socket that stays silent is
    // refused for its trigger, state or cost and not for want of these. Tests about cost lower the
    // Flow again themselves.
    void SetUp() override {
        controller.setGameState(&match.state());
        match.context().events = std::make_shared<NotificationRecorder>(notifications);
        match.flow(Player::player1, 10).flow(Player::player2, 10);
        // All 225 cells of a 15 by 15 board, rows and columns counted from 0.
        std::vector<Position> all;
        for (int row = 0; row < 15; ++row)
            for (int col = 0; col < 15; ++col)
                all.push_back({row, col});
        match.sees(Player::player1, all).sees(Player::player2, all);
    }
    // Places a unit for the given seat. The name matters only where a test wants to tell units
    // apart in the log.
    UnitRef unit(Player owner, Position at, std::string name = "Test Unit") {
        return match.place({.card = {.name = std::move(name)}, .owner = owner, .at = at});
    }
};

TEST_F(SocketTriggerTest, OpponentAttackSocketsAnswerOnlyTheOtherSeatsAttacks) {
    socketInto(match.state(), Player::player2, packagedCard("socket_black_073"), 0);  // Gold Leech
    auto mine = unit(Player::player2, {6, 7});
    auto theirs = unit(Player::player1, {7, 7});

    // The attacker comes first, the defender second. Here the socket's owner, player 2, attacks,
    // so the card must stay quiet; swapping the two units on the next call makes player 1 the
    // attacker.
    testing::runTask(controller.onAttackDeclared(mine, theirs));
    EXPECT_TRUE(controller.resolved.empty());
    testing::runTask(controller.onAttackDeclared(theirs, mine));
    EXPECT_EQ(controller.resolved, std::vector<std::string>{"Gold Leech"});
    EXPECT_EQ(controller.links[0].effect.id, "socket_Bob_socket_0_1");
    EXPECT_EQ(controller.links[0].effect.action, "drain_gold");
}

TEST_F(SocketTriggerTest, AllyAttackedSocketsAnswerAttacksOnTheirOwnersUnits) {
    socketInto(match.state(), Player::player2, packagedCard("socket_white_051"), 0);  // Holy Barrier
    auto mine = unit(Player::player2, {6, 7});
    auto theirs = unit(Player::player1, {7, 7});
    // Scripts the data that this action hands back. The flag is what turns the second attack into
    // a prevented one, while the first never reaches the action because no socket answers it.
    controller.dataByAction["prevent_damage_to_defender"] = ContextData{{"preventDamage", true}};

    EXPECT_FALSE(testing::runTask(controller.onAttackDeclared(mine, theirs)).prevented);
    // In the first attack the defender belongs to player 1 and the socket to player 2, so the
    // affected seat does not match.
    EXPECT_TRUE(lines.contains("[SOCKET]       REJECTED: \"when_ally_attacked\" but affected player != socket owner"));
    EXPECT_TRUE(testing::runTask(controller.onAttackDeclared(theirs, mine)).prevented);
    EXPECT_EQ(controller.resolved, std::vector<std::string>{"Holy Barrier"});
    // The attack's presentation shows at the defender.
    ASSERT_EQ(notifications.size(), 1u);
    // The defender stands at (6, 7) and the attacker at (7, 7), so this check tells the two cells
    // apart.
    EXPECT_EQ(notifications[0].cell, mine->position);
    EXPECT_TRUE(
        lines.contains("[ChainController] Playing socket trigger VFX: socket_trigger_white at Position(6, 7) "
                       "for Holy Barrier"));
}

TEST_F(SocketTriggerTest, UnitDiesSocketsAnswerOnlyTheirOwnersLosses) {
    socketInto(match.state(), Player::player1, packagedCard("socket_black_071"), 2);  // Vengeful Sigil
    auto mine = unit(Player::player1, {9, 7}, "Squire");
    auto theirs = unit(Player::player2, {8, 7});
    // The dead unit is the first argument and the killer the second. A loss of player 2 must not
    // wake player 1's socket.
    controller.onUnitDied(theirs, mine);
    EXPECT_TRUE(controller.resolved.empty());

    // Changed on the placed unit just before its death, so the 4 found in the context has to come
    // from the unit's current attack.
    mine->atk = 4;
    controller.onUnitDied(mine, theirs);
    // Has to stop the test on failure, since the lines below index the first link and dereference
    // its context.
    ASSERT_EQ(controller.resolved, std::vector<std::string>{"Vengeful Sigil"});
    const ContextData& context = *controller.links[0].context();
    EXPECT_EQ(contextValue<int>(context, "deadUnitAtk"), 4);
    EXPECT_EQ(contextUnit(context, "killerUnit"), theirs);
    EXPECT_EQ(notifications.at(0).cell, mine->position) << "shown where the unit died";
    EXPECT_EQ(notifications.at(0).karma, "black");
}

TEST_F(SocketTriggerTest, ATriggerIsPaidFlippedAndDiscardedOnceItsLinkResolved) {
    auto rune = packagedCard("socket_black_072");  // Counter Rune, cost 3
    SocketedCard& socket = socketInto(match.state(), Player::player2, rune, 1);
    // One short of the cost of 3, so the trigger matches but is skipped before it becomes a link,
    // and the card must stay hidden for the next cast.
    match.flow(Player::player2, 2);
    controller.onSpellCast(testing::makeSpellCard(), Player::player1);
    EXPECT_TRUE(controller.resolved.empty());
    EXPECT_TRUE(lines.contains("[SOCKET]     >>> TRIGGER SKIPPED: Counter Rune - insufficient Flow (cost=3, have=2)"));
    EXPECT_FALSE(socket.isFaceUp);

    // Exactly the cost, which tests the boundary: 3 is enough and leaves 0.
    match.flow(Player::player2, 3);
    controller.onSpellCast(testing::makeSpellCard(), Player::player1);
    EXPECT_EQ(controller.resolved, std::vector<std::string>{"Counter Rune"});
    // The slot is empty by now, so the checks go through the player's state and no longer through
    // the socket reference taken above.
    const PlayerState& owner = match->player2;
    EXPECT_EQ(owner.flow, 0);
    EXPECT_FALSE(owner.sockets[1]);
    ASSERT_EQ(owner.scrapPile.size(), 1u);
    EXPECT_EQ(owner.scrapPile[0], rune);
    EXPECT_TRUE(lines.contains("[ChainController] Socket trigger Counter Rune paid 3 Flow (remaining: 0)"));
    EXPECT_TRUE(lines.contains("[ChainController] One-shot socket Counter Rune removed and sent to scrap pile"));
    // No unit in the context: the default cells of player 2's side.
    ASSERT_EQ(notifications.size(), 1u);
    // The pop-up and the visual effect have separate defaults for this seat: row 1 for the pop-up,
    // row 2 for the effect, both in column 7.
    EXPECT_EQ(notifications[0].cell, (Position{1, 7}));
    EXPECT_TRUE(lines.contains(
        "[ChainController] Playing socket trigger VFX: socket_trigger_black at Position(2, 7) for Counter Rune"));
}

TEST_F(SocketTriggerTest, TwoTriggersGatheredOnFlowForOneResolveOnlyOne) {
    auto rune = packagedCard("socket_black_072");  // Counter Rune, cost 3
    SocketedCard& first = socketInto(match.state(), Player::player2, rune, 0);
    socketInto(match.state(), Player::player2, rune, 1);
    // Enough for either card alone but not for both, which would need 6. Each passes the cost
    // check when gathered, then the first to resolve leaves 5 - 3 = 2, and the second fails a
    // fresh check at resolution.
    match.flow(Player::player2, 5);

    controller.onSpellCast(testing::makeSpellCard(), Player::player1);

    ASSERT_EQ(controller.resolved, std::vector<std::string>{"Counter Rune"}) << "both were gathered at Flow 5";
    const PlayerState& owner = match->player2;
    EXPECT_EQ(owner.flow, 2);
    EXPECT_FALSE(owner.sockets[1]) << "the newer link resolved, was paid and left its slot";
    ASSERT_TRUE(owner.sockets[0]);
    // Reading through this reference is valid only because the line before has asserted that slot
    // 0 is still occupied.
    EXPECT_FALSE(first.isFaceUp) << "the unpaid one stays face down where it was";
    EXPECT_EQ(owner.scrapPile.size(), 1u);
    EXPECT_TRUE(lines.contains(
        "[ChainController] Socket trigger Counter Rune cannot be paid any more (cost=3, have=2) - skipping"));
}

TEST_F(SocketTriggerTest, ChampionDamageShowsTheEffectAtTheChampionAndThePopUpAtTheDefaultCell) {
    socketInto(match.state(), Player::player1, packagedCard("socket_white_052"), 0);  // Aegis of the Crown
    // Column 6 keeps the champion off the default pop-up cell (13, 7), so the two positions
    // checked below cannot be confused.
    auto champion = match.placeChampion(Player::player1, {13, 6});
    auto source = unit(Player::player2, {12, 6});
    controller.dataByAction["prevent_damage"] = ContextData{{"preventDamage", true}};
    EXPECT_TRUE(testing::runTask(controller.onChampionDamage(champion, 5, source)).prevented);
    EXPECT_TRUE(
        lines.contains("[ChainController] Playing socket trigger VFX: socket_trigger_white at Position(13, 6) "
                       "for Aegis of the Crown"));
    ASSERT_EQ(notifications.size(), 1u);
    EXPECT_EQ(notifications[0].cell, (Position{13, 7}));
}

TEST_F(SocketTriggerTest, OnlyReadyFaceDownCardsAreAskedAndTheFirstWhenEffectActs) {
    auto twoFaced = testing::makeUnitCard({.id = "two_faced", .name = "Two Faced"}, [](CardModel& card) {
        card.type = "lumenar_socket";
        card.karma = "grey";
        card.socketConfig = LumenarSocketConfig{};
        // The on_play effect is listed first on purpose: the controller has to pass over it and
        // link the one whose trigger starts with when_.
        card.effects = {effectOf("on_play", "gain_gold"), effectOf("when_opponent_summons", "destroy_summoned_unit")};
    });
    socketInto(match.state(), Player::player2, twoFaced, 0);
    // Three cards that would answer a summon, each barred by a single state: disabled, in
    // cooldown, or already face up. With the card in slot 0 that gives the 4 sockets and 1 ready
    // trigger in the log.
    socketInto(match.state(), Player::player2, packagedCard("socket_black_070"), 1).isEnabled = false;
    socketInto(match.state(), Player::player2, packagedCard("socket_black_070"), 2).isInCooldown = true;
    socketInto(match.state(), Player::player2, packagedCard("socket_black_070"), 3).isFaceUp = true;

    auto summoned = unit(Player::player1, {10, 7});
    controller.onUnitSummoned(summoned, summoned->card);
    ASSERT_EQ(controller.links.size(), 1u);
    EXPECT_EQ(controller.links[0].effect.name, "Two Faced");
    EXPECT_EQ(controller.links[0].effect.action, "destroy_summoned_unit");
    EXPECT_TRUE(lines.contains("[SOCKET]   P2: 4 sockets, 1 ready triggers, Flow: 10"));
    // The grey karma of the card selects the neutral effect.
    EXPECT_TRUE(lines.contains(
        "[ChainController] Playing socket trigger VFX: socket_trigger_neutral at Position(10, 7) for Two Faced"));
}

TEST_F(SocketTriggerTest, ASocketDestroyedTriggerAnswersWhoeverDestroyedWhatever) {
    socketInto(match.state(), Player::player1, packagedCard("socket_neutral_074"), 0);  // Echo of Ruin
    auto destroyed = packagedCard("socket_black_072");
    // Both seat arguments name player 1, who also owns the listening socket. Unlike the attack
    // triggers, this one is not filtered by who acted or who was hit.
    controller.onLumenarSocketDestroyed(destroyed, Player::player1, Player::player1);
    ASSERT_EQ(controller.links.size(), 1u);
    EXPECT_EQ(contextCard(*controller.links[0].context(), "destroyedCard"), destroyed);
}

}  // namespace
}  // namespace quorvane
