// The text tests compare two copies of a match by, and a match before and after a refused act: it tells
// apart every socket state a seat's switch or a trigger sets and every amount a unit's buffs, debuffs,
// shields and items or a tile's effects, upgrade and traps carry, and not the order in which a copy placed
// its units.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/buff_debuff.h"
#include "model/equipped_item.h"
#include "model/shield.h"
#include "model/socketed_card.h"
#include "model/tile.h"
#include "model/tile_trap.h"
#include "model/tile_upgrade.h"
#include "model/unit_on_board.h"
#include "support/match_digest.h"
#include "support/match_fixture.h"

namespace quorvane::testing {
namespace {

// Only one flag differs in each case, so a digest that left either flag out would give equal texts
// and fail here.
TEST(MatchDigest, ASocketsFaceOrArmedStateAloneChangesIt) {
    struct Case {
        const char* name;
        std::function<void(SocketedCard&)> change;
    };
    const std::vector<Case> cases{
        {"turned face up", [](SocketedCard& socket) { socket.isFaceUp = true; }},
        {"disarmed", [](SocketedCard& socket) { socket.isEnabled = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh match per case keeps one change from covering for another.
        MatchFixture match;
        auto& slot = match->player2.sockets[2];
        slot = SocketedCard("bob_socket_2_1", makeSpellCard(2, "black", "socket_lens"), Player::player2, 2, 1);
        // Taken after the card is in its socket, so the difference can only come from the flag,
        // not from filling the socket.
        const std::string before = matchDigest(match.state());
        c.change(*slot);
        EXPECT_NE(matchDigest(match.state()), before);
    }
}

// A unit with one of each thing it carries, on a tile with an effect, an upgrade and a trap.
struct CarryingMatch {
    // Shared by the unit and the tile contents, so a test can reach the same tile from outside.
    static constexpr Position kCell{7, 7};

    // Writes the buffs, the shield, the item and the tile's contents straight into their
    // containers with fixed values, so two instances start out with equal contents.
    CarryingMatch() {
        unit = match.place({.at = kCell, .id = "knight"});
        unit->buffs.push_back(BuffDebuffInstance{.id = "buff_1",
                                                 .name = "Rage",
                                                 .durationMode = DurationMode::turnBased,
                                                 .remainingDuration = 3,
                                                 .maxDuration = 3,
                                                 .stacks = 1,
                                                 .statModifiers = {{"atk", 2}}});
        // Unlike the buff, this one deals damage per turn. Its 2 stacks of 1 damage must differ
        // from the values the cases below write.
        unit->debuffs.push_back(BuffDebuffInstance{.id = "buff_2",
                                                   .type = BuffDebuffType::debuff,
                                                   .category = BuffDebuffCategory::poison,
                                                   .name = "Venom",
                                                   .durationMode = DurationMode::stacking,
                                                   .remainingDuration = 2,
                                                   .stacks = 2,
                                                   .dotDamage = 1});
        // Value 5 for 2 turns; the cases lower these to 4 and 1.
        unit->shields.push_back(ShieldInstance::createTimedShield({.value = 5, .id = "shield_1"}, 2));
        // The key 0 is the slot. The item's own HP is not given here, which leaves it to a case to
        // set one.
        unit->equippedItems.insert({0, EquippedItem(makeSpellCard(2, "neutral", "item_blade"),
                                                    {.currentCooldown = 1, .remainingUses = 3, .killStacks = 1})});
        // A reference into the map, so the lines below change the match's own tile.
        Tile& tile = match->tiles[kCell];
        tile.effects = {"scorched"};
        tile.upgrade = TileUpgrade::bush(Player::player1);
        TileTrap trap;
        trap.id = "trap_1";
        trap.cardId = "trap_snare";
        trap.cardName = "Snare";
        // The trap belongs to the other seat than the bush, so each of the two owner cases
        // switches to the opposite player.
        trap.owner = Player::player2;
        trap.triggerTypes = {TrapTriggerType::onMove};
        trap.cost = 2;
        tile.traps.push_back(trap);
    }

    MatchFixture match;
    // The same object that stands on the board, so a change made through this pointer shows in the
    // match's digest.
    UnitRef unit;
};

TEST(MatchDigest, EachAmountAUnitOrATileCarriesChangesIt) {
    struct Case {
        const char* name;
        std::function<void(UnitOnBoard&, Tile&)> change;
    };
    // Each change writes a value other than the one CarryingMatch set, such as buff stacks from 1
    // to 3 or trap cost from 2 to 3; a case that repeated the start value would fail even with a
    // correct digest. When a start value changes there, the matching case here has to stay
    // different from it.
    const std::vector<Case> cases{
        {"buff renamed", [](UnitOnBoard& unit, Tile&) { unit.buffs[0].name = "Fury"; }},
        {"buff stacks", [](UnitOnBoard& unit, Tile&) { unit.buffs[0].stacks = 3; }},
        {"buff duration left", [](UnitOnBoard& unit, Tile&) { unit.buffs[0].remainingDuration = 1; }},
        {"buff duration given", [](UnitOnBoard& unit, Tile&) { unit.buffs[0].maxDuration = 5; }},
        {"buff modifier value", [](UnitOnBoard& unit, Tile&) { unit.buffs[0].statModifiers["atk"] = 4; }},
        {"buff from another card", [](UnitOnBoard& unit, Tile&) { unit.buffs[0].sourceCardId = "unit_other"; }},
        {"debuff stacks", [](UnitOnBoard& unit, Tile&) { unit.debuffs[0].stacks = 1; }},
        {"debuff damage per turn", [](UnitOnBoard& unit, Tile&) { unit.debuffs[0].dotDamage = 2; }},
        {"debuff duration left", [](UnitOnBoard& unit, Tile&) { unit.debuffs[0].remainingDuration = 1; }},
        {"shield value left", [](UnitOnBoard& unit, Tile&) { unit.shields[0].currentValue = 4; }},
        {"shield duration left", [](UnitOnBoard& unit, Tile&) { unit.shields[0].remainingDuration = 1; }},
        {"shield kind", [](UnitOnBoard& unit, Tile&) { unit.shields[0].type = ShieldType::decaying; }},
        {"item cooldown", [](UnitOnBoard& unit, Tile&) { unit.equippedItems.at(0).currentCooldown = 0; }},
        {"item uses left", [](UnitOnBoard& unit, Tile&) { unit.equippedItems.at(0).remainingUses = 2; }},
        {"item kill stacks", [](UnitOnBoard& unit, Tile&) { unit.equippedItems.at(0).killStacks = 2; }},
        {"item own HP", [](UnitOnBoard& unit, Tile&) { unit.equippedItems.at(0).possessedHp = 4; }},
        {"item of another card",
         [](UnitOnBoard& unit, Tile&) { unit.equippedItems.at(0).card = makeSpellCard(2, "neutral", "item_axe"); }},
        {"tile effect renamed", [](UnitOnBoard&, Tile& tile) { tile.effects[0] = "frozen"; }},
        {"upgrade HP", [](UnitOnBoard&, Tile& tile) { tile.upgrade->hp = 3; }},
        {"upgrade owner", [](UnitOnBoard&, Tile& tile) { tile.upgrade->owner = Player::player2; }},
        {"trap revealed", [](UnitOnBoard&, Tile& tile) { tile.traps[0].isRevealed = true; }},
        {"trap of another card", [](UnitOnBoard&, Tile& tile) { tile.traps[0].cardId = "trap_runes"; }},
        {"trap cost", [](UnitOnBoard&, Tile& tile) { tile.traps[0].cost = 3; }},
        {"trap owner", [](UnitOnBoard&, Tile& tile) { tile.traps[0].owner = Player::player1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilt for each case, so every comparison starts from the same contents and holds a
        // single change.
        CarryingMatch carrying;
        const std::string before = matchDigest(carrying.match.state());
        // The change is handed both the unit and the tile under it; each case touches only the one
        // it needs.
        c.change(*carrying.unit, carrying.match->tiles[CarryingMatch::kCell]);
        EXPECT_NE(matchDigest(carrying.match.state()), before);
    }
}

// A buff's or shield's id is an instant of each copy's own clock: two copies that gave the same buff at
// different moments of their clocks hold the same match.
TEST(MatchDigest, BuffAndShieldIdsMadeByEachCopysClockDoNotPartTheCopies) {
    // Both copies start with the same hand-written ids and only the second copy's are replaced, so
    // the ids are the sole difference.
    CarryingMatch first, second;
    second.unit->buffs[0].id = "bd_1767225815050_0";
    second.unit->debuffs[0].id = "bd_1767225815050_1";
    second.unit->shields[0].id = "shield_1767225815050_0";
    // Equal texts here, while renaming a buff has to part them in the test above: the digest
    // leaves the id out but not the name.
    EXPECT_EQ(matchDigest(first.match.state()), matchDigest(second.match.state()));
}

TEST(MatchDigest, CopiesThatPlacedTheSameUnitsInAnotherOrderReadAlike) {
    MatchFixture first, second;
    // Fixed ids keep the units the same in both copies, so that only the order of placing differs.
    const PlacedUnit knight{.at = {7, 7}, .id = "knight"};
    const PlacedUnit orc{.owner = Player::player2, .at = {3, 4}, .id = "orc"};
    first.place(knight);
    first.place(orc);
    // The orc goes first here: a digest that wrote units in the order they were placed would
    // differ between the copies.
    second.place(orc);
    second.place(knight);
    EXPECT_EQ(matchDigest(first.state()), matchDigest(second.state()));
}

}  // namespace
}  // namespace quorvane::testing
