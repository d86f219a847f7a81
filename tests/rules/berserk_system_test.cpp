/*
 * Checks which action BerserkSystem picks for a raging unit: attack, move, move and attack, or
 * wait. decideAction takes the unit and the match state, and the tests read its choice from the
 * returned result and the log without carrying it out. A visible target in reach is attacked, one
 * farther off is approached, and without targets the unit heads for the far edge or, as a grass
 * lurker, for cover. Sight has to be granted to the unit's seat before a decision, since unseen
 * enemies are no targets.
 */
#include "rules/berserk_system.h"

#include <gtest/gtest.h>

#include "foundation/random.h"
#include "model/card_model.h"
#include "model/match_context.h"
#include "support/match_fixture.h"
#include "support/packaged_cards.h"

namespace quorvane {
namespace {

using testing::MatchFixture;
using testing::packagedCard;

class BerserkTest : public ::testing::Test {
protected:
    MatchFixture match;
    std::vector<std::string> lines;
    // Captures this to fill lines, so lines must remain declared before it.
    BerserkSystem berserk{[this](const std::string& line) { lines.push_back(line); }};

    // The status is put on after placing, so one card serves for berserk, feral and unaffected
    // units alike; range and move are the values the distance cases turn on.
    UnitRef berserker(Position at, std::string status = "berserk", int move = 2, int range = 1,
                      Player owner = Player::player1) {
        auto unit =
            match.place({.card = {.id = "raging", .name = "Berserker", .atk = 3, .move = move, .attackRange = range},
                         .owner = owner,
                         .at = at});
        unit->addStatusEffect(status);
        return unit;
    }
    // Hit points are overwritten after placing, which lets a test leave a unit with 0 HP on the
    // board. With seen set, sight of the cell goes to the seat opposing the owner, so a unit meant
    // to be seen by its own side needs seenBy instead.
    UnitRef other(std::string name, Position at, int hp, Player owner = Player::player2, bool seen = true) {
        auto unit = match.place({.card = {.id = name, .name = name}, .owner = owner, .at = at});
        unit->currentHp = hp;
        if (seen)
            match.sees(opponentOf(owner), {at});
        return unit;
    }
    void seenBy(Player seat, const UnitRef& unit) { match.sees(seat, {unit->position}); }
    // Removes both forms of cover, the bush tile type and the bush upgrade on top of a tile.
    // Otherwise the board's own bushes could draw a grass lurker away from the cells a test sets
    // up.
    void clearBushes() {
        for (auto it = match->tiles.begin(); it != match->tiles.end(); ++it) {
            Tile& tile = it.value();
            if (tile.type == TileType::bush)
                tile.type = TileType::grass;
            if (tile.upgrade && tile.upgrade->type == TileUpgrade::kBush)
                tile.upgrade.reset();
        }
    }
};

// A foe stands next to the calm unit, within range, and is still ignored. The empty log shows that
// the status is checked before anything else, though the message is the same as for a raging unit
// without options.
TEST_F(BerserkTest, UnitsInControlWaitSilently) {
    auto calm = berserker({10, 7}, "hover");
    other("Foe", {9, 7}, 3);
    BerserkActionResult result = berserk.decideAction(*calm, match.state());
    EXPECT_EQ(result.type, BerserkActionType::wait);
    EXPECT_EQ(result.message, "Seethes with rage but has no target!");
    EXPECT_TRUE(lines.empty());
    // Feral counts as berserked too, not just the status of that name.
    EXPECT_TRUE(BerserkSystem::isBerserked(*berserker({11, 7}, "feral")));
}

// Picks by lowest HP among the targets in range, not by distance: Brute is adjacent with 3 HP,
// Whelp is two away with 1 HP, and Whelp is chosen.
TEST_F(BerserkTest, AttacksTheWeakestVisibleEnemyInRange) {
    auto unit = berserker({10, 7}, "berserk", 2, 2);
    other("Brute", {10, 8}, 3);
    auto weak = other("Whelp", {9, 6}, 1);  // diagonal: attack distance 2
    // Adjacent and as weak as Whelp, but unseen, so it must not appear among the targets.
    other("Lurker", {11, 7}, 1, Player::player2, false);
    // With 0 HP it would be the weakest of all if dead units were not left out.
    other("Corpse", {10, 6}, 0);
    // Visible but 4 cells away against a range of 2. It is logged as a target and not attacked, so
    // range is applied after the list is made.
    other("Far", {10, 11}, 1);
    BerserkActionResult result = berserk.decideAction(*unit, match.state());
    EXPECT_EQ(result.type, BerserkActionType::attack);
    EXPECT_EQ(result.targetUnit, weak);
    EXPECT_EQ(result.targetPosition, std::nullopt);
    EXPECT_EQ(result.message, "Attacks Whelp in a frenzy!");
    EXPECT_EQ(lines, (std::vector<std::string>{"[Berserk] Berserker is berserked, deciding action...",
                                               "[Berserk]   Visible targets: Brute, Whelp, Far",
                                               "[Berserk]   Attacking Whelp (1 HP)"}));
}

// The giant covers nine cells around its anchor at {5, 7}. Seeing three of its near cells does not
// make it a target; seeing the anchor does, and it is then listed a single time although four of
// its cells are visible. Distance runs between anchors too: 10 - 5 = 5, within the range of 6.
TEST_F(BerserkTest, ALargeTargetCountsOnceAndOnlyByItsAnchor) {
    auto unit = berserker({10, 7}, "berserk", 2, 6);
    auto giant =
        match.place({.card = {.name = "Giant", .width = 3, .height = 3}, .owner = Player::player2, .at = {5, 7}});
    match.sees(Player::player1, {{6, 6}, {6, 7}, {6, 8}});
    BerserkActionResult unseen = berserk.decideAction(*unit, match.state());
    EXPECT_EQ(unseen.type, BerserkActionType::move) << "its near cells are seen, its anchor is not";
    EXPECT_EQ(lines.at(1), "[Berserk]   Visible targets: ");

    lines.clear();
    match.sees(Player::player1, {{5, 7}});
    BerserkActionResult seen = berserk.decideAction(*unit, match.state());
    EXPECT_EQ(lines.at(1), "[Berserk]   Visible targets: Giant");
    EXPECT_EQ(seen.type, BerserkActionType::attack) << "attack distance 5 from anchor to anchor";
    EXPECT_EQ(seen.targetUnit, giant);
}

// Both neighbours are in range, and the weaker one wins whatever its side: Squire with 2 HP over
// Foe with 5.
TEST_F(BerserkTest, FeralUnitsAttackTheirOwnSideToo) {
    auto wolf = match.place({.cardRef = packagedCard("minor_arcana/unit_black_032"), .at = {10, 7}});
    // No status is added by hand here; the wolf's hostility comes from its card and the passives
    // applied to it.
    wolf->applyCardPassives();
    // The helper would show Squire to player2, the wrong seat for this case, so that is switched
    // off and player1, the wolf's side, is given sight on the next line.
    auto friendly = other("Squire", {10, 8}, 2, Player::player1, false);
    seenBy(Player::player1, friendly);
    other("Foe", {9, 7}, 5);
    EXPECT_TRUE(BerserkSystem::isHostileToAll(*wolf));
    BerserkActionResult result = berserk.decideAction(*wolf, match.state());
    EXPECT_EQ(result.type, BerserkActionType::attack);
    EXPECT_EQ(result.targetUnit, friendly);
    EXPECT_EQ(lines.at(1), "[Berserk]   Visible targets: Squire, Foe");
}

// The unit starts at {10, 7} with move 2, so it reaches {10, 9} in all three rows. A foe at {10,
// 10} is then 1 away and can be hit; one at {10, 11} is 2 away and cannot. Having attacked already
// turns the first outcome into a plain move.
TEST_F(BerserkTest, ClosesInOnTheNearestTargetAndAttacksOnlyWhenItMay) {
    struct Case {
        const char* name;
        Position target;
        bool hasAttacked;
        BerserkActionType type;
        Position cell;
        const char* line;
    };
    const Case cases[] = {
        {"lands in range",
         {10, 10},
         false,
         BerserkActionType::moveAndAttack,
         {10, 9},
         "[Berserk]   Moving to Position(10, 9) to attack Foe"},
        {"falls short",
         {10, 11},
         false,
         BerserkActionType::move,
         {10, 9},
         "[Berserk]   Moving toward Foe to Position(10, 9)"},
        {"already attacked",
         {10, 10},
         true,
         BerserkActionType::move,
         {10, 9},
         "[Berserk]   Moving toward Foe to Position(10, 9)"},
    };
    for (const Case& c : cases) {
        // A new match for each row keeps the units of the row before off the board.
        MatchFixture fresh;
        std::vector<std::string> seen;
        BerserkSystem system([&seen](const std::string& line) { seen.push_back(line); });
        auto unit = fresh.place({.card = {.name = "Berserker", .atk = 3, .move = 2}, .at = {10, 7}});
        unit->addStatusEffect("berserk");
        unit->hasAttacked = c.hasAttacked;
        auto foe = fresh.place({.card = {.name = "Foe"}, .owner = Player::player2, .at = c.target});
        // Also visible, but 8 cells away against 3 or 4 for Foe, so heading for it would show that
        // the nearest target was not chosen.
        auto farther = fresh.place({.card = {.name = "Farther"}, .owner = Player::player2, .at = {2, 7}});
        fresh.sees(Player::player1, {c.target, {2, 7}});
        BerserkActionResult result = system.decideAction(*unit, fresh.state());
        EXPECT_EQ(result.type, c.type) << c.name;
        EXPECT_EQ(result.targetPosition, c.cell) << c.name;
        EXPECT_EQ(seen.back(), c.line) << c.name;
        if (c.type == BerserkActionType::moveAndAttack) {
            EXPECT_EQ(result.targetUnit, foe) << c.name;
            EXPECT_EQ(result.message, "Charges toward Foe!") << c.name;
        } else {
            // A plain move carries no target unit, even though the log names the foe it moves
            // toward; the target is set when an attack follows.
            EXPECT_EQ(result.targetUnit, nullptr) << c.name;
            EXPECT_EQ(result.message, "Charges forward!") << c.name;
        }
    }
}

// The goal row depends on the owner: player1 heads for row 0, player2 for row 14. Terrain does not
// hold the unit up: with move 2 it goes from row 10 over the blocked cell in row 9 to row 8.
TEST_F(BerserkTest, WithoutTargetsEachSideChargesTheFarEdgeOverAnythingInBetween) {
    auto first = berserker({10, 7});
    match->getTile({9, 7})->type = TileType::blocked;
    BerserkActionResult result = berserk.decideAction(*first, match.state());
    EXPECT_EQ(result.type, BerserkActionType::move);
    EXPECT_EQ(result.targetPosition, Position(8, 7)) << "past a blocked cell, onto the far bank";
    EXPECT_EQ(lines.back(), "[Berserk]   No targets visible, charging toward enemy base at Position(0, 7)");

    // An enemy of the first unit, but no sight was granted to either seat, so both still act as if
    // without targets. Move 3 takes this one from row 4 to row 7.
    auto second = berserker({4, 7}, "berserk", 3, 1, Player::player2);
    EXPECT_EQ(berserk.decideAction(*second, match.state()).targetPosition, Position(7, 7)) << "into the river";
    EXPECT_EQ(lines.back(), "[Berserk]   No targets visible, charging toward enemy base at Position(14, 7)");
}

// The bush at {9, 10} is closer but occupied, so the lurker turns to the free one at {12, 4}.
TEST_F(BerserkTest, GrassLurkersWaitInABushAndOtherwiseHeadForTheNearestFreeOne) {
    clearBushes();
    match->getTile({12, 4})->type = TileType::bush;
    match->getTile({9, 10})->upgrade = TileUpgrade::bush();
    match.place({.card = {.name = "Sitter"}, .at = {9, 10}});  // a nearer bush, but taken
    auto lurker = berserker({10, 9}, "berserk", 1);
    lurker->addStatusEffect("grass_lurker");
    BerserkActionResult result = berserk.decideAction(*lurker, match.state());
    EXPECT_EQ(result.type, BerserkActionType::move);
    // One step may be diagonal: row 10 to 11 and column 9 to 8 both bring it nearer to {12, 4}.
    EXPECT_EQ(result.targetPosition, Position(11, 8));
    EXPECT_EQ(lines.back(), "[Berserk]   No targets visible, lurking toward grass at Position(11, 8)");

    lines.clear();
    // Stands on the bush itself. Being in cover already ends the search, and the result is wait,
    // not a move to its own cell.
    auto hidden = berserker({12, 4}, "berserk", 1);
    hidden->addStatusEffect("grass_lurker");
    result = berserk.decideAction(*hidden, match.state());
    EXPECT_EQ(result.type, BerserkActionType::wait);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "[Berserk] Berserker is berserked, deciding action...",
                         "[Berserk]   Visible targets: ", "[Berserk]   Already hiding in grass/bush, staying put",
                         "[Berserk]   No valid action available"}));
}

