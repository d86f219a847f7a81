// Pushes, tramples and swaps of units larger than one cell, played through the match facade: after each,
// the board's cell index holds exactly the cells of every unit's footprint.

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/random.h"
#include "match/game_manager.h"
#include "model/board_layout.h"
#include "support/game_manager_probe.h"
#include "support/match_fixture.h"
#include "support/packaged_cards.h"
#include "support/unit_fixtures.h"
#include "support/virtual_time.h"

namespace quorvane::testing {
namespace {

using CardRef = std::shared_ptr<const CardModel>;

// A started match of Alice (player1) and Bob on a virtual clock, walls, champions and castles in place.
struct MoveBoard {
    // The context is declared before the game and so is ready when the game is built from it; the
    // fixed seed makes the random draws repeatable.
    explicit MoveBoard(Clock& clock)
        : context(std::make_shared<MatchContext>(clock, std::make_shared<Random>(11))), game(context) {
        // The card is made once, so the deck holds ten pointers to one model, and both seats are
        // given that deck.
        std::vector<CardRef> deck(10, makeSpellCard(1));
        game.initializeGame(makeUnitCard({.id = "alice_champion", .isHeroUnit = true}), deck, "Alice",
                            makeUnitCard({.id = "bob_champion", .isHeroUnit = true}), deck, "Bob",
                            {.debugMode = true, .player1IsAI = true, .player2IsAI = true});
        game.apply(game_action::EndMulligan{});
        // Set once for the whole case. attack() and swap() set their own phase but not the seat,
        // so the table's attackers belong to player1.
        state().currentPlayer = Player::player1;
    }

    GameState& state() { return game.arrangeState(); }

    // The anchor is the top left cell of the footprint, and the id serves as the unit's instance
    // id, by which the test finds it again.
    UnitRef add(const std::string& id, CardRef card, Player owner, Position anchor) {
        auto unit = std::make_shared<UnitOnBoard>(std::move(card), id, owner, anchor);
        if (!state().placeUnit(unit, anchor))
            throw std::logic_error(id + " does not fit at " + anchor.toString());
        // Recorded after the placing succeeded and in placing order, which the test later compares
        // with the match's own order of units.
        added.push_back(id);
        return unit;
    }

    // The attacker's blow in its own battle turn, and the rewards that follow it.
    void attack(const UnitRef& attacker, const UnitRef& defender) {
        state().phase = GamePhase::battlePhase;
        game.arrangeBattleUnit(attacker);
        // No value back means the attack was accepted. A failure does not stop the case, so the
        // positions and the index are still checked.
        EXPECT_EQ(runTask(GameManagerProbe::attackWithUnitAnimated(game, attacker, defender)), std::nullopt);
        settle();
    }

    // Alice's Planar Swap from the hand, resolved; she sees the whole board (a swap aims only at units its
    // seat sees).
    void swap(const UnitRef& first, const UnitRef& second) {
        state().phase = GamePhase::mainPhase;
        // Written straight into the seat's set of visible cells, so that a swap between distant
        // units is not refused for lack of sight.
        for (int row = 0; row < board_layout::kBoardSize; ++row)
            for (int col = 0; col < board_layout::kBoardSize; ++col)
                state().visiblePositions[Player::player1].insert({row, col});
        // The visible cells were changed by hand, so the state is told of it before the swap is
        // started.
        state().noteChange();
        const CardRef spell = packagedCard("minor_arcana/spell_neutral_planar_swap");
        // Replaces whatever hand was dealt, and sets the Flow from which the spell is paid.
        state().player1.hand = {spell};
        state().player1.flow = 10;
        // The order of the two targets matters to the call, so the table passes the big unit first
        // in some cases and the small one first in another.
        EXPECT_EQ(GameManagerProbe::startCardActivation(game, spell, {.targetUnit = first, .swapTargetUnit = second}),
                  std::nullopt);
        // Expected to report no error even when the swap is blocked and both units stay where they
        // are.
        EXPECT_EQ(GameManagerProbe::resolveCurrentActivation(game), std::nullopt);
        settle();
    }

    void settle() {
        // The clock is handed over as a parameter, which the coroutine keeps in its own frame, so
        // the task needs nothing from the temporary lambda.
        runTask([](Clock& clock) -> QCoro::Task<void> { co_await clock.delay(2000); }(context->clock));
    }

