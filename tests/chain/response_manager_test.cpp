/*
 * Checks how a ResponseManager gathers effects from units on the board and cards in hand, opens a
 * response window for them at a phase point, and resolves the resulting chain once the seats have
 * passed. Some tests open a single window and inspect a copy of it, while others let FakeTurnLoop
 * play the part of the turn loop, suspending until the manager reports the window closed. Where
 * the chain itself matters, ChainProbe reaches the window manager beneath to open windows with
 * hand-built effects. The tests share one match, one manager and one listener, and each listener
 * slot holds a single callback, so a later assignment replaces an earlier one.
 */
#include "chain/response_manager.h"

#include <gtest/gtest.h>

#include "chain_test_support.h"
#include "foundation/clock.h"
#include "foundation/completer.h"
#include "support/chain_probe.h"
#include "support/match_fixture.h"
#include "support/slot_chain_listener.h"
#include "support/virtual_time.h"

namespace quorvane {
namespace {

using testing::effectOf;
using testing::MatchFixture;

// The part of a turn loop that meets phase windows: it opens a window at the three points of a turn, passes
// on a later turn of the event loop for seats nobody plays here and for empty pools, and waits for the
// closing report before going on.
class FakeTurnLoop {
public:
    // Takes over both window slots of the listener. The callbacks capture this object, so no
    // window may open or close through the listener once the loop is gone, and a later call to the
    // fixture's open() would replace the opening callback.
    FakeTurnLoop(ResponseManager& manager, testing::SlotResponseListener& heard, Clock& clock,
                 std::function<bool(Player)> seatPlayedElsewhere)
        : manager_(manager), clock_(clock), seatPlayedElsewhere_(std::move(seatPlayedElsewhere)) {
        heard.onWindowOpened = [this](const ResponseWindow&) {
            // The delay of zero moves the passing to a later turn of the event loop. Passing at
            // once would happen while the opening call is still running, before openWindow has
            // recorded that it is waiting.
            clock_.singleShot(0, [this] { passForAbsentSeats(); });
        };
        heard.onWindowClosed = [this] {
            // Empty until the first openWindow call, so a closing reported before then is ignored.
            if (closed_)
                closed_->complete();
        };
    }

    // Waits, automatic passes and passed points in the order they happen, which lets a test
    // compare a whole turn at once.
    std::vector<std::string> trace;

    // Returns only when the turn may go on: at once if the manager opened no window, otherwise
    // after the closing report.
    QCoro::Task<void> openWindow(PhaseResponsePoint point) {
        // A fresh completer must be in place before the window opens. The one from the previous
        // window is already completed and would let the loop run straight past this one.
        closed_.emplace();
        co_await manager_.openPhaseResponseWindow(point);
        // The manager opens nothing when no effect qualifies, and then no closing report will
        // come, so awaiting one here would hang the turn.
        if (manager_.hasActiveWindow()) {
            trace.push_back("waiting at " + std::string(enumName(point)));
            co_await closed_->future();
        }
        trace.push_back("past " + std::string(enumName(point)));
    }

    // The points run strictly one after another, as each co_await holds back the next opening
    // until the window before it has closed.
    QCoro::Task<void> turn() {
        co_await openWindow(PhaseResponsePoint::drawPhaseEnd);
        co_await openWindow(PhaseResponsePoint::mainPhaseStart);
        co_await openWindow(PhaseResponsePoint::mainPhaseEnd);
    }

