/*
 * Checks the chain manager on its own: how a response window opens, takes activations and passes,
 * resolves its chain and closes. Effects are offered when the window opens, activating one adds a
 * link and hands priority over, and two passes in a row either resolve the chain or, without one,
 * close the window. Resolution reports each surviving link through the windows callbacks, which
 * the fixture records. A window outlives a resolution only while effects remain in its pools.
 */
#include "chain/chain_manager.h"

#include <gtest/gtest.h>

#include "model/unit_on_board.h"
#include "support/chain_probe.h"
#include "support/slot_chain_listener.h"

namespace quorvane {
namespace {

// Makes a minimal effect whose id equals its name. The id has to be copied first, since the next
// line moves the string away.
ActivatableEffect effect(std::string name, EffectType type, Player owner = Player::player1) {
    ActivatableEffect made;
    made.id = name;
    made.name = std::move(name);
    made.type = type;
    made.owner = owner;
    return made;
}

// The callbacks write resolved links as text, such as "Chain Link 1: First", and count the
// closings, so a test can spot a window that is reported closed twice.
class ChainManagerTest : public ::testing::Test {
protected:
    testing::SlotChainWindows windows;
    ChainManager manager{&windows};
    std::vector<std::string> resolved;
    int closed = 0;
    void SetUp() override {
        windows.onResolveLink = [this](const ChainLink& link) { resolved.push_back(link.toString()); };
        windows.onWindowClosed = [this] { ++closed; };
    }
    // Dereferences the active window without a check, so it may be called only while one is open.
    // Tests that expect a closed window ask the manager directly.
    const ResponseWindow& window() { return *manager.activeWindow(); }
};

TEST_F(ChainManagerTest, OpeningSortsMandatoryTriggersApartFromThePools) {
    const ResponseWindow* opened = nullptr;
    windows.onWindowOpened = [&](const ResponseWindow& window) { opened = &window; };
    // The opponent's effects come first and the turn player's last. Mandatory triggers are taken
    // out of the list in their given order, which leaves one counter effect in the turn player's
    // pool.
    manager.openResponseWindow({effect("Theirs", EffectType::quick, Player::player2)}, ResponseTrigger::summon,
                               PendingSummon{}, Player::player1,
                               {effect("First", EffectType::triggerMandatory), effect("Mine", EffectType::counter),
                                effect("Second", EffectType::triggerMandatory)});
    // The callback gets the manager's own window and not a copy, so the addresses match.
    ASSERT_EQ(opened, &window());
    ASSERT_EQ(window().mandatoryTriggers.size(), 2u);
    EXPECT_EQ(window().mandatoryTriggers[0].name, "First");
    EXPECT_EQ(window().mandatoryTriggers[1].name, "Second");
    EXPECT_EQ(window().turnPlayerEffects.size(), 1u);
    EXPECT_EQ(window().opponentEffects.size(), 1u);
    EXPECT_EQ(window().priorityPlayer, Player::player1);
    EXPECT_FALSE(window().chain);
}

// Here player2 is the turn player, so the first pass sets that seat's flag and moves priority to
// player1. The unused effect in the pool does not keep the window open.
TEST_F(ChainManagerTest, TwoPassesInARowWithoutAChainCloseTheWindowOnce) {
    manager.openResponseWindow({}, ResponseTrigger::phaseEnd, ContextData{}, Player::player2,
                               {effect("Mine", EffectType::quick, Player::player2)});
    manager.passPriority();
    EXPECT_TRUE(window().turnPlayerPassed);
    EXPECT_EQ(window().priorityPlayer, Player::player1);
    EXPECT_EQ(closed, 0);
    manager.passPriority();
    EXPECT_FALSE(manager.activeWindow());
    EXPECT_EQ(closed, 1);
    manager.closeResponseWindow();  // already closed: no second report
    manager.passPriority();
    EXPECT_EQ(closed, 1);
}

TEST_F(ChainManagerTest, ActivationBuildsTheChain) {
    ActivatableEffect mine = effect("Mine", EffectType::quick);
    manager.openResponseWindow({}, ResponseTrigger::attack, ContextData{}, Player::player1, {mine, mine});
    // The flag is forced on through the probe so that the check below has something to see: an
    // activation must clear earlier passes, since the other seat now has something new to answer.
    ChainProbe::window(manager).turnPlayerPassed = true;
    manager.activateEffect(Player::player1, mine, nullptr);
    ASSERT_TRUE(window().chain);
    EXPECT_EQ(window().chain->links.at(0).linkNumber, 1);
    EXPECT_EQ(window().chain->links.at(0).activatingPlayer, Player::player1);
    EXPECT_EQ(window().priorityPlayer, Player::player2);
    EXPECT_FALSE(window().turnPlayerPassed);
    EXPECT_FALSE(window().opponentPassed);
    EXPECT_EQ(window().turnPlayerEffects.size(), 1u);  // only the first equal entry leaves
}

TEST_F(ChainManagerTest, LinksResolveNewestFirstAndANegatedLinkIsSkipped) {
    ActivatableEffect first = effect("First", EffectType::quick);
    ActivatableEffect second = effect("Second", EffectType::quick, Player::player2);
    ActivatableEffect third = effect("Third", EffectType::quick);
    manager.openResponseWindow({second}, ResponseTrigger::spell, ContextData{}, Player::player1, {first, third});
    manager.activateEffect(Player::player1, first, nullptr);
    manager.activateEffect(Player::player2, second, nullptr);
    manager.activateEffect(Player::player1, third, nullptr);
    // The newest link's resolution negates the one below it, which has not resolved yet.
    windows.onResolveLink = [this](const ChainLink& link) {
        resolved.push_back(link.toString());
        // negateLink takes a zero-based index while linkNumber counts from 1, so index 1 is link
        // 2, "Second". It works because resolution has not reached that link yet.
        if (link.linkNumber == 3)
            manager.negateLink(1);
    };
    manager.passPriority();
    manager.passPriority();
    EXPECT_EQ(resolved, (std::vector<std::string>{"Chain Link 3: Third", "Chain Link 1: First"}));
    ASSERT_EQ(manager.chainHistory().size(), 1u);
    // The history keeps the whole chain, including the link that was skipped.
    EXPECT_EQ(manager.chainHistory()[0].links.size(), 3u);
    EXPECT_FALSE(manager.activeWindow()) << "every pool is empty after the resolution";
    EXPECT_EQ(closed, 1);
}

TEST_F(ChainManagerTest, AfterAResolutionWithAPoolLeftTheWindowCollectsAgain) {
    ActivatableEffect first = effect("First", EffectType::quick);
    ActivatableEffect spare = effect("Spare", EffectType::quick, Player::player2);
    manager.openResponseWindow({spare}, ResponseTrigger::spell, ContextData{}, Player::player1, {first});
    // The activation hands priority to player2, and the two passes bring it back there. Player2's
    // Spare is still in a pool, so the window stays open with a fresh, empty chain state.
    manager.activateEffect(Player::player1, first, nullptr);
    manager.passPriority();
    manager.passPriority();
    ASSERT_TRUE(manager.activeWindow());
    EXPECT_FALSE(window().chain);
    EXPECT_FALSE(window().turnPlayerPassed || window().opponentPassed);
    EXPECT_EQ(window().priorityPlayer, Player::player2) << "priority stays with whoever holds it";
    // With no new chain, two more passes close the window, and the count of resolved links stays
    // at 1.
    manager.passPriority();
    manager.passPriority();
    EXPECT_FALSE(manager.activeWindow());
    EXPECT_EQ(resolved.size(), 1u);
}

TEST_F(ChainManagerTest, ALinkCopiesANonEmptyContextAndLeavesAnEmptyOneOut) {
    ActivatableEffect withContext = effect("With", EffectType::quick);
    withContext.contextData = ContextData{{"damage", 3}};
    ActivatableEffect withEmpty = effect("Empty", EffectType::quick);
    withEmpty.contextData = ContextData{};
    manager.openResponseWindow({}, ResponseTrigger::damage, ContextData{}, Player::player1, {withEmpty, withContext});
    manager.activateEffect(Player::player1, withEmpty, nullptr);
    manager.activateEffect(Player::player1, withContext, nullptr);
    // The reference leads into the live chain, so the edit below changes the link itself. The
    // value 9 must appear neither in the test's effect nor in the effect stored on the link, which
    // shows that the link's context is a copy of its own.
    auto& links = ChainProbe::window(manager).chain->links;
    EXPECT_FALSE(links[0].contextData);
    ASSERT_TRUE(links[1].contextData);
    (*links[1].contextData)["damage"] = 9;
    EXPECT_EQ(contextValue<int>(*withContext.contextData, "damage"), 3);
    EXPECT_EQ(contextValue<int>(*links[1].effect.contextData, "damage"), 3);
}

TEST_F(ChainManagerTest, ASeatActivatesOnlyWhatTheWindowOfferedIt) {
    ActivatableEffect mine = effect("Mine", EffectType::quick);
    ActivatableEffect theirs = effect("Theirs", EffectType::quick, Player::player2);
    ActivatableEffect forced = effect("Forced", EffectType::triggerMandatory);
    ActivatableEffect stranger = effect("Stranger", EffectType::quick);
    manager.openResponseWindow({theirs}, ResponseTrigger::attack, ContextData{}, Player::player1, {mine, forced});

    // A refused activation returns its reason as text and an accepted one returns nothing, which
    // is why the successes further down are checked with EXPECT_FALSE.
    EXPECT_EQ(manager.activateEffect(Player::player1, theirs, nullptr), "Theirs was not offered to player1");
    EXPECT_EQ(manager.activateEffect(Player::player2, mine, nullptr), "Mine was not offered to player2");
    // A mandatory trigger sits outside both pools but still belongs to one seat: player2 is
    // refused here, and its owner player1 is accepted below.
    EXPECT_EQ(manager.activateEffect(Player::player2, forced, nullptr), "Forced was not offered to player2");
    EXPECT_EQ(manager.activateEffect(Player::player1, stranger, nullptr), "Stranger was not offered to player1");
    EXPECT_FALSE(window().chain) << "a refused activation adds no link";
    EXPECT_EQ(window().priorityPlayer, Player::player1);

    EXPECT_FALSE(manager.activateEffect(Player::player1, forced, nullptr)) << "its owner's mandatory trigger";
    EXPECT_FALSE(manager.activateEffect(Player::player2, theirs, nullptr));
    EXPECT_FALSE(manager.activateEffect(Player::player1, mine, nullptr));
    EXPECT_EQ(manager.activateEffect(Player::player1, mine, nullptr), "Mine was not offered to player1")
        << "an activated effect has left its pool";
    EXPECT_EQ(window().chain->links.size(), 3u);
}

// Passing and closing must be harmless with no window open, and closing must not report anything.
// Activation is the one call that answers with a reason.
TEST_F(ChainManagerTest, WithoutAWindowNothingHappens) {
    EXPECT_EQ(manager.activateEffect(Player::player1, effect("Lost", EffectType::quick), nullptr),
              "No response window is open");
    manager.passPriority();
    manager.closeResponseWindow();
    EXPECT_FALSE(manager.activeWindow());
    EXPECT_EQ(closed, 0);
}

}  // namespace
}  // namespace quorvane
