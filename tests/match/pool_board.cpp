/*
 * Builds one table that pairs a packaged card id with two callables: an aim, which reads a
 * prepared board and returns the targets, and a check, which asserts what the play changed. The
 * helpers at the top supply the shared aims and the shared check for equipped items. A test looks
 * a card up by id, calls the aim before the play and the check once the play has resolved and
 * virtual time has run on. Checks that compare statistics need the board's squireBefore and
 * orcBefore filled before the play. Fixed hit point numbers follow from the board's set-up.
 */
#include "pool_board.h"

#include <gtest/gtest.h>

#include "match/spell_aim.h"
#include "support/game_manager_probe.h"
#include "support/packaged_cards.h"

namespace quorvane::testing {
namespace {

// The unit is read from the board at the moment of the call, because each board makes its own
// Squire while the table is shared between boards.
CardActivationTargets atSquire(PoolBoard& board) {
    return {.targetUnit = board.squire};
}
CardActivationTargets atOrc(PoolBoard& board) {
    return {.targetUnit = board.orc};
}
// The cell is captured by value, so the aim stays valid inside the static table after this call
// has returned.
std::function<CardActivationTargets(PoolBoard&)> atCell(Position cell) {
    return [cell](PoolBoard&) { return CardActivationTargets{.targetPosition = cell}; };
}

// The squire carries the item and reads the given change of a statistic.
std::function<void(PoolBoard&)> equipsWith(std::string itemId,
                                           std::function<void(const UnitReading&, const UnitReading&)> change) {
    // Both arguments are moved into the closure, which lives in the static table long after
    // equipsWith returns.
    return [itemId = std::move(itemId), change = std::move(change)](PoolBoard& board) {
        EXPECT_TRUE(board.slotOf(itemId).has_value()) << "not equipped";
        // The log is searched for a whole line, not a part of one, so the wording must match
        // exactly. Taking the name from the caster lets the same check serve whichever seat plays
        // the item.
        EXPECT_TRUE(board.logged(board.caster().name + " equipped " + packagedCard(itemId)->name + " to Squire"));
        // The order of the arguments matters: the reading taken before the play comes first, then
        // a fresh one.
        change(board.squireBefore, UnitReading::of(*board.squire));
    };
}

}  // namespace

// The map is a function-local static, built on the first call and returned by reference
// afterwards. Callers rely on this: they compare an iterator from one call with end() from
// another, and keep using it while they play the card.
const std::map<std::string, PoolPlay>& poolPlays() {
    static const std::map<std::string, PoolPlay> plays{
        // ---- Spells ----
        {"spell_black_046", {atOrc, [](PoolBoard& b) { EXPECT_EQ(b.orc->currentHp, 8); }}},
        {"spell_black_047",
         {atOrc,
          [](PoolBoard& b) {
              // The name shows that the debuff is attached, and the two readings show that it
              // takes effect; either could fail without the other.
              EXPECT_TRUE(b.orc->hasDebuffNamed("Crippled"));
              EXPECT_EQ(UnitReading::of(*b.orc).atk, b.orcBefore.atk - 1);
              // The Orc is prepared without a move value of its own, so the check is relative to
              // the earlier reading instead of a fixed number.
              EXPECT_EQ(UnitReading::of(*b.orc).move, b.orcBefore.move - 1);
          }}},
        {"spell_black_048", {{}, [](PoolBoard& b) { EXPECT_EQ(b.orc->currentHp, 10); }}},
        {"spell_black_049",
         {atOrc,
          [](PoolBoard& b) {
              EXPECT_TRUE(b.orc->hasDebuffNamed("Withering"));
              EXPECT_EQ(UnitReading::of(*b.orc).atk, b.orcBefore.atk - 2);
          }}},
        {"spell_black_050",
         {[](PoolBoard&) { return CardActivationTargets{.discardedCardIndices = {{1}}}; },
          [](PoolBoard& b) {
              // The aim discards index 1, which is the fodder, because the test puts the played
              // card first in the hand. Flow starts at 8, loses 1 and gains 2, so 9 must remain.
              EXPECT_EQ(b.caster().flow, kStartingFlow - 1 + 2);
              EXPECT_TRUE(PoolBoard::holds(b.caster().scrapPile, b.fodder->id));
              EXPECT_TRUE(b.caster().hand.empty());
          }}},
        {"spell_black_051",
         {{},
          [](PoolBoard& b) {
              // The search covers the units of both seats and goes by card id, so the check does
              // not fix where the token appears or who owns it.
              const auto units = b.state().allUnits();
              EXPECT_TRUE(std::any_of(units.begin(), units.end(), [](const UnitRef& unit) {
                  return unit->card->id == "token_restless_specter" && unit->hasStatus("hostile_to_all");
              }));
          }}},
        {"spell_black_052",
         {atOrc,
          [](PoolBoard& b) {
              // A destroyed unit must be gone from the lookup by instance id and from its cell,
              // and its card must lie in its owner's scrap pile, not the caster's.
              EXPECT_FALSE(b.onBoard(b.orc));
              EXPECT_EQ(b.state().getUnitAt(kOrcCell), nullptr);
              EXPECT_TRUE(PoolBoard::holds(b.opponent().scrapPile, "unit_orc"));
          }}},
        {"spell_black_054", {{}, [](PoolBoard& b) { EXPECT_EQ(b.orc->currentHp, 11); }}},
        {"spell_neutral_burst_of_speed",
         {atSquire,
          [](PoolBoard& b) {
              const UnitReading now = UnitReading::of(*b.squire);
              EXPECT_EQ(now.speed, b.squireBefore.speed + 2);
              EXPECT_EQ(now.move, b.squireBefore.move + 1);
          }}},
        {"spell_neutral_fire_totem",
         {atCell({9, 3}),
          [](PoolBoard& b) {
              const UnitRef& totem = b.state().getUnitAt({9, 3});
              // ASSERT leaves only this lambda, which is enough to keep the lines below from
              // reading through a null unit; the caller's loop over the seats goes on.
              ASSERT_NE(totem, nullptr);
              EXPECT_EQ(totem->card->id, "token_fire_totem");
              EXPECT_EQ(totem->owner, b.casterSeat);
              EXPECT_TRUE(totem->hasStatus("auto_nova"));
          }}},
        {"spell_neutral_jokers_gambit",
         {{},
          [](PoolBoard& b) {
              EXPECT_TRUE(b.logged("  → Joker's Gambit reveals the top 5 cards!"));
              // Alice kept only the fodder and Bob his four: a win keeps three cards, a tie draws one each.
              const std::size_t held = b.caster().hand.size() + b.opponent().hand.size();
              // Either outcome must pass, so the bound is the smaller total: a tie gives 1 + 4 + 2
              // = 7 cards, a win 1 + 4 + 3 = 8. Adding both hands makes the sum independent of
              // which seat gained them.
              EXPECT_GE(held, 1u + 4u + 2u);
          }}},
        {"spell_neutral_karmic_balance",
         {atSquire,
          [](PoolBoard& b) {
              // White 3 in Alice's pile; the balance itself is neutral.
              EXPECT_EQ(b.squire->currentHp, kSquireHp + 3);
          }}},
        {"spell_neutral_lumenar_severance",
         {[](PoolBoard& b) {
              return CardActivationTargets{.targetSocketOwner = b.opponentSeat, .targetSocketSlot = 0};
          },
          [](PoolBoard& b) {
              EXPECT_FALSE(b.opponent().sockets[0].has_value());
              // The board fills slots 0 and 1, so the second socket must survive to show that only
              // the aimed one was removed.
              EXPECT_TRUE(b.opponent().sockets[1].has_value());
              EXPECT_TRUE(PoolBoard::holds(b.opponent().scrapPile, "socket_white_076"));
          }}},
        {"spell_neutral_meteor_call",
         {atCell(kOrcCell),
          [](PoolBoard& b) {
              // The Orc loses 4 in all, from 12 to 8. The Squire on the neighbouring cell loses 1
              // and stays alive, going from 2 to 1.
              EXPECT_EQ(b.orc->currentHp, 12 - 3 - 1);
              EXPECT_EQ(b.squire->currentHp, kSquireHp - 1) << "the splash";
          }}},
        {"spell_neutral_overgrowth",
         {atCell({9, 4}),
          [](PoolBoard& b) {
              const Tile* tile = b.state().getTile({9, 4});
              // Both the tile and its upgrade have to exist before the type is read.
              ASSERT_TRUE(tile && tile->upgrade);
              EXPECT_EQ(tile->upgrade->type, TileUpgrade::kBush);
          }}},
        {"spell_neutral_planar_swap",
         {[](PoolBoard& b) { return CardActivationTargets{.targetUnit = b.squire, .swapTargetUnit = b.orc}; },
          [](PoolBoard& b) {
              // Each unit stores its position and the board also finds units by cell, so the swap
              // is checked from both sides; updating only one would leave them in disagreement.
              EXPECT_EQ(b.squire->position, kOrcCell);
              EXPECT_EQ(b.orc->position, kSquireCell);
              EXPECT_EQ(b.state().getUnitAt(kOrcCell), b.squire);
              EXPECT_EQ(b.state().getUnitAt(kSquireCell), b.orc);
          }}},
        {"spell_neutral_raise_bridge",
         {atCell({7, 4}),
          [](PoolBoard& b) {
              const Tile* tile = b.state().getTile({7, 4});
              ASSERT_TRUE(tile && tile->upgrade);
              EXPECT_EQ(tile->upgrade->type, TileUpgrade::kWoodBridge);
          }}},
        {"spell_neutral_sharpen_blade",
         {atSquire, [](PoolBoard& b) { EXPECT_EQ(UnitReading::of(*b.squire).slashAtk, b.squireBefore.slashAtk + 2); }}},
        // The first cell of the caster's deployment zone it may take.
        {"spell_neutral_stone_barricade",
         {[](PoolBoard& b) {
              // The legal cells depend on the caster's seat, so they are computed for each board
              // instead of being written down as one fixed cell. The callback lets the placement
              // rules look up the token cards that the board registered.
              const std::vector<Position> cells =
                  spell_aim::placementCells(b.state(), *packagedCard("spell_neutral_stone_barricade"), b.casterSeat,
                                            [&b](const std::string& id) { return b.game.tokenCard(id); });
              // With no legal cell, at() throws and the test fails here, where an index would read
              // past the end.
              return CardActivationTargets{.targetPosition = cells.at(0)};
          },
          [](PoolBoard& b) {
              // The check does not know which cell the aim picked, so it looks for the token among
              // all the caster's units.
              const auto walls = b.state().getPlayerUnits(b.casterSeat);
              EXPECT_TRUE(std::any_of(walls.begin(), walls.end(),
                                      [](const UnitRef& unit) { return unit->card->id == "token_stone_barricade"; }));
          }}},
        {"spell_neutral_tempered_edge",
         {atSquire,
          [](PoolBoard& b) {
              const UnitReading now = UnitReading::of(*b.squire);
              // The Squire's card carries both slash and stab, so a rise in only one of them
              // fails.
              EXPECT_EQ(now.slashAtk, b.squireBefore.slashAtk + 1);
              EXPECT_EQ(now.stabAtk, b.squireBefore.stabAtk + 1);
          }}},
        {"spell_neutral_twin_severance",
         {[](PoolBoard& b) {
              // Both targets belong to the other seat and name the two slots the board fills, so
              // each has a card to lose.
              return CardActivationTargets{.targetSocketOwner = b.opponentSeat,
                                           .targetSocketSlot = 0,
                                           .targetSocketOwner2 = b.opponentSeat,
                                           .targetSocketSlot2 = 1};
          },
          [](PoolBoard& b) {
              EXPECT_FALSE(b.opponent().sockets[0].has_value());
              EXPECT_FALSE(b.opponent().sockets[1].has_value());
              EXPECT_TRUE(PoolBoard::holds(b.opponent().scrapPile, "socket_white_076"));
              EXPECT_TRUE(PoolBoard::holds(b.opponent().scrapPile, "socket_white_078"));
          }}},
        {"spell_neutral_unweave", {atOrc, [](PoolBoard& b) { EXPECT_TRUE(b.orc->buffs.empty()); }}},
        {"spell_white_039", {atSquire, [](PoolBoard& b) { EXPECT_FALSE(b.squire->hasDebuffNamed("Hex")); }}},
        {"spell_white_040", {atSquire, [](PoolBoard& b) { EXPECT_EQ(b.squire->currentHp, kSquireHp + 3); }}},
        {"spell_white_041", {atSquire, [](PoolBoard& b) { EXPECT_EQ(b.squire->currentHp, kSquireHp + 4); }}},
        {"spell_white_042", {{}, [](PoolBoard& b) { EXPECT_EQ(b.squire->currentHp, kSquireHp + 3); }}},
        {"spell_white_043",
         {atSquire,
          [](PoolBoard& b) {
              // The size is asserted first because front() on an empty list is undefined.
              ASSERT_EQ(b.squire->shields.size(), 1u);
              EXPECT_EQ(b.squire->shields.front().currentValue, 4);
              const UnitReading now = UnitReading::of(*b.squire);
              EXPECT_EQ(now.atk, b.squireBefore.atk + 1);
              EXPECT_EQ(now.def, b.squireBefore.def + 1);
          }}},
        {"spell_white_044", {{}, [](PoolBoard& b) { EXPECT_EQ(b.squire->currentHp, kSquireHp + 3); }}},
        {"spell_white_045",
         {atSquire,
          [](PoolBoard& b) {
              EXPECT_TRUE(b.squire->hasAnyAbility("damage_immune"));
              EXPECT_EQ(b.caster().hand.size(), 1u + 2u) << "the fodder and two drawn";
          }}},
        // ---- Items ----
        {"item_health_potion",
         {atSquire,
          [](PoolBoard& b) {
              // The slot is looked up before the use, since the potion leaves the Squire's slots
              // when it is consumed. Unlike the other items, this one is checked by using it: the
              // heal takes the Squire from 2 to 7, below the maximum of 12, so no part of it is
              // cut off.
              const std::optional<std::int64_t> slot = b.slotOf("item_health_potion");
              ASSERT_TRUE(slot.has_value()) << "not equipped";
              EXPECT_EQ(GameManagerProbe::useItemAbility(b.game, b.squire, *slot), std::nullopt);
              EXPECT_EQ(b.squire->currentHp, kSquireHp + 5);
              EXPECT_FALSE(b.slotOf("item_health_potion").has_value()) << "consumed";
              EXPECT_TRUE(PoolBoard::holds(b.caster().scrapPile, "item_health_potion"));
          }}},
        {"item_moonlit_ward_plate",
         {atSquire, equipsWith("item_moonlit_ward_plate",
                               [](const UnitReading& was, const UnitReading& now) {
                                   EXPECT_EQ(now.def, was.def + 1) << "the Moon's part waits for the Moon";
                               })}},
        {"item_shadow_blade",
         {atSquire,
          equipsWith("item_shadow_blade", [](const UnitReading& was,
                                             const UnitReading& now) { EXPECT_EQ(now.slashAtk, was.slashAtk + 3); })}},
        {"item_spirit_blade",
         {atSquire,
          equipsWith("item_spirit_blade", [](const UnitReading& was,
                                             const UnitReading& now) { EXPECT_EQ(now.slashAtk, was.slashAtk + 1); })}},
        {"item_sun_knights_blade",
         {atSquire, equipsWith("item_sun_knights_blade",
                               [](const UnitReading& was, const UnitReading& now) {
                                   // The two readings move separately: general attack rises by 2
                                   // while slash rises by only 1, so the general bonus is not
                                   // counted into the slash value.
                                   EXPECT_EQ(now.atk, was.atk + 2) << "the Sun's part";
                                   EXPECT_EQ(now.slashAtk, was.slashAtk + 1);
                               })}},
        {"item_sword_of_dawn",
         {atSquire,
          equipsWith("item_sword_of_dawn", [](const UnitReading& was,
                                              const UnitReading& now) { EXPECT_EQ(now.slashAtk, was.slashAtk + 2); })}},
        {"item_wardens_charm",
         {atSquire, equipsWith("item_wardens_charm",
                               [](const UnitReading& was, const UnitReading& now) {
                                   // This reading is the current hit points, so the charm has to
                                   // lift the wounded Squire from 2 to 4; a higher maximum alone
                                   // would not pass.
                                   EXPECT_EQ(now.hp, was.hp + 2);
                                   EXPECT_EQ(now.vision, was.vision + 1);
                               })}},
    };
    return plays;
}

}  // namespace quorvane::testing