    // Passes for one seat after another until the window closes or a seat played here holds
    // priority with something in its pool. Tests also call it directly to continue after a person
    // has acted.
    void passForAbsentSeats() {
        // The window is looked up again on each round because the pass at the end of the loop can
        // hand over priority, resolve the chain or close the window, which would leave an older
        // reference stale.
        while (manager_.hasActiveWindow()) {
            const ResponseWindow& window = *manager_.chainManager().activeWindow();
            const Player holder = window.priorityPlayer;
            const auto& pool = holder == window.turnPlayer ? window.turnPlayerEffects : window.opponentEffects;
            // A seat played elsewhere passes even when its pool holds effects; a seat played here
            // passes only when its pool is empty.
            const bool elsewhere = seatPlayedElsewhere_(holder);
            if (!elsewhere && !pool.empty())
                return;  // a person here decides
            // Recorded before the pass, since the pass may close the window and let the waiting
            // loop add its own line.
            trace.push_back(std::string(enumName(holder)) + " auto-passes (" +
                            (elsewhere ? "AI player" : "no available effects") + ")");
            manager_.passPriority();
        }
    }

private:
    ResponseManager& manager_;
    Clock& clock_;
    std::function<bool(Player)> seatPlayedElsewhere_;
    std::optional<Completer<void>> closed_;
};

class ResponseManagerTest : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse: the diagnostic lines need the
    // match context, and the manager keeps a pointer to the listener, so both must come after what
    // they use.
    testing::VirtualTime time;
    MatchFixture match;
    testing::DiagnosticLines lines{match.context()};
    testing::SlotResponseListener heard;
    ResponseManager manager{&heard};
    // Lines sent through the listener, such as passes and resolving links. The manager's
    // diagnostics, such as why an effect was filtered out, are looked up in the other collection,
    // lines.
    std::vector<std::string> told;
    std::vector<ResponseWindow> opened;

    void SetUp() override {
        // Without a state, opening a phase window does nothing, as the last test shows.
        manager.setGameState(&match.state());
        heard.onLog = [this](const std::string& line) { told.push_back(line); };
        match.current(Player::player1);
    }
    // The card name matters to the checks, because an offered effect is called by card and action:
    // a card "Mine" with the action heal is offered as "Mine - Heal".
    UnitRef unit(Player owner, Position at, std::vector<CardEffect> effects, std::string name = "Test Unit") {
        return match.place(
            {.card = {.name = std::move(name), .effects = std::move(effects)}, .owner = owner, .at = at});
    }
    // Opens the window and keeps a copy of it.
    void open(PhaseResponsePoint point) {
        // A copy is kept because the live window changes as effects are activated and disappears
        // when it closes. If no window opens, the list stays as it was.
        heard.onWindowOpened = [this](const ResponseWindow& window) { opened.push_back(window); };
        testing::runTask(manager.openPhaseResponseWindow(point));
    }
    static std::vector<std::string> names(const std::vector<ActivatableEffect>& effects) {
        std::vector<std::string> result;
        for (const ActivatableEffect& effect : effects)
            result.push_back(effect.name);
        return result;
    }
};

// Of the three effects on the turn player's unit only the main_phase one reaches the pool, and the
// opponent's once_per_turn effect stays out because it is not their turn.
TEST_F(ResponseManagerTest, IgnitionEffectsAreOfferedToTheTurnPlayerInTheMainPhase) {
    unit(Player::player1, {10, 3},
         {effectOf("main_phase", "heal"), effectOf("activated_ability", "buff_stats"), effectOf("on_summon", "draw")},
         "Mine");
    unit(Player::player2, {3, 3}, {effectOf("once_per_turn", "heal")}, "Theirs");

    open(PhaseResponsePoint::mainPhaseStart);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].trigger, ResponseTrigger::phaseStart);
    EXPECT_EQ(contextValue<std::string>(std::get<ContextData>(opened[0].triggerData), "phase"), "mainPhaseStart");
    EXPECT_EQ(names(opened[0].turnPlayerEffects), std::vector<std::string>{"Mine - Heal"});
    EXPECT_TRUE(opened[0].opponentEffects.empty());

    // The first window is still open here. Closing it and emptying the list means that any entry
    // found afterwards could only come from the draw point, where the same units offer nothing.
    manager.reset();
    opened.clear();
    open(PhaseResponsePoint::drawPhaseEnd);
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(lines.contains("[ResponseManager] No effects, skipping response window"));
}

