/*
 * Checks how a person's cards get into socket slots and are cast from them, by calling the input
 * handlers and reading back the match state, overlays, errors, action log and sent messages. An
 * accepted play sends an action; a face-up socketing or a cast also puts up an activation overlay,
 * which the tests let run out by moving virtual time on by 3000 ms. A refused play reports an
 * error and leaves the card where it was. The recorders collect over a whole test, so later counts
 * include what earlier steps sent.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/animation_config.h"
#include "controller_fixture.h"
#include "net/game_action_message.h"
#include "support/active_mode.h"
#include "support/match_fixture.h"
#include "support/packaged_cards.h"
#include "support/unit_fixtures.h"

namespace quorvane::testing {
namespace {

using CardRef = std::shared_ptr<const CardModel>;

CardRef socketTestCard(const std::string& file) {
    return packagedCard("minor_arcana/" + file);
}

// The person's main phase with the action log and the sent actions recorded.
class SocketsTest : public ::testing::Test {
protected:
    SocketsTest() {
        // From here on sent grows with each action and is not cleared between steps, so the tests
        // check either that it is still empty or a running total.
        match.harness.sendActionsTo(sent);
        banner = socketTestCard("socket_white_067");  // continuous
        sigil = socketTestCard("socket_black_071");   // one-shot
    }

    UnifiedGameController& controller() { return *match.harness; }
    BoardInteraction& input() { return match.input(); }
    PlayerState& person() { return match.state().player1; }
    // Copies out the game actions and skips other kinds of message, so the counts in the tests do
    // not depend on what else was sent.
    std::vector<GameActionMessage> actions() const {
        std::vector<GameActionMessage> list;
        for (const GameMessage& message : sent)
            if (const auto* action = message.getIf<GameActionMessage>())
                list.push_back(*action);
        return list;
    }
    // Reads the messages as the log gives them for its current viewing player, so a test that
    // calls setViewingPlayer first sees what the other seat would.
    std::vector<std::string> logLines() const {
        std::vector<std::string> lines;
        const GameActionSnapshot entries = match.harness.controller->interaction()->actionLog().actions();
        for (std::size_t index = 0; index < entries.size(); ++index)
            lines.push_back(entries[index].message);
        return lines;
    }
    // Puts the card straight into one of the person's slots.
    void socketDirectly(int slot, const CardRef& card, bool faceUp = false) {
        // Goes past the input handlers: no message, no log line and no check of the rules. It can
        // therefore build a state that a play does not give, such as a one-shot card lying
        // face-up, and it replaces a card already in the slot.
        person().sockets[static_cast<std::size_t>(slot)].emplace("Player_socket_" + std::to_string(slot) + "_1", card,
                                                                 Player::player1, slot, 1, faceUp);
    }

    // Declared before match, which takes its clock while being constructed.
    VirtualTime time;
    PersonMainPhase match{time.clock()};
    std::vector<GameMessage> sent;
    CardRef banner;
    CardRef sigil;
};

TEST_F(SocketsTest, SocketingSendsLogsAndShowsTheFaceTheSlotHolds) {
    struct Case {
        std::string name;
        bool continuous;
        // Adding 100 asks for face-up, and the remainder by 100 is the slot: 100 is slot 0
        // face-up, 3 is slot 3 face-down, 102 is slot 2 asked face-up.
        int slotCode;
        bool faceUp;
    };
    // A one-shot card lies hidden whatever was asked, and travels and is logged as hidden.
    for (const Case& c : {Case{"continuous face-up", true, 100, true}, Case{"continuous face-down", true, 3, false},
                          Case{"one-shot asked face-up", false, 102, false}}) {
        SCOPED_TRACE(c.name);
        // A new match for each case, so that its log and its sent list hold exactly the one play
        // checked below.
        PersonMainPhase fresh(time.clock());
        std::vector<GameMessage> out;
        fresh.harness.sendActionsTo(out);
        const CardRef card = c.continuous ? banner : sigil;
        // The filler spell at index 0 puts the card at index 1, a number none of the cases uses as
        // a slot, so a message that mixed up cardIndex and slotIndex would fail.
        fresh.hold({makeSpellCard(), card});
        fresh.input().selectCard(1);
        fresh.harness->personInput().onSocketCard(c.slotCode);

        const int slot = c.slotCode % 100;
        const auto& socketed = fresh.state().player1.sockets[static_cast<std::size_t>(slot)];
        ASSERT_TRUE(socketed);
        EXPECT_EQ(socketed->card, card);
        EXPECT_EQ(socketed->isFaceUp, c.faceUp);
        ASSERT_EQ(out.size(), 1u);
        const auto& action = *out[0].getIf<GameActionMessage>();
        EXPECT_EQ(action.action, "socket");
        EXPECT_EQ(action.cardIndex, 1);
        EXPECT_EQ(action.slotIndex, slot);
        EXPECT_EQ(action.faceUp, c.faceUp);
        const GameActionSnapshot log = fresh.harness->interaction()->actionLog().actions();
        ASSERT_EQ(log.size(), 1u);
        // Compared as booleans, so the word must be present for a face-up card and absent for a
        // hidden one.
        EXPECT_EQ(log[0].message.find("activated") != std::string::npos, c.faceUp) << log[0].message;
        EXPECT_EQ(fresh.harness->overlays().showActivationOverlay(), c.faceUp && c.continuous);
        EXPECT_FALSE(fresh.input().selectedCard());
    }

    // Nothing of a hidden card reaches the other seat's log.
    match.input().selectCard(0);
    match.harness->interaction()->actionLog().setViewingPlayer(Player::player2);
    match.hold({sigil});
    // The code 101 asks for face-up in slot 1, but sigil is one-shot and goes in hidden. Player 2
    // may see that something was socketed, not which card.
    controller().personInput().onSocketCard(101);
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_EQ(logLines()[0].find(sigil->name), std::string::npos) << logLines()[0];
}

TEST_F(SocketsTest, SlotClickSocketsContinuousCardsFaceUpWithABannerForTheDisplayTime) {
    controller().personInput().onSocketSlotTap(2);
    EXPECT_EQ(match.harness.errors, std::vector<std::string>{"Select a card from your hand first"});

    match.hold({sigil, banner});
    // Works without a selectCard because hold() leaves the first card selected. A tap carries no
    // face code, so the card decides: sigil goes in hidden with no banner, the continuous card
    // below goes in face-up with one.
    controller().personInput().onSocketSlotTap(0);
    EXPECT_FALSE(person().sockets[0]->isFaceUp);
    EXPECT_FALSE(controller().overlays().showActivationOverlay());

    // Sigil has left the hand, so banner has moved from index 1 to index 0.
    match.input().selectCard(0);
    controller().personInput().onSocketSlotTap(1);
    ASSERT_TRUE(person().sockets[1]->isFaceUp);
    ASSERT_TRUE(controller().overlays().showActivationOverlay());
    EXPECT_EQ(controller().overlays().currentActivation()->type, CardActivationType::socket);
    EXPECT_EQ(controller().overlays().currentActivation()->card, banner);
    // While the banner shows, socketing waits.
    match.hold({makeSpellCard()});
    controller().personInput().onSocketSlotTap(3);
    EXPECT_FALSE(person().sockets[3]);
    // 2999 ms and then 1 more pin the end of the display to exactly 3000 ms.
    match.harness.advance(2999);
    EXPECT_TRUE(controller().overlays().showActivationOverlay());
    match.harness.advance(1);
    EXPECT_FALSE(controller().overlays().showActivationOverlay());
    EXPECT_FALSE(controller().overlays().currentActivation());
}

TEST_F(SocketsTest, BannerTimerLeavesALaterActivationShown) {
    controller().personInput().showFaceUpSocketBanner(banner, Player::player2);
    match.harness.advance(1000);
    // The person's play replaces the banner; the banner's end changes nothing of it.
    const CardRef tide = socketTestCard("spell_black_054");
    match.hold({tide});
    // Hiding the banner by hand lets the cast go ahead at 1000 ms while the banner's own timer is
    // still pending.
    controller().overlays().setShowActivationOverlay(false);
    controller().personInput().onCastCard();
    ASSERT_EQ(controller().overlays().currentActivation()->card, tide);
    // 1000 + 2500 = 3500 ms: past the banner's end at 3000, yet just 2500 ms into the cast's own
    // display. An overlay gone by now would have been closed by the older timer.
    match.harness.advance(2500);
    EXPECT_TRUE(controller().overlays().showActivationOverlay());
    EXPECT_EQ(controller().overlays().currentActivation()->card, tide);
}

TEST_F(SocketsTest, SocketingRefusalsChangeNothing) {
    struct Case {
        std::string message;
        std::function<void()> prepare;
    };
    // Each case breaks one condition of an otherwise valid press on slot 0. The last fails because
    // socketDirectly has already filled that slot.
    const std::vector<Case> cases{
        {"Place summoned unit first", [this] { controller().focus().setPendingPlacementCard(sigil); }},
        {"No card selected", [this] { input().clearSelection(); }},
        {"Can only socket cards during Main Phase", [this] { match.state().phase = GamePhase::battlePhase; }},
        {"Not your turn", [this] { match.state().currentPlayer = Player::player2; }},
        {"Failed to socket card", [this] { socketDirectly(0, sigil); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Dealing the hand again also renews the selection, which the second case clears.
        match.hold({banner});
        match.harness.errors.clear();
        c.prepare();
        controller().personInput().onSocketCard(100);
        EXPECT_EQ(match.harness.errors, std::vector<std::string>{c.message});
        EXPECT_EQ(person().hand, std::vector<CardRef>{banner});
        EXPECT_TRUE(sent.empty());
        // All four are put back whichever one the case changed, so no refusal carries over into
        // the next. Nothing clears sent, so its check covers the earlier cases too.
        controller().focus().setPendingPlacementCard(nullptr);
        match.state().phase = GamePhase::mainPhase;
        match.state().currentPlayer = Player::player1;
        person().sockets[0].reset();
    }
}

TEST_F(SocketsTest, OnlyAFaceDownOneShotCardToggles) {
    socketDirectly(0, sigil);
    socketDirectly(1, sigil, true);
    socketDirectly(2, banner);
    // Slot 1 is a one-shot card already face-up, slot 2 holds a continuous card and slot 3 is
    // empty; the harness's change counter must stand still for all three.
    for (int slot : {1, 2, 3}) {
        const int before = match.harness.changes;
        controller().personInput().onToggleSocketEnabled(slot);
        EXPECT_EQ(match.harness.changes, before) << slot;
    }
    controller().personInput().onToggleSocketEnabled(0);
    EXPECT_FALSE(person().sockets[0]->isEnabled);
}

TEST_F(SocketsTest, CastFromASocketIsSentAsSuchAndARefusedOneStaysInItsSlot) {
    const CardRef tide = socketTestCard("spell_black_054");
    const CardRef storm = socketTestCard("spell_black_048");  // needs a visible enemy
    socketDirectly(0, tide);
    socketDirectly(1, storm);

    struct Refusal {
        std::string message;
        std::function<void()> prepare;
        std::function<void()> undo;
    };
    // The cases share one match, so undo puts back what prepare changed. The last leaves Flow at
    // 10, the figure the sum at the end of the test starts from.
    const std::vector<Refusal> refusals{
        {"No card in that socket", [] {}, [] {}},
        {"Can only cast from socket during Main Phase", [this] { match.state().phase = GamePhase::endPhase; },
         [this] { match.state().phase = GamePhase::mainPhase; }},
        {"Not your turn", [this] { match.state().currentPlayer = Player::player2; },
         [this] { match.state().currentPlayer = Player::player1; }},
        {"Not enough Flow (need 3, have 2)", [this] { person().flow = 2; }, [this] { person().flow = 10; }},
    };
    for (const Refusal& r : refusals) {
        match.harness.errors.clear();
        r.prepare();
        // Slot 4 is empty. The other refusals press slot 0, whose card costs 3, so a Flow of 2 is
        // one short.
        controller().personInput().onCastFromSocket(r.message == "No card in that socket" ? 4 : 0);
        EXPECT_EQ(match.harness.errors, std::vector<std::string>{r.message});
        EXPECT_EQ(person().sockets[0]->card, tide) << r.message;
        r.undo();
    }

    // The match would refuse the storm: the press tells why and the card stays in its slot; nothing is sent.
    match.harness.errors.clear();
    controller().personInput().onCastFromSocket(1);
    EXPECT_EQ(match.harness.errors, std::vector<std::string>{"No visible enemy units to target"});
    ASSERT_TRUE(person().sockets[1]);
    EXPECT_EQ(person().sockets[1]->card, storm);
    EXPECT_TRUE(person().scrapPile.empty());
    // A source slot left set here could turn the hand cast that follows into a cast_from_socket;
    // the check for cast_spell below covers that.
    EXPECT_FALSE(controller().focus().castFromSocketSlot());
    EXPECT_TRUE(actions().empty());
    const CardRef handTide = socketTestCard("spell_black_054");
    match.hold({handTide});
    controller().personInput().onCastCard();
    ASSERT_EQ(actions().size(), 1u);
    EXPECT_EQ(actions()[0].action, "cast_spell");
    // Lets the hand cast's display run out before the next press.
    match.harness.advance(3000);

    controller().personInput().onCastFromSocket(0);
    // The slot empties at the press itself, while the scrap pile is read after the display has had
    // its 3000 ms.
    EXPECT_FALSE(person().sockets[0]);
    ASSERT_TRUE(controller().overlays().showActivationOverlay());
    ASSERT_EQ(actions().size(), 2u);
    EXPECT_EQ(actions()[1].action, "cast_from_socket");
    EXPECT_EQ(actions()[1].slotIndex, 0);
    EXPECT_EQ(actions()[1].cardId, tide->id);
    match.harness.advance(3000);
    EXPECT_EQ(person().scrapPile.back(), tide);
    // One cast from the hand and one from the slot at 3 Flow each: 10 - 2 * 3 = 4. The refused
    // presses cost nothing.
    EXPECT_EQ(person().flow, 10 - 2 * tide->cost);
}

// A socketed card aimed at a unit stays in its slot while the person picks: a click on an empty cell
// leaves it there (in no other pile, with no mark for the next play); a click on a candidate casts it; with
// no candidate the press is refused and the card stays.
TEST_F(SocketsTest, AimedCastFromASocketKeepsTheCardUntilItStartsAndItsCancelReturnsNothingElsewhere) {
    const CardRef bolt = socketTestCard("spell_black_046");
    auto scout = match.harness.place(makeUnitCard({.name = "Scout", .visionRange = 3}), Player::player1, {10, 4});
    auto raider = match.harness.place(makeUnitCard({.name = "Raider"}), Player::player2, {9, 5});
    // The raider at {9, 5} is one step from the scout at {10, 4} on both axes, well within its
    // vision of 3, which makes it a visible target.
    match.see();
    socketDirectly(2, bolt);

    controller().personInput().onCastFromSocket(2);
    // While the person picks, the card is named by the targeting mode and still lies in its slot,
    // so a cancel has nothing to move back.
    ASSERT_EQ(modeOr<input_mode::UnitTargeting>(input()).card, bolt);
    EXPECT_EQ(person().sockets[2]->card, bolt);
    runTask(controller().personInput().onCellTap({10, 10}, nullptr));
    EXPECT_EQ(match.harness.errors, std::vector<std::string>{"Targeting cancelled"});
    // The card is null here because the targeting mode has ended.
    EXPECT_FALSE(modeOr<input_mode::UnitTargeting>(input()).card);
    ASSERT_TRUE(person().sockets[2]);
    EXPECT_EQ(person().sockets[2]->card, bolt);
    EXPECT_TRUE(person().scrapPile.empty());
    const CardRef tide = socketTestCard("spell_black_054");
    match.hold({tide});
    controller().personInput().onCastCard();
    ASSERT_EQ(actions().size(), 1u);
    EXPECT_EQ(actions()[0].action, "cast_spell");
    match.harness.advance(3000);

    controller().personInput().onCastFromSocket(2);
    runTask(controller().personInput().onCellTap(raider->position, raider));
    // The tap on the target empties the slot, not the press before it. The message then carries
    // both the slot and the target's instance id.
    EXPECT_FALSE(person().sockets[2]);
    ASSERT_TRUE(controller().overlays().showActivationOverlay());
    EXPECT_EQ(controller().overlays().currentActivation()->targetUnit, raider);
    ASSERT_EQ(actions().size(), 2u);
    EXPECT_EQ(actions()[1].action, "cast_from_socket");
    EXPECT_EQ(actions()[1].slotIndex, 2);
    EXPECT_EQ(actions()[1].unitId, raider->instanceId);
    match.harness.advance(3000);
    EXPECT_EQ(person().scrapPile.back(), bolt);

    // Without a candidate the press is refused and the socketed card stays where it is: nothing is thrown away.
    socketDirectly(3, bolt);
    // With the raider gone and sight refreshed, the same card in slot 3 finds no candidate.
    match.state().removeUnit(raider);
    match.see();
    match.harness.errors.clear();
    const std::size_t scrapped = person().scrapPile.size();
    controller().personInput().onCastFromSocket(3);
    EXPECT_EQ(match.harness.errors, std::vector<std::string>{"No valid targets for " + bolt->name});
    ASSERT_TRUE(person().sockets[3]);
    EXPECT_EQ(person().sockets[3]->card, bolt);
    EXPECT_EQ(person().scrapPile.size(), scrapped);
    // Still the two from before: the hand cast and the bolt from slot 2.
    EXPECT_EQ(actions().size(), 2u);
    (void)scout;
}

}  // namespace
}  // namespace quorvane::testing
