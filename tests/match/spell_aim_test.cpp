// Each aim rule answers two questions from one rule: the whole list an aiming mode offers, and whether one
// pick is on it, which the door asks for every candidate of a plan. They must agree everywhere.

#include "match/spell_aim.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/enum_names.h"
#include "pool_board.h"
#include "support/packaged_card_pool.h"
#include "support/packaged_cards.h"
#include "support/virtual_time.h"

namespace quorvane::testing {
namespace {

// Compares with ==, which for shared unit pointers means the same object and not an equal id.
template <typename Item>
bool listed(const std::vector<Item>& list, const Item& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// The prepared board with more to tell apart: an enemy out of sight, an enemy structure and a whole-HP ally in
// sight, both champions, a builder of the caster's beside open cells.
struct AimBoard {
    // The units are placed first and sight is worked out last, because the aim lists read the
    // finished board.
    explicit AimBoard(Clock& clock) : board(clock, Player::player1) {
        GameState& game = board.state();
        const auto place = [&](const CardRef& card, const std::string& id, Player owner, Position at,
                               UnitCategory category = UnitCategory::unit) {
            auto unit = std::make_shared<UnitOnBoard>(card, id, owner, at, UnitPlacement{.category = category});
            // A refused placement throws, so a changed prepared board stops the test here instead
            // of leaving it to run with a unit missing.
            if (!game.placeUnit(unit, at))
                throw std::logic_error("the unit " + id + " does not fit");
            return unit;
        };
        place(makeUnitCard({.id = "unit_lurker", .name = "Lurker"}), "lurker", Player::player2, {2, 8});
        place(makeUnitCard({.id = "unit_tower", .name = "Tower", .isStructure = true}), "tower", Player::player2,
              {6, 4});
        place(makeUnitCard({.id = "unit_guard", .name = "Guard"}), "guard", Player::player1, {9, 3});
        place(makeUnitCard({.id = "unit_hero_a", .name = "Hero A"}), "hero_a", Player::player1, {12, 7},
              UnitCategory::champion);
        place(makeUnitCard({.id = "unit_hero_b", .name = "Hero B"}), "hero_b", Player::player2, {8, 6},
              UnitCategory::champion);
        place(packagedCard("unit_white_016"), "bridgewright", Player::player1, {10, 10});
        // Sight is computed for both seats because the test asks each question once as player1 and
        // once as player2.
        calculateVision(game, Player::player1);
        calculateVision(game, Player::player2);
    }

    PoolBoard board;
};

TEST(SpellAim, EachPickIsTakenExactlyWhenItsListHoldsIt) {
    VirtualTime time;
    AimBoard aims(time.clock());
    const GameState& game = aims.board.game.state();
    // The lambda holds aims by reference, which is fine because aims lives until the end of the
    // test.
    const spell_aim::TokenCards token = [&aims](const std::string& id) { return aims.board.game.tokenCard(id); };
    std::vector<UnitRef> units(game.allUnits().begin(), game.allUnits().end());
    // A unit that is not the match's own: a copy under the id of one on the board.
    units.push_back(std::make_shared<UnitOnBoard>(aims.board.orc->card, aims.board.orc->instanceId,
                                                  aims.board.orc->owner, aims.board.orc->position));
    std::vector<Position> cells;
    // Both indexes start at -1 and end at kBoardSize itself, one step past each edge, so the grid
    // has a ring of cells off the board. The single-cell checks must cope with those as well as
    // the lists do.
    for (int row = -1; row <= board_layout::kBoardSize; ++row)
        for (int col = -1; col <= board_layout::kBoardSize; ++col)
            cells.push_back({row, col});

    // Collects the aim kinds that the pool really exercised, for the coverage check at the end.
    std::vector<AimKind> asked;
    for (const PackagedCard& entry : PackagedCardPool::instance().cards) {
        const CardModel& card = *entry.card;
        const AimKind kind = card.playAim();
        // These two kinds are left out of the comparison, and so they are also absent from the
        // list at the end.
        if (kind == AimKind::none || kind == AimKind::equipCarrier)
            continue;
        for (const Player seat : {Player::player1, Player::player2}) {
            SCOPED_TRACE(card.id + " for " + std::string(enumName(seat)));
            asked.push_back(kind);
            // The lists are built once per card and seat, then each unit is asked about singly. A
            // wrong answer in either direction fails, whether a listed unit is refused or an
            // unlisted one is taken.
            const std::vector<UnitRef> targets = spell_aim::unitTargets(game, card, seat);
            const std::vector<UnitRef> swappable = spell_aim::swapTargets(game, seat);
            for (const UnitRef& unit : units) {
                SCOPED_TRACE(unit->instanceId);
                EXPECT_EQ(spell_aim::unitTargetable(game, card, seat, unit), listed(targets, unit));
                EXPECT_EQ(spell_aim::swappable(game, seat, unit), listed(swappable, unit));
            }
            // The unit questions above run for all the remaining kinds, while the cell questions
            // are asked just for cards that aim at a cell.
            if (kind != AimKind::visibleCell && kind != AimKind::placementCell)
                continue;
            const std::vector<Position> visible = spell_aim::visibleCells(game, seat);
            const std::vector<Position> placement = spell_aim::placementCells(game, card, seat, token);
            // Two empty answers would agree on every cell, so the list for the card's own kind
            // must hold something before the comparison means anything.
            EXPECT_FALSE((kind == AimKind::visibleCell ? visible : placement).empty());
            // Both cell rules are compared for either kind of card, so a visibleCell card also
            // checks that placement gives consistent answers.
            for (const Position cell : cells) {
                SCOPED_TRACE(cell.toString());
                EXPECT_EQ(spell_aim::cellVisible(game, seat, cell), listed(visible, cell));
                EXPECT_EQ(spell_aim::placementCellTakes(game, card, seat, cell, token), listed(placement, cell));
            }
        }
    }
    // Without this, a kind that no card in the pool uses would drop out of the loop above and the
    // test would still pass.
    for (const AimKind kind : {AimKind::enemyUnit, AimKind::allyUnit, AimKind::anyUnit, AimKind::anyNonChampionUnit,
                               AimKind::visibleCell, AimKind::placementCell, AimKind::swap})
        EXPECT_TRUE(listed(asked, kind)) << enumName(kind);
}

}  // namespace
}  // namespace quorvane::testing