TEST_F(ResponseManagerTest, FastUnitEffectsAreOfferedAtEveryPointToTheirOwner) {
    unit(Player::player2, {3, 3}, {effectOf("when_opponent_attacks", "deal_damage")});
    // Nothing passes or resets between rounds, so each opening has to report a window of its own
    // even though the previous one was never passed.
    for (PhaseResponsePoint point : allEnumValues<PhaseResponsePoint>()) {
        opened.clear();
        open(point);
        ASSERT_EQ(opened.size(), 1u) << enumName(point);
        EXPECT_EQ(opened[0].mandatoryTriggers.size(), 1u) << "mandatory, so not in the pool";
        // The three points named as starts must give phaseStart and every other point phaseEnd.
        EXPECT_EQ(opened[0].trigger, point == PhaseResponsePoint::standbyPhaseStart ||
                                             point == PhaseResponsePoint::mainPhaseStart ||
                                             point == PhaseResponsePoint::endPhaseStart
                                         ? ResponseTrigger::phaseStart
                                         : ResponseTrigger::phaseEnd);
    }
}

// Both cards are spells in the opponent's hand and differ only in id, name and effects. The quick
// one offers its quick_play effect but not its on_play one, and the slow one offers nothing,
// although in_response is a reaction too.
TEST_F(ResponseManagerTest, OnlyQuickSpellsInHandOfferTheirFastEffects) {
    auto quickSpell = testing::makeUnitCard({.id = "quick", .name = "Quick Spell"}, [](CardModel& card) {
        card.type = "spell";
        card.effects = {effectOf("quick_play", "heal"), effectOf("on_play", "draw")};
    });
    auto slowSpell = testing::makeUnitCard({.id = "slow", .name = "Slow Spell"}, [](CardModel& card) {
        card.type = "spell";
        card.effects = {effectOf("in_response", "heal")};
    });
    match.hand(Player::player2, {quickSpell, slowSpell});
    open(PhaseResponsePoint::mainPhaseEnd);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(names(opened[0].opponentEffects), std::vector<std::string>{"Quick Spell - Heal"});
}

TEST_F(ResponseManagerTest, EffectsWithoutTargetsAreFilteredOut) {
    // No enemy stands on the board, so the only candidate has nothing to aim at and the window is
    // never opened.
    unit(Player::player1, {10, 3}, {effectOf("quick_shot", "deal_damage", "enemy_unit")}, "Archer");
    open(PhaseResponsePoint::mainPhaseStart);
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(lines.contains("[ResponseManager] Filtering out Archer - Deal Damage - no valid targets"));
    EXPECT_TRUE(lines.contains("[ResponseManager] No valid activatable effects, auto-passing response window"));

    // A tile target needs no enemy unit, so this effect survives. The Archer is still a candidate
    // and still dropped, which gives the count of 1 out of 2.
    unit(Player::player1, {10, 5}, {effectOf("quick_mark", "heal", "tile")}, "Marker");
    open(PhaseResponsePoint::mainPhaseStart);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(names(opened[0].turnPlayerEffects), std::vector<std::string>{"Marker - Heal"});
    EXPECT_TRUE(lines.contains("[ResponseManager] Valid turn player effects: 1/2"));
}