// Covers two ways of having no move. The walls belong to the unit's own side, so a berserk unit
// does not treat them as targets, and with move 1 it cannot get past the ring around it.
TEST_F(BerserkTest, BoxedInOrAlreadyMovedItWaits) {
    auto boxed = berserker({10, 7}, "berserk", 1);
    for (Position cell : boxed->position.allNeighbors())
        match.place({.card = {.name = "Wall"}, .at = cell});
    match.place({.card = {.name = "Wall"}, .at = {8, 9}});
    BerserkActionResult result = berserk.decideAction(*boxed, match.state());
    EXPECT_EQ(result.type, BerserkActionType::wait);
    EXPECT_EQ(result.message, "Seethes with rage but has no target!");
    EXPECT_EQ(lines.back(), "[Berserk]   No valid action available");

    // Foe is visible at distance 3 with a range of 1, so the unit would have to close in first,
    // and hasMoved rules that out.
    auto moved = berserker({3, 3});
    moved->hasMoved = true;
    other("Foe", {3, 6}, 2);
    EXPECT_EQ(berserk.decideAction(*moved, match.state()).type, BerserkActionType::wait);
}

// A random move is drawn on the copy of the match where the unit's seat is played and sent as an act: it
// draws from a generator of its own, seeded from the match's key, the cycle and the unit, never from the
// match's shared one, which every copy must keep alike.
TEST_F(BerserkTest, RandomMovesDrawFromTheUnitsOwnGeneratorAndLeaveTheMatchsAlone) {
    // With no bush on the board and no enemy in sight, a grass lurker has nothing to head for,
    // which is what leads to the random move.
    clearBushes();
    auto lurker = berserker({2, 2}, "berserk", 1);
    lurker->addStatusEffect("grass_lurker");
    // Keys whose first draw goes toward the centre, and whose first draw picks uniformly.
    std::optional<std::uint64_t> centreKey;
    std::optional<std::uint64_t> uniformKey;
    // Tries keys until both kinds have turned up. The first draw decides: below 0.7 means toward
    // the centre, otherwise a uniform pick. emplace overwrites, so a kind met several times keeps
    // its latest key.
    for (std::uint64_t key = 1; key < 100 && !(centreKey && uniformKey); ++key) {
        Random probe = BerserkSystem::randomFor(key, *lurker, match.state());
        (probe.nextDouble() < 0.7 ? centreKey : uniformKey).emplace(key);
    }
    // Stops the test here if a kind is lacking, before the optionals are dereferenced below.
    ASSERT_TRUE(centreKey && uniformKey);

    // Builds a new system per call, so nothing drawn in one decision can carry into the next; the
    // key has to be set before deciding.
    auto decide = [&](std::uint64_t key) {
        BerserkSystem system;
        system.setMatchKey(key);
        return system.decideAction(*lurker, match.state());
    };
    // A copy, not a reference: it keeps the state from before the decisions, to be compared with
    // the match's generator at the end.
    Random shared = *match.state().context->random;
    EXPECT_EQ(decide(*centreKey).targetPosition, Position(3, 3));

    // The eight cells within one step of {2, 2}, row by row without its own cell. The order
    // matters because the drawn number is used as an index: 3 would give {2, 1}.
    const std::vector<Position> square = {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 3}, {3, 1}, {3, 2}, {3, 3}};
    Random probe = BerserkSystem::randomFor(*uniformKey, *lurker, match.state());
    // Discards the draw that chose between centre and uniform, so the next one lines up with the
    // system's pick of a cell.
    probe.nextDouble();
    const Position expected = square[static_cast<std::size_t>(probe.nextInt(8))];
    BerserkActionResult uniform = decide(*uniformKey);
    EXPECT_EQ(uniform.type, BerserkActionType::move);
    EXPECT_EQ(uniform.targetPosition, expected);
    EXPECT_EQ(decide(*uniformKey).targetPosition, expected) << "the same key moves alike, on any copy";
    // The comparison itself draws from the match's generator, so it has to come after the
    // decisions.
    EXPECT_EQ(match.state().context->random->nextUint64(), shared.nextUint64()) << "the match's generator drew nothing";
}

}  // namespace
}  // namespace quorvane