    // The ids of the units still on the board, in the order of the match's units.
    std::vector<std::string> unitOrder() {
        // Also lists units the match set up itself, such as the champions; the test drops those
        // before it compares.
        std::vector<std::string> ids;
        for (const UnitRef& unit : state().allUnits())
            ids.push_back(unit->instanceId);
        return ids;
    }

    std::shared_ptr<MatchContext> context;
    GameManager game;
    std::vector<std::string> added;  // by add(), in order
};

// Every unit covers its footprint in the index, once, under its own id; no cell names anything else.
void expectIndexMatchesFootprints(const GameState& state) {
    // Checks both ways, from units to cells and from cells back to units, since a stale entry left
    // by a move would not show when asking the units alone.
    std::size_t covered = 0;
    for (const UnitRef& unit : state.allUnits()) {
        EXPECT_EQ(state.getUnitById(unit->instanceId), unit);
        for (Position cell : unit->getOccupiedPositions()) {
            EXPECT_EQ(state.getUnitAt(cell), unit) << unit->instanceId << " does not hold " << cell;
            ++covered;
        }
    }
    // A 2x2 unit and a small one must give 4 + 1 = 5 entries; a cell left behind by a move would
    // make it 6.
    EXPECT_EQ(state.unitsByPosition.size(), covered) << "cells name units that do not cover them";
    for (const auto& [cell, unit] : state.unitsByPosition) {
        EXPECT_TRUE(unit->occupiesPosition(cell)) << unit->instanceId << " indexed at " << cell;
        // A fallen unit may still claim its old cells, so the check above would pass for it;
        // looking it up by id shows that it has left the board.
        EXPECT_EQ(state.getUnitById(unit->instanceId), unit) << unit->instanceId << " is not on the board";
    }
}

// A 2x2 unit with a blow of 3: enough to fell the targets with 1 HP, while the imp with 20 HP
// survives to be pushed.
CardRef big(const std::string& name, int hp, std::vector<CardEffect> effects = {}) {
    return makeUnitCard({.id = name,
                         .name = name,
                         .hp = hp,
                         .attackRange = 1,
                         .manifestAtk = {{"slash", 3}},
                         .basicAttackManifests = {"slash"},
                         .width = 2,
                         .height = 2,
                         .effects = std::move(effects)});
}
// Sets no size or attack of its own; in the table these units are targets or stand in the way, not
// attackers.
CardRef small(const std::string& name, int hp) {
    return makeUnitCard({.id = name, .name = name, .hp = hp});
}
CardRef griffin() {
    return packagedCard("minor_arcana/unit_white_012");  // pushes what it attacks back one cell
}
CardRef wolf() {
    return packagedCard("minor_arcana/unit_black_032");  // moves into the cell of what it kills
}
// Gives a 2x2 attacker a push of one cell, the same distance as the griffin's.
CardEffect pushes() {
    return makeEffect("on_attack", "push_back", 1);
}
// Acts on a kill, so the cases that use it give the victim 1 HP.
CardEffect tramples() {
    return makeEffect("on_kill", "move_to_target_tile");
}

struct Expected {
    std::string id;
    std::optional<Position> anchor;  // none: off the board
};

// The list need not name every unit of the case; those left out are still covered by the index and
// order checks.
struct MultiCellMove {
    std::string name;
    std::function<void(MoveBoard&)> play;
    std::vector<Expected> after;
};

// GoogleTest finds this by the type's namespace and prints the name in its messages instead of the
// raw bytes of the struct.
void PrintTo(const MultiCellMove& move, std::ostream* out) {
    *out << move.name;
}

// A 2x2 unit anchored at (r, c) covers rows r..r+1 and columns c..c+1.
const std::vector<MultiCellMove>& multiCellMoves() {
    static const std::vector<MultiCellMove> moves{
        {"Push_SmallPushesBigAcrossItsOwnCells",
         [](MoveBoard& b) {
             // From (9,3) towards (8,4) the push goes one row up and one column right, to (7,5).
             // The new footprint of rows 7 to 8 and columns 5 to 6 shares (8,5) with the old one,
             // which must not block it.
             auto giant = b.add("giant", big("Giant", 30), Player::player2, {8, 4});
             b.attack(b.add("griffin", griffin(), Player::player1, {9, 3}), giant);
         },
         {{"giant", Position{7, 5}}, {"griffin", Position{9, 3}}}},
        {"Push_BigThatWouldLandOnAnotherStays",
         [](MoveBoard& b) {
             auto giant = b.add("giant", big("Giant", 30), Player::player2, {8, 4});
             // The same push as above, but (8,6) belongs to the new footprint, so the giant must
             // not move at all.
             b.add("rock", small("Rock", 5), Player::player2, {8, 6});
             b.attack(b.add("griffin", griffin(), Player::player1, {9, 3}), giant);
         },
         {{"giant", Position{8, 4}}, {"rock", Position{8, 6}}}},
        {"Push_BigTowardsItsOwnCellsStays",
         [](MoveBoard& b) {
             // Pushed straight to the right, the anchor would land on (8,5), a cell the giant
             // itself covers, and the expected outcome is that it stays.
             auto giant = b.add("giant", big("Giant", 30), Player::player2, {8, 4});
             b.attack(b.add("griffin", griffin(), Player::player1, {8, 3}), giant);
         },
         {{"giant", Position{8, 4}}, {"griffin", Position{8, 3}}}},
        {"Push_BigPushesSmall",
         [](MoveBoard& b) {
             // The brute covers columns 4 and 5, so the imp in column 6 is next to it although it
             // is two columns from the anchor. It is still pushed by one cell, to (8,7).
             auto imp = b.add("imp", small("Imp", 20), Player::player2, {8, 6});
             b.attack(b.add("brute", big("Brute", 30, {pushes()}), Player::player1, {8, 4}), imp);
         },
         {{"imp", Position{8, 7}}, {"brute", Position{8, 4}}}},
        {"Trample_SmallIntoFallenBig",
         [](MoveBoard& b) {
             // The wolf ends on the fallen giant's anchor, and the other three cells the giant
             // held must be empty in the index.
             auto giant = b.add("giant", big("Giant", 1), Player::player2, {8, 4});
             b.attack(b.add("wolf", wolf(), Player::player1, {8, 3}), giant);
         },
         {{"giant", std::nullopt}, {"wolf", Position{8, 4}}}},
        {"Trample_BigIntoFallenSmall",
         [](MoveBoard& b) {
             auto brute = b.add("brute", big("Brute", 30, {tramples()}), Player::player1, {8, 4});
             auto imp = b.add("imp", small("Imp", 1), Player::player2, {8, 6});
             // Added after the brute and out of its way, so the order check has two survivors: a
             // move that took the brute out and put it back last would swap them.
             b.add("rock", small("Rock", 5), Player::player1, {4, 10});
             b.attack(brute, imp);
         },
         {{"imp", std::nullopt}, {"brute", Position{8, 6}}, {"rock", Position{4, 10}}}},
        {"Trample_BigOverItsOwnCells",
         [](MoveBoard& b) {
             // The anchor moves one column left, so the new footprint shares (8,4) and (9,4) with
             // the old one; just (8,5) and (9,5) are given up.
             auto imp = b.add("imp", small("Imp", 1), Player::player2, {8, 3});
             b.attack(b.add("brute", big("Brute", 30, {tramples()}), Player::player1, {8, 4}), imp);
         },
         {{"imp", std::nullopt}, {"brute", Position{8, 3}}}},
        {"Trample_BigIntoFallenBig",
         [](MoveBoard& b) {
             auto giant = b.add("giant", big("Giant", 1), Player::player2, {8, 6});
             b.attack(b.add("brute", big("Brute", 30, {tramples()}), Player::player1, {8, 4}), giant);
         },
         {{"giant", std::nullopt}, {"brute", Position{8, 6}}}},
        {"Trample_BigWhoseNewCellsAreTakenStays",
         [](MoveBoard& b) {
             auto brute = b.add("brute", big("Brute", 30, {tramples()}), Player::player1, {8, 4});
             auto imp = b.add("imp", small("Imp", 1), Player::player2, {8, 6});
             // The brute would need rows 8 to 9 and columns 6 to 7, and the rock holds (9,7). The
             // kill still counts, but the brute stays.
             b.add("rock", small("Rock", 5), Player::player1, {9, 7});
             b.attack(brute, imp);
         },
         {{"imp", std::nullopt}, {"brute", Position{8, 4}}, {"rock", Position{9, 7}}}},
        {"Swap_BigAndSmallFarApart",
         [](MoveBoard& b) {
             // The giant needs (4,10) to (5,11) at the far end, while the imp takes just the
             // anchor (8,4) of the four cells given up.
             b.swap(b.add("giant", big("Giant", 30), Player::player1, {8, 4}),
                    b.add("imp", small("Imp", 5), Player::player2, {4, 10}));
         },
         {{"giant", Position{4, 10}}, {"imp", Position{8, 4}}}},
        {"Swap_SmallAndBigSideBySide",
         [](MoveBoard& b) {
             // The giant's new cells start at (8,6), the one the imp is leaving, so neither unit
             // may count as blocking the other.
             b.swap(b.add("imp", small("Imp", 5), Player::player2, {8, 6}),
                    b.add("giant", big("Giant", 30), Player::player1, {8, 4}));
         },
         {{"giant", Position{8, 6}}, {"imp", Position{8, 4}}}},
        {"Swap_TwoBigs",
         [](MoveBoard& b) {
             b.swap(b.add("giant", big("Giant", 30), Player::player1, {8, 4}),
                    b.add("ogre", big("Ogre", 30), Player::player2, {4, 10}));
         },
         {{"giant", Position{4, 10}}, {"ogre", Position{8, 4}}}},
        {"Swap_BigThatWouldLandOnAnotherChangesNothing",
         [](MoveBoard& b) {
             // The rock stands on (5,11), a corner of the giant's new footprint. The imp would fit
             // on (8,4), yet it stays too: a swap moves both or neither.
             b.add("rock", small("Rock", 5), Player::player1, {5, 11});
             b.swap(b.add("giant", big("Giant", 30), Player::player1, {8, 4}),
                    b.add("imp", small("Imp", 5), Player::player2, {4, 10}));
         },
         {{"giant", Position{8, 4}}, {"imp", Position{4, 10}}, {"rock", Position{5, 11}}}},
    };
    return moves;
}

class MultiCellMoveTest : public ::testing::TestWithParam<MultiCellMove> {
protected:
    VirtualTime time;
    // Declared after the clock it is built on. GoogleTest makes a new fixture for each row, so a
    // move starts from an untouched match.
    MoveBoard board{time.clock()};
};

TEST_P(MultiCellMoveTest, KeepsTheCellIndexToEveryFootprint) {
    const MultiCellMove& move = GetParam();
    move.play(board);
    for (const Expected& expected : move.after) {
        SCOPED_TRACE(expected.id);
        // Looked up by id after the move, because the pointer a script got from add() would
        // outlive a unit that fell.
        const UnitRef& unit = board.state().getUnitById(expected.id);
        if (!expected.anchor) {
            EXPECT_EQ(unit, nullptr) << "still on the board";
            continue;
        }
        // Ends the test here if the unit is gone, before the next line reads its position.
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->position, *expected.anchor);
    }
    expectIndexMatchesFootprints(board.state());

    // Moving changes cells only: the units keep their places in the order of units, which breaks ties
    // elsewhere (battle order, the lowest ally, the order of hits).
    std::vector<std::string> order = board.unitOrder();
    // Leaves just the units the script added, in the match's order; the champions and other units
    // of the set-up would not be in the other list.
    std::erase_if(order, [&](const std::string& id) {
        return std::find(board.added.begin(), board.added.end(), id) == board.added.end();
    });
    // The expected order: as added, without the fallen. Brute, imp and rock become brute and rock
    // once the imp is killed.
    std::vector<std::string> survivors = board.added;
    std::erase_if(survivors, [&](const std::string& id) { return !board.state().getUnitById(id); });
    EXPECT_EQ(order, survivors);
}

// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Moves, MultiCellMoveTest, ::testing::ValuesIn(multiCellMoves()),
                         [](const ::testing::TestParamInfo<MultiCellMove>& info) { return info.param.name; });

}  // namespace
}  // namespace quorvane::testing