TEST_F(ResponseManagerTest, TheTurnLoopWaitsAtEachOpenWindowUntilBothSeatsPassed) {
    // Player 2 is the computer; player 1 plays here but has nothing at the draw point.
    unit(Player::player1, {10, 3}, {effectOf("when_card_drawn", "draw")}, "Scribe");
    unit(Player::player2, {3, 3}, {effectOf("quick_guard", "heal")}, "Sentry");
    FakeTurnLoop loop(manager, heard, time.clock(), [](Player seat) { return seat == Player::player2; });

    // The task runs at once up to its first real wait. The passes are still queued on the event
    // loop, so it cannot be finished until runTask turns that loop.
    auto turn = loop.turn();
    EXPECT_FALSE(turn.isReady()) << "the loop waits for the first window to close";
    testing::runTask(std::move(turn));

    EXPECT_EQ(
        loop.trace,
        (std::vector<std::string>{
            "waiting at drawPhaseEnd", "player1 auto-passes (no available effects)", "player2 auto-passes (AI player)",
            "past drawPhaseEnd", "waiting at mainPhaseStart", "player1 auto-passes (no available effects)",
            "player2 auto-passes (AI player)", "past mainPhaseStart", "waiting at mainPhaseEnd",
            "player1 auto-passes (no available effects)", "player2 auto-passes (AI player)", "past mainPhaseEnd"}));
    // Alice sits in player 1's seat and, as the turn player, holds priority first.
    EXPECT_EQ(told.front(), "Alice passes priority");
    EXPECT_TRUE(manager.chainManager().chainHistory().empty()) << "the mandatory draw trigger never resolved";
}

TEST_F(ResponseManagerTest, APersonHereHoldsTheWindowOpenUntilTheyAct) {
    auto target = unit(Player::player2, {3, 3}, {}, "Target");
    // With no defence the damage of 3 set below is not reduced, which the final check of 7 hit
    // points relies on.
    target->def = 0;
    unit(Player::player1, {10, 3}, {effectOf("quick_shot", "deal_damage", "enemy_unit")}, "Archer");
    FakeTurnLoop loop(manager, heard, time.clock(), [](Player seat) { return seat == Player::player2; });

    auto waiting = loop.openWindow(PhaseResponsePoint::mainPhaseStart);
    // Lets the queued automatic passing run. It finds player 1 holding priority with a non-empty
    // pool and returns, so the window must still be open.
    QCoreApplication::processEvents();
    ASSERT_TRUE(manager.hasActiveWindow());
    EXPECT_FALSE(waiting.isReady());

    // The value is written into the live window before the pool is read, so the effect handed to
    // activateEffect already carries the 3.
    ResponseWindow& window = ChainProbe::window(ChainProbe::windows(manager));
    window.turnPlayerEffects.at(0).value = Json(3);
    const std::vector<ActivatableEffect> pool = manager.poolOf(Player::player1);
    ASSERT_EQ(names(pool), std::vector<std::string>{"Archer - Deal Damage"});
    EXPECT_TRUE(manager.poolOf(Player::player2).empty());
    // activateEffect answers with an error text, or with nothing when the activation went through,
    // hence the negated checks.
    ASSERT_FALSE(manager.activateEffect(Player::player1, pool[0], target));
    // The computer passes, then the person, whose pool is empty now: the chain resolves and, with every
    // pool empty, the window closes.
    loop.passForAbsentSeats();
    testing::runTask(std::move(waiting));

    EXPECT_EQ(target->currentHp, 7);
    EXPECT_EQ(told, (std::vector<std::string>{"Bob passes priority", "Alice passes priority",
                                              "Chain Link 1: Archer - Deal Damage resolves"}));
    EXPECT_EQ(loop.trace.back(), "past mainPhaseStart");
}

