/*
 * Plays whole battle turns of one computer unit and checks what it did. Each test fences a small
 * board so that few cells are open, places the pieces, runs the unit's turn, and then reads three
 * things: the log lines in order, the actions that reached the peer, and the pieces themselves.
 * The tests cover attacking, moving and retreating, the waiting modes, the random mode, refused or
 * failing moves, concealed enemies, and support units that prefer healing. The log is part of what
 * is tested, so changing the wording of a turn's messages breaks these tests.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "computer/ai_controller_fixture.h"
#include "rules/win_condition.h"
#include "support/game_manager_probe.h"
#include "support/packaged_cards.h"

namespace quorvane::testing {
namespace {

using CardRef = std::shared_ptr<const CardModel>;

// An attacker with 10 HP, 3 attack and reach 1. Movement style and range are the parts the tests
// vary; without a style the knight is aggressive.
CardRef knightCard(std::optional<std::string> movement = std::nullopt, int move = 1) {
    return makeUnitCard({.id = "knight",
                         .name = "Knight",
                         .hp = 10,
                         .atk = 3,
                         .def = 0,
                         .move = move,
                         .attackRange = 1,
                         .manifestAtk = {{"slash", 3}},
                         .basicAttackManifests = {"slash"}},
                        [&](CardModel& card) {
                            card.aiTags = AITags{};
                            card.aiTags->role = "attacker";
                            card.aiTags->movement = movement.value_or("aggressive");
                        });
}

// The attack value goes into both the unit's attack and its slash manifest, so the two agree
// however strong the goblin is made.
UnitCardRecipe goblin(int hp = 10, int atk = 1) {
    return {.id = "goblin",
            .name = "Goblin",
            .hp = hp,
            .atk = atk,
            .def = 0,
            .move = 1,
            .attackRange = 1,
            .manifestAtk = {{"slash", atk}},
            .basicAttackManifests = {"slash"}};
}

// One battle turn of player 1's Knight at (7, 7) on a small board.
struct BattleCase {
    std::string name;
    // The pieces are put on the board of a new fixture, and the Knight has to be the unit
    // returned, since its turn is the one played.
    std::function<UnitRef(ComputerSeatFixture&)> board;  // places the pieces, gives the Knight
    std::vector<std::string> expected;                   // lines in this order
    // Lines that may not appear at all. They prove a step was left out, which the ordered list
    // cannot show because it tolerates other lines in between.
    std::vector<std::string> absent;
    std::vector<std::string> actions;  // the actions handed to the peer, by kind
    AIMode mode = AIMode::basic;
    std::int64_t elapsedMs = -1;    // -1: not checked
    bool readsMovementTag = false;  // turns on the card's "movement" tag
};

TEST(AIControllerBattleTest, TurnDecisionsOverSmallBoards) {
    const std::vector<BattleCase> cases = {
        {"attacks where it stands",
         [](ComputerSeatFixture& f) {
             // The goblin is already in reach, so the attack comes straight away and no move cells
             // are looked at.
             f.put(goblin(), Player::player2, {6, 7});
             return f.put(knightCard(), Player::player1, {7, 7});
         },
         {"Unit role: attacker, movement: aggressive", "Position: Position(7, 7), canMove: true, canAttack: true",
          "Attack targets in range: 1", "ATTACKING Goblin", "Attack successful!", "Knight's turn complete (attacked)"},
         {"Valid move positions: 1"},
         {"attack"}},
        {"moves, then attacks, and never retreats after that attack",
         [](ComputerSeatFixture& f) {
             // The fence leaves (6, 7) as the one cell to go to, although the knight could walk 3.
             // The move is then certain, and from there the goblin on (5, 7) is in reach.
             f.fence({{7, 6}, {7, 8}, {8, 7}, {6, 6}, {6, 8}});
             // With 20 HP the goblin survives the 3 damage, and with 5 attack it is strong enough
             // to run from. The missing retreat is thus due to the move already made.
             f.put(goblin(20, 5), Player::player2, {5, 7});
             return f.put(knightCard("flanking", 3), Player::player1, {7, 7});
         },
         {"Attack targets in range: 0", "Valid move positions: 1", "MOVING from Position(7, 7) to Position(6, 7)",
          "Move successful!", "Attack targets after move: 1", "ATTACKING Goblin after move", "Attack successful!",
          "Knight's turn complete"},
         {"Knight attempting hit-and-run disengage..."},
         {"move", "attack"}},
        {"attacks, then hits and runs from a strong neighbour",
         [](ComputerSeatFixture& f) {
             // Here the goblin is in reach from the start, so the attack leaves the move unspent.
             // The one open cell, (6, 7), lies on the side away from the goblin.
             f.fence({{7, 6}, {7, 8}, {6, 6}, {6, 8}, {5, 7}});
             f.put(goblin(20, 5), Player::player2, {8, 7});
             return f.put(knightCard("flanking", 3), Player::player1, {7, 7});
         },
         {"ATTACKING Goblin", "Attack successful!", "Disengage check: adjacent threat 5 / 10 HP = 50% — retreating",
          "Knight attempting hit-and-run disengage...", "DISENGAGING from Position(7, 7) to Position(6, 7)",
          "Disengage successful!", "Knight's turn complete (attacked)"},
         {"Attack targets after move: 0"},
         {"attack", "move"},
         AIMode::basic,
         -1,
         true},
        {"a weak neighbour is no reason to run",
         [](ComputerSeatFixture& f) {
             f.fence({{7, 6}, {7, 8}, {6, 6}, {6, 8}, {5, 7}});
             // The same board with an attack of 2. The threat is 2 of 10 HP, or 20%, and the
             // knight stays, where 5 of 10 made it run.
             f.put(goblin(20, 2), Player::player2, {8, 7});
             return f.put(knightCard("flanking", 3), Player::player1, {7, 7});
         },
         {"Attack successful!", "Knight's turn complete (attacked)"},
         {"Knight attempting hit-and-run disengage..."},
         {"attack"},
         AIMode::basic,
         -1,
         true},
        {"a tapped unit only logs its turn",
         [](ComputerSeatFixture& f) {
             f.put(goblin(), Player::player2, {6, 7});
             auto knight = f.put(knightCard(), Player::player1, {7, 7});
             // Tapped after it was placed, so a goblin in reach is there to be attacked and the
             // tap alone holds the knight back.
             knight->isTapped = true;
             return knight;
         },
         {"Position: Position(7, 7), canMove: false, canAttack: false", "Attack targets in range: 0",
          "Knight's turn complete"},
         {"ATTACKING Goblin", "Valid move positions: 1"},
         {}},
        {"a unit that attacked already still moves, and attacks no more",
         [](ComputerSeatFixture& f) {
             f.fence({{7, 6}, {7, 8}, {8, 7}});
             f.put(goblin(), Player::player2, {5, 7});
             auto knight = f.put(knightCard(), Player::player1, {7, 7});
             // With its attack spent, the knight still closes in on the goblin. From (6, 7) the
             // enemy is next to it, so a second attack would be possible if the flag were ignored.
             knight->hasAttacked = true;
             return knight;
         },
         {"MOVING from Position(7, 7) to Position(6, 7)", "Move successful!", "Knight's turn complete"},
         {"Attack targets after move: 1", "ATTACKING Goblin after move"},
         {"move"}},
        {"skip mode waits half the action delay",
         [](ComputerSeatFixture& f) {
             // The goblin in reach makes the pass meaningful: there is something to attack and the
             // mode forbids it. Time advances by 300 ms, half of the 600 ms that passive mode
             // waits.
             f.put(goblin(), Player::player2, {6, 7});
             return f.put(knightCard(), Player::player1, {7, 7});
         },
         {"Skip mode - passing"},
         {"ATTACKING Goblin", "Knight's turn complete"},
         {},
         AIMode::skip,
         300},
        {"passive mode waits the whole action delay",
         [](ComputerSeatFixture& f) {
             f.put(goblin(), Player::player2, {6, 7});
             return f.put(knightCard(), Player::player1, {7, 7});
         },
         {"Passive mode - waiting"},
         {"ATTACKING Goblin", "Knight's turn complete"},
         {},
         AIMode::passive,
         600},
    };
    // Asked once for all cases. Those built on the flanking retreat need the tag to be read and
    // are left out otherwise; the others run either way.
    const bool tagsRead = cardEvaluatorReadsTags();
    for (const BattleCase& c : cases) {
        if (c.readsMovementTag && !tagsRead)
            continue;
        AIConfig config = AIConfig::matchSeatDefaults();
        config.mode = c.mode;
        // A new fixture for each case, with the mode set before the controller is made, so pieces,
        // log and clock start afresh.
        ComputerSeatFixture f(7, config);
        const UnitRef knight = c.board(f);
        const std::vector<std::string> lines = f.playTurn(knight);
        EXPECT_TRUE(inOrder(lines, c.expected)) << c.name << joined(lines);
        for (const std::string& line : c.absent)
            EXPECT_FALSE(f.logged(line)) << c.name << ": " << line;
        std::vector<std::string> kinds;
        for (const GameActionMessage& message : f.actions)
            kinds.push_back(message.action);
        // Compares the complete list of kinds, so an extra action fails a case just as a missing
        // one does.
        EXPECT_EQ(kinds, c.actions) << c.name;
        if (c.elapsedMs >= 0) {
            EXPECT_EQ(f.elapsed, c.elapsedMs) << c.name;
        }
    }
}

// Follows one turn with a move and an attack down to the pieces: the flags are set, the goblin
// drops from 10 to 7 HP, and the peer gets the same two steps in the same order.
TEST(AIControllerBattleTest, MovesAndAttacksGoThroughTheFacadeAndReachThePeer) {
    ComputerSeatFixture f;
    f.fence({{7, 6}, {7, 8}, {8, 7}});
    const UnitRef target = f.put(goblin(), Player::player2, {5, 7});
    const UnitRef knight = f.put(knightCard(), Player::player1, {7, 7});
    f.playTurn(knight);

    EXPECT_EQ(knight->position, Position(6, 7));
    EXPECT_TRUE(knight->hasMoved);
    EXPECT_TRUE(knight->hasAttacked);
    EXPECT_EQ(target->currentHp, 7);
    ASSERT_EQ(f.actions.size(), 2u);
    // The whole messages are compared, ids and target cell included, since the peer repeats the
    // turn from them.
    EXPECT_EQ(f.actions[0], GameActionMessage::move(knight->instanceId, 6, 7));
    EXPECT_EQ(f.actions[1], GameActionMessage::attack(knight->instanceId, target->instanceId));
}

TEST(AIControllerBattleTest, AnAttackThatEndsTheMatchEndsTheTurnAtOnce) {
    ComputerSeatFixture f;
    const UnitRef champion = f.state().player2.champion;
    ASSERT_NE(champion, nullptr);
    // One HP left, so the knight's first blow ends the match.
    champion->currentHp = 1;
    std::optional<Position> beside;
    // Tries the cells around the champion and keeps the first one that is free, because the
    // fixture decides where the champion stands and which neighbours are taken.
    for (Position cell : {Position(champion->position.row + 1, champion->position.col),
                          Position(champion->position.row, champion->position.col - 1),
                          Position(champion->position.row, champion->position.col + 1)})
        if (!beside && cell.col >= 0 && cell.col < 15 && !f.state().getUnitAt(cell))
            beside = cell;
    ASSERT_TRUE(beside);
    // The flanking style gives the knight a reason to consider a retreat after striking, so the
    // missing disengage line at the end has some weight.
    const UnitRef knight = f.put(knightCard("flanking", 3), Player::player1, *beside);

    const std::vector<std::string> lines = f.playTurn(knight);

    EXPECT_EQ(f.state().phase, GamePhase::gameOver);
    ASSERT_GE(lines.size(), 2u);
    // The end of the match must be the very last line. The usual closing message of a turn would
    // come after it and fail the check.
    EXPECT_EQ(lines[lines.size() - 2], "Attack successful!") << joined(lines);
    EXPECT_EQ(lines.back(), "Attack ended the game!");
    EXPECT_FALSE(f.logged("Knight attempting hit-and-run disengage..."));
}

// The facade's refusals and failures of the animated move end up in the log, never with the caller.
TEST(AIControllerBattleTest, FacadeErrorsAreLoggedNeverThrown) {
    {
        ComputerSeatFixture f;
        f.fence({{7, 6}, {7, 8}, {8, 7}});
        const UnitRef knight = f.put(knightCard(), Player::player1, {7, 7});
        // Stands in for the animated move. The returned text is the reason for a refusal, and an
        // empty optional would mean that the move went through.
        f.controller->moveUnitAnimated = [](UnitRef, Position) -> QCoro::Task<std::optional<std::string>> {
            co_return std::string("Movement animator not initialized");
        };
        const auto lines = f.playTurn(knight);
        EXPECT_TRUE(inOrder(lines, {"MOVING from Position(7, 7) to Position(6, 7)",
                                    "Move failed: Movement animator not initialized", "Knight's turn complete"}))
            << joined(lines);
        // A move that failed is not told to the peer, or the two boards would drift apart.
        EXPECT_TRUE(f.actions.empty());
    }
    {
        ComputerSeatFixture f;
        f.fence({{7, 6}, {7, 8}, {8, 7}});
        const UnitRef knight = f.put(knightCard(), Player::player1, {7, 7});
        f.controller->moveUnitAnimated = [](UnitRef, Position) -> QCoro::Task<std::optional<std::string>> {
            // The exception has to rise from inside a coroutine. The co_return below is not
            // reached, but without it the lambda would be an ordinary function and would throw at
            // the call, before there was a task to await.
            throw std::runtime_error("board gone");
            co_return std::nullopt;
        };
        const auto lines = f.playTurn(knight);
        EXPECT_TRUE(inOrder(lines, {"ERROR: Exception during battle unit processing", "Exception: board gone"}))
            << joined(lines);
        // Unlike a refusal, an exception cuts the rest of the turn short, so the closing line is
        // missing.
        EXPECT_FALSE(f.logged("Knight's turn complete"));
    }
    {
        // Out of turn: the facade refuses the move and the turn goes on.
        ComputerSeatFixture f;
        f.fence({{7, 6}, {7, 8}, {8, 7}});
        const UnitRef knight = f.put(knightCard(), Player::player1, {7, 7});
        f.battleTurnOf(knight);
        // A coroutine lambda reads its captures from the closure and not from its own frame, so
        // the closure has to stay in place until the task has finished.
        f.controller->moveUnitAnimated = [&f, knight](UnitRef,
                                                      Position cell) -> QCoro::Task<std::optional<std::string>> {
            // Takes the battle turn from the knight after the controller has decided to move and
            // just before the facade is asked, so the refusal comes from the real rule.
            f.game.arrangeBattleUnit(nullptr);
            co_return GameManagerProbe::moveUnit(f.game, knight, cell);
        };
        runTask(f.controller->processBattleUnit(knight));
        EXPECT_TRUE(f.logged("Move failed: Not this unit's turn in battle phase"));
        EXPECT_TRUE(f.logged("Knight's turn complete"));
    }
}

// In random mode a draw below 0.6 moves to a drawn cell; 0.6 or more stays.
TEST(AIControllerBattleTest, RandomModeMovesOnDrawsBelowSixTenths) {
    int moved = 0;
    int stayed = 0;
    // Many seeds are played so that both outcomes occur. A draw of 0.59 would move the knight and
    // one of 0.6 would leave it standing.
    for (std::uint64_t seed = 1; seed <= 24; ++seed) {
        AIConfig config = AIConfig::matchSeatDefaults();
        config.mode = AIMode::random;
        ComputerSeatFixture f(seed, config);
        const UnitRef knight = f.put(knightCard(std::nullopt, 2), Player::player1, {7, 7});
        f.battleTurnOf(knight);
        // Read before the turn, while the knight is still on (7, 7). The order of this list
        // matters, as the drawn index points into it.
        const std::vector<Position> cells = f.game.getValidMovePositions(knight);
        ASSERT_GT(cells.size(), 1u);

        // A twin of the controller's generator with the same seed. It predicts the turn only as
        // long as both draw in the same order: first the double, then the index. One more draw in
        // the controller would put them out of step.
        Random same(AIController::generatorSeed(seed, Player::player1));
        const double draw = same.nextDouble();
        f.playTurn(knight);
        if (draw < 0.6) {
            const Position cell = cells[static_cast<std::size_t>(same.nextInt(static_cast<int>(cells.size())))];
            EXPECT_TRUE(f.logged("Random move: " + cell.toString())) << seed << " drew " << draw;
            EXPECT_EQ(knight->position, cell) << seed;
            ++moved;
        } else {
            EXPECT_TRUE(f.logged("Decided not to move")) << seed << " drew " << draw;
            EXPECT_EQ(knight->position, Position(7, 7)) << seed;
            ++stayed;
        }
    }
    // Guards against a run in which all seeds fall on one side, which would pass without having
    // tested the other.
    EXPECT_GT(moved, 0);
    EXPECT_GT(stayed, 0);
}

// The computer plays from what its seat sees: an enemy it cannot see is neither attacked nor aimed at, and
// leaves no hole in its move cells; its move into the enemy stops before it, where it stood.
TEST(AIControllerBattleTest, ConcealedEnemiesAreNeitherAttackedNorTargeted) {
    ComputerSeatFixture f;
    // One HP, so an attack on it would show at once as a death or a lower value.
    const UnitRef shade =
        f.put(makeUnitCard({.id = "shade", .name = "Shade", .hp = 1}, [](CardModel&) {}), Player::player2, {6, 7});
    shade->statusEffects.push_back("Invisible");
    // Leaves the shade's own cell as the one way out, which forces the knight to walk into the
    // unit it cannot see.
    f.fence({{7, 6}, {7, 8}, {8, 7}});
    const UnitRef knight = f.put(knightCard(), Player::player1, {7, 7});
    f.battleTurnOf(knight);
    // These checks make sure the right thing is tested: the cell is in sight and the unit on it is
    // not, so the empty target list comes from concealment and not from fog over the cell.
    ASSERT_TRUE(f.state().isVisibleTo(shade->position, Player::player1)) << "the cell itself is in sight";
    ASSERT_NE(f.state().getUnitVisibilityState(*shade, Player::player1), UnitVisibilityState::visible);
    ASSERT_TRUE(f.game.getValidAttackTargets(knight).empty()) << "the match offers no unit its seat cannot see";

    ASSERT_FALSE(f.game.getValidMovePositions(knight).empty()) << "the way through the unseen enemy looks open";

    const auto lines = f.playTurn(knight);
    EXPECT_TRUE(inOrder(lines, {"Attack targets in range: 0", "Move successful!", "Knight's turn complete"}))
        << joined(lines);
    // The move counts as made although the knight got nowhere. It is back where it stood and has
    // no move left, so bumping into an unseen unit costs the move.
    EXPECT_EQ(knight->position, Position(7, 7));
    EXPECT_FALSE(knight->canMove());
    EXPECT_EQ(shade->currentHp, 1);
    for (const GameActionMessage& message : f.actions)
        EXPECT_EQ(message.action, "move");
}

}  // namespace
}  // namespace quorvane::testing

namespace quorvane::testing {
namespace {

// Replaces the tags of the packaged healer with a stated support role and a preference for allies.
// Both together make it ally-focused; the untouched card further down is not.
CardRef supportHealer() {
    Json json = packagedCardJson("minor_arcana/unit_white_014");
    json["ai_tags"] = Json{{"role", "support"}, {"target_preference", Json::array({"ally_unit"})}};
    return CardModel::sharedFromJson(json);
}

// Support units heal when it is worth it and otherwise step back; they never attack.
TEST(AIControllerBattleTest, AllyFocusedSupportHealsOrStepsBackButNeverAttacks) {
    // Both boards are the same apart from the ally's wound: at 3 of 10 HP a heal is worth it, at
    // full HP there is nobody to heal.
    for (const bool hurt : {true, false}) {
        ComputerSeatFixture f;
        const UnitRef ally = f.put({.name = "Ally", .hp = 10}, Player::player1, {10, 8});
        if (hurt)
            ally->currentHp = 3;
        // Next to the healer on (10, 7), so an attack is possible in both cases and leaving it out
        // is a decision.
        f.put(goblin(), Player::player2, {9, 7});
        const UnitRef healer = f.put(supportHealer(), Player::player1, {10, 7});
        f.state().player1.flow = 5;
        // Makes sure the tags had their effect; with an ordinary unit the rest of the test would
        // say nothing about support behaviour.
        ASSERT_TRUE(AITactics::isAllyFocusedSupport(*healer->card));

        const auto lines = f.playTurn(healer);
        EXPECT_TRUE(inOrder(lines, {"Ally-focused support unit - checking for battle ability first"})) << joined(lines);
        EXPECT_FALSE(f.logged("ATTACKING Goblin"));
        if (hurt) {
            EXPECT_TRUE(inOrder(
                lines, {"  Heal target: Ally (3/10 HP)", "  USING BATTLE ABILITY: heal_target at Position(10, 8)",
                        "Sanctified Healer used battle ability - turn complete"}))
                << joined(lines);
            EXPECT_GT(ally->currentHp, 3);
        } else {
            EXPECT_FALSE(f.logged("  USING BATTLE ABILITY: heal_target at Position(10, 8)")) << joined(lines);
            // Without a heal the turn runs on to its own closing line, which differs from the one
            // written after using the ability.
            EXPECT_EQ(lines.back(), "Sanctified Healer's turn complete (ally-focused support)");
        }
    }
}

// ... except for the blow that defeats the enemy champion: a support unit beside a champion it can
// bring to 0 HP strikes and ends the match; beside one it cannot, it keeps out of the fight.
TEST(AIControllerBattleTest, AllyFocusedSupportDealsTheBlowThatDefeatsTheEnemyChampion) {
    for (const bool lethal : {true, false}) {
        SCOPED_TRACE(lethal);
        ComputerSeatFixture f;
        const UnitRef champion = f.state().player2.champion;
        ASSERT_TRUE(champion);
        // The healer's blow takes 1 HP. That is enough for a champion at 1 and leaves one at 2
        // alive, so the two cases sit on either side of the limit.
        champion->currentHp = lethal ? 1 : 2;
        std::optional<Position> beside;
        for (Position cell : champion->position.orthogonalNeighbors())
            if (!beside && cell.row >= 0 && cell.row < 15 && cell.col >= 0 && cell.col < 15 &&
                f.state().getTile(cell) && !f.state().getUnitAt(cell))
                beside = cell;
        ASSERT_TRUE(beside);
        const UnitRef healer = f.put(supportHealer(), Player::player1, *beside);

        const auto lines = f.playTurn(healer);
        EXPECT_EQ(f.logged("ATTACKING Bob Champion to defeat the champion"), lethal) << joined(lines);
        EXPECT_EQ(f.logged("Attack ended the game!"), lethal);
        // Still exactly 2 in the second case: the healer did not strike at all, where a blow that
        // failed to kill would have left 1.
        EXPECT_EQ(champion->currentHp, lethal ? 0 : 2);
    }
}

// A unit taken for support only because it heals names no preferences of its own: it is no ally-focused
// support unit and attacks like any other, here an enemy champion at low HP it cannot defeat in one blow.
TEST(AIControllerBattleTest, AnInferredSupportUnitStillAttacks) {
    ComputerSeatFixture f;
    const UnitRef champion = f.state().player2.champion;
    ASSERT_TRUE(champion);
    champion->currentHp = 2;
    std::optional<Position> beside;
    for (Position cell : champion->position.orthogonalNeighbors())
        if (!beside && cell.row >= 0 && cell.row < 15 && cell.col >= 0 && cell.col < 15 && f.state().getTile(cell) &&
            !f.state().getUnitAt(cell))
            beside = cell;
    ASSERT_TRUE(beside);
    // The packaged card goes in as it is, without the tags added for the healer above.
    const UnitRef healer =
        f.put(CardModel::sharedFromJson(packagedCardJson("minor_arcana/unit_white_014")), Player::player1, *beside);
    // The pair of checks sets the scene: the evaluator takes the unit for support, yet the tactics
    // do not count it as ally-focused.
    ASSERT_EQ(AICardEvaluator::getRole(*healer->card), AIRole::support);
    ASSERT_FALSE(AITactics::isAllyFocusedSupport(*healer->card));

    const auto lines = f.playTurn(healer);
    EXPECT_TRUE(f.logged("ATTACKING Bob Champion")) << joined(lines);
    // Any damage will do. What matters is that this unit strikes in the position where the
    // ally-focused healer held back.
    EXPECT_LT(champion->currentHp, 2);
}

}  // namespace
}  // namespace quorvane::testing

namespace quorvane::testing {
namespace {

// The score and the estimate the turn logged, from "Battle ability score: <s> vs best attack: <b>".
std::optional<std::pair<double, double>> loggedComparison(const std::vector<std::string>& lines) {
    const std::string head = "Battle ability score: ";
    for (const std::string& line : lines)
        if (line.starts_with(head)) {
            const std::size_t vs = line.find(" vs best attack: ");
            return std::pair{std::stod(line.substr(head.size(), vs - head.size())),
                             std::stod(line.substr(vs + std::string(" vs best attack: ").size()))};
        }
    return std::nullopt;
}

// The battle ability is weighed against attacking from where the unit stands, as the log shows.
TEST(AIControllerBattleTest, BattleAbilityOrAttackAsWeighed) {
    struct Case {
        std::string name;
        std::function<void(ComputerSeatFixture&)> board;
        bool usesAbility;
    };
    const std::vector<Case> cases = {
        {"a strong enemy in reach: the hex outweighs a scratch",
         [](ComputerSeatFixture& f) {
             // An enemy with 5 attack and 10 HP is worth weakening, and it is the one target in
             // reach for both the hex and the attack.
             f.put(goblin(10, 5), Player::player2, {10, 8});
         },
         true},
        {"the enemy champion in reach: the attack",
         [](ComputerSeatFixture& f) {
             // The goblin stays where it was, so the hex has the same target as before. The
             // champion beside it raises the value of attacking and turns the decision.
             f.put(goblin(10, 5), Player::player2, {10, 8});
             f.put({.id = "chief", .name = "Chief", .hp = 10}, Player::player2, {9, 7},
                   {.category = UnitCategory::champion});
         },
         false},
    };
    for (const Case& c : cases) {
        ComputerSeatFixture f;
        c.board(f);
        Json json = packagedCardJson("minor_arcana/unit_black_041");
        // Gives the witch a stated role and target preference, so the weighing does not depend on
        // what the packaged card says about them.
        json["ai_tags"] = Json{{"role", "control"}, {"target_preference", Json::array({"unit"})}};
        const UnitRef witch = f.put(CardModel::sharedFromJson(json), Player::player1, {10, 7});
        const auto lines = f.playTurn(witch);
        const auto weighed = loggedComparison(lines);
        ASSERT_TRUE(weighed) << c.name << joined(lines);
        // The logged numbers are put through the same rule the controller uses. This ties the
        // expected choice to the scores, and the checks below tie the scores to what the unit then
        // did.
        EXPECT_EQ(AIController::battleAbilityBeatsAttack(weighed->first, weighed->second), c.usesAbility)
            << c.name << joined(lines);
        EXPECT_EQ(f.logged("Hex Witch used battle ability - turn complete"), c.usesAbility) << c.name;
        EXPECT_EQ(f.logged("  USING BATTLE ABILITY: apply_debuff at Position(10, 8)"), c.usesAbility) << c.name;
        // Exactly one of the two happens: after the ability there is no attack in the same turn,
        // and after the attack no ability.
        EXPECT_EQ(f.logged("Attack successful!"), !c.usesAbility) << c.name;
    }
}

}  // namespace
}  // namespace quorvane::testing
