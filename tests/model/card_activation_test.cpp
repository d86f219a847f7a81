/*
 * Drives a CardActivationManager through its queue, its display wait and the details it shows to a
 * viewer. A started activation becomes current if the manager is idle and otherwise queues;
 * resolving the current one reports it and starts the next. Starting one also leaves a display
 * pending, and waitForDisplayComplete holds on it until a signal, a reset or the five second
 * limit; resolving the activation does not end that wait. The clock is virtual, so waits can be
 * compared to the millisecond.
 */
#include "model/card_activation_manager.h"

#include <gtest/gtest.h>

#include "support/match_fixture.h"
#include "support/virtual_time.h"

namespace quorvane {
namespace {

using testing::MatchFixture;
using testing::runTask;
using testing::VirtualTime;

std::shared_ptr<const CardModel> card(std::string id) {
    return testing::makeSpellCard(1, "neutral", std::move(id));
}

class CardActivationTest : public ::testing::Test {
protected:
    CardActivationTest() {
        // The hook is set after the manager was built on the context, so the timeout test passes
        // only if the manager looks it up in this context when it has something to log.
        context.diagnostics = [this](const std::string& line) { lines.push_back(line); };
        manager.onActivationStarted = [this](const CardActivation& a) { events.push_back("start " + a.card->id); };
        manager.onActivationResolved = [this](const CardActivation& a) { events.push_back("resolve " + a.card->id); };
    }
    // The virtual time that passes while the wait runs.
    std::int64_t timedWait() {
        const std::int64_t start = time.clock().nowMs();
        runTask(manager.waitForDisplayComplete());
        return time.clock().nowMs() - start;
    }