TEST_F(ResponseManagerTest, APersonActivatesOnlyWhatTheirPoolOffersWhileHoldingPriority) {
    auto enemy = unit(Player::player2, {3, 3}, {}, "Enemy");
    auto ally = unit(Player::player1, {10, 5}, {}, "Ally");
    unit(Player::player1, {10, 3}, {effectOf("quick_shot", "deal_damage", "enemy_unit")}, "Archer");
    unit(Player::player2, {3, 5}, {effectOf("quick_guard", "heal", "ally_unit")}, "Sentry");
    open(PhaseResponsePoint::mainPhaseStart);
    ASSERT_TRUE(manager.hasActiveWindow());
    const ActivatableEffect shot = manager.poolOf(Player::player1).at(0);
    const ActivatableEffect guard = manager.poolOf(Player::player2).at(0);
    // Placed and removed again after the window opened. It belongs to the enemy side, so only its
    // absence from the board can be the reason for the refusal.
    auto gone = unit(Player::player2, {3, 7}, {}, "Gone");
    match->removeUnit(gone);

    struct Case {
        Player seat;
        ActivatableEffect effect;
        UnitRef target;
        std::string error;
    };
    // Each case breaks one rule: player 2 acts out of turn, player 1 uses an effect from the other
    // pool, and then a target is missing, on the wrong side or off the board.
    for (const Case& refused : {Case{Player::player2, guard, enemy, "Not your priority"},
                                Case{Player::player1, guard, ally, "Sentry - Heal cannot be activated now"},
                                Case{Player::player1, shot, nullptr, "Choose a target unit"},
                                Case{Player::player1, shot, ally, "Invalid target for Archer - Deal Damage"},
                                Case{Player::player1, shot, gone, "Target is not on the board"}})
        EXPECT_EQ(manager.activateEffect(refused.seat, refused.effect, refused.target), refused.error) << refused.error;
    EXPECT_FALSE(manager.chainManager().activeWindow()->chain) << "a refused activation changes nothing";
    EXPECT_EQ(manager.priorityPlayer(), Player::player1);

    ASSERT_FALSE(manager.activateEffect(Player::player1, shot, enemy));
    EXPECT_EQ(manager.priorityPlayer(), Player::player2);
    EXPECT_TRUE(manager.poolOf(Player::player1).empty());
    // The effect has also left the pool by now, yet the answer is about priority, so that check
    // comes first.
    EXPECT_EQ(manager.activateEffect(Player::player1, shot, enemy), "Not your priority");
    // Guard asks for an ally, and the unit called Enemy is one for player 2, who activates it. It
    // joins the chain begun by the shot, making two links.
    ASSERT_FALSE(manager.activateEffect(Player::player2, guard, enemy));
    EXPECT_EQ(manager.chainManager().activeWindow()->chain->links.size(), 2u);

    manager.reset();
    EXPECT_EQ(manager.activateEffect(Player::player1, shot, enemy), "No response window is open");
    EXPECT_TRUE(manager.poolOf(Player::player1).empty());
    EXPECT_FALSE(manager.priorityPlayer());
}

