/*
 * Checks who takes a battle turn, in what order, and who decides for the unit, by running the turn
 * loop on virtual time and comparing its log lines with the hook calls. One test asks for the
 * battle order directly. The scenario tests clear the board and run a battle phase alone, while
 * the match tests start at the draw phase and run until a castle falls in post-combat. Hooks and
 * line actions have to be set before the run, since the test regains control only when the loop
 * has ended.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "match/turn_loop_fixture.h"
#include "match/turn_manager.h"

namespace quorvane {
namespace {

using testing::MatchFixture;
using testing::runTask;
using testing::TurnLoopFixture;
using testing::UnitCardRecipe;

// The owner suffix tells apart units that share a name, such as the two Twins: "Twin/1" belongs to
// player 1 and "Twin/2" to player 2.
std::vector<std::string> names(const std::vector<UnitRef>& units) {
    std::vector<std::string> result;
    for (const UnitRef& unit : units)
        result.push_back(unit->card->name + (unit->owner == Player::player1 ? "/1" : "/2"));
    return result;
}

// Speed 9 would put this card at or near the front of a battle order, so its absence there can
// only come from the skip flag.
std::shared_ptr<const CardModel> skippingCard(std::string name) {
    return testing::makeUnitCard({.name = std::move(name), .speed = 9},
                                 [](CardModel& card) { card.stats->skipBattlePhaseTurn = true; });
}

// The units are placed out of order on purpose, so the expected list cannot come from placement
// order. Archer, Bravo and Knight share speed 5: atk 4 puts the first two ahead of Knight with 3,
// and the name puts Archer before Bravo.
TEST(BattleOrder, SpeedThenAtkThenNameOfTheUnitsOwnValuesWithoutBuildingsThatCannotAct) {
    MatchFixture match;
    auto place = [&match](UnitCardRecipe card, Player owner, Position at, UnitPlacement placement = {}) {
        return match.place({.card = std::move(card), .owner = owner, .at = at, .placement = placement});
    };
    const UnitPlacement building{.category = UnitCategory::building};
    place({.name = "Twin", .atk = 2, .speed = 2}, Player::player2, {3, 3});
    place({.name = "Knight", .atk = 3, .speed = 5}, Player::player1, {10, 1});
    place({.name = "Bravo", .atk = 4, .speed = 5}, Player::player1, {10, 2});
    place({.name = "Archer", .atk = 4, .speed = 5}, Player::player2, {3, 4});
    // With its bonuses counted, Scout would have speed 3 + 10 = 13 and lead the list. It is
    // expected fourth, on its own speed of 3.
    auto scout = place({.name = "Scout", .atk = 1, .speed = 3}, Player::player1, {10, 3});
    scout->permanentBonus.speed = 10;  // bonus layers do not count
    scout->permanentBonus.atk = 10;
    // Same name, speed and atk as player 2's Twin and placed later, yet expected before it: a full
    // tie goes to player 1's unit here, not to the one placed first.
    place({.name = "Twin", .atk = 2, .speed = 2}, Player::player1, {10, 4});
    // Three buildings show which ones get a turn. Wall has neither an attack range nor a nova and
    // is left out in spite of speed 9; Nova Wall gets in through its status and Tower through its
    // attack range of 2. Tower and Nova Wall share speed 1, and since the name alone would put
    // Nova Wall first, it is atk that places Tower ahead.
    place({.name = "Wall", .speed = 9}, Player::player1, {10, 5}, building);
    place({.name = "Nova Wall", .speed = 1}, Player::player2, {3, 5}, building)->addStatusEffect("auto_nova");
    place({.name = "Tower", .atk = 2, .speed = 1, .attackRange = 2}, Player::player2, {3, 6}, building);
    match.place({.cardRef = skippingCard("Sleeper"), .owner = Player::player1, .at = {10, 6}});
    // Still on the board but with no HP left, so speed 9 earns it no place in the order.
    place({.name = "Corpse", .speed = 9}, Player::player2, {3, 7})->currentHp = 0;

    EXPECT_EQ(names(TurnManager::buildSharedBattleOrder(match.state())),
              (std::vector<std::string>{"Archer/2", "Bravo/1", "Knight/1", "Scout/1", "Twin/1", "Twin/2", "Tower/2",
                                        "Nova Wall/2"}));
}

// A battle phase on its own, as a prepared scenario runs it: every unit belongs to the computer seat
// unless `person` says otherwise.
class ScenarioBattleTest : public ::testing::Test, public TurnLoopFixture {
protected:
    // The base fixture has already placed champions and castles. They are taken off so that the
    // battle order holds nothing but the units a test adds.
    ScenarioBattleTest() {
        for (const UnitRef& piece : {champion1, champion2, castle1, castle2})
            match->removeUnit(piece);
        match.phase(GamePhase::battlePhase);
    }
    UnitRef unit(std::string name, int speed, Player owner, Position at) {
        return match.place({.card = {.name = std::move(name), .speed = speed}, .owner = owner, .at = at});
    }
    // Does for a lone battle phase what run() does for the full loop: it swaps in a log hook that
    // also stores times and fires line actions, then starts. The order has to be initialized
    // first, because processBattlePhaseOnly works through the units queued by that call.
    void runScenario() {
        hooks.onLog = [this](const std::string& line) {
            lines.push_back(line);
            lineTimes.push_back(time.clock().nowMs());
            actOn(line);
        };
        turns.initializeBattlePhase();
        runTask(turns.processBattlePhaseOnly());
    }
};

// B is alive when the order is built, so it is queued and announced, and dies only during A's
// turn. This exercises the check made when a unit's turn comes up, not the filter applied while
// building the order.
TEST_F(ScenarioBattleTest, AUnitKilledBeforeItsTurnIsSkippedWithoutAPause) {
    auto a = unit("A", 5, Player::player2, {3, 3});
    auto b = unit("B", 3, Player::player2, {3, 4});
    unit("C", 1, Player::player2, {3, 5});
    std::vector<std::string> acted;
    hooks.onAIBattleUnit = [&](UnitRef acting) -> QCoro::Task<void> {
        acted.push_back(acting->card->name);
        // A has speed 5 and B speed 3, so B is still waiting in the queue at this moment.
        if (acting == a)
            b->currentHp = 0;
        co_return;
    };
    int ends = 0;
    hooks.onBattlePhaseEnd = [&]() -> QCoro::Task<void> {
        ++ends;
        co_return;
    };
    // Measured from here, the run should take 900 ms of virtual time: 200 for A, 200 for C and 500
    // at the end. A pause for the skipped B would show up as 200 more.
    const std::int64_t start = time.clock().nowMs();
    runScenario();

    EXPECT_EQ(acted, (std::vector<std::string>{"A", "C"}));
    EXPECT_TRUE(logged("Battle Phase initialized with 3 units"));
    EXPECT_TRUE(logged("Battle order: A(P2,5), B(P2,3), C(P2,1)"));
    EXPECT_TRUE(logged("B is dead, skipping"));
    EXPECT_EQ(time.clock().nowMs() - start, 200 + 200 + 500) << "200 ms after each acting unit, 500 at the end";
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(lines.back(), "Battle Phase complete");
    // The finished phase leaves no state behind: no queue, no current unit and no running flag.
    EXPECT_TRUE(turns.battleOrder().empty());
    EXPECT_FALSE(turns.currentBattleUnit());
    EXPECT_FALSE(turns.isProcessingTurn());
}

// A unit sent back to its owner's hand by an earlier unit's turn (its card left the board alive) takes
// no turn of its own.
TEST_F(ScenarioBattleTest, AUnitThatLeftTheBoardTakesNoTurn) {
    auto a = unit("A", 5, Player::player2, {3, 3});
    auto b = unit("B", 3, Player::player2, {3, 4});
    unit("C", 1, Player::player2, {3, 5});
    std::vector<std::string> acted;
    hooks.onAIBattleUnit = [&](UnitRef acting) -> QCoro::Task<void> {
        acted.push_back(acting->card->name);
        // B keeps its HP and only drops out of the board's index, so a check for dead units would
        // not stop its turn.
        if (acting == a)
            match->unindexUnit(*b);
        co_return;
    };
    runScenario();
    EXPECT_EQ(acted, (std::vector<std::string>{"A", "C"}));
    // Looks for a turn heading that starts with B's name. The matching check for C shows that the
    // loop does write headings in this form, so B's missing one means something.
    EXPECT_TRUE(
        std::none_of(lines.begin(), lines.end(), [](const std::string& line) { return line.starts_with("--- B "); }));
    EXPECT_TRUE(
        std::any_of(lines.begin(), lines.end(), [](const std::string& line) { return line.starts_with("--- C "); }));
}

// A person may answer for a unit while its battle-turn-start effects still run, before the loop opens
// its wait: the answer is kept, and the loop goes on instead of waiting for an answer already given.
TEST_F(ScenarioBattleTest, APersonsAnswerBeforeTheWaitOpensIsKept) {
    unit("Early", 5, Player::player1, {10, 5});
    unit("Late", 3, Player::player1, {10, 6});
    // Player 1 becomes a person's seat, and the hook below answers that no seat is played by the
    // computer, so both units depend on an answer from outside.
    person = Player::player1;
    hooks.playerAI = [](Player) { return false; };
    // The answer arrives first and the 100 ms delay follows, so the turn-start handler is still
    // suspended when Early's action is already decided. The loop reaches its wait only after this
    // handler finishes.
    hooks.onBattleUnitTurnStart = [&](UnitRef acting) -> QCoro::Task<void> {
        if (acting->card->name == "Early")
            turns.skipBattleAction();  // the person's wait, given while the turn-start effects run
        co_await time.clock().delay(100);
    };
    // Were the answer lost, the loop would wait for Early for ever: answer again so that the test ends.
    onLine("Battle: Waiting for human to act with Early", [this] {
        if (!turns.isWaitingForBattleAction())
            return false;
        turns.skipBattleAction();
        return true;
    });
    // Late gets no early answer, so the normal path is covered too. The wait line may be printed
    // shortly before the wait is open; returning false makes the fixture try again 1 ms later.
    onLine("Battle: Waiting for human to act with Late", [this] {
        if (!turns.isWaitingForBattleAction())
            return false;
        turns.skipBattleAction();
        return true;
    });
    runScenario();
    EXPECT_TRUE(logged("Early waits"));
    // This line is printed when the loop starts waiting for a person. Its absence shows that the
    // kept answer was used, and not the fallback action above.
    EXPECT_FALSE(printed("Battle: Waiting for human to act with Early"));
    EXPECT_TRUE(logged("Late waits"));
    EXPECT_EQ(lines.back(), "Battle Phase complete");
    EXPECT_FALSE(turns.isProcessingTurn());
}

// A scenario treats a person's units in two ways: the nova building acts through its own hook
// without anybody being asked, while a berserk unit still waits for the person. In a full match a
// berserk unit acts by itself, as the match test below shows.
TEST_F(ScenarioBattleTest, APersonsUnitWaitsForItsActionAndAnAutoNovaBuildingErupts) {
    auto nova = match.place({.card = {.name = "Nova Wall", .speed = 9},
                             .owner = Player::player1,
                             .at = {10, 3},
                             .placement = {.category = UnitCategory::building}});
    nova->addStatusEffect("auto_nova");
    // Same speed and category as Nova Wall but without the status, so it must not appear in the
    // battle order.
    match.place({.card = {.name = "Wall", .speed = 9},
                 .owner = Player::player1,
                 .at = {10, 4},
                 .placement = {.category = UnitCategory::building}});
    unit("Berserker", 5, Player::player1, {10, 5})->addStatusEffect("berserk");
    person = Player::player1;
    std::vector<std::string> novas, asked;
    hooks.onAutoNovaAction = [&](UnitRef acting) -> QCoro::Task<void> {
        novas.push_back(acting->card->name);
        co_return;
    };
    // Reaching this hook fails the test, because the Berserker's turn has to go through the
    // person's wait.
    hooks.onBerserkAction = [&](UnitRef) -> QCoro::Task<void> {
        ADD_FAILURE() << "a scenario's person acts for a berserk unit";
        co_return;
    };
    // Keeps the seats it is asked about, so the test can tell that the question came up once, for
    // the Berserker, and not for the building.
    hooks.playerAI = [&](Player seat) {
        asked.push_back(std::string(enumName(seat)));
        return false;
    };
    turns.completeBattleAction();  // not parked: nothing happens
    onLine("Battle: Waiting for human to act with Berserker", [this] {
        if (!turns.isWaitingForBattleAction())
            return false;
        turns.skipBattleAction();
        return true;
    });
    runScenario();

    EXPECT_TRUE(logged("Battle order: Nova Wall(P1,9), Berserker(P1,5)"));
    EXPECT_EQ(novas, std::vector<std::string>{"Nova Wall"});
    EXPECT_TRUE(logged("Nova Wall erupts with flame!"));
    EXPECT_EQ(asked, std::vector<std::string>{"player1"}) << "asked for the Berserker only";
    EXPECT_TRUE(logged("Berserker waits"));
    EXPECT_FALSE(turns.isWaitingForBattleAction());
    EXPECT_EQ(lines.back(), "Battle Phase complete");
}

// Runs the battle phase inside the whole turn loop. Main phases pass without input, and one seat
// is a person's only where battle units are concerned.
class MatchBattleTest : public ::testing::Test, public TurnLoopFixture {
protected:
    // The base constructor runs first, so these assignments replace the hooks it set. The
    // post-combat callback is what ends the run: with Bob's castle at 0 HP the match is over,
    // whereas otherwise the loop would go on to another cycle.
    MatchBattleTest() {
        // Computer main phases; in the battle phase player 1's units are the person's.
        hooks.nonLocalTurn = [] { return true; };
        hooks.playerAI = [](Player seat) { return seat == Player::player2; };
        hooks.onBattlePhaseEnd = [this]() -> QCoro::Task<void> {
            ++battleEnds;
            co_return;
        };
        hooks.onUnitEffectsChanged = [this] { ++effectsChanged; };
        whenPhase = [this](GamePhase phase) {
            if (phase == GamePhase::postCombatPhase)
                castle2->currentHp = 0;  // the match ends after this cycle's post-combat phase
        };
    }
    int battleEnds = 0;
    int effectsChanged = 0;
};

// No line action answers for player 1 here, so a wait for the person would never be served. The
// run can finish only if both units act through the berserk hook, which the feral Wolf shares.
TEST_F(MatchBattleTest, BerserkAndFeralUnitsOfAPersonActByThemselves) {
    champion1->addStatusEffect("berserk");
    match.place({.card = {.name = "Wolf", .speed = 4}, .owner = Player::player1, .at = {12, 5}})
        ->addStatusEffect("feral");
    std::vector<std::string> automatic;
    hooks.onBerserkAction = [&](UnitRef acting) -> QCoro::Task<void> {
        automatic.push_back(acting->card->name);
        co_return;
    };
    run();

    EXPECT_EQ(automatic, (std::vector<std::string>{"Wolf", "Alice Champion"}));
    EXPECT_TRUE(logged("Alice Champion is BERSERKED!"));
    EXPECT_TRUE(logged("Wolf is FERAL!"));
    // Shows that the seat did count as a person's, so it was the status that made the unit act
    // alone and not a computer seat.
    EXPECT_TRUE(printed("Battle: Alice Champion owner=Player.player1, isPlayerAI=false"));
    EXPECT_EQ(battleEnds, 1);
    EXPECT_EQ(match->phase, GamePhase::gameOver);
}

TEST_F(MatchBattleTest, ABattlePhaseWithoutUnitsEndsAtOnceAndPostCombatFollows) {
    // Both champions get cards that skip the battle phase, and the castles take no turn either,
    // which leaves the order empty.
    champion1->card = skippingCard("Alice Champion");
    champion2->card = skippingCard("Bob Champion");
    run();

    EXPECT_TRUE(logged("No units to act"));
    EXPECT_FALSE(logged("Battle Phase complete"));
    // On the empty path the battle-end hook is not called, so work hung on that hook does not
    // happen in such a cycle.
    EXPECT_EQ(battleEnds, 0);
    EXPECT_TRUE(logged("=== POST-COMBAT PHASE ==="));
}

// One cycle covers several ticking points. The durations of 1 make an effect run out at its first
// tick, so the log line shows in which phase that tick happened.
TEST_F(MatchBattleTest, BuffsDebuffsShieldsAndDamageOverTimeTickAtTheirPoints) {
    auto golem = match.place({.card = {.name = "Golem"}, .owner = Player::player1, .at = {12, 5}});
    // Counted in battles, not turns, so it runs out in post-combat; its expiry effect then
    // destroys the unit that carries it.
    golem->addBuff({.id = "crumble",
                    .type = BuffDebuffType::buff,
                    .name = "Crumble",
                    .durationMode = DurationMode::battleBased,
                    .remainingDuration = 1,
                    .onExpireEffect = "destroy_unit"});
    auto guard = match.place({.card = {.name = "Guard"}, .owner = Player::player2, .at = {2, 5}});
    // The two shields tick differently: the timed one lasts one turn and goes whole, the decaying
    // one loses value, from 4 to 3, and stays.
    guard->addShield(ShieldInstance::createTimedShield({.value = 3, .id = "s1"}, 1));
    guard->addShield(ShieldInstance::createDecayingShield({.value = 4, .displayName = "Barrier", .id = "s2"}));
    guard->addBuff({.id = "haste",
                    .type = BuffDebuffType::buff,
                    .name = "Haste",
                    .durationMode = DurationMode::turnBased,
                    .remainingDuration = 1});
    // Each tick deals dotDamage times stacks, 1 * 2 = 2, which is exactly the 2 HP that Sick and
    // Ward have. Sick therefore dies on the first tick, and Ward survives only through its
    // immunity.
    const BuffDebuffInstance poison{.id = "poison",
                                    .type = BuffDebuffType::debuff,
                                    .name = "Poison",
                                    .durationMode = DurationMode::turnBased,
                                    .remainingDuration = 3,
                                    .stacks = 2,
                                    .dotDamage = 1,
                                    .dotManifest = "poison"};
    auto sick = match.place({.card = {.name = "Sick", .hp = 2}, .owner = Player::player1, .at = {12, 6}});
    sick->addDebuff(poison);
    auto ward = match.place({.card = {.name = "Ward", .hp = 2}, .owner = Player::player1, .at = {12, 8}});
    ward->addDebuff(poison);
    ward->addStatusEffect("damage_immune");
    // Overrides the person's seat of the base class, so that no unit waits for an answer.
    hooks.playerAI = [](Player) { return true; };
    run();

    // Alice's turn start: damage over time, also written for the immune unit, which keeps its HP.
    EXPECT_TRUE(logged("Sick takes 2 poison damage"));
    EXPECT_TRUE(logged("Sick was killed by damage over time!"));
    EXPECT_FALSE(match->getUnitById(sick->instanceId));
    EXPECT_TRUE(logged("Ward takes 2 poison damage"));
    EXPECT_EQ(ward->currentHp, 2);
    // The unit has to be gone before the draw phase starts. loggedAt gives -1 for a line that was
    // never logged, so this comparison needs the check above that the death was logged.
    EXPECT_LT(loggedAt("Sick was killed by damage over time!"), loggedAt("=== Draw Phase ==="));

    // Bob's end phase ticks Bob's units by one turn.
    EXPECT_TRUE(logged("Guard: Effect expired"));
    EXPECT_TRUE(guard->buffs.empty());

    // Post-combat: shields, then buffs and debuffs; the crumbling buff first expires, then its unit goes.
    EXPECT_TRUE(logged("Guard: Shield expired (s1)"));
    EXPECT_TRUE(logged("Guard: Barrier decayed to 3"));
    // Checks that the two lines are neighbours, with the expiry first. The assertion stops the
    // test before the iterator is used if the line is not found.
    auto expired = std::find(lines.begin(), lines.end(), "Golem: Effect expired");
    ASSERT_NE(expired, lines.end());
    EXPECT_EQ(*(expired + 1), "Golem crumbles away!");
    // The match keeps its own log apart from the loop's lines, and Golem's end is the last entry
    // written there.
    EXPECT_EQ(match->log.back(), "Golem self-destructed!");
    EXPECT_FALSE(match->getUnitById(golem->instanceId));
    EXPECT_EQ(match->player1.scrapPile.back(), golem->card);
    // A lower bound, not an exact count: the hook may report more often than the test cares about.
    EXPECT_GE(effectsChanged, 2);
}

}  // namespace
}  // namespace quorvane