    // Declaration order matters: the clock comes before the context that takes it, and the context
    // before the manager. The two logs stand first and so outlive the manager, whose callbacks
    // write to them.
    std::vector<std::string> lines;
    std::vector<std::string> events;
    VirtualTime time;
    MatchContext context{time.clock(), nullptr};
    CardActivationManager manager{context};
};

TEST_F(CardActivationTest, ActivationsQueueAndResolveInOrder) {
    manager.startActivation(Player::player1, card("first"), CardActivationType::spell);
    manager.startActivation(Player::player2, card("second"), CardActivationType::trap);
    EXPECT_EQ(events, std::vector<std::string>{"start first"});
    EXPECT_EQ(manager.pendingActivations().size(), 1u);

    manager.resolveCurrentActivation();
    // The finished activation's resolve callback runs before the next one's start callback.
    EXPECT_EQ(events, (std::vector<std::string>{"start first", "resolve first", "start second"}));
    ASSERT_TRUE(manager.currentActivation());
    EXPECT_EQ(manager.currentActivation()->player, Player::player2);

    manager.resolveCurrentActivation();
    manager.resolveCurrentActivation();  // idle: nothing to resolve
    EXPECT_EQ(events.back(), "resolve second");
    // Two starts and two resolves make four, so the idle call reported nothing.
    EXPECT_EQ(events.size(), 4u);
    EXPECT_FALSE(manager.currentActivation());
}

TEST_F(CardActivationTest, StartActivationKeepsEveryTarget) {
    auto unit = std::make_shared<UnitOnBoard>(testing::makeUnitCard(), "u", Player::player2, Position{3, 3});
    CardActivation activation = manager.startActivation(Player::player1, card("swap"), CardActivationType::spell,
                                                        {.targetPosition = Position{3, 3},
                                                         .targetUnit = unit,
                                                         .tributeUnits = std::vector{unit},
                                                         .targetSocketOwner = Player::player2,
                                                         .targetSocketSlot = 4,
                                                         .discardedCardIndices = std::vector{0, 2}});
    EXPECT_EQ(activation.targetUnit, unit);
    EXPECT_EQ(activation.targetSocketSlot, 4);
    EXPECT_TRUE(activation.requiresTribute());
    EXPECT_EQ(manager.currentActivation()->discardedCardIndices, (std::vector{0, 2}));

    // An absent tribute list and an empty one give the same answer: no tribute needed.
    EXPECT_FALSE(CardActivation(Player::player1, card("a"), CardActivationType::summon).requiresTribute());
    EXPECT_FALSE(
        CardActivation(Player::player1, card("b"), CardActivationType::summon, {.tributeUnits = std::vector<UnitRef>{}})
            .requiresTribute());
}

TEST_F(CardActivationTest, WaitFinishesAtOnceWithoutAPendingDisplay) {
    EXPECT_EQ(timedWait(), 0) << "fresh manager";
    manager.startActivation(Player::player1, card("c"), CardActivationType::spell);
    // The signal arrives before there is a waiter and has to be remembered, or the wait below
    // would run to its limit.
    manager.signalDisplayComplete();
    EXPECT_EQ(timedWait(), 0) << "signalled display";
    EXPECT_TRUE(lines.empty());
}

TEST_F(CardActivationTest, UnsignalledDisplayHoldsAWaiterForFiveSeconds) {
    manager.startActivation(Player::player1, card("c"), CardActivationType::spell);
    EXPECT_EQ(timedWait(), 5000);
    EXPECT_EQ(lines, std::vector<std::string>{"[CardActivationManager] waitForDisplayComplete timed out after 5s"});

    // The resolved activation's display stays in place: a new wait still waits on it.
    manager.resolveCurrentActivation();
    // Neither the earlier timeout nor the resolve has cleared the display, and the new wait gets
    // the full five seconds again.
    EXPECT_EQ(timedWait(), 5000);
}

TEST_F(CardActivationTest, SignalOrResetReleasesAWaiterEarly) {
    for (bool useReset : {false, true}) {
        manager.startActivation(Player::player1, card("c"), CardActivationType::spell);
        // Set before the wait begins, the timer fires while the wait is running, 1200 ms in and
        // well short of the limit.
        time.clock().singleShot(1200, [this, useReset] {
            if (useReset)
                manager.reset();
            else
                manager.signalDisplayComplete();
        });
        EXPECT_EQ(timedWait(), 1200) << (useReset ? "reset" : "signal");
        // Leaves the manager idle, so the next round's activation starts rather than queues. After
        // a reset nothing is current and the call does nothing.
        manager.resolveCurrentActivation();
    }
    EXPECT_TRUE(lines.empty());
    EXPECT_FALSE(manager.isDisplayPending());
}

TEST_F(CardActivationTest, ResetDropsEverythingWithoutCallbacks) {
    manager.startActivation(Player::player1, card("a"), CardActivationType::spell);
    manager.startActivation(Player::player1, card("b"), CardActivationType::spell);
    events.clear();
    manager.reset();
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(manager.currentActivation());
    EXPECT_TRUE(manager.pendingActivations().empty());
    EXPECT_EQ(timedWait(), 0);
}

TEST_F(CardActivationTest, SummonTargetsAreShownOnlyWhereTheOpponentSees) {
    MatchFixture match;
    match.sees(Player::player2, {{4, 4}});
    const GameState& state = match.state();

    struct Case {
        const char* name;
        CardActivationType type;
        std::optional<Position> target;
        bool opponentSees;
    };
    const Case cases[] = {
        {"summon in the dark", CardActivationType::summon, Position{12, 7}, false},
        {"summon in sight", CardActivationType::summon, Position{4, 4}, true},
        {"summon without cell", CardActivationType::summon, std::nullopt, false},
        {"spell", CardActivationType::spell, Position{12, 7}, true},
        {"socket", CardActivationType::socket, std::nullopt, true},
    };
    for (const Case& c : cases) {
        // Without a reset the new activation would queue behind the last case's, and
        // getDisplayInfo would describe the old one.
        manager.reset();
        CardActivation activation =
            manager.startActivation(Player::player1, card("x"), c.type, {.targetPosition = c.target});
        // Among the types tried, the summon alone depends on sight: the spell aimed at the dark
        // cell (12,7) still counts as seen, while a summon without a cell counts as unseen. The
        // right to respond gives the same answers.
        EXPECT_EQ(activation.canOpponentSeeTarget(state), c.opponentSees) << c.name;
        EXPECT_EQ(activation.canOpponentRespond(state), c.opponentSees) << c.name;

        auto own = manager.getDisplayInfo(state, Player::player1);
        ASSERT_TRUE(own) << c.name;
        EXPECT_TRUE(own->showTarget) << c.name;
        EXPECT_EQ(own->targetPosition, c.target) << c.name;

        auto other = manager.getDisplayInfo(state, Player::player2);
        ASSERT_TRUE(other) << c.name;
        EXPECT_EQ(other->type, c.type) << c.name;
        EXPECT_EQ(other->showTarget, c.opponentSees) << c.name;
        // A hidden cell is left out of the opponent's copy altogether, not merely flagged: the
        // summon at (12,7) gives no position, though its type is still told.
        EXPECT_EQ(other->targetPosition, c.opponentSees ? c.target : std::nullopt) << c.name;
    }
    manager.reset();
    EXPECT_FALSE(manager.getDisplayInfo(state, Player::player1));
}

}  // namespace
}  // namespace quorvane
