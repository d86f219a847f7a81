/*
 * Checks which cells a seat sees after a vision pass, and which enemies and traps that sight
 * uncovers. Several tests set up a grass board, place units with a chosen range, run a pass and
 * compare the visible set with cells worked out by hand. Others guard the shortcuts between
 * passes: results kept in visionMemo and blockers tied to the stamp of the board's tiles. There a
 * pass with the memo and one after clearing it must agree, and the steps build on one another, so
 * their order matters.
 */
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "model/game_state.h"
#include "rules/line_of_sight.h"
#include "rules/unit_move.h"
#include "rules/vision_pass.h"
#include "rules/wall_demolition.h"
#include "support/match_fixture.h"

namespace quorvane {
namespace {

using testing::makeEffect;
using testing::makeUnitCard;
using testing::MatchFixture;
using testing::UnitCardRecipe;

constexpr Player kMySeat = Player::player1;
constexpr Player kEnemySeat = Player::player2;
const UnitPlacement kWall{UnitCategory::building, 5, true, true, 1};

// A match on an all-grass board in the main phase of a Sun cycle.
struct VisionMatch {
    MatchFixture match;

    VisionMatch() {
        for (auto it = match->tiles.begin(); it != match->tiles.end(); ++it)
            it.value() = Tile(it->first, TileType::grass);
        match.phase(GamePhase::mainPhase);
    }
    void bush(std::vector<Position> cells) {
        for (Position cell : cells)
            match->tiles[cell].type = TileType::bush;
    }
    UnitRef unit(Player owner, Position at, int vision, const std::function<void(CardModel&)>& adjust = {},
                 UnitPlacement placement = {}) {
        return match.place({.cardRef = makeUnitCard(UnitCardRecipe{.visionRange = vision}, adjust),
                            .owner = owner,
                            .at = at,
                            .placement = placement});
    }
    // The returned reference points into the game state, so a later pass can change what it shows.
    // Tests that compare two passes copy the first result into a PositionSet.
    const PositionSet& see(Player seat = kMySeat) {
        calculateVision(match.state(), seat);
        return match->getVisiblePositions(seat);
    }
};

std::function<void(CardModel&)> highVision(int value) {
    return [value](CardModel& card) { card.stats->highVision = value; };
}

// Before the draw phase the visible set starts with the 15 base cells, rows 12 to 14 and columns 5
// to 9 for player1, and what the units see is added after them. From the draw phase on, (12,5)
// stays lit only because a wall stands next to it.
TEST(Vision, SetUpPhasesShowTheBaseUntilTheDrawPhase) {
    MatchFixture match(MatchFixture::Options{.startingWalls = true});
    match.phase(GamePhase::mulligan);
    calculateVision(match.state(), kMySeat);
    const PositionSet base = getSetupPhaseVisibility(kMySeat);
    {
        const PositionSet& seen = match->getVisiblePositions(kMySeat);
        ASSERT_GT(seen.size(), base.size());
        EXPECT_EQ(std::vector<Position>(seen.begin(), seen.begin() + 15), base.inOrder());
        EXPECT_TRUE(seen.contains({11, 3}));  // next to the wall at (11,4)
        EXPECT_FALSE(seen.contains({9, 7}));
    }

    // From the draw phase on only the units see: the walls (range 1) leave the middle of the base dark.
    match.phase(GamePhase::drawPhase);
    calculateVision(match.state(), kMySeat);
    EXPECT_FALSE(match->isVisibleTo({14, 7}, kMySeat));
    EXPECT_FALSE(match->isVisibleTo({13, 6}, kMySeat));
    EXPECT_TRUE(match->isVisibleTo({12, 5}, kMySeat));

    match.phase(GamePhase::setup);
    match.placeChampion(kMySeat, {13, 7}, UnitCardRecipe{.visionRange = 3});
    calculateVision(match.state(), kMySeat);
    EXPECT_TRUE(match->isVisibleTo({10, 7}, kMySeat));  // through the gate
    EXPECT_FALSE(match->isVisibleTo({9, 7}, kMySeat));
    // The passes so far ran for one seat, and they leave the other seat's set untouched.
    EXPECT_TRUE(match->getVisiblePositions(kEnemySeat).empty());
}

// A Moon cycle covers turns 4 to 6 here and takes one off a range of 3, which becomes 2. Ranges 1
// and 0 stay as they are, and night vision cancels the cut.
TEST(Vision, NightShortensSightUnlessTheUnitSeesAtNight) {
    const auto nightVision = [](CardModel& card) { card.stats->nightVision = true; };
    struct Case {
        const char* label;
        int turn, vision;
        std::function<void(CardModel&)> adjust;
        int seenRange;
    };
    const std::vector<Case> cases{
        {"sun", 3, 3, {}, 3},
        {"moon", 4, 3, {}, 2},
        {"last moon cycle", 6, 3, {}, 2},
        {"sun again", 7, 3, {}, 3},
        {"moon, night vision", 4, 3, nightVision, 3},
        {"moon, range 1 stays", 5, 1, {}, 1},
        {"moon, range 0 sees its own cell", 5, 0, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        VisionMatch board;
        board.match.turn(c.turn);
        board.unit(kMySeat, {7, 7}, c.vision, c.adjust);
        const PositionSet& seen = board.see();
        // On open ground sight is a square of side 2r+1, so range 3 gives 49 cells, range 2 gives
        // 25 and range 0 gives 1. From (7,7) none of these squares meets the board's edge, which
        // keeps the count exact.
        EXPECT_EQ(seen.size(), static_cast<std::size_t>((2 * c.seenRange + 1) * (2 * c.seenRange + 1)));
        EXPECT_TRUE(seen.contains({7, 7 + c.seenRange}));
        EXPECT_FALSE(seen.contains({7, 8 + c.seenRange}));
    }
}

// A wall stops sight unless the viewer's high vision is greater than the wall's; at 1 against 1 it
// still blocks. A bush acts like a wall of height 0, so high vision of 1 clears it. Whose wall it
// is makes no difference.
TEST(Vision, WallsBushesAndHighVision) {
    struct Case {
        const char* label;
        int viewerHighVision;
        bool bushBetween;
        std::optional<Player> wallOwner;
        int wallHighVision;
        bool seesBehind;
    };
    const std::vector<Case> cases{
        {"open ground", 0, false, {}, 0, true},
        {"enemy wall", 0, false, kEnemySeat, 0, false},
        {"own wall", 0, false, kMySeat, 0, false},
        {"high viewer over a low wall", 1, false, kEnemySeat, 0, true},
        {"high viewer, wall as high", 1, false, kEnemySeat, 1, false},
        {"bush", 0, true, {}, 0, false},
        {"high viewer over a bush", 1, true, {}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        VisionMatch board;
        board.unit(kMySeat, {7, 7}, 3, highVision(c.viewerHighVision));
        if (c.bushBetween)
            board.bush({{7, 8}});
        if (c.wallOwner) {
            UnitPlacement blind = kWall;
            blind.visionRange = 0;  // an own wall would otherwise see past itself
            board.unit(*c.wallOwner, {7, 8}, 0, highVision(c.wallHighVision), blind);
        }
        const PositionSet& seen = board.see();
        EXPECT_TRUE(seen.contains({7, 8}));  // the blocking cell itself is seen
        EXPECT_EQ(seen.contains({7, 9}), c.seesBehind);
        EXPECT_TRUE(seen.contains({6, 8}));  // diagonal neighbours always
    }

    // Blocked terrain does not stop sight; a cell without a tile does.
    VisionMatch board;
    board.unit(kMySeat, {7, 7}, 3);
    board.match->tiles[{7, 8}].type = TileType::blocked;
    board.match->tiles.erase(Position{8, 7});
    const PositionSet& seen = board.see();
    EXPECT_TRUE(seen.contains({7, 9}));
    // The cell whose tile was erased can still be seen, since the end of a line does not block
    // itself; the cell behind it is dark.
    EXPECT_TRUE(seen.contains({8, 7}));
    EXPECT_FALSE(seen.contains({9, 7}));
}

// A pass whose inputs are unchanged keeps the seat's last cells; after each change below, a later pass
// must give what a pass from scratch gives.
TEST(Vision, EachChangeOfWhatASeatSeesByShowsInItsNextPass) {
    VisionMatch board;
    UnitRef scout = board.unit(kMySeat, {7, 7}, 3);
    UnitRef other = board.unit(kMySeat, {3, 3}, 2);
    const std::vector<std::pair<const char*, std::function<void()>>> changes{
        {"nothing", [] {}},
        {"own unit moved",
         [&] {
             // A failing ASSERT leaves the lambda and not the test, so the loop would go on with
             // the scout in its old place.
             ASSERT_TRUE(moveUnit(board.match.state(), scout, {7, 5}));
         }},
        {"enemy wall set up in the line",
         [&] {
             UnitPlacement blind = kWall;
             blind.visionRange = 0;
             board.unit(kEnemySeat, {7, 6}, 0, {}, blind);
         }},
        {"bush grown",
         [&] {
             board.bush({{6, 5}});
         }},
        {"tile gone",
         [&] {
             board.match->tiles.erase(Position{8, 5});
         }},
        {"unit turns feral", [&] { other->addStatusEffect("feral"); }},
        {"buff widens sight", [&] { scout->buffBonus.visionRange += 2; }},
        {"night", [&] { board.match.turn(4); }},
        {"set-up", [&] { board.match.phase(GamePhase::setup); }},
        {"unit taken off", [&] { board.match->removeUnit(scout); }},
    };
    board.see();
    for (const auto& [label, change] : changes) {
        SCOPED_TRACE(label);
        change();
        const PositionSet kept = board.see();
        board.match->visionMemo.clear();
        EXPECT_EQ(kept, board.see());
    }

    // A visible set written over from outside is put back by the next pass.
    board.match->visiblePositions[kMySeat].clear();
    EXPECT_FALSE(board.see().empty());
}

// Every way the board's tiles or walls change reaches the next pass, although passes keep what the tiles
// stop from one to the next: each step flips whether the scout sees past (7,8), and the pass after it
// gives what a pass from scratch gives.
TEST(Vision, TileAndWallChangesReachTheNextPass) {
    VisionMatch board;
    board.unit(kMySeat, {7, 7}, 4);
    const Position gap{7, 8};
    const Position behind{7, 9};
    const BoardTiles open = std::as_const(board.match.state()).tiles;
    UnitRef wall;
    UnitPlacement blind = kWall;
    blind.visionRange = 0;
    const std::vector<std::tuple<const char*, std::function<void()>, bool>> steps{
        {"bush upgrade grown", [&] { board.match->getTile(gap)->upgrade = TileUpgrade::bush(); }, false},
        {"bush upgrade cut down", [&] { board.match->getTile(gap)->upgrade.reset(); }, true},
        {"terrain turned to bush", [&] { board.match->getTile(gap)->type = TileType::bush; }, false},
        {"board replaced by an open one", [&] { board.match->tiles = open; }, true},
        {"tile taken away", [&] { board.match->tiles.erase(gap); }, false},
        {"tile put back", [&] { board.match->tiles.insert_or_assign(gap, Tile(gap, TileType::grass)); }, true},
        {"terrain turned to bush by the board's index", [&] { board.match->tiles[gap].type = TileType::bush; }, false},
        {"bush cleared while walking the board",
         [&] {
             for (auto it = board.match->tiles.begin(); it != board.match->tiles.end(); ++it)
                 it.value().type = TileType::grass;
         },
         true},
        {"wall built",
         [&] {
             // The wall belongs to kMySeat because demolishWall turns down another seat's wall,
             // and it is blind so that it does not light the cell behind it.
             wall = board.unit(
                 kMySeat, gap, 0, [](CardModel& card) { card.id = "token_wall"; }, blind);
         },
         false},
        {"wall demolished", [&] { ASSERT_EQ(demolishWall(board.match.state(), wall, kMySeat), std::nullopt); }, true},
    };
    ASSERT_TRUE(board.see().contains(behind));
    for (const auto& [label, change, seesBehind] : steps) {
        SCOPED_TRACE(label);
        change();
        const PositionSet kept = board.see();
        EXPECT_EQ(kept.contains(behind), seesBehind);
        board.match->visionMemo.clear();
        EXPECT_EQ(kept, board.see());
    }
}

// Reading the board keeps its stamp, so passes keep their blockers; every change or copy takes a new one.
TEST(Vision, BoardStampMovesOnChangesAndCopiesOnly) {
    VisionMatch board;
    BoardTiles& tiles = board.match->tiles;
    std::uint64_t stamp = tiles.stamp();
    const GameState& reader = board.match.state();
    ASSERT_NE(reader.getTile({7, 7}), nullptr);
    for (const auto& [cell, tile] : std::as_const(tiles))
        EXPECT_TRUE(tile.position == cell);
    board.unit(kMySeat, {7, 7}, 3);
    board.see();
    EXPECT_EQ(tiles.stamp(), stamp);

    const std::vector<std::pair<const char*, std::function<void()>>> changes{
        {"tile reached for change",
         [&] {
             board.match->getTile({3, 3});
         }},
        {"index",
         [&] {
             tiles[{3, 3}];
         }},
        {"find for change",
         [&] {
             tiles.find({3, 3});
         }},
        {"assigned", [&] { tiles = BoardTiles(tiles); }},
        {"erased",
         [&] {
             tiles.erase(Position{3, 3});
         }},
    };
    for (const auto& [label, change] : changes) {
        SCOPED_TRACE(label);
        change();
        EXPECT_NE(tiles.stamp(), stamp);
        stamp = tiles.stamp();
    }
    const BoardTiles copy = tiles;
    EXPECT_NE(copy.stamp(), tiles.stamp());
}

// The patch spreads through diagonal neighbours, so all four cells from (7,7) to (10,10) belong to
// it, while (10,12) lies two columns off and does not. The feral unit sees nothing but its patch;
// without that status its range of 3 counts again and lights cells such as (7,10).
TEST(Vision, UnitsInABushSeeTheWholePatch) {
    VisionMatch board;
    // A patch running diagonally away from the unit, and one bush cell that is not part of it.
    board.bush({{7, 7}, {8, 8}, {9, 9}, {10, 10}, {10, 12}});
    UnitRef feral = board.unit(kMySeat, {7, 7}, 3);
    feral->addStatusEffect("feral");
    const PositionSet& seen = board.see();
    EXPECT_EQ(seen.inOrder(), (std::vector<Position>{{7, 7}, {8, 8}, {9, 9}, {10, 10}}));
    EXPECT_EQ(board.match->bushVision[kMySeat].inOrder(), seen.inOrder());

    feral->statusEffects.clear();
    const PositionSet& sighted = board.see();
    EXPECT_TRUE(sighted.contains({10, 10}));  // past the bush at (8,8) only through the patch
    EXPECT_FALSE(sighted.contains({10, 12}));
    EXPECT_TRUE(sighted.contains({7, 10}));
}

// The viewer has range 4, so the enemy's cell is in sight in all rows and the outcome rests on
// concealment alone. Bush and stealth give way to an adjacent viewer, invisibility does not, and a
// stealth range of 5 does not help against it. Reasons to be hidden add up: a stealthed unit
// spotted from two cells away is still hidden by its bush.
TEST(Vision, ConcealmentByBushStealthAndInvisibility) {
    const auto stealthSight = [](int range) {
        return [range](CardModel& card) { card.stats->stealthVisionRange = range; };
    };
    const auto invisibilitySight = [](int range) {
        return [range](CardModel& card) { card.stats->invisibilityVisionRange = range; };
    };
    struct Case {
        const char* label;
        Position viewerAt;
        std::function<void(CardModel&)> viewerCard;
        const char* enemyStatus;  // nullptr: none
        bool enemyInBush;
        bool concealed;
    };
    const std::vector<Case> cases{
        {"open ground", {7, 5}, {}, nullptr, false, false},
        {"bush, two cells away", {7, 5}, {}, nullptr, true, true},
        {"bush, adjacent", {7, 6}, {}, nullptr, true, false},
        {"stealthed, two cells away", {7, 5}, {}, "Stealthed", false, true},
        {"stealthed, adjacent", {7, 6}, {}, "Stealthed", false, false},
        {"stealthed, within stealth sight", {7, 5}, stealthSight(2), "Stealthed", false, false},
        {"stealthed in a bush, spotted two away", {7, 5}, stealthSight(2), "Stealthed", true, true},
        {"invisible, adjacent", {7, 6}, {}, "Invisible", false, true},
        {"invisible, adjacent, stealth sight", {7, 6}, stealthSight(5), "Invisible", false, true},
        {"invisible, within invisibility sight", {7, 5}, invisibilitySight(2), "Invisible", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        VisionMatch board;
        if (c.enemyInBush)
            board.bush({{7, 7}});
        board.unit(kMySeat, c.viewerAt, 4, c.viewerCard);
        UnitRef enemy = board.unit(kEnemySeat, {7, 7}, 1);
        if (c.enemyStatus)
            enemy->addStatusEffect(c.enemyStatus);
        board.see();
        EXPECT_TRUE(board.match->isVisibleTo({7, 7}, kMySeat));
        EXPECT_EQ(board.match->isUnitConcealed(*enemy, kMySeat), c.concealed);
        EXPECT_FALSE(board.match->isUnitConcealed(*enemy, kEnemySeat));
        EXPECT_EQ(board.match->getVisibleEnemyUnits(kMySeat).size(), c.concealed ? 0u : 1u);
        EXPECT_EQ(board.match->getUnitVisibilityState(*enemy, kMySeat) == UnitVisibilityState::visible, !c.concealed);
        if (c.enemyStatus) {
            // This query looks at the status and leaves the bush out. With stealth and bush
            // together the unit is concealed and yet its stealth counts as revealed, hence the
            // second operand. Rows without a status are skipped, as the query is false for them.
            EXPECT_EQ(board.match->isStealthOrInvisibilityRevealed(*enemy), !c.concealed || c.enemyInBush);
        }
    }
}

// The viewer is two cells away with range 1, so neither adjacency nor its own range uncovers the
// enemy. Standing in the same patch puts (7,7) into bushVision, and that lifts the concealment.
TEST(Vision, ABushPatchSharedWithTheEnemyRevealsIt) {
    VisionMatch board;
    board.bush({{7, 7}, {7, 8}, {7, 9}});
    UnitRef enemy = board.unit(kEnemySeat, {7, 7}, 1);
    board.unit(kMySeat, {7, 9}, 1);
    board.see();
    EXPECT_TRUE(board.match->bushVision[kMySeat].contains({7, 7}));
    EXPECT_FALSE(board.match->isUnitConcealed(*enemy, kMySeat));
    EXPECT_FALSE(board.match->isStealthOrInvisibilityRevealed(*enemy));  // neither stealthed nor invisible
}

// Detection uses the detector's own range of 2, so the trap at (7,9) is revealed and the one at
// (7,10), three cells off, is not. The seat's own trap at (7,6) lies within reach but keeps its
// flag, since detection concerns enemy traps.
TEST(Vision, TrapDetectionRevealsEnemyTrapsWithinItsRange) {
    VisionMatch board;
    const auto detector = [](CardModel& card) { card.effects.push_back(makeEffect("passive", "trap_detection")); };
    board.unit(kMySeat, {7, 7}, 2, detector);
    board.unit(kMySeat, {7, 3}, 5);  // sees further, but detects nothing
    const auto setTrap = [&](Position cell, Player owner) {
        TileTrap trap;
        trap.id = "trap_" + cell.toString();
        trap.owner = owner;
        board.match->tiles[cell].addTrap(trap);
    };
    setTrap({7, 9}, kEnemySeat);
    setTrap({7, 10}, kEnemySeat);
    setTrap({7, 6}, kMySeat);
    board.see();
    EXPECT_TRUE(board.match->getTile({7, 9})->traps[0].isRevealed);
    EXPECT_FALSE(board.match->getTile({7, 10})->traps[0].isRevealed);
    EXPECT_FALSE(board.match->getTile({7, 6})->traps[0].isRevealed);

    // The other seat's detector reveals the first seat's trap and leaves its own alone.
    board.unit(kEnemySeat, {5, 6}, 2, detector);
    board.see(kEnemySeat);
    EXPECT_TRUE(board.match->getTile({7, 6})->traps[0].isRevealed);
    EXPECT_FALSE(board.match->getTile({7, 10})->traps[0].isRevealed);
}

}  // namespace
}  // namespace quorvane
