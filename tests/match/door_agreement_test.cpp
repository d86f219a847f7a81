// The match's dry run agrees with its door for every kind of act: one table over the `GameAction` variant, a
// row (or more) for each of its kinds, each played on the pool's prepared board. A refused act changes
// nothing; an act kind added to the variant without a row here fails the table.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "match/game_manager.h"
#include "model/socketed_card.h"
#include "pool_board.h"
#include "support/match_digest.h"
#include "support/packaged_cards.h"
#include "support/virtual_time.h"

namespace quorvane::testing {
namespace {

struct DoorRow {
    const char* name;
    std::function<void(PoolBoard&)> arrange;  // may be empty
    std::function<GameAction(PoolBoard&)> act;
    bool taken = false;
};

std::vector<DoorRow> doorRows() {
    using namespace game_action;
    const auto alice = [](PoolBoard& b) { return b.casterSeat; };
    const auto inPhase = [](GamePhase phase) { return [phase](PoolBoard& b) { b.state().phase = phase; }; };
    return {
        {"summon of a card not in hand",
         {},
         [=](PoolBoard& b) {
             return GameAction{Summon{alice(b), b.squire->card}};
         }},
        {"spell with no aim", [](PoolBoard& b) { b.caster().hand = {packagedCard("spell_black_046")}; },
         [=](PoolBoard& b) {
             return GameAction{CastSpell{alice(b), packagedCard("spell_black_046")}};
         }},
        {"spell at a unit of its seat's own", [](PoolBoard& b) { b.caster().hand = {packagedCard("spell_black_046")}; },
         [=](PoolBoard& b) {
             return GameAction{CastSpell{alice(b), packagedCard("spell_black_046"), {.targetUnit = b.squire}}};
         }},
        {"item with no carrier", [](PoolBoard& b) { b.caster().hand = {packagedCard("item_sword_of_dawn")}; },
         [=](PoolBoard& b) {
             return GameAction{Equip{alice(b), packagedCard("item_sword_of_dawn")}};
         }},
        {"item put on a unit not on the board",
         [](PoolBoard& b) { b.caster().hand = {packagedCard("item_sword_of_dawn")}; },
         [=](PoolBoard& b) {
             return GameAction{EquipNow{alice(b), packagedCard("item_sword_of_dawn"), "nobody"}};
         }},
        {"cast from an empty slot",
         {},
         [=](PoolBoard& b) {
             return GameAction{CastFromSocket{alice(b), 2}};
         }},
        {"socketed spell aimed at its own slot",
         [](PoolBoard& b) {
             b.caster().sockets[2] =
                 SocketedCard("alice_cast", packagedCard("spell_neutral_lumenar_severance"), b.casterSeat, 2, 1);
         },
         [=](PoolBoard& b) {
             return GameAction{CastFromSocket{alice(b), 2, {.targetSocketOwner = b.casterSeat, .targetSocketSlot = 2}}};
         }},
        {"trap not in hand",
         {},
         [=](PoolBoard& b) {
             return GameAction{PlaceTrap{alice(b), packagedCard("trap_snare_net"), {9, 4}}};
         }},
        {"placement with no unit waiting",
         {},
         [=](PoolBoard& b) {
             return GameAction{PlaceAfterCast{alice(b), packagedCard("hero_jack_diamonds"), {9, 4}}};
         }},
        {"socketing a card not in hand",
         {},
         [=](PoolBoard& b) {
             return GameAction{Socket{alice(b), packagedCard("spell_black_046"), 0}};
         }},
        {"toggling a slot that is not there",
         {},
         [=](PoolBoard& b) { return GameAction{ToggleSocket{.seat = alice(b), .slot = 7}}; }},
        {"move in the main phase",
         {},
         [=](PoolBoard& b) {
             return GameAction{Move{alice(b), b.squire->instanceId, {9, 4}}};
         }},
        {"attack in the main phase",
         {},
         [=](PoolBoard& b) {
             return GameAction{Attack{alice(b), b.squire->instanceId, b.orc->instanceId}};
         }},
        {"strike at an upgrade in the main phase",
         {},
         [=](PoolBoard& b) {
             return GameAction{AttackTileUpgrade{alice(b), b.squire->instanceId, {9, 4}}};
         }},
        {"battle ability in the main phase",
         {},
         [=](PoolBoard& b) {
             return GameAction{UseBattleAbility{alice(b), b.squire->instanceId}};
         }},
        {"ability the unit does not have",
         {},
         [=](PoolBoard& b) {
             return GameAction{ActivateAbility{alice(b), b.squire->instanceId, 3}};
         }},
        {"item use of an empty slot",
         {},
         [=](PoolBoard& b) {
             return GameAction{UseItem{alice(b), b.squire->instanceId, 0}};
         }},
        {"unequipping an empty slot",
         {},
         [=](PoolBoard& b) {
             return GameAction{UnequipItem{alice(b), b.squire->instanceId, 0}};
         }},
        {"demolishing what is not a wall",
         {},
         [=](PoolBoard& b) {
             return GameAction{DemolishWall{alice(b), b.squire->instanceId}};
         }},
        {"demolishing the other seat's unit",
         {},
         [=](PoolBoard& b) {
             return GameAction{DemolishWall{alice(b), b.orc->instanceId}};
         }},
        {"ending the other seat's phase", {}, [](PoolBoard& b) { return GameAction{EndPhase{b.opponentSeat}}; }},
        {"ending a battle turn in the main phase",
         {},
         [=](PoolBoard& b) { return GameAction{EndBattleTurn{alice(b)}}; }},
        {"mulligan answer out of its phase",
         {},
         [=](PoolBoard& b) {
             return GameAction{MulliganDone{alice(b), true}};
         }},
        {"a second redraw",
         [](PoolBoard& b) {
             b.state().phase = GamePhase::mulligan;
             b.caster().mulliganUsed = true;
         },
         [=](PoolBoard& b) {
             return GameAction{MulliganDone{alice(b), true}};
         }},
        {"a redraw without its Flow",
         [](PoolBoard& b) {
             b.state().phase = GamePhase::mulligan;
             b.caster().flow = 0;
         },
         [=](PoolBoard& b) {
             return GameAction{MulliganDone{alice(b), true}};
         }},
        {"keeping the hand a second time",
         [](PoolBoard& b) {
             b.state().phase = GamePhase::mulligan;
             b.caster().mulliganUsed = true;
         },
         [=](PoolBoard& b) {
             return GameAction{MulliganDone{alice(b), false}};
         },
         true},
        {"discard under the hand limit",
         {},
         [=](PoolBoard& b) {
             return GameAction{Discard{alice(b), {b.fodder}}};
         }},
        {"champion placed out of set-up",
         {},
         [=](PoolBoard& b) {
             return GameAction{PlaceChampion{alice(b), {14, 7}}};
         }},
        {"castle placed out of set-up",
         {},
         [=](PoolBoard& b) {
             return GameAction{PlaceCastle{alice(b), {14, 7}}};
         }},
        {"mulligan ended out of its phase", {}, [=](PoolBoard& b) { return GameAction{EndMulligan{alice(b)}}; }},
        {"animated move in the main phase",
         {},
         [=](PoolBoard& b) {
             return GameAction{AnimatedMove{alice(b), b.squire->instanceId, {9, 4}}};
         }},
        {"berserk turn in the main phase",
         {},
         [=](PoolBoard& b) {
             return GameAction{BerserkTurn{alice(b), b.squire->instanceId}};
         }},
        {"scrapping an empty slot",
         {},
         [=](PoolBoard& b) {
             return GameAction{ScrapSocket{alice(b), 3}};
         }},
        {"discard by position under the hand limit",
         {},
         [=](PoolBoard& b) {
             return GameAction{DiscardAt{alice(b), {0}}};
         }},
        {"discarding a card that is not there",
         {},
         [=](PoolBoard& b) {
             return GameAction{DiscardChosen{alice(b), 9}};
         }},
        {"response with no window",
         {},
         [=](PoolBoard& b) {
             return GameAction{UseResponse{alice(b), 0}};
         }},
        {"passing with no window", {}, [=](PoolBoard& b) { return GameAction{PassPriority{alice(b)}}; }},
        {"standby ended out of its phase", {}, [=](PoolBoard& b) { return GameAction{EndStandby{alice(b)}}; }},
        {"resolving with nothing shown", {}, [=](PoolBoard& b) { return GameAction{ResolveActivation{alice(b)}}; }},
        {"abandoning a match that is over", inPhase(GamePhase::gameOver),
         [=](PoolBoard& b) {
             return GameAction{Abandon{alice(b), "gone"}};
         }},
    };
}

TEST(DoorAgreement, TheDryRunAnswersAsTheDoorForEveryKindOfAct) {
    VirtualTime time;
    std::array<bool, std::variant_size_v<GameAction>> covered{};
    for (const DoorRow& row : doorRows()) {
        SCOPED_TRACE(row.name);
        PoolBoard board{time.clock(), Player::player1};
        board.caster().hand = {board.fodder};
        if (row.arrange)
            row.arrange(board);
        const GameAction action = row.act(board);
        covered[action.index()] = true;

        const std::string before = matchDigest(board.game.state());
        const std::optional<ActionRefusal> checked = board.game.check(action);
        const ActionResult applied = board.game.apply(action);
        EXPECT_EQ(checked ? checked->reason : "(taken)", applied.error().value_or("(taken)"));
        EXPECT_EQ(applied.applied(), row.taken);
        if (!applied.applied()) {
            EXPECT_FALSE(applied.refusalTakes);
            EXPECT_EQ(matchDigest(board.game.state()), before);
            EXPECT_FALSE(board.game.activations().currentActivation().has_value()) << "a refused play is on show";
        }
    }
    for (std::size_t index = 0; index < covered.size(); ++index)
        EXPECT_TRUE(covered[index]) << "no row for the act kind at index " << index << " of GameAction";
}

}  // namespace
}  // namespace quorvane::testing
