/*
 * Tests the turn loop by letting it play matches on a virtual clock and then reading what it left
 * behind. A test first sets its seats, hooks and scripted reactions, then calls `run()`, and
 * afterwards compares the recorded phases, log lines, console output and elapsed time. The
 * reactions steer the loop from inside: `onLine` acts for the person when a given line appears,
 * `whenPhase` changes the match when a phase comes up. A played match ends because a reaction or
 * the arranged start brings down a castle or champion, so a new test needs such an end too.
 */
#include "match/turn_manager.h"

#include <gtest/gtest.h>

#include "foundation/completer.h"
#include "match/turn_loop_fixture.h"

namespace quorvane {
namespace {

using testing::runTask;
using testing::TurnLoopFixture;
using Seen = TurnLoopFixture::PhaseSeen;

// Joins the googletest fixture to `TurnLoopFixture`, which also works alone: the game-over test
// creates one per case without this type.
class TurnManagerTest : public ::testing::Test, public TurnLoopFixture {};

// The phases of one cycle in which `first` goes first.
std::vector<Seen> cyclePhases(int cycle, Player first) {
    std::vector<Seen> seen;
    // For cycle 4 with player 2 first this gives the four phases of player 2, then the four of
    // player 1, eight entries in all.
    for (Player seat : {first, opponentOf(first)})
        for (GamePhase phase :
             {GamePhase::drawPhase, GamePhase::standbyPhase, GamePhase::mainPhase, GamePhase::endPhase})
            seen.push_back({cycle, phase, seat});
    return seen;
}

TEST_F(TurnManagerTest, WholeCyclesRunTheirPhasesWithSunAndMoonAndRefillFlowByTurn) {
    std::vector<bool> shifts;
    // Records the argument of each shift, so the vector also proves that cycles without a change
    // are not reported: three entries for seven cycles.
    hooks.onLumenarShift = [&](bool sun) -> QCoro::Task<void> {
        shifts.push_back(sun);
        co_return;
    };
    const std::int64_t start = time.clock().nowMs();
    // Brings the match down in the first draw phase of cycle 7. The loop still finishes that draw
    // before it acts on the castle, which is why the expected time at the end includes one more
    // draw.
    whenPhase = [&](GamePhase phase) {
        if (phase == GamePhase::drawPhase && match->turnNumber == 7)
            castle2->currentHp = 0;
    };
    run();

    EXPECT_EQ(match->phase, GamePhase::gameOver);
    EXPECT_EQ(shifts, (std::vector<bool>{true, false, true})) << "Sun at cycle 1, Moon at 4, Sun again at 7";
    EXPECT_EQ(match->turnNumber, 7);
    EXPECT_EQ(lines.back(), "Bob's Castle was destroyed!");
    EXPECT_EQ(phases.back().phase, GamePhase::gameOver);

    // Player phases of both seats, then the shared phases; Moon cycles start with player 2.
    for (int cycle : {1, 4}) {
        const Player first = cycle == 1 ? Player::player1 : Player::player2;
        std::vector<Seen> ofCycle;
        for (const Seen& seen : phases)
            if (seen.cycle == cycle)
                ofCycle.push_back(seen);
        // Eleven is two seats with four phases each plus three shared phases. It is an ASSERT
        // because the code below reads up to entry 10, which a shorter vector does not have.
        ASSERT_EQ(ofCycle.size(), 11u) << "cycle " << cycle;
        const std::vector<Seen> players(ofCycle.begin(), ofCycle.begin() + 8);
        EXPECT_EQ(players, cyclePhases(cycle, first)) << "cycle " << cycle;
        EXPECT_EQ(ofCycle[8].phase, GamePhase::preCombatPhase);
        EXPECT_EQ(ofCycle[9].phase, GamePhase::battlePhase);
        EXPECT_EQ(ofCycle[10].phase, GamePhase::postCombatPhase);
    }
    EXPECT_TRUE(logged("=== SOLAR TURN: Alice (goes first in Sun Phase) ==="));
    EXPECT_TRUE(logged("=== LUNAR TURN: Bob ==="));
    EXPECT_TRUE(logged("=== LUNAR TURN: Bob (goes first in Moon Phase) ==="));
    EXPECT_TRUE(logged("=== SOLAR TURN: Alice ==="));
    // Six cycles close; the seventh is cut off in its first draw phase and so has no completion
    // line.
    EXPECT_TRUE(logged("=== Lumenar Cycle 6 Complete ==="));
    EXPECT_FALSE(logged("=== Lumenar Cycle 7 Complete ==="));

    // Turn 1 spans cycles 1 to 6 (cap 10); cycle 7 begins turn 2 (cap 11).
    std::vector<std::string> aliceStarts;
    for (const std::string& line : lines)
        if (line.starts_with("Alice starts turn"))
            aliceStarts.push_back(line);
    // Seven, because the last cycle still gets as far as Alice's start. There the cap has risen to
    // 11 while the flow stands at 10, so the whole text is compared.
    ASSERT_EQ(aliceStarts.size(), 7u);
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_TRUE(aliceStarts[i].ends_with("/10)")) << aliceStarts[i];
    EXPECT_EQ(aliceStarts[6], "Alice starts turn (Flow: 10/11)");

    // Three windows per turn, in order; none after the deciding draw.
    const std::vector<std::string> asked = windowPointsAsked();
    // Six full cycles with two seats and three windows each make 36; a window after the seventh
    // draw would add to that. The loop below steps by three and relies on this size.
    ASSERT_EQ(asked.size(), 36u);
    for (std::size_t i = 0; i < asked.size(); i += 3)
        EXPECT_EQ(std::vector(asked.begin() + i, asked.begin() + i + 3),
                  (std::vector<std::string>{"drawPhaseEnd", "mainPhaseStart", "mainPhaseEnd"}));

    // Per cycle: each computer seat 400 + 300 (draw), 400 (standby), 400 + 600 (main without a handler),
    // 400 (end); 300 pre-combat; two champions at 600 + 200; 500 after the battle; 300 post-combat.
    const std::int64_t cycleMs = 2 * 2500 + 300 + 2 * 800 + 500 + 300;
    // A cycle comes to 5000 + 300 + 1600 + 500 + 300 = 7700 ms, so the match takes 6 * 7700 + 700
    // = 46900 ms. The check is exact: a pause added to the loop has to be entered here as well.
    const std::int64_t seventhDraw = 400 + 300;
    EXPECT_EQ(time.clock().nowMs() - start, 6 * cycleMs + seventhDraw);
}

std::vector<std::string> ids(const std::vector<std::shared_ptr<const CardModel>>& cards) {
    // Keeps the order of the cards and lets a failed comparison print ids, where shared pointers
    // would print as addresses.
    std::vector<std::string> result;
    for (const auto& card : cards)
        result.push_back(card->id);
    return result;
}

TEST_F(TurnManagerTest, AComputerSeatKeepsTheFirstSixCardsAfterAPause) {
    std::int64_t mainPhaseDone = -1;
    hooks.onAIMainPhase = [&]() -> QCoro::Task<void> {
        // Only player 1's main phase fills the hand. The drawn a1 is already at the front, so the
        // three surplus cards leave from the back: h8, then h7, then h6.
        if (match->currentPlayer == Player::player1) {
            for (auto& card : cards("h", 8))
                match->player1.hand.push_back(card);  // nine cards: a1 (drawn), h1 .. h8
            // Taken as the hook ends, so the 600 ms measured below lie between the main phase
            // handler and the first discard.
            mainPhaseDone = time.clock().nowMs();
        }
        co_return;
    };
    // Losing a castle in the first end phase keeps the run short; several tests below use the same
    // reaction.
    whenPhase = [&](GamePhase phase) {
        if (phase == GamePhase::endPhase)
            castle2->currentHp = 0;
    };
    run();

    EXPECT_EQ(ids(match->player1.hand), (std::vector<std::string>{"a1", "h1", "h2", "h3", "h4", "h5"}));
    EXPECT_EQ(ids(match->player1.scrapPile), (std::vector<std::string>{"h8", "h7", "h6"}));
    // The search finds the first discard, and the next two must follow it directly with nothing
    // logged in between. The ASSERT comes before the iterator is used, because the end iterator
    // may not be dereferenced.
    auto discards = std::find(lines.begin(), lines.end(), "Alice discards h8");
    ASSERT_NE(discards, lines.end());
    EXPECT_EQ(*(discards + 1), "Alice discards h7");
    EXPECT_EQ(*(discards + 2), "Alice discards h6");
    EXPECT_EQ(loggedAt("Alice discards h8") - mainPhaseDone, 600);
}

TEST_F(TurnManagerTest, APersonAboveTheHandLimitDiscardsOrGoesBackToTheMainPhase) {
    person = Player::player1;
    match.hand(Player::player1, cards("h", 7));  // eight after the draw
    std::vector<bool> parkedAtDiscard;
    int asked = 0;
    hooks.onHandLimitDiscard = [&](PlayerState& player) -> QCoro::Task<bool> {
        // Read while the question is open, since the flag may have changed by the time `run()`
        // returns.
        parkedAtDiscard.push_back(turns.isWaitingForPlayerAction());
        // The first answer refuses and sends the player back to the main phase with all eight
        // cards. The second discards the last card twice, 8 - 2 = 6, and lets the turn go on.
        if (++asked == 1)
            co_return false;
        player.discardCard(player.hand.back());
        player.discardCard(player.hand.back());
        co_return true;
    };
    whenPhase = [&](GamePhase phase) {
        if (phase == GamePhase::drawPhase)
            turns.endMainPhase();  // not waiting: a warning, no change
        if (phase == GamePhase::endPhase)
            castle2->currentHp = 0;
    };
    // The main phase has to be ended twice, on the first visit and after the refusal, and each
    // visit is recognised by its own line. Without the second reaction the loop would stay parked.
    onLine("=== Main Phase ===", endMainPhaseWhenParked());
    onLine("Alice returned to main phase", endMainPhaseWhenParked());
    run();

    EXPECT_EQ(asked, 2);
    EXPECT_EQ(parkedAtDiscard, (std::vector<bool>{false, false}));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Alice must discard to hand limit (8/6)"), 2);
    EXPECT_TRUE(logged("Alice returned to main phase"));
    EXPECT_EQ(match->player1.hand.size(), 6u);
    EXPECT_EQ(count(GamePhase::endPhase), 1u);
    EXPECT_TRUE(
        printed("WARNING: endMainPhase called but not waiting for player action! isProcessingTurn=true, "
                "isWaitingForPlayerAction=false, phase=GamePhase.drawPhase, currentPlayer=Player.player1"));
}

TEST_F(TurnManagerTest, WindowsPassForComputerSeatsAndSeatsWithoutEffects) {
    person = Player::player1;
    // Shows that a computer seat passes even with something to play, while the person passes for
    // want of an effect. Both end in a pass, so the checks tell them apart by the reason on the
    // console.
    giveQuickEffect(Player::player2);  // only the computer seat can answer
    onLine("=== Main Phase ===", endMainPhaseWhenParked());
    whenPhase = [&](GamePhase phase) {
        if (phase == GamePhase::endPhase)
            castle2->currentHp = 0;
    };
    run();

    // Each of the person's three windows: the person has nothing to play, then the computer passes.
    EXPECT_EQ(
        std::count(console.begin(), console.end(), "[TurnManager] Auto-passing for player1 (no available effects)"), 3);
    EXPECT_EQ(std::count(console.begin(), console.end(), "[TurnManager] Auto-passing for player2 (AI player)"), 3);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Bob passes priority"), 3);
    EXPECT_FALSE(responses.hasActiveWindow());
    EXPECT_EQ(count(GamePhase::endPhase), 1u);
}

TEST_F(TurnManagerTest, AWindowWaitsForAPersonWithSomethingToPlay) {
    person = Player::player1;
    giveQuickEffect(Player::player1);
    std::vector<GamePhase> passedIn;
    // Passes only when a window is open and Alice is the one to answer, and its result tells
    // whether it did. The phase is noted before the pass, because passing lets the loop move on.
    auto passByHand = [this, &passedIn] {
        if (!responses.hasActiveWindow() || responses.priorityPlayer() != Player::player1)
            return false;
        passedIn.push_back(match->phase);
        turns.passResponsePriority();  // the computer seat follows on its own
        return true;
    };
    onLine("Alice drew a card", passByHand);
    // Two reactions hang on this line: the window at the start of the main phase has to be passed
    // before the loop parks there for `endMainPhase`.
    onLine("=== Main Phase ===", passByHand);
    onLine("=== Main Phase ===", endMainPhaseWhenParked());
    onLine("About to open mainPhaseEnd response window...", passByHand);
    whenPhase = [&](GamePhase phase) {
        if (phase == GamePhase::endPhase)
            castle2->currentHp = 0;
    };
    run();

    EXPECT_EQ(passedIn, (std::vector{GamePhase::drawPhase, GamePhase::mainPhase, GamePhase::mainPhase}));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Alice passes priority"), 3);
    EXPECT_EQ(std::count(console.begin(), console.end(), "[TurnManager] Auto-passing for player2 (AI player)"), 3);
    EXPECT_EQ(count(GamePhase::endPhase), 1u);
}

// In a network match no answer of the person would reach the other copy: the windows pass for the person as for
// the peer's seat, with something to play or not, and an effect of the pool is refused.
TEST_F(TurnManagerTest, ANetworkMatchPassesThePersonsWindowsAlikeAndRefusesTheirEffects) {
    person = Player::player1;
    // This hook alone switches the person's windows to automatic passing; the quick effect given
    // next would otherwise hold them open, as in the test before.
    hooks.personAnswers = [](Player) { return false; };
    giveQuickEffect(Player::player1);
    onLine("=== Main Phase ===", endMainPhaseWhenParked());
    whenPhase = [&](GamePhase phase) {
        if (phase == GamePhase::endPhase)
            castle2->currentHp = 0;
    };
    run();

    EXPECT_FALSE(responses.hasActiveWindow());
    EXPECT_EQ(std::count(console.begin(), console.end(),
                         "[TurnManager] Auto-passing for player1 (no response windows in a network match)"),
              3);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Alice passes priority"), 3);
    // Asked after the match and with an empty effect, the call still answers with the network
    // reason, so that check comes ahead of complaints about the window or the effect.
    EXPECT_EQ(turns.activateResponseEffect(Player::player1, ActivatableEffect{}, champion2),
              "No responses in a network match");
    EXPECT_EQ(count(GamePhase::endPhase), 1u);
}

TEST_F(TurnManagerTest, APersonActivatesAnEffectOfTheirPoolAndTheWindowResolvesAndCloses) {
    person = Player::player1;
    CardEffect shot = testing::makeEffect("quick_shot", "deal_damage");
    shot.target = "enemy_unit";
    shot.value = Json(3);
    match.place({.card = {.name = "Archer", .effects = {shot}}, .owner = Player::player1, .at = {12, 5}});
    // With no defence the effect's value of 3 comes off in full, so the check below can expect
    // exactly `hp - 3`.
    champion2->def = 0;
    const std::int64_t hp = champion2->currentHp;
    // An empty optional means the activation was accepted; a string is the reason for a refusal.
    std::vector<std::optional<std::string>> answers;
    auto holdsPriority = [this] {
        return responses.hasActiveWindow() && responses.priorityPlayer() == Player::player1;
    };
    auto passByHand = [this, holdsPriority] {
        if (!holdsPriority())
            return false;
        turns.passResponsePriority();
        return true;
    };
    onLine("Alice drew a card", passByHand);
    onLine("=== Main Phase ===", [&] {
        if (!holdsPriority())
            return false;
        // A copy of the pool's entry, so the same effect can be offered three times even if a call
        // changes the pool.
        const ActivatableEffect offered = responses.poolOf(Player::player1).at(0);
        // The two refusals must leave the window open and the effect usable for the third try.
        // Player 2 is the computer's seat, and Alice's own champion is not an enemy unit; player
        // 2's champion is, so the last call goes through.
        answers.push_back(turns.activateResponseEffect(Player::player2, offered, champion2));
        answers.push_back(turns.activateResponseEffect(Player::player1, offered, champion1));
        answers.push_back(turns.activateResponseEffect(Player::player1, offered, champion2));
        return true;
    });
    onLine("=== Main Phase ===", endMainPhaseWhenParked());
    onLine("About to open mainPhaseEnd response window...", passByHand);
    whenPhase = [&](GamePhase phase) {
        if (phase == GamePhase::endPhase)
            castle2->currentHp = 0;
    };
    run();

    EXPECT_EQ(answers, (std::vector<std::optional<std::string>>{
                           "Not played here", "Invalid target for Archer - Deal Damage", std::nullopt}));
    EXPECT_EQ(champion2->currentHp, hp - 3);
    // The computer passed, then Alice with an empty pool: the chain resolved and the window closed.
    EXPECT_TRUE(std::find(lines.begin(), lines.end(), "Chain Link 1: Archer - Deal Damage resolves") != lines.end());
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Alice passes priority"), 3);
    EXPECT_EQ(count(GamePhase::endPhase), 1u);
}

TEST_F(TurnManagerTest, APersonsOptionalStandbyEffectHoldsTheStandbyPhaseUntilItIsEnded) {
    person = Player::player1;
    CardEffect mayDraw = testing::makeEffect("on_standby", "draw_cards");
    mayDraw.description = "You may draw a card.";
    match.place({.card = {.name = "Seer", .effects = {mayDraw}}, .owner = Player::player1, .at = {12, 5}});
    // This early call must not be remembered: if it were, the standby phase would pass unheld and
    // the main phase could begin before `standbyEnded` is set.
    turns.endStandbyPhase();  // nothing waits yet
    std::int64_t standbyEnded = -1;
    onLine("=== Standby Phase ===", [&] {
        time.clock().advance(5000);  // the person takes their time
        standbyEnded = time.clock().nowMs();
        turns.endStandbyPhase();
        return true;
    });
    onLine("=== Main Phase ===", endMainPhaseWhenParked());
    whenPhase = [&](GamePhase phase) {
        if (phase == GamePhase::endPhase)
            castle2->currentHp = 0;
    };
    run();

    EXPECT_GE(loggedAt("=== Main Phase ==="), standbyEnded);
    EXPECT_GT(standbyEnded, loggedAt("=== Standby Phase ==="));
    EXPECT_EQ(count(GamePhase::endPhase), 1u);
}

// How a match ends; the loop reports the end once more when it stops.
struct GameOverCase {
    // Printed as the trace of a failing case and also compared below to pick out the battle case,
    // so renaming that one means changing both places.
    std::string name;
    std::function<void(TurnLoopFixture&)> arrange;
    std::string reason;
    // What comes before the two `gameOver` entries. For the battle case this is only the tail,
    // since the eight phases of both seats come ahead of it.
    std::vector<GamePhase> phasesBeforeTheEnd;
};

TEST(TurnManagerGameOver, TheMatchEndsByChampionByCastleAndByADrawAfterTheStepThatDecidedIt) {
    const std::vector<GameOverCase> cases{
        {"damage over time at the turn start",
         [](TurnLoopFixture& f) {
             // One hit point against 1 damage is gone before the first phase is announced, so the
             // list of phases stays empty.
             f.champion1->currentHp = 1;
             f.champion1->addDebuff({.id = "poison",
                                     .type = BuffDebuffType::debuff,
                                     .name = "Poison",
                                     .durationMode = DurationMode::turnBased,
                                     .remainingDuration = 3,
                                     .dotDamage = 1});
         },
         "Alice's Champion was defeated!",
         {}},
        {"deck out",
         [](TurnLoopFixture& f) {
             f.match.deck(Player::player1, {});
             f.champion1->currentHp = 1;
         },
         "Alice's Champion was defeated!",
         {GamePhase::drawPhase}},
        {"a castle destroyed in a battle turn",
         [](TurnLoopFixture& f) {
             // A coroutine lambda reads its captures from the closure object, which therefore has
             // to outlast the coroutine. Stored in the fixture's hooks, it lives until the case is
             // over.
             f.hooks.onAIBattleUnit = [&f](UnitRef) -> QCoro::Task<void> {
                 f.castle1->currentHp = 0;
                 co_return;
             };
         },
         "Alice's Castle was destroyed!",
         {GamePhase::preCombatPhase, GamePhase::battlePhase}},
        {"both champions in one main phase",
         [](TurnLoopFixture& f) {
             // Both fall inside one step, and the loop looks at the result only after the hook has
             // returned. It sees two losers at once and reports a draw instead of naming the one
             // set to zero first.
             f.hooks.onAIMainPhase = [&f]() -> QCoro::Task<void> {
                 f.champion1->currentHp = 0;
                 f.champion2->currentHp = 0;
                 co_return;
             };
         },
         "Both players lost simultaneously!",
         {GamePhase::drawPhase, GamePhase::standbyPhase, GamePhase::mainPhase}},
    };
    for (const GameOverCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fixture per case keeps the phases, lines and hooks of one match out of the next.
        TurnLoopFixture f;
        int battleEnds = 0;
        f.hooks.onBattlePhaseEnd = [&]() -> QCoro::Task<void> {
            ++battleEnds;
            co_return;
        };
        c.arrange(f);
        f.run();

        EXPECT_EQ(f.match->phase, GamePhase::gameOver);
        EXPECT_TRUE(f.logged(c.reason));
        EXPECT_FALSE(f.turns.isProcessingTurn());
        std::vector<GamePhase> seen;
        for (const Seen& s : f.phases)
            seen.push_back(s.phase);
        std::vector<GamePhase> expected = c.phasesBeforeTheEnd;
        expected.push_back(GamePhase::gameOver);
        expected.push_back(GamePhase::gameOver);
        if (c.name == "a castle destroyed in a battle turn") {
            // The last four entries are pre-combat, battle and twice game over; the ASSERT keeps
            // `end() - 4` inside the vector. Post-combat does not appear, because the loss takes
            // effect once the battle phase has closed.
            ASSERT_GE(seen.size(), 4u);
            EXPECT_EQ(std::vector(seen.end() - 4, seen.end()), expected);
            EXPECT_EQ(seen.size(), 8u + 4) << "both turns ran, then the battle ended the match";
            EXPECT_EQ(battleEnds, 1) << "the battle phase closes as usual";
            EXPECT_TRUE(f.logged("Battle Phase complete"));
        } else {
            EXPECT_EQ(seen, expected);
            EXPECT_EQ(battleEnds, 0);
        }
    }
}

TEST_F(TurnManagerTest, ASecondStartAndAStartAfterGameOverReturnAtOnce) {
    GameManagerProbe::markProcessing(turns, true);
    runTask(turns.processTurn());
    EXPECT_TRUE(phases.empty());
    // Cleared so that the second call is turned away by the game-over phase alone, and so that the
    // last check shows the call did not set the flag.
    GameManagerProbe::markProcessing(turns, false);

    match.phase(GamePhase::gameOver);
    runTask(turns.processTurn());
    EXPECT_TRUE(phases.empty());
    EXPECT_FALSE(turns.isProcessingTurn());
}

}  // namespace
}  // namespace quorvane