TEST_F(ResponseManagerTest, TheExecutorCarriesOutItsSmallTable) {
    auto source = unit(Player::player1, {10, 7}, {}, "Source");
    auto diagonal = unit(Player::player1, {9, 8}, {}, "Diagonal");
    auto far = unit(Player::player1, {8, 7}, {}, "Far");
    auto enemy = unit(Player::player2, {3, 3}, {}, "Enemy");
    for (const UnitRef& hurt : {source, diagonal, far})
        hurt->currentHp = 5;
    match.deck(Player::player1, {testing::makeSpellCard(), testing::makeSpellCard()});

    auto link = [&](std::string action, std::optional<Json> value, UnitRef target) {
        ActivatableEffect effect;
        // The name is copied before the next line moves the string away; the other order would
        // leave the name unspecified.
        effect.name = action;
        effect.action = std::move(action);
        effect.value = std::move(value);
        effect.sourceUnit = source;
        effect.owner = Player::player1;
        return std::pair{effect, target};
    };
    const std::vector<std::pair<ActivatableEffect, UnitRef>> links{
        link("heal_adjacent", Json(2), nullptr), link("draw", Json(3), nullptr),
        link("buff_stats", Json{{"atk", 2}}, enemy), link("destroy", std::nullopt, enemy),
        link("summon_dragon", std::nullopt, nullptr)};
    std::vector<ActivatableEffect> offered;
    for (const auto& [effect, target] : links)
        offered.push_back(effect);
    ChainProbe::windows(manager).openResponseWindow({}, ResponseTrigger::phaseEnd, ContextData{}, Player::player1,
                                                    offered);
    // Going through the window manager rather than manager.activateEffect lets one seat stack all
    // five links without a pass in between.
    for (const auto& [effect, target] : links)
        ASSERT_FALSE(ChainProbe::windows(manager).activateEffect(Player::player1, effect, target));
    const std::int64_t enemyAtk = enemy->atk;
    std::vector<std::string> defeated;
    // The executor only reports the defeat; taking the unit off the board is left to the listener,
    // as this callback does.
    heard.onUnitDefeated = [&](const UnitRef& unit, const UnitRef& killer) {
        defeated.push_back(unit->card->name + " by " + (killer ? killer->card->name : "nobody"));
        match->removeUnit(unit);
    };
    // Both seats pass in a row, so the chain resolves from the last link back to the first:
    // summon_dragon, destroy, buff_stats, draw, heal_adjacent.
    manager.passPriority();
    manager.passPriority();

    // Healing 2 lifts the diagonal neighbour from 5 to 7. The unit two rows away and the source
    // itself stay at 5.
    EXPECT_EQ(diagonal->currentHp, 7);
    EXPECT_EQ(far->currentHp, 5);
    EXPECT_EQ(source->currentHp, 5);
    // Drawing 3 from a deck of two takes both cards and stops there without failing.
    EXPECT_EQ(match->player1.hand.size(), 2u);
    EXPECT_EQ(match->player1.deck.size(), 0u);
    EXPECT_EQ(enemy->atk, enemyAtk + 2);
    EXPECT_EQ(enemy->currentHp, 0);
    EXPECT_EQ(defeated, std::vector<std::string>{"Enemy by Source"}) << "the destroyed unit leaves by the death path";
    // The first two entries are the passes. The unknown action comes next because it was the last
    // link, and the links after it still resolve.
    EXPECT_EQ(told.at(2), "Effect summon_dragon not implemented");
    EXPECT_FALSE(manager.hasActiveWindow());
}

TEST_F(ResponseManagerTest, NegateAttackSkipsTheAttackLinkStillWaiting) {
    auto target = unit(Player::player2, {3, 3}, {}, "Target");
    ActivatableEffect attack;
    attack.name = "Strike";
    attack.action = "deal_damage";
    attack.trigger = "on_attack";
    attack.value = Json(4);
    ActivatableEffect negate;
    negate.name = "Parry";
    negate.action = "negate_attack";
    ChainProbe::windows(manager).openResponseWindow({negate}, ResponseTrigger::attack, ContextData{}, Player::player1,
                                                    {attack});
    // Strike becomes link 1 and Parry link 2. Parry resolves first, so the attack is still waiting
    // when it is negated; it then deals no damage and logs no line.
    ASSERT_FALSE(ChainProbe::windows(manager).activateEffect(Player::player1, attack, target));
    ASSERT_FALSE(ChainProbe::windows(manager).activateEffect(Player::player2, negate, nullptr));
    const std::int64_t hp = target->currentHp;
    manager.passPriority();
    manager.passPriority();
    EXPECT_EQ(target->currentHp, hp);
    EXPECT_EQ(told.back(), "Chain Link 2: Parry resolves");
}

TEST_F(ResponseManagerTest, ResetReportsTheClosingAndWithoutAStateNothingHappens) {
    int closed = 0;
    // A turn loop suspended on a window depends on this report, so a reset has to send it just as
    // a normal closing does.
    heard.onWindowClosed = [&] { ++closed; };
    ChainProbe::windows(manager).openResponseWindow({}, ResponseTrigger::phaseEnd, ContextData{}, Player::player1, {});
    manager.reset();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(manager.hasActiveWindow());

    ResponseManager idle;
    // This unit would open a window in the main phase if the manager had a state, so the missing
    // state is what keeps it shut.
    unit(Player::player1, {10, 3}, {effectOf("main_phase", "heal")});
    testing::runTask(idle.openPhaseResponseWindow(PhaseResponsePoint::mainPhaseStart));
    EXPECT_FALSE(idle.hasActiveWindow());
}

}  // namespace
}  // namespace quorvane
