/*
 * Drives whole matches of a GameManager on a virtual clock and checks what they leave in the game
 * state, the logs and the answers to each operation. Facade bundles a match context, the manager
 * and its console lines. StartedMatchTest carries a match through set-up, after which the tests
 * put phase, seat, Flow, hand and units in place by hand and call operations through game.apply or
 * the probe. An empty optional means an operation was accepted, a string is its refusal. The last
 * tests run the turn loop itself, with LoopRecorder noting who acts and when.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/random.h"
#include "match/game_manager.h"
#include "presentation/action_log_sink.h"
#include "presentation/game_action_log.h"
#include "rules/cost_rules.h"
#include "rules/vision_pass.h"
#include "support/game_manager_probe.h"
#include "support/match_fixture.h"
#include "support/packaged_cards.h"
#include "support/slot_turn_hooks.h"
#include "support/unit_fixtures.h"
#include "support/virtual_time.h"

namespace quorvane::testing {
namespace {

using CardRef = std::shared_ptr<const CardModel>;

// Names count up from 1, so numberedDeck("a", 30) holds a1 to a30 and a card's name tells its
// place before any shuffle.
std::vector<CardRef> numberedDeck(const std::string& prefix, int count) {
    std::vector<CardRef> cards;
    for (int i = 1; i <= count; ++i)
        cards.push_back(makeSpellCard(1, "neutral", prefix + std::to_string(i)));
    return cards;
}

// Decks of two facades are built separately and share no card objects, so they are compared by
// name and not by pointer.
std::vector<std::string> namesOf(const std::vector<CardRef>& cards) {
    std::vector<std::string> names;
    for (const CardRef& card : cards)
        names.push_back(card->name);
    return names;
}

// One facade on a virtual clock, with its console lines kept.
struct Facade {
    // The members are initialised in the order they are declared: the context must exist before
    // the manager that receives it. The diagnostics callback is set in the body, when console has
    // been built too.
    explicit Facade(Clock& clock, MatchHooks* hooks = nullptr)
        : context(std::make_shared<MatchContext>(clock, std::make_shared<Random>(99))), game(context, hooks) {
        // The callback keeps the address of this Facade, so a Facade has to stay where it was
        // built and must not be copied or moved.
        context->diagnostics = [this](const std::string& line) { console.push_back(line); };
    }

    // A match whose seats this client's computer plays, so that set-up places both sides by itself.
    void start(int deckSize = 30, GameOptions options = {.debugMode = true, .player1IsAI = true, .player2IsAI = true}) {
        // The Champion is handed over apart from the deck, so it takes no place in it: 30 cards
        // stay 30 until the opening hand is dealt. A second call on the same Facade replaces the
        // running match.
        game.initializeGame(makeUnitCard({.id = "alice_champion", .name = "Alice Champion", .isHeroUnit = true}),
                            numberedDeck("a", deckSize), "Alice",
                            makeUnitCard({.id = "bob_champion", .name = "Bob Champion", .isHeroUnit = true}),
                            numberedDeck("b", deckSize), "Bob", options);
    }
    // With two computer seats this one action also places both sides and brings the match to the
    // draw phase. With a person in a seat it stops in set-up and waits for that person's
    // placements.
    void finishSetup() { game.apply(game_action::EndMulligan{}); }
    // Ask again after start(): a new match has a state of its own, so a reference taken earlier
    // belongs to the old one.
    GameState& state() { return game.arrangeState(); }
    // Compares whole lines, so the text has to match to the last character.
    bool printed(const std::string& line) const {
        return std::find(console.begin(), console.end(), line) != console.end();
    }

    std::shared_ptr<MatchContext> context;
    GameManager game;
    std::vector<std::string> console;
};

class GameManagerTest : public ::testing::Test {
protected:
    // Declared before the facade, whose initialiser takes the clock from it; being destroyed in
    // reverse order, the facade also goes first.
    VirtualTime time;
    Facade facade{time.clock()};
    GameManager& game = facade.game;
};

// ---- Set-up ----

TEST_F(GameManagerTest, NewMatchWaitsInTheMulliganWithFourCardsAndThreeFlowEach) {
    facade.start();
    GameState& state = facade.state();
    EXPECT_EQ(state.log, (std::vector<std::string>{
                             "Game started!", "Mulligan phase - review your hand, then place Champion and Castle"}));
    EXPECT_TRUE(game.isInMulliganPhase());
    EXPECT_EQ(state.currentPlayer, Player::player1);
    // Both seats are dealt alike: 30 cards less a hand of 4 leaves 26 in the deck.
    for (const PlayerState* seat : {&state.player1, &state.player2}) {
        EXPECT_EQ(seat->hand.size(), 4u);
        EXPECT_EQ(seat->deck.size(), 26u);
        EXPECT_EQ(seat->flow, 3);
        EXPECT_EQ(seat->flowCap, 10);
    }
    EXPECT_FALSE(state.getWallPositions(Player::player1).empty());
    EXPECT_NE(state.getLastKnownBuilding(state.getWallPositions(Player::player1).front()), nullptr)
        << "the starting walls are remembered for the fog of war";
    EXPECT_TRUE(
        facade.printed("[GameManager.initializeGame] Creating SpellEffectExecutor, unitOverlayController=NULL"));
}

TEST_F(GameManagerTest, ShortDeckDealsWhatItHolds) {
    // Two cards are fewer than the opening hand of four, so the deal stops when the deck is empty
    // and still gives a valid match.
    facade.start(2);
    EXPECT_EQ(facade.state().player1.hand.size(), 2u);
    EXPECT_TRUE(facade.state().player1.deck.empty());
}

TEST_F(GameManagerTest, SameSeedDealsSameHandsAndPlacesAlike) {
    Facade other{time.clock()};
    // The seed has to be set before start(), because starting the match shuffles and deals.
    facade.game.setRandomSeed(2024);
    other.game.setRandomSeed(2024);
    EXPECT_EQ(facade.game.matchSeed(), 2024u);
    facade.start();
    other.start();

    EXPECT_EQ(namesOf(facade.state().player1.hand), namesOf(other.state().player1.hand));
    EXPECT_EQ(namesOf(facade.state().player2.hand), namesOf(other.state().player2.hand));
    EXPECT_EQ(namesOf(facade.state().player1.deck), namesOf(other.state().player1.deck));
    EXPECT_NE(namesOf(facade.state().player1.hand), (std::vector<std::string>{"a1", "a2", "a3", "a4"}))
        << "the deck was shuffled";

    // The computer's placements are part of what a seed fixes, so set-up is completed on both
    // sides and the cells are compared as well.
    facade.finishSetup();
    other.finishSetup();
    // Stops the test here if no Champion was placed, since the next line reads through the
    // pointer.
    ASSERT_NE(facade.state().player1.champion, nullptr);
    EXPECT_EQ(facade.state().player1.champion->position, other.state().player1.champion->position);
    EXPECT_EQ(facade.state().player2.castle->position, other.state().player2.castle->position);

    // Both facades above begin with the same Random(99), so their equal deals alone would not
    // prove that setRandomSeed counts. A third one with another seed has to come out differently.
    Facade reseeded{time.clock()};
    reseeded.game.setRandomSeed(7);
    reseeded.start();
    EXPECT_NE(namesOf(reseeded.state().player1.deck), namesOf(facade.state().player1.deck));
}

TEST_F(GameManagerTest, SetupCompletionStartsTheGameWithTheStartingBonusAboveTheCap) {
    struct StartCounter : MatchHooks {
        void gameStarted() override { ++started; }
        int started = 0;
    } hooks;
    // This local facade hides the fixture's, because hooks are passed at construction. The
    // fixture's game member still refers to the other facade and is not used here. The hooks are
    // declared first so that they outlive the manager that calls them.
    Facade facade{time.clock(), &hooks};
    const int& started = hooks.started;
    facade.start();
    // Set between start() and finishSetup(): start() creates the player state, and the bonus is
    // paid when set-up completes.
    facade.state().player1.startingFlowBonus = 8;

    facade.finishSetup();

    GameState& state = facade.state();
    EXPECT_EQ(state.phase, GamePhase::drawPhase);
    EXPECT_EQ(state.log.back(), "Alice goes first");
    EXPECT_EQ(started, 1);
    // The opening 3 Flow plus the bonus of 8 make 11, which is kept although the cap is 10.
    EXPECT_EQ(state.player1.flow, 11);
    EXPECT_EQ(state.player1.flowCap, 10);
    EXPECT_EQ(state.player2.flow, 3);
    EXPECT_TRUE(facade.printed("[GameStart] Post-bonus flow: P1=11/10, P2=3/10"));
}

TEST_F(GameManagerTest, APersonsSetUpRunsThroughTheFacade) {
    // Seat 1 is a person here, so ending the mulligan does not place its side and the match stays
    // in set-up.
    facade.start(30, {.debugMode = true, .player1IsAI = false, .player2IsAI = true});
    game.apply(game_action::EndMulligan{});
    ASSERT_TRUE(game.isInSetup());
    GameState& state = facade.state();
    const auto& champions = game.validChampionPositions();
    EXPECT_NE(std::find(champions.begin(), champions.end(), Position(13, 7)), champions.end());

    // The order is fixed, Champion before Castle, and a cell that will later be accepted for the
    // Castle is refused until then.
    EXPECT_EQ(GameManagerProbe::placeCastleDuringSetup(game, {14, 7}), "Must place Champion first");
    EXPECT_EQ(GameManagerProbe::placeChampionDuringSetup(game, {10, 7}), "Invalid position for Champion");
    // This call takes no cell; an empty answer means it succeeded, and the next line shows the
    // Champion standing at (13, 7).
    EXPECT_FALSE(GameManagerProbe::placeKingDuringSetup(game));
    EXPECT_EQ(state.player1.champion, state.getUnitAt({13, 7}));
    EXPECT_EQ(game.setupSubPhase(), SetupSubPhase::placeCastle);
    const auto& castles = game.validCastlePositions();
    // The cell is directly in front of the Champion at (13, 7), and a Castle there would close its
    // way out.
    EXPECT_EQ(std::find(castles.begin(), castles.end(), Position(12, 7)), castles.end()) << "the centre exit";
    EXPECT_FALSE(GameManagerProbe::placeCastleDuringSetup(game, {14, 7}));
    EXPECT_EQ(state.player1.castle, state.getUnitAt({14, 7}));
    EXPECT_EQ(state.phase, GamePhase::drawPhase) << "set-up completes once the person's castle stands";
}

// ---- Game over and the death path ----

class StartedMatchTest : public GameManagerTest {
protected:
    // Both seats are placed by the computer, so each test begins in the draw phase with Champions
    // and Castles on the board. The cells they took depend on the seed, so tests that need a free
    // cell of their own side look for one.
    void SetUp() override {
        facade.start();
        facade.finishSetup();
    }
    GameState& state() { return facade.state(); }
};

TEST_F(StartedMatchTest, GameOverNeedsAWinnerAndADrawIsLeftToTheLoop) {
    // With both Champions at 0 there is no winner, and this check then leaves the phase as it was.
    state().player1.champion->currentHp = 0;
    state().player2.champion->currentHp = 0;
    GameManagerProbe::executorHooks(game).checkGameOver();
    EXPECT_EQ(state().phase, GamePhase::drawPhase) << "a draw changes nothing here";

    // Once seat 1 has hit points again, the same call finds one fallen Champion, Bob's, and can
    // name a winner.
    state().player1.champion->currentHp = 5;
    GameManagerProbe::executorHooks(game).checkGameOver();
    EXPECT_EQ(state().phase, GamePhase::gameOver);
    EXPECT_EQ(state().log.back(), "Bob's Champion was defeated!");
}

TEST_F(StartedMatchTest, UnitsDefeatedAnywhereLeaveThroughTheOneDeathPath) {
    using Slot = std::function<void(const UnitRef&, const UnitRef&)>;
    // Four parts of the manager hold a defeatUnit callback of their own. Calling each one directly
    // shows that all are wired to the same removal, whichever part notices the death.
    const std::vector<std::pair<std::string, Slot>> slots{
        {"effect",
         [this](const UnitRef& u, const UnitRef& k) {
             ChainProbe::resolverListener(GameManagerProbe::chain(game)).defeatUnit(u, k);
         }},
        {"executors",
         [this](const UnitRef& u, const UnitRef& k) { GameManagerProbe::executorHooks(game).defeatUnit(u, k); }},
        {"response window",
         [this](const UnitRef& u, const UnitRef& k) {
             GameManagerProbe::responseListener(GameManagerProbe::turns(game)).defeatUnit(u, k);
         }},
        {"turn loop", [this](const UnitRef& u, const UnitRef& k) {
             GameManagerProbe::turnHooks(GameManagerProbe::turns(game)).defeatUnit(u, k);
         }}};
    // The counter gives each soldier an id of its own, player2_unit_90 to player2_unit_93, so a
    // lookup cannot find the one from an earlier round.
    int n = 90;
    std::vector<std::string> fallen;
    for (const auto& [where, slot] : slots) {
        ASSERT_TRUE(slot) << where;
        const std::string id = "player2_unit_" + std::to_string(n++);
        auto soldier = std::make_shared<UnitOnBoard>(makeUnitCard({.name = "Soldier", .hp = 3}), id, Player::player2,
                                                     Position(7, 7));
        // The same cell is used in each round, so placing also depends on the previous soldier
        // having really left the board.
        ASSERT_TRUE(state().placeUnit(soldier, {7, 7})) << where;
        // The callback reports a death and does not deal damage, so the hit points are brought to
        // 0 by hand first.
        soldier->currentHp = 0;
        slot(soldier, nullptr);
        EXPECT_EQ(state().getUnitById(id), nullptr) << where;
        fallen.push_back("Soldier");
        // The pile grows by exactly one card a round: after the third route it must hold three
        // Soldiers. A route that scrapped nothing, or scrapped twice, would break the comparison.
        EXPECT_EQ(namesOf(state().player2.scrapPile), fallen) << where;
    }
}

TEST_F(StartedMatchTest, ChampionFallingToAChainEffectEndsTheMatch) {
    // No game-over check is called from the test: the death path has to run it by itself when the
    // fallen unit is a Champion.
    state().player2.champion->currentHp = 0;
    ChainProbe::resolverListener(GameManagerProbe::chain(game)).defeatUnit(state().player2.champion, nullptr);
    EXPECT_EQ(state().phase, GamePhase::gameOver);
}

// ---- Operations ----

TEST_F(StartedMatchTest, MoveIsCheckedForSeatPhaseTurnAndCell) {
    auto mine = std::make_shared<UnitOnBoard>(makeUnitCard({.name = "Scout", .move = 2, .visionRange = 3}),
                                              "player1_unit_80", Player::player1, Position(8, 3));
    auto theirs = std::make_shared<UnitOnBoard>(makeUnitCard({.name = "Raider", .move = 2}), "player2_unit_81",
                                                Player::player2, Position(6, 3));
    ASSERT_TRUE(state().placeUnit(mine, {8, 3}));
    ASSERT_TRUE(state().placeUnit(theirs, {6, 3}));
    calculateVision(state(), Player::player1);  // the Raider stands in sight: its cell is no way through
    ASSERT_TRUE(state().isVisibleTo({6, 3}, Player::player1));
    state().currentPlayer = Player::player1;

    state().phase = GamePhase::mainPhase;
    // The phase is wrong here too, so the answer shows which of the two tests comes first.
    EXPECT_EQ(GameManagerProbe::moveUnit(game, theirs, {7, 3}), "Not your unit")
        << "ownership is tested before the phase";
    EXPECT_EQ(GameManagerProbe::moveUnit(game, mine, {7, 3}), "Can only move units during Battle Phase");
    state().phase = GamePhase::battlePhase;
    // The phase is now right, but no unit of this seat has been given its turn in the battle
    // order.
    EXPECT_EQ(GameManagerProbe::moveUnit(game, mine, {7, 3}), "Not this unit's turn in battle phase");
    // Makes the Scout the unit whose turn it is, without running the turn loop.
    game.arrangeBattleUnit(mine);
    // The cell is two steps from (8, 3) and so within the Scout's move of 2; it is refused because
    // the visible Raider stands on it. The refusal must not spend the move, which is needed below.
    EXPECT_EQ(GameManagerProbe::moveUnit(game, mine, {6, 3}), "Cannot move unit there");
    EXPECT_EQ(mine->position, Position(8, 3));
    EXPECT_TRUE(game.getValidMovePositions(theirs).empty());
    EXPECT_FALSE(game.getValidMovePositions(mine).empty());

    EXPECT_EQ(GameManagerProbe::moveUnit(game, mine, {7, 3}), std::nullopt);
    EXPECT_EQ(mine->position, Position(7, 3));
    EXPECT_EQ(state().log.back(), "Scout moved to Position(7, 3)");
    // One step of a possible two was walked, yet the move is spent: what is left over cannot be
    // used in a second move.
    EXPECT_EQ(GameManagerProbe::moveUnit(game, mine, {7, 4}), "Unit has already moved this turn");
}

TEST_F(StartedMatchTest, AMoveIsLoggedOnlyWhenTheViewingSeatSeesOneOfItsEnds) {
    GameActionLog actions;
    // The log is filtered for this seat, so the enemy's moves are told as far as seat 1 can see
    // them.
    actions.setViewingPlayer(Player::player1);
    facade.context->events = std::make_shared<ActionLogSink>(&actions);
    auto raider = std::make_shared<UnitOnBoard>(makeUnitCard({.name = "Raider", .move = 1}), "player2_unit_82",
                                                Player::player2, Position(5, 1));
    ASSERT_TRUE(state().placeUnit(raider, {5, 1}));
    state().currentPlayer = Player::player2;
    state().phase = GamePhase::battlePhase;
    game.arrangeBattleUnit(raider);
    // Remembered so that the hidden move can be shown to add no line to the state's own log
    // either.
    const std::size_t lines = state().log.size();

    ASSERT_EQ(GameManagerProbe::moveUnit(game, raider, {5, 2}), std::nullopt);
    // The silence below proves something only if both ends of the step are really out of sight, so
    // this is asserted after the move.
    ASSERT_FALSE(state().isVisibleTo({5, 1}, Player::player1));
    ASSERT_FALSE(state().isVisibleTo({5, 2}, Player::player1));
    EXPECT_EQ(state().log.size(), lines);
    EXPECT_TRUE(actions.actions().empty());

    // Seen where it starts.
    auto watcher = std::make_shared<UnitOnBoard>(makeUnitCard({.name = "Watcher"}), "player1_unit_83", Player::player1,
                                                 Position(6, 2));
    ASSERT_TRUE(state().placeUnit(watcher, {6, 2}));
    // Vision is not taken from the placement alone; it is computed again so that the Watcher's
    // surroundings, with the Raider's cell (5, 2), count as seen.
    calculateVision(state(), Player::player1);
    // Gives the Raider a second move in the same turn, which the rules would refuse otherwise.
    raider->hasMoved = false;
    ASSERT_EQ(GameManagerProbe::moveUnit(game, raider, {4, 2}), std::nullopt);
    EXPECT_EQ(state().log.back(), "Raider moved to Position(4, 2)");
    // One entry in all: the move made in the dark was not added later, when the Raider came into
    // sight.
    ASSERT_EQ(actions.actions().size(), 1u);
}

// How an enemy keeps out of its opponent's sight in the tests of acts that meet it.
enum class Hiding { bush, stealth, invisibility };

// Used in the trace of a failing case and also as part of unit ids, so the three words have to
// stay different from each other.
const char* hidingName(Hiding hiding) {
    return hiding == Hiding::bush ? "bush" : hiding == Hiding::stealth ? "stealth" : "invisibility";
}

// Puts an enemy of seat 2 on the cell, hidden from seat 1 as asked, and recomputes both seats' vision.
UnitRef hideEnemy(GameState& state, Position cell, Hiding hiding, const std::string& id) {
    // A bush belongs to the cell and is laid on its tile, while the other two ways are status
    // effects carried by the unit itself.
    if (hiding == Hiding::bush)
        state.getTile(cell)->upgrade = TileUpgrade::bush();
    auto shade = std::make_shared<UnitOnBoard>(makeUnitCard({.name = "Shade", .move = 0}), id, Player::player2, cell);
    if (hiding == Hiding::stealth)
        shade->addStatusEffect("Stealthed");
    if (hiding == Hiding::invisibility)
        shade->addStatusEffect("Invisible");
    // The helper returns a value, and the ASSERT macros of GoogleTest work only in functions
    // returning void, so a failed placement is reported by throwing.
    if (!state.placeUnit(shade, cell))
        throw std::logic_error("cannot hide an enemy at " + cell.toString());
    // Runs last, since what the seats see depends on the bush, the status and the unit that were
    // just put in place.
    calculateVision(state, Player::player1);
    calculateVision(state, Player::player2);
    return shade;
}

// Plain grass on the cells, so that the tests' ways are free of water and upgrades.
void lay(GameState& state, const std::vector<Position>& cells) {
    // Changes the terrain and the upgrade only; units and traps on the cells stay as they are.
    for (Position cell : cells) {
        Tile* tile = state.getTile(cell);
        tile->type = TileType::grass;
        tile->upgrade.reset();
    }
}

// The move cells are drawn as if the hidden enemy were absent; a move whose way meets it stops on the last
// cell before it where the unit may stand, which reveals an enemy in a bush or stealthed (adjacency lifts
// both) and leaves an invisible one hidden. Blocked on its first step, the unit stays and its move is spent.
TEST_F(StartedMatchTest, AMoveThatMeetsAnEnemyItsSeatCannotSeeStopsBeforeIt) {
    GameActionLog actions;
    actions.setViewingPlayer(Player::player1);
    facade.context->events = std::make_shared<ActionLogSink>(&actions);
    // The cases use columns 1, 6 and 11 of the same board, far enough apart that units left from
    // one case do not stand in the next one's way.
    int column = 1;
    for (const Hiding hiding : {Hiding::bush, Hiding::stealth, Hiding::invisibility}) {
        SCOPED_TRACE(hidingName(hiding));
        const int c = column;
        column += 5;
        lay(state(), {{10, c}, {9, c}, {8, c}, {7, c}});
        auto scout =
            std::make_shared<UnitOnBoard>(makeUnitCard({.name = "Scout", .move = 3, .visionRange = 3}),
                                          "player1_scout_" + std::to_string(c), Player::player1, Position(10, c));
        ASSERT_TRUE(state().placeUnit(scout, {10, c}));
        const UnitRef shade = hideEnemy(state(), {8, c}, hiding, "player2_shade_" + std::to_string(c));
        // Checked first, because a visible enemy would simply block the cell and the rest of the
        // case would test something else.
        ASSERT_TRUE(state().isUnitConcealed(*shade, Player::player1));
        state().currentPlayer = Player::player1;
        state().phase = GamePhase::battlePhase;
        // Each case brings a new Scout, so the battle turn has to be handed over again.
        game.arrangeBattleUnit(scout);

        const std::vector<Position> cells = game.getValidMovePositions(scout);
        // Leaving these cells out would tell the player that something stands there, so even the
        // enemy's own cell is offered.
        for (Position behind : {Position(8, c), Position(7, c)})
            EXPECT_NE(std::find(cells.begin(), cells.end(), behind), cells.end()) << behind.toString();
        // Three steps lead from row 10 to row 7. The second one would enter the enemy's cell in
        // row 8, so the walk ends in row 9, and it still counts as an accepted move.
        EXPECT_EQ(game.apply(game_action::Move{Player::player1, scout->instanceId, {7, c}}).error(), std::nullopt);
        EXPECT_EQ(scout->position, Position(9, c));
        EXPECT_EQ(shade->position, Position(8, c));
        // Standing next to the enemy lifts a bush and stealth but not invisibility, so the result
        // differs by case.
        EXPECT_EQ(state().isUnitConcealed(*shade, Player::player1), hiding == Hiding::invisibility);
        // Neither this line nor the action log entry names the enemy, which matters most while it
        // is still invisible.
        EXPECT_EQ(state().log.back(), "Scout was stopped at " + Position(9, c).toString());
        ASSERT_FALSE(actions.actions().empty());
        EXPECT_EQ(actions.actions().back().message, "Scout moved from " + Position(10, c).toString() + " to " +
                                                        Position(9, c).toString() +
                                                        ", stopped by something in the way");

        // Sent onto the hidden enemy's own cell from beside it: no step at all, and the move is spent.
        if (hiding == Hiding::invisibility) {
            // The Scout has spent its move on the way here; the flag is cleared to send it once
            // more, now from the cell beside the enemy.
            scout->hasMoved = false;
            EXPECT_EQ(game.apply(game_action::Move{Player::player1, scout->instanceId, {8, c}}).error(), std::nullopt);
            EXPECT_EQ(scout->position, Position(9, c));
            // The spent move is the price of finding out: without it a seat could probe cells for
            // hidden enemies for nothing.
            EXPECT_FALSE(scout->canMove());
            EXPECT_EQ(actions.actions().back().message,
                      "Scout could not move from " + Position(9, c).toString() + ": something blocks the way");
        }
    }
}

// A friend on the way may be crossed but not stood on: a walk that meets the hidden enemy behind it ends
// back where the friend let it stand.
TEST_F(StartedMatchTest, AWalkStoppedBehindAFriendEndsOnTheLastCellItMayStandOn) {
    // A straight way of three steps: the free cell in row 10, the friend in row 9, the hidden
    // enemy in row 8.
    lay(state(), {{11, 3}, {10, 3}, {9, 3}, {8, 3}});
    auto scout = std::make_shared<UnitOnBoard>(makeUnitCard({.name = "Scout", .move = 3, .visionRange = 3}),
                                               "player1_unit_92", Player::player1, Position(11, 3));
    auto friendly = std::make_shared<UnitOnBoard>(makeUnitCard({.name = "Friend"}), "player1_unit_93", Player::player1,
                                                  Position(9, 3));
    ASSERT_TRUE(state().placeUnit(scout, {11, 3}));
    ASSERT_TRUE(state().placeUnit(friendly, {9, 3}));
    const UnitRef shade = hideEnemy(state(), {8, 3}, Hiding::invisibility, "player2_unit_94");
    state().currentPlayer = Player::player1;
    state().phase = GamePhase::battlePhase;
    game.arrangeBattleUnit(scout);
    // Works out the walk without making it, so the move applied afterwards still starts from row
    // 11. The path includes the starting cell.
    const std::optional<PathResult> walked = game.walkedPath(*scout, {8, 3});
    ASSERT_TRUE(walked);
    // The enemy stops the walk after row 9, but the friend stands there, so the end is taken back
    // one more cell to row 10.
    EXPECT_EQ(walked->path, (std::vector<Position>{{11, 3}, {10, 3}}));
    EXPECT_EQ(game.apply(game_action::Move{Player::player1, scout->instanceId, {8, 3}}).error(), std::nullopt);
    EXPECT_EQ(scout->position, Position(10, 3));
}

// A strike at a bush strikes the bush, whoever hides in it: the enemy inside takes nothing, and once the
// bush falls it stands in the open.
TEST_F(StartedMatchTest, AStrikeAtABushStrikesTheBushWhoeverHidesInIt) {
    lay(state(), {{8, 4}, {7, 4}, {6, 4}});
    auto drummer =
        std::make_shared<UnitOnBoard>(makeUnitCard({.name = "Drummer", .atk = 3, .attackRange = 2, .visionRange = 5}),
                                      "player1_unit_95", Player::player1, Position(8, 4));
    ASSERT_TRUE(state().placeUnit(drummer, {8, 4}));
    const UnitRef shade = hideEnemy(state(), {6, 4}, Hiding::bush, "player2_unit_96");
    // Makes sure the strike is aimed at a bush whose occupant the seat does not know of.
    ASSERT_TRUE(state().isUnitConcealed(*shade, Player::player1));
    state().currentPlayer = Player::player1;
    state().phase = GamePhase::battlePhase;
    game.arrangeBattleUnit(drummer);

    // The bush is offered like an empty one; leaving it out would give away that someone hides in
    // it.
    EXPECT_EQ(game.getAttackableTileUpgradePositions(drummer), std::vector<Position>{Position(6, 4)});
    const std::int64_t hp = shade->currentHp;
    // An attack goes on after apply returns, so the result is finished as a task, and runTask
    // drives it to its end before the log is read.
    EXPECT_EQ(runTask(ActionResult::finish(
                  game.apply(game_action::AttackTileUpgrade{Player::player1, drummer->instanceId, {6, 4}}))),
              std::nullopt);
    // The bush has 5 hit points and the Drummer's attack takes 3, leaving 2.
    EXPECT_EQ(state().log.back(), "Drummer attacked Bush at Position(6, 4) (2/5 HP remaining)");
    EXPECT_EQ(shade->currentHp, hp);
    // A damaged bush still hides its occupant; cover is lost when the bush is gone, not when it is
    // hit.
    EXPECT_TRUE(state().isUnitConcealed(*shade, Player::player1));
    // A unit attacks once a turn, so the flag is cleared to allow the second strike. That takes 3
    // from the 2 left and brings the bush down.
    drummer->hasAttacked = false;
    EXPECT_EQ(runTask(GameManagerProbe::attackTileUpgrade(game, drummer, {6, 4})), std::nullopt);
    EXPECT_EQ(state().log.back(), "Drummer destroyed the Bush at Position(6, 4)!");
    EXPECT_EQ(shade->currentHp, hp);
    EXPECT_FALSE(state().isUnitConcealed(*shade, Player::player1));
}

// A trap set on a cell where an enemy its seat cannot see stands is refused in words that name nothing,
// and is lost as a stopped move is spent: its Flow is paid and the card goes to the scrap pile, and every
// copy of the match hears of it. A cell the seat sees an enemy on keeps its own refusal, which costs nothing.
// The dry run never tells the hidden enemy apart from a free cell.
TEST_F(StartedMatchTest, ATrapOnAnEnemyItsSeatCannotSeeIsRefusedWithoutNamingItAndLost) {
    lay(state(), {{10, 3}, {8, 3}, {9, 4}});
    auto scout = std::make_shared<UnitOnBoard>(makeUnitCard({.name = "Scout", .visionRange = 3}), "player1_unit_97",
                                               Player::player1, Position(10, 3));
    ASSERT_TRUE(state().placeUnit(scout, {10, 3}));
    const CardRef snare = packagedCard("minor_arcana/trap_snare_net");
    // The price is asked for and not written as a number, so the test holds if the packaged card
    // is given another cost.
    const int cost = getEffectiveCost(state(), *snare, Player::player1);
    // With a free trap, the payment checked further down could not be told apart from no payment.
    ASSERT_GT(cost, 0);
    state().currentPlayer = Player::player1;
    state().phase = GamePhase::mainPhase;
    for (const Hiding hiding : {Hiding::bush, Hiding::stealth, Hiding::invisibility}) {
        SCOPED_TRACE(hidingName(hiding));
        // The accepted loss of the previous case took the card, paid Flow and filled the scrap
        // pile, so all three are put back before the next one.
        state().player1.hand = {snare};
        state().player1.scrapPile.clear();
        state().player1.flow = 5;
        const UnitRef shade = hideEnemy(state(), {8, 3}, hiding, std::string("player2_hidden_") + hidingName(hiding));
        // The dry run answers as the seat knows the board: the cell looks free, the trap is taken (at its price).
        EXPECT_FALSE(game.check(game_action::PlaceTrap{Player::player1, snare, {8, 3}}));
        const ActionResult result = game.apply(game_action::PlaceTrap{Player::player1, snare, {8, 3}});
        EXPECT_EQ(result.error(), "Something unseen blocks this tile");
        // Tells the caller that this refusal has changed the match, unlike an ordinary one that
        // leaves it untouched.
        EXPECT_TRUE(result.refusalTakes);
        EXPECT_EQ(state().player1.flow, 5 - cost);
        EXPECT_TRUE(state().player1.hand.empty());
        EXPECT_EQ(state().player1.scrapPile, std::vector<CardRef>{snare});
        EXPECT_TRUE(state().getTile({8, 3})->traps.empty());
        // The unit and its bush must both go: the same cell serves the next case, where a leftover
        // bush would hide an enemy meant to be hidden by its status alone.
        state().removeUnit(shade);
        state().getTile({8, 3})->upgrade.reset();
    }
    // The last case has lost the card, so it is dealt again for the enemy in plain sight.
    state().player1.hand = {snare};
    state().player1.flow = 5;
    auto raider = std::make_shared<UnitOnBoard>(makeUnitCard({.name = "Raider"}), "player2_unit_98", Player::player2,
                                                Position(9, 4));
    ASSERT_TRUE(state().placeUnit(raider, {9, 4}));
    // The Raider has just been placed, and the ordinary refusal depends on seat 1 seeing it.
    calculateVision(state(), Player::player1);
    EXPECT_EQ(game.check(game_action::PlaceTrap{Player::player1, snare, {9, 4}})->reason,
              "Cannot place trap on tile occupied by enemy unit");
    const ActionResult seen = game.apply(game_action::PlaceTrap{Player::player1, snare, {9, 4}});
    EXPECT_EQ(seen.error(), "Cannot place trap on tile occupied by enemy unit");
    // The seat could have known this beforehand, so card and Flow stay with it.
    EXPECT_FALSE(seen.refusalTakes);
    EXPECT_EQ(state().player1.flow, 5);
    EXPECT_EQ(state().player1.hand.size(), 1u);
}

TEST_F(StartedMatchTest, AnEnemySummonNamesItsCellOnlyWhenTheViewingSeatSeesIt) {
    GameActionLog actions;
    actions.setViewingPlayer(Player::player1);
    facade.context->events = std::make_shared<ActionLogSink>(&actions);
    state().currentPlayer = Player::player2;
    state().phase = GamePhase::mainPhase;
    state().player2.flow = 10;
    // A cell on seat 2's side of the board, where it may place units; that seat 1 cannot see it is
    // asserted next.
    const Position hidden(1, 6);
    ASSERT_FALSE(state().isVisibleTo(hidden, Player::player1));
    auto card = makeUnitCard({.name = "Lurker"});
    state().player2.hand.push_back(card);

    ASSERT_EQ(GameManagerProbe::playCard(game, card, hidden), std::nullopt);
    // The loop below would pass without checking anything if the summon had not been logged at
    // all.
    ASSERT_FALSE(actions.actions().empty());
    for (const ActionLogEntry& entry : actions.actions()) {
        // Both texts of an entry are searched, since the cell could be given away by the details
        // as well as by the message.
        EXPECT_EQ(entry.message.find(hidden.toString()), std::string::npos) << entry.message;
        EXPECT_EQ(entry.details.value_or("").find(hidden.toString()), std::string::npos) << entry.details.value_or("");
    }
}

TEST_F(StartedMatchTest, ALargerUnitIsOfferedAsATargetBesideAnyCellItCovers) {
    // Anchored at (4, 2), it covers rows 4 and 5 of columns 2 and 3.
    auto dragon = std::make_shared<UnitOnBoard>(makeUnitCard({.name = "Dragon", .width = 2, .height = 2}),
                                                "player2_unit_84", Player::player2, Position(4, 2));
    auto axe = std::make_shared<UnitOnBoard>(
        makeUnitCard(
            {.name = "Axeman", .attackRange = 1, .manifestAtk = {{"slash", 3}}, .basicAttackManifests = {"slash"}}),
        "player1_unit_85", Player::player1, Position(6, 2));
    ASSERT_TRUE(state().placeUnit(dragon, {4, 2}));
    // The Axeman stands directly below (5, 2), a cell the Dragon covers, but two rows from its
    // anchor at (4, 2). With a range of 1 it reaches the Dragon only if the whole area counts.
    ASSERT_TRUE(state().placeUnit(axe, {6, 2}));
    state().currentPlayer = Player::player1;
    state().phase = GamePhase::battlePhase;
    game.arrangeBattleUnit(axe);
    calculateVision(state(), Player::player1);

    // Sight is judged by the covered cells as well: a test of the anchor alone would treat the
    // Dragon as unseen.
    ASSERT_FALSE(state().isVisibleTo({4, 2}, Player::player1)) << "only the cell it is attacked at is seen";
    EXPECT_EQ(game.getValidAttackTargets(axe), std::vector<UnitRef>{dragon});
}

// A unit hostile to all is offered its own side as targets and its attack on them goes through; a
// berserk unit, like any other, is offered and may attack only the other side. Never itself.
TEST_F(StartedMatchTest, TheTargetsOfferedAreTheTargetsTheAttackAccepts) {
    struct Case {
        const char* status;
        bool ownSide;
    };
    int id = 90;
    // The attackers stand in columns 1, 4, 7 and 10 with the foe one column further on, so with a
    // range of 1 no attacker reaches the units of another case.
    int column = 1;
    for (const Case& c : {Case{"", false}, Case{"berserk", false}, Case{"feral", true}, Case{"hostile_to_all", true}}) {
        SCOPED_TRACE(c.status);
        auto place = [&](const char* name, Player owner, Position at) {
            auto unit = std::make_shared<UnitOnBoard>(makeUnitCard({.name = name,
                                                                    .hp = 10,
                                                                    .attackRange = 1,
                                                                    .manifestAtk = {{"slash", 3}},
                                                                    .basicAttackManifests = {"slash"}}),
                                                      "unit_" + std::to_string(id++), owner, at);
            // EXPECT and not ASSERT, because the lambda returns the unit and an ASSERT would
            // return without a value.
            EXPECT_TRUE(state().placeUnit(unit, at));
            return unit;
        };
        // The attacker at (5, column), its ally below it and a foe beside it, in the empty middle rows.
        const UnitRef attacker = place("Attacker", Player::player1, {5, column});
        const UnitRef ally = place("Ally", Player::player1, {6, column});
        const UnitRef foe = place("Foe", Player::player2, {5, column + 1});
        column += 3;
        // The first case has an empty status and stands for an ordinary unit, which is left
        // without any effect.
        if (*c.status)
            attacker->addStatusEffect(c.status);
        state().currentPlayer = Player::player1;
        state().phase = GamePhase::battlePhase;
        game.arrangeBattleUnit(attacker);
        calculateVision(state(), Player::player1);

        // Taken before any attack, because an attacker that has already struck could no longer
        // show what it was offered.
        const std::vector<UnitRef> offered = game.getValidAttackTargets(attacker);
        auto isOffered = [&](const UnitRef& unit) { return std::ranges::find(offered, unit) != offered.end(); };
        EXPECT_EQ(isOffered(ally), c.ownSide);
        EXPECT_TRUE(isOffered(foe));
        EXPECT_FALSE(isOffered(attacker));

        // Even a unit hostile to all gets this answer for itself. The refusal must leave its
        // attack unspent, as the strike at the ally follows in the same turn.
        EXPECT_EQ(runTask(GameManagerProbe::attackWithUnitAnimated(game, attacker, attacker)),
                  "Cannot attack your own units");
        const std::optional<std::string> onAlly =
            runTask(GameManagerProbe::attackWithUnitAnimated(game, attacker, ally));
        EXPECT_EQ(onAlly, c.ownSide ? std::nullopt : std::optional<std::string>("Cannot attack your own units"));
        // Looks at the damage as well as the answer: all units start with 10 hit points, and the
        // ally loses some only in the cases where its own side is fair game.
        EXPECT_EQ(ally->currentHp < 10, c.ownSide);
    }
}

// Through the match's door: a unit with a plain attack (no damage kinds) attacks what its range
// reaches; a foe its seat cannot see for stealth, invisibility or a bush is offered to nobody and the
// door refuses it as a unit that is not there; an own unit is refused with the rule's own words.
TEST_F(StartedMatchTest, TheDoorOffersWhatThePlainAttackReachesAndTheSeatSees) {
    struct Case {
        const char* what;
        std::function<void(UnitOnBoard&)> hide;
        bool offered;
    };
    // The cases stand in columns 1, 5 and 9, four apart and so beyond the Drummer's range of 2.
    int column = 1;
    int id = 120;
    for (const Case& c : {Case{"in plain sight", [](UnitOnBoard&) {}, true},
                          Case{"invisible", [](UnitOnBoard& u) { u.addStatusEffect("Invisible"); }, false},
                          Case{"stealthed", [](UnitOnBoard& u) { u.addStatusEffect("Stealthed"); }, false}}) {
        SCOPED_TRACE(c.what);
        auto place = [&](UnitCardRecipe recipe, Player owner, Position at) {
            auto unit = std::make_shared<UnitOnBoard>(makeUnitCard(recipe), "unit_" + std::to_string(id++), owner, at);
            EXPECT_TRUE(state().placeUnit(unit, at));
            return unit;
        };
        // From row 6 the foe in row 4 is exactly two cells away, the limit of the range, with the
        // ally behind in row 7.
        const UnitRef drummer =
            place({.name = "Drummer", .hp = 6, .atk = 2, .attackRange = 2}, Player::player1, {6, column});
        const UnitRef ally = place({.name = "Ally"}, Player::player1, {7, column});
        const UnitRef foe = place({.name = "Foe", .hp = 10}, Player::player2, {4, column});
        // The status is added before vision is computed, so the seat never has a view of the foe
        // from before it was hidden.
        c.hide(*foe);
        column += 4;
        state().currentPlayer = Player::player1;
        state().phase = GamePhase::battlePhase;
        game.arrangeBattleUnit(drummer);
        calculateVision(state(), Player::player1);
        ASSERT_TRUE(drummer->basicAttackManifests.empty());
        // Rules out fog as the reason: what keeps the foe from being offered is its status and not
        // an unseen cell.
        ASSERT_TRUE(state().isVisibleTo(foe->position, Player::player1)) << "the cell itself is seen";

        // The seat knows its own units, so it is told the rule. This refusal spends nothing and
        // the same Drummer attacks the foe next.
        EXPECT_EQ(game.apply(game_action::Attack{Player::player1, drummer->instanceId, ally->instanceId}).error(),
                  "Cannot attack your own units");
        EXPECT_EQ(game.getValidAttackTargets(drummer), c.offered ? std::vector<UnitRef>{foe} : std::vector<UnitRef>{});
        const std::optional<std::string> attacked = runTask(ActionResult::finish(
            game.apply(game_action::Attack{Player::player1, drummer->instanceId, foe->instanceId})));
        // The words are those for an id that does not exist, so the answer does not confirm that a
        // hidden unit is there.
        EXPECT_EQ(attacked,
                  c.offered ? std::nullopt : std::optional<std::string>("Unit not found: " + foe->instanceId));
        EXPECT_EQ(foe->currentHp < 10, c.offered);
    }
}

// The first free cell whose terrain is one of `types`.
std::optional<Position> firstCellOf(const GameState& state, const std::vector<TileType>& types) {
    // Goes row by row over the 15 by 15 board and passes over cells with a unit, so the result can
    // be used for placing. Without a match the answer is empty and the caller has to check it.
    for (int row = 0; row < 15; ++row)
        for (int col = 0; col < 15; ++col)
            if (const Tile* tile = state.getTile({row, col});
                tile && std::find(types.begin(), types.end(), tile->type) != types.end() &&
                !state.getUnitAt({row, col}))
                return Position(row, col);
    return std::nullopt;
}

// Takes the packaged snare as a pattern and replaces its id and triggers, so the rest of the card
// stays valid. Without a list of tiles the key is removed, which is not the same as keeping the
// snare's own list.
CardRef trapWithConfig(const std::string& id, std::vector<std::string> triggers,
                       std::optional<std::vector<std::string>> tiles = std::nullopt) {
    Json json = packagedCardJson("minor_arcana/trap_snare_net");
    json["id"] = id;
    json["trap_config"]["triggers"] = triggers;
    if (tiles)
        json["trap_config"]["allowed_tiles"] = *tiles;
    else
        json["trap_config"].erase("allowed_tiles");
    return std::make_shared<const CardModel>(CardModel::fromJson(json));
}

TEST_F(StartedMatchTest, TrapPlacementRefusalsAndTheTrapItSets) {
    const std::optional<Position> grass = firstCellOf(state(), {TileType::grass});
    const std::optional<Position> water = firstCellOf(state(), {TileType::water, TileType::river, TileType::coast});
    // Both cells are read through the optionals below, so a board lacking either kind ends the
    // test here.
    ASSERT_TRUE(grass && water);
    const CardRef snare = packagedCard("minor_arcana/trap_snare_net");
    const CardRef unknownTrigger = trapWithConfig("trap_odd", {"on_explode"});
    const CardRef unknownTile = trapWithConfig("trap_odd_tile", {"on_move"}, std::vector<std::string>{"lava"});
    // One trigger is written in each spelling, on_summon and onAttack, to show that both are read.
    const CardRef snakeCase = trapWithConfig("trap_snake", {"on_summon", "onAttack"});
    PlayerState& alice = state().player1;
    alice.hand = {snare, unknownTrigger, unknownTile, snakeCase};
    // Enough Flow and the right phase, so that each refusal in the table can come only from the
    // fault it is named for.
    alice.flow = 5;
    state().currentPlayer = Player::player1;
    state().phase = GamePhase::mainPhase;

    struct Case {
        CardRef card;
        Position cell;
        std::string error;
    };
    // The first card is built on the spot and never put in the hand; row 15 lies just off a board
    // whose rows run from 0 to 14.
    const std::vector<Case> refusals = {
        {trapWithConfig("trap_not_held", {"on_move"}), *grass, "Card not in hand"},
        {snare, {15, 3}, "Invalid tile position"},
        {snare, *water, "This trap cannot be placed on this tile type"},
        {unknownTrigger, *grass, "Unknown trap trigger \"on_explode\""},
        {unknownTile, *grass, "Unknown trap tile type \"lava\""},
    };
    for (const Case& refused : refusals) {
        EXPECT_EQ(GameManagerProbe::placeTrap(game, refused.card, refused.cell), refused.error) << refused.error;
        // Checked after each refusal: unlike a trap set on an unseen enemy, these cost neither
        // Flow nor the card.
        EXPECT_EQ(alice.flow, 5);
        EXPECT_EQ(alice.hand.size(), 4u);
    }
    state().phase = GamePhase::battlePhase;
    EXPECT_EQ(GameManagerProbe::placeTrap(game, snare, *grass), "Can only place traps during main phase");
    state().phase = GamePhase::mainPhase;
    // The phase is right again, so the empty purse is the one thing left to refuse.
    alice.flow = 0;
    EXPECT_EQ(GameManagerProbe::placeTrap(game, snare, *grass), "Not enough Flow");
    alice.flow = 5;

    EXPECT_EQ(GameManagerProbe::placeTrap(game, snakeCase, *grass), std::nullopt);
    EXPECT_EQ(alice.hand.size(), 3u);
    // One Flow is paid, 5 down to 4, and exactly the trap that was set has left the hand.
    EXPECT_EQ(alice.flow, 4);
    const Tile* tile = state().getTile(*grass);
    ASSERT_EQ(tile->traps.size(), 1u);
    // The tile keeps the triggers in the order of the card's list, whichever way they were
    // spelled.
    EXPECT_EQ(tile->traps[0].triggerTypes,
              (std::vector<TrapTriggerType>{TrapTriggerType::onSummon, TrapTriggerType::onAttack}));
    EXPECT_EQ(state().log.back(), "player1 placed trap \"Snare Net\" at (" + std::to_string(grass->row) + ", " +
                                      std::to_string(grass->col) + ")");
}

// A unit without damage kinds strikes a tile upgrade with its plain attack, within its attack range.
TEST_F(StartedMatchTest, APlainAttackAlsoStrikesATileUpgradeInItsRange) {
    auto drummer =
        std::make_shared<UnitOnBoard>(makeUnitCard({.name = "Drummer", .atk = 2, .attackRange = 2, .visionRange = 5}),
                                      "player1_unit_72", Player::player1, Position(8, 4));
    ASSERT_TRUE(state().placeUnit(drummer, {8, 4}));
    ASSERT_TRUE(drummer->basicAttackManifests.empty());
    // One bush is two rows away and within the range of 2, the other three columns away and just
    // beyond it.
    state().getTile({6, 4})->upgrade = TileUpgrade::bush();
    state().getTile({8, 7})->upgrade = TileUpgrade::bush();
    state().phase = GamePhase::battlePhase;
    game.arrangeBattleUnit(drummer);
    calculateVision(state(), Player::player1);
    // The far bush is in sight, so the refusal below is about range and not about vision.
    ASSERT_TRUE(state().isVisibleTo({8, 7}, Player::player1));

    EXPECT_EQ(game.getAttackableTileUpgradePositions(drummer), std::vector<Position>{Position(6, 4)});
    EXPECT_EQ(game.apply(game_action::AttackTileUpgrade{Player::player1, drummer->instanceId, {8, 7}}).error(),
              "Target out of range");
    EXPECT_EQ(runTask(ActionResult::finish(
                  game.apply(game_action::AttackTileUpgrade{Player::player1, drummer->instanceId, {6, 4}}))),
              std::nullopt);
    // The Drummer's attack of 2 takes the bush from 5 to 3 hit points; the refused strike before
    // it did not use up the attack.
    EXPECT_EQ(state().log.back(), "Drummer attacked Bush at Position(6, 4) (3/5 HP remaining)");
}

TEST_F(StartedMatchTest, BushTakesTwoAttacksAndOnlyAttackableTilesAreOffered) {
    auto axe = std::make_shared<UnitOnBoard>(
        makeUnitCard(
            {.name = "Axeman", .attackRange = 1, .manifestAtk = {{"slash", 3}}, .basicAttackManifests = {"slash"}}),
        "player1_unit_70", Player::player1, Position(8, 4));
    ASSERT_TRUE(state().placeUnit(axe, {8, 4}));
    // Both bushes are beside the Axeman. The second gets an enemy who is seen at this distance, so
    // that cell is not offered as a tile to strike, while the empty bush is.
    state().getTile({7, 4})->upgrade = TileUpgrade::bush();
    state().getTile({8, 5})->upgrade = TileUpgrade::bush();
    auto sitter = std::make_shared<UnitOnBoard>(makeUnitCard({.name = "Sitter"}), "player2_unit_71", Player::player2,
                                                Position(8, 5));
    ASSERT_TRUE(state().placeUnit(sitter, {8, 5}));
    state().phase = GamePhase::battlePhase;
    game.arrangeBattleUnit(axe);
    calculateVision(state(), Player::player1);

    EXPECT_EQ(game.getAttackableTileUpgradePositions(axe), std::vector<Position>{Position(7, 4)});
    // The cell holds no upgrade, and the refusal leaves the attack free for the next line.
    EXPECT_EQ(runTask(GameManagerProbe::attackTileUpgrade(game, axe, {6, 4})), "No tile upgrade at target");
    EXPECT_EQ(runTask(GameManagerProbe::attackTileUpgrade(game, axe, {7, 4})), std::nullopt);
    // The slash of 3 leaves 2 of the bush's 5 hit points, so a second one is enough to destroy it.
    EXPECT_EQ(state().log.back(), "Axeman attacked Bush at Position(7, 4) (2/5 HP remaining)");
    EXPECT_EQ(runTask(GameManagerProbe::attackTileUpgrade(game, axe, {7, 4})), "Unit cannot attack");
    // Stands in for a new turn; the line above has just shown that a second attack in the same
    // turn is refused.
    axe->hasAttacked = false;
    EXPECT_EQ(runTask(GameManagerProbe::attackTileUpgrade(game, axe, {7, 4})), std::nullopt);
    EXPECT_EQ(state().log.back(), "Axeman destroyed the Bush at Position(7, 4)!");
    EXPECT_FALSE(state().getTile({7, 4})->upgrade.has_value());
}

TEST_F(StartedMatchTest, ATokenAbilityPaysOnlyWhenItsTokenCanStand) {
    // The ability names its token by id, so the card behind token_zombie must be known to the
    // manager before it can be summoned.
    game.registerTokenCards({packagedToken("token_zombie")});
    const CardEffect summon = effectFromJson(R"({"trigger":"activated_ability","effect":"summon_token",
        "cost":{"type":"flow","amount":2},"value_map":{"token_id":"token_zombie"}})");
    auto caller = std::make_shared<UnitOnBoard>(makeUnitCard({.name = "Caller", .effects = {summon}}),
                                                "player1_unit_60", Player::player1, Position(8, 7));
    ASSERT_TRUE(state().placeUnit(caller, {8, 7}));
    state().currentPlayer = Player::player1;
    state().phase = GamePhase::mainPhase;
    state().player1.flow = 5;
    // Blocks a cell right beside the Caller, which would otherwise be a natural place for the
    // token.
    state().getTile({8, 6})->type = TileType::blocked;
    // Counted before the attempts, so that a refused one can be shown to leave no unit behind.
    const std::size_t units = state().unitsById.size();

    // The call without a cell is refused and not given a default one, as the player has to choose
    // where the token stands.
    EXPECT_EQ(GameManagerProbe::useActivatedAbility(game, caller, 0), "This ability needs a placement cell");
    const std::vector<Position> offered = game.getValidActivatedAbilityPlacements(caller, 0);
    EXPECT_EQ(std::find(offered.begin(), offered.end(), Position(8, 6)), offered.end()) << "a blocked tile";
    EXPECT_EQ(GameManagerProbe::useActivatedAbilityWithPlacement(game, caller, 0, {8, 6}),
              "Invalid placement position");
    // The cost of 2 must not be taken before the cell has been accepted, so after two refusals all
    // 5 Flow are still there.
    EXPECT_EQ(state().player1.flow, 5);
    EXPECT_EQ(state().unitsById.size(), units);

    ASSERT_FALSE(offered.empty());
    EXPECT_EQ(GameManagerProbe::useActivatedAbilityWithPlacement(game, caller, 0, offered.front()), std::nullopt);
    // Now the ability is paid for, 5 less 2, and the token stands on the chosen cell.
    EXPECT_EQ(state().player1.flow, 3);
    ASSERT_TRUE(state().getUnitAt(offered.front()));
    EXPECT_EQ(state().getUnitAt(offered.front())->card->id, "token_zombie");
}

TEST_F(StartedMatchTest, DirectPlayRefusalsAndAUnitPlayedFromTheHand) {
    const CardRef soldier = makeUnitCard({.id = "soldier", .name = "Soldier"}, [](CardModel& card) { card.cost = 4; });
    const CardRef trap = packagedCard("minor_arcana/trap_snare_net");
    const CardRef item = makeItemCard();
    PlayerState& alice = state().player1;
    alice.hand = {soldier, trap, item};
    alice.flow = 3;
    state().currentPlayer = Player::player1;
    state().phase = GamePhase::battlePhase;

    // This card has the same id as the one held but is another card, so an equal id is not enough
    // to count as being in the hand.
    EXPECT_EQ(GameManagerProbe::playCard(game, makeUnitCard({.id = "soldier"}), {13, 5}), "Card not in hand");
    // The phase is wrong as well, and the missing Flow is reported first; with 6 Flow the next
    // call reaches the phase test.
    EXPECT_EQ(GameManagerProbe::playCard(game, soldier, {13, 5}), "Not enough Flow (need 4, have 3)");
    alice.flow = 6;
    EXPECT_EQ(GameManagerProbe::playCard(game, soldier, {13, 5}), "Can only play cards during Main Phase");
    state().phase = GamePhase::mainPhase;
    EXPECT_EQ(GameManagerProbe::playCard(game, soldier, {15, 5}), "Invalid position");
    EXPECT_EQ(GameManagerProbe::playCard(game, soldier, {7, 7}), "Can only place units in your deployment zone");
    // The Champion's cell lies in the seat's own zone, so the zone test passes and the occupied
    // cell is what refuses.
    EXPECT_EQ(GameManagerProbe::playCard(game, soldier, state().player1.champion->position), "Position occupied");
    EXPECT_EQ(GameManagerProbe::playCard(game, item, {13, 5}), "Unknown card type");
    // After all these refusals nothing has been paid and no card has left the hand.
    EXPECT_EQ(alice.flow, 6);
    EXPECT_EQ(alice.hand.size(), 3u);

    Position cell{12, 5};
    // The computer chose where the Champion and Castle stand, so the first free one of several
    // cells in the zone is taken.
    for (Position candidate : {Position(12, 5), Position(12, 6), Position(12, 8), Position(12, 9), Position(14, 5)})
        if (!state().getUnitAt(candidate)) {
            cell = candidate;
            break;
        }
    EXPECT_EQ(GameManagerProbe::playCard(game, soldier, cell), std::nullopt);
    // The Soldier's cost of 4 is taken from 6.
    EXPECT_EQ(alice.flow, 2);
    EXPECT_EQ(state().log.back(), "Alice played Soldier at " + cell.toString());
    ASSERT_NE(state().getUnitAt(cell), nullptr);
    EXPECT_EQ(state().getUnitAt(cell)->card, soldier);

    EXPECT_EQ(GameManagerProbe::playCard(game, trap, {0, 0}), std::nullopt);
    // A trap played this way is logged without its cell, unlike a unit, whose line ends with where
    // it was played.
    EXPECT_EQ(state().log.back(), "Alice set Snare Net");
    EXPECT_EQ(alice.hand, std::vector<CardRef>{item});
}

// A card whose play is on display or waiting stays in the hand, held by its play: the facade's other
// operations refuse it, and a summon without a cell places its unit once.
TEST_F(StartedMatchTest, ACardBeingPlayedIsRefusedToTheOtherOperations) {
    const std::optional<Position> grass = firstCellOf(state(), {TileType::grass});
    ASSERT_TRUE(grass);
    const CardRef soldier = makeUnitCard({.id = "soldier", .name = "Soldier"}, [](CardModel& card) { card.cost = 1; });
    const CardRef snare = packagedCard("minor_arcana/trap_snare_net");
    const CardRef item = makeItemCard();
    PlayerState& alice = state().player1;
    alice.hand = {soldier, snare, item};
    alice.flow = 10;
    state().currentPlayer = Player::player1;
    state().phase = GamePhase::mainPhase;
    // Starting a play does not take the card out of the hand; it is only marked as held until the
    // play resolves. No cell is given, so the Soldier will have to be placed afterwards.
    ASSERT_EQ(GameManagerProbe::startCardActivation(game, soldier), std::nullopt);
    ASSERT_EQ(GameManagerProbe::startCardActivation(game, snare, {.targetPosition = grass}), std::nullopt);
    const UnitRef bearer = std::make_shared<UnitOnBoard>(
        makeUnitCard({.id = "bearer", .name = "Bearer", .itemSlots = 1}), "bearer", Player::player1, Position{8, 3});
    ASSERT_TRUE(state().placeUnit(bearer, {8, 3}));
    ASSERT_EQ(GameManagerProbe::startCardActivation(game, item, {.targetUnit = bearer}), std::nullopt);

    // Without the hold, the same Soldier could be put on the board here and summoned again by its
    // waiting play.
    EXPECT_EQ(GameManagerProbe::playCard(game, soldier, {12, 5}), "Card is already being played");
    EXPECT_EQ(GameManagerProbe::placeTrap(game, snare, *grass), "Card not in hand");
    EXPECT_EQ(GameManagerProbe::equipItemToUnit(game, item, alice.champion), "Card is already being played");
    EXPECT_FALSE(alice.socketCard(snare, 0, 1));
    // All three cards are still in the hand, so the refusals above come from the hold and not from
    // missing cards.
    EXPECT_EQ(alice.hand.size(), 3u);

    // Three plays were started, so three are resolved; the cards leave the hand as this happens.
    for (int play = 0; play < 3; ++play)
        GameManagerProbe::resolveCurrentActivation(game);
    EXPECT_TRUE(alice.hand.empty());
    const std::vector<Position> cells = game.validSummonPlacements(*soldier);
    // The second cell is needed to try placing the same Soldier twice.
    ASSERT_GE(cells.size(), 2u);
    EXPECT_EQ(GameManagerProbe::placeUnitAfterCast(game, soldier, cells[0]), std::nullopt);
    // The first placement used up the waiting unit, so one cast cannot yield two, even with a free
    // cell at hand.
    EXPECT_EQ(GameManagerProbe::placeUnitAfterCast(game, soldier, cells[1]), "No unit waiting to be placed");
    EXPECT_EQ(state().getUnitAt(cells[1]), nullptr);
}

TEST_F(StartedMatchTest, EndTurnDoesNothingOnceTheMatchIsOver) {
    state().phase = GamePhase::gameOver;
    GameManagerProbe::endTurn(game);
    // No one may be left waiting for a main phase to end, and the missing console line shows that
    // the call did not even reach that step.
    EXPECT_FALSE(game.turns().hasActionCompleter());
    EXPECT_FALSE(facade.printed("[TurnManager] endMainPhase called while not waiting"));
}

// ---- The turn loop through the facade ----

// Lets the computer play every seat and records the acting order of the first battle phase; once that
// phase is over, `afterBattle` runs on the next turn of the clock.
struct LoopRecorder {
    LoopRecorder(Facade& facade, VirtualClock& clock, std::function<void()> afterBattle)
        : turns(GameManagerProbe::turns(facade.game)) {
        // Every seat counts as played by the computer, so no main phase waits for a person and the
        // loop runs by itself.
        turns.nonLocalTurn = [] { return true; };
        turns.playerAI = [](Player) { return true; };
        // Stops recording after the first battle phase, so that orders of two matches can be
        // compared whatever comes later.
        turns.onBattlePhaseUnitTurn = [this](UnitRef unit) {
            if (!battleDone)
                order.push_back(unit->instanceId);
        };
        // afterBattle is copied into the callback, which is called long after the constructor has
        // returned. The callbacks also hold this recorder's address, so it must stay alive and in
        // place while the loop runs.
        turns.onPhaseChanged = [this, &clock, afterBattle](GamePhase phase) {
            phases.push_back(phase);
            if (phase == GamePhase::postCombatPhase && !battleDone) {
                // Set before scheduling, so a later post-combat phase neither records nor runs
                // afterBattle a second time.
                battleDone = true;
                // Scheduled and not called directly: afterBattle may replace the match, which must
                // not happen while the loop is still inside this callback.
                clock.singleShot(0, afterBattle);
            }
        };
    }
    SlotTurnHooks turns;
    std::vector<std::string> order;
    std::vector<GamePhase> phases;
    bool battleDone = false;
};

TEST_F(GameManagerTest, ResetEndsTheOldLoopQuietlyAndTheNextMatchRunsCleanly) {
    game.setRandomSeed(5);
    facade.start();
    facade.finishSetup();
    // Kept only to compare addresses after the restart; it is not read through again.
    GameState* first = (game.hasMatch() ? &game.arrangeState() : nullptr);
    // Starts a new match while the loop of the old one is still running.
    LoopRecorder loop(facade, time.clock(), [&] { facade.start(); });

    // Returns only when the loop has ended, so coming back at all shows that the restart stopped
    // it.
    runTask(game.startTurnProcessing());

    ASSERT_FALSE(loop.order.empty());
    ASSERT_NE((game.hasMatch() ? &game.arrangeState() : nullptr), first);
    EXPECT_EQ(game.arrangeState().phase, GamePhase::mulligan) << "the old loop left the new match alone";
    // Two lines are what a new match writes by itself; a third would come from the old loop.
    EXPECT_EQ(game.arrangeState().log.size(), 2u);
    EXPECT_FALSE(game.turns().isProcessingTurn());

    facade.finishSetup();
    bool secondDone = false;
    // A second recorder for the second match, whose own restart ends the loop in the same way.
    LoopRecorder again(facade, time.clock(), [&] {
        secondDone = true;
        facade.start();
    });
    runTask(game.startTurnProcessing());
    // Shows that the second match got through its battle phase and did not merely end early.
    EXPECT_TRUE(secondDone);
    // The seed was set once, before the first match, and the restarted match still repeats its
    // order.
    EXPECT_EQ(again.order, loop.order);
    // Were the old loop still alive beside the new one, the battle phase would be reported more
    // than once.
    EXPECT_EQ(std::count(again.phases.begin(), again.phases.end(), GamePhase::battlePhase), 1);
}

TEST_F(GameManagerTest, SeededMatchesActInTheSameOrder) {
    Facade other{time.clock()};
    std::vector<std::string> orders[2];
    int index = 0;
    for (Facade* each : {&facade, &other}) {
        each->game.setRandomSeed(31);
        each->start();
        each->finishSetup();
        // Starting another match after the battle is just the means to end the loop, which would
        // otherwise play on.
        LoopRecorder loop(*each, time.clock(), [each] { each->start(); });
        runTask(each->game.startTurnProcessing());
        orders[index++] = loop.order;
    }
    // Two empty orders would be equal too, so something must have been recorded.
    EXPECT_FALSE(orders[0].empty());
    EXPECT_EQ(orders[0], orders[1]);
}

TEST_F(GameManagerTest, GameOverDuringAPersonsMainPhaseEndsTheLoop) {
    facade.start();
    facade.finishSetup();
    TurnManager& turns = GameManagerProbe::turns(game);
    SlotTurnHooks hooks(turns);
    // Seat 1 is a person at this client, so its main phase waits for an action that this test
    // never sends.
    hooks.nonLocalTurn = [&] { return game.arrangeState().currentPlayer != Player::player1; };
    hooks.playerAI = [](Player seat) { return seat != Player::player1; };
    std::vector<GamePhase> phases;
    hooks.onPhaseChanged = [&](GamePhase phase) { phases.push_back(phase); };
    // Looks again after each tick of the clock until the loop is waiting in the main phase. It is
    // a named std::function because it has to schedule itself, and it is captured by reference, so
    // it must outlive the run below.
    std::function<void()> killWhenParked = [&] {
        if (!turns.hasActionCompleter()) {
            time.clock().singleShot(1, killWhenParked);
            return;
        }
        // The Champion falls to an effect while the loop is parked, so the end of the match has to
        // wake the loop and not just change the phase.
        game.arrangeState().player2.champion->currentHp = 0;
        ChainProbe::resolverListener(GameManagerProbe::chain(game))
            .defeatUnit(game.arrangeState().player2.champion, nullptr);
    };
    // Scheduled before the loop starts, as runTask does not return until the loop is over.
    time.clock().singleShot(1, killWhenParked);

    runTask(game.startTurnProcessing());

    EXPECT_EQ(game.arrangeState().phase, GamePhase::gameOver);
    ASSERT_FALSE(phases.empty());
    EXPECT_EQ(phases.back(), GamePhase::gameOver);
    // One main phase in all: the loop ended where it was waiting and did not go on to another
    // turn.
    EXPECT_EQ(std::count(phases.begin(), phases.end(), GamePhase::mainPhase), 1);
    EXPECT_FALSE(turns.isProcessingTurn());
}

}  // namespace
}  // namespace quorvane::testing
