// The occupancy a seat knows is kept on the match between its changes: after every kind of change it
// must be the one judged afresh, cell by cell.
#include "model/seat_sight.h"

#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

#include "match/executor_support.h"
#include "rules/unit_move.h"
#include "rules/vision_pass.h"
#include "support/match_fixture.h"

namespace quorvane {
namespace {

using testing::MatchFixture;
using Known = KnownOccupancy;

// The seat's occupancy judged afresh at every covered cell.
Known judgedAfresh(const GameState& game, Player seat) {
    // Asks about one covered cell at a time and leaves out those where the seat knows of no unit.
    // A unit covering several cells gets an entry for each one the seat knows.
    const SeatSight sight(game, seat);
    Known known;
    for (const auto& [cell, unit] : game.unitsByPosition)
        if (const UnitOnBoard* occupant = sight.occupantAt(cell).unit)
            known.emplace(cell, occupant);
    return known;
}

// Builds a new SeatSight per call, so nothing carried over between two calls can come from the
// sight object itself.
Known kept(const GameState& game, Player seat) {
    return SeatSight(game, seat).occupancy();
}

// Player 1's scout at (7, 7), an enemy raider at (7, 11) and an enemy watcher at (2, 2); player 1 sees
// every cell but the watcher's.
struct Board {
    MatchFixture match;
    UnitRef scout;
    UnitRef raider;
    UnitRef watcher;

    Board() {
        scout = match.place({.card = {.name = "Scout", .visionRange = 2}, .at = {7, 7}});
        raider = match.place({.card = {.name = "Raider"}, .owner = Player::player2, .at = {7, 11}});
        watcher = match.place({.card = {.name = "Watcher"}, .owner = Player::player2, .at = {2, 2}});
        // Lists 224 of the 225 cells. The sight is set by hand, with no vision pass, so player 1
        // sees far beyond the scout's range of 2.
        std::vector<Position> seen;
        for (int row = 0; row < 15; ++row)
            for (int col = 0; col < 15; ++col)
                if (Position{row, col} != Position{2, 2})
                    seen.push_back({row, col});
        match.sees(Player::player1, seen);
    }
};

struct Change {
    std::string name;
    std::function<void(Board&)> apply;
};

TEST(SeatSightOccupancyTest, KeptOccupancyIsTheFreshOneAfterEveryChangeOfTheMatch) {
    // The changes take different routes: some go through the board's own functions, while the
    // status and owner rows write straight to a unit. The watcher becomes known by changing sides,
    // as a seat knows its own units. The vision pass loses the raider, which stands four columns
    // from a scout that sees two.
    const std::vector<Change> changes{
        {"the seat's unit moves",
         [](Board& b) {
             moveUnit(b.match.state(), b.scout, {8, 7});
         }},
        {"an enemy moves",
         [](Board& b) {
             moveUnit(b.match.state(), b.raider, {6, 11});
         }},
        {"an enemy anchor is moved by an effect",
         [](Board& b) {
             executor_support::moveAnchor(b.match.state(), b.raider, {9, 9});
         }},
        {"an enemy is placed",
         [](Board& b) {
             b.match.place({.card = {.name = "Newcomer"}, .owner = Player::player2, .at = {4, 4}});
         }},
        {"an enemy leaves the board", [](Board& b) { b.match->removeUnit(b.raider); }},
        {"an enemy takes stealth", [](Board& b) { b.raider->statusEffects.add("Stealthed"); }},
        {"an enemy turns invisible", [](Board& b) { b.raider->statusEffects.add("Invisible"); }},
        {"an unseen enemy changes sides", [](Board& b) { b.watcher->owner = Player::player1; }},
        {"a vision pass takes cells out of sight", [](Board& b) { calculateVision(b.match.state(), Player::player1); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        Board board;
        // This read must come before the change. It lets the match keep an occupancy that can go
        // stale; without it the later read could be a first computation and prove nothing.
        const Known before = kept(board.match.state(), Player::player1);
        ASSERT_EQ(before, judgedAfresh(board.match.state(), Player::player1));
        change.apply(board);
        const Known after = judgedAfresh(board.match.state(), Player::player1);
        // Guards the row itself: if the change altered nothing the seat knows, a stale occupancy
        // would pass the next check.
        ASSERT_NE(after, before) << "the change must change what the seat knows";
        EXPECT_EQ(kept(board.match.state(), Player::player1), after);
    }
}

TEST(SeatSightOccupancyTest, AStealthedEnemyComesBackToTheKeptOccupancyWhenItsStealthEnds) {
    Board board;
    board.raider->statusEffects.add("Stealthed");
    // Besides checking the start, this read makes the occupancy without the raider the kept one,
    // which the end of stealth must then replace.
    ASSERT_FALSE(kept(board.match.state(), Player::player1).contains({7, 11}));
    board.raider->statusEffects.removeAll("Stealthed");
    EXPECT_TRUE(kept(board.match.state(), Player::player1).contains({7, 11}));
}

}  // namespace
}  // namespace quorvane
