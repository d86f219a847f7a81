/*
 * Feeds the peer's actions, as messages, into a local match where the peer holds seat player2, and
 * checks both the board and the answers sent back. A row prepares a fresh fixture, builds the
 * message from the ids and cells that now exist, applies it, and then reads the results, the
 * printed lines and the match state. Accepted actions must show their effect and be repeated in
 * full by their result; refused ones must give a reason and leave the state as it was. The last
 * test sends raw text through the decoder first, so that malformed input is met at both stages.
 */
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "match/trap_setting.h"
#include "remote_player_fixture.h"
#include "support/game_manager_probe.h"

namespace quorvane::testing {
namespace {

using CardRef = std::shared_ptr<const CardModel>;

// Card paths are given relative to the minor arcana folder; the tests rely on the card's id being
// the last part of that path, as with "unit_white_001".
CardRef remoteCard(const char* path) {
    return packagedCard(std::string("minor_arcana/") + path);
}

// A hand of the given cards followed by spells up to `size` cards.
std::vector<CardRef> handOf(std::vector<CardRef> cards, std::size_t size) {
    // A filler is numbered by its index in the hand, so ids stay distinct and can be foretold:
    // handOf({bargain}, 3) yields bargain, filler1, filler2, while handOf({}, 8) starts at
    // filler0. A hand that already has `size` cards or more comes back unchanged.
    while (cards.size() < size)
        cards.push_back(makeSpellCard(1, "neutral", "filler" + std::to_string(cards.size())));
    return cards;
}

// A free cell on which the peer may set the trap now.
Position trapCellFor(RemotePlayerFixture& f, const CardModel& trap) {
    // Scans row by row and takes the first empty cell to which checkTrapCell raises no objection
    // for player2; an empty result from that check means the cell is allowed.
    for (int row = 0; row < 15; ++row)
        for (int col = 0; col < 15; ++col)
            if (!f.state().getUnitAt({row, col}) && !checkTrapCell(f.state(), trap, {row, col}, Player::player2))
                return {row, col};
    // Throwing fails the test at its set-up, where a made-up cell would look like a refusal by the
    // match.
    throw std::logic_error("no cell for the trap");
}

// One peer action applied to the local match: how the match is prepared, the message, and what must hold
// afterwards. `answered` is false for the kinds that send no result.
struct RemoteActionCase {
    std::string name;
    // Builds the message as well as the match, because instance ids and legal cells are known only
    // once the units and cards are in place.
    std::function<GameActionMessage(RemotePlayerFixture&)> prepare;
    std::function<void(RemotePlayerFixture&)> check;
    bool answered = true;
};

// Every row here must be accepted. Each runs on its own fixture, so no row depends on the hand,
// board or log another one left.
TEST(RemotePlayerActions, EachActionIsAppliedThroughTheMatchAndAnswered) {
    const std::vector<RemoteActionCase> cases = {
        {"summon",
         [](RemotePlayerFixture& f) {
             CardRef card = remoteCard("unit_white_001");
             // The main phase and hand are set up before a cell is asked for, so the placement is
             // worked out in the same state that the message will meet.
             f.peerMainPhase({card});
             const Position cell = f.game.validSummonPlacements(*card).front();
             return GameActionMessage::summon(card->id, 0, cell.row, cell.col);
         },
         [](RemotePlayerFixture& f) {
             EXPECT_TRUE(f.peer().hand.empty());
             const auto units = f.state().getPlayerUnits(Player::player2);
             // Counting exactly one such unit catches a summon applied twice as well as one not
             // applied at all.
             EXPECT_EQ(std::count_if(units.begin(), units.end(),
                                     [](const UnitRef& unit) { return unit->card->id == "unit_white_001"; }),
                       1);
         }},
        {"cast_spell",
         [](RemotePlayerFixture& f) {
             CardRef spell = remoteCard("spell_neutral_sharpen_blade");
             f.peerMainPhase({spell});
             UnitRef ally = f.put({.id = "ally", .name = "Ally", .atk = 2}, Player::player2, {6, 6});
             return GameActionMessage::castSpell(spell->id, 0, {.targetUnitId = ally->instanceId});
         },
         [](RemotePlayerFixture& f) {
             EXPECT_TRUE(f.peer().hand.empty());
             EXPECT_EQ(f.peer().scrapPile.size(), 1u);
             // The peer's main phase begins with 10 flow in this fixture, so anything lower shows
             // that the cast was paid for.
             EXPECT_LT(f.peer().flow, 10);
         }},
        {"cast_spell paying its cost with a discard",
         [](RemotePlayerFixture& f) {
             CardRef bargain = remoteCard("spell_black_050");
             f.peerMainPhase(handOf({bargain}, 3));
             // The discard index counts the hand with the cast card still in it: 0 is the bargain,
             // 1 is filler1, 2 is filler2. Taking index 2 therefore leaves filler1, which the
             // check below looks for.
             return GameActionMessage::castSpell(bargain->id, 0, {.discardedCardIndices = std::vector<int>{2}});
         },
         [](RemotePlayerFixture& f) {
             ASSERT_EQ(f.peer().hand.size(), 1u);
             EXPECT_EQ(f.peer().hand[0]->id, "filler1");
             // Two cards reach the pile: the one paid as the cost and the spell itself.
             EXPECT_EQ(f.peer().scrapPile.size(), 2u);
         }},
        {"equip_item",
         [](RemotePlayerFixture& f) {
             CardRef potion = remoteCard("item_health_potion");
             f.peerMainPhase({potion});
             UnitRef ally = f.put({.id = "ally", .name = "Ally", .itemSlots = 2}, Player::player2, {6, 6});
             // The message names no item slot, and the check expects the potion in slot 0, the
             // first of the unit's two.
             GameActionMessage message{.action = "equip_item", .cardIndex = 0, .unitId = ally->instanceId};
             message.cardId = potion->id;
             return message;
         },
         [](RemotePlayerFixture& f) {
             EXPECT_TRUE(f.peer().hand.empty());
             EXPECT_NE(f.state().getUnitAt({6, 6})->getEquippedItem(0), nullptr);
         }},
        {"cast_from_socket",
         [](RemotePlayerFixture& f) {
             f.peerMainPhase();
             UnitRef ally = f.put({.id = "ally", .name = "Ally", .atk = 2}, Player::player2, {6, 6});
             // The card is put straight into the peer's slot, without a socket action, so the row
             // tests the cast alone. The slot index given to SocketedCard matches the array index,
             // 2.
             f.peer().sockets[2] =
                 SocketedCard("player2_socket_2_1", remoteCard("spell_neutral_sharpen_blade"), Player::player2, 2, 1);
             // Here unitId carries the spell's target and slotIndex says where the card comes
             // from; no hand index is involved.
             return GameActionMessage{.action = "cast_from_socket", .unitId = ally->instanceId, .slotIndex = 2};
         },
         [](RemotePlayerFixture& f) { EXPECT_FALSE(f.peer().sockets[2]); }},
        {"socket",
         [](RemotePlayerFixture& f) {
             CardRef card = remoteCard("socket_white_051");
             f.peerMainPhase({card});
             // The arguments after the card id are hand index 0, slot 1 and face up false; the
             // check reads the last two back from the peer's slot.
             return GameActionMessage::socket(card->id, 0, 1, false);
         },
         [](RemotePlayerFixture& f) {
             ASSERT_TRUE(f.peer().sockets[1]);
             EXPECT_EQ(f.peer().sockets[1]->card->id, "socket_white_051");
             EXPECT_FALSE(f.peer().sockets[1]->isFaceUp);
         }},
        {"place_trap",
         [](RemotePlayerFixture& f) {
             CardRef trap = remoteCard("trap_snare_net");
             f.peerMainPhase({trap});
             const Position cell = trapCellFor(f, *trap);
             return GameActionMessage{.action = "place_trap", .cardIndex = 0, .position = cell, .cardId = trap->id};
         },
         [](RemotePlayerFixture& f) { EXPECT_TRUE(f.peer().hand.empty()); }},
        {"demolish_wall",
         [](RemotePlayerFixture& f) {
             f.peerMainPhase();
             const UnitRef& wall = f.state().getUnitAt(f.state().getWallPositions(Player::player2).front());
             // The wall is looked up by its cell and may be null; stopping here avoids reading the
             // id of a unit that is not there.
             if (!wall)
                 throw std::logic_error("no starting wall");
             return GameActionMessage{.action = "demolish_wall", .unitId = wall->instanceId};
         },
         [](RemotePlayerFixture& f) {
             const Position cell = f.state().getWallPositions(Player::player2).front();
             EXPECT_EQ(f.state().getUnitAt(cell), nullptr);
         }},
        {"discard",
         [](RemotePlayerFixture& f) {
             // Eight cards are two more than the hand limit of 6, so the match accepts a discard
             // of exactly two.
             f.peerMainPhase(handOf({makeSpellCard(1, "neutral", "x"), makeSpellCard(1, "neutral", "y")}, 8));
             GameActionMessage message{.action = "discard"};
             // The ids travel as one comma-separated text. They are listed against the order of
             // the hand, x before y, to show that the pile follows the message: y must land first.
             message.cardId = "y,x";
             return message;
         },
         [](RemotePlayerFixture& f) {
             EXPECT_EQ(f.peer().hand.size(), 6u);
             ASSERT_EQ(f.peer().scrapPile.size(), 2u);
             EXPECT_EQ(f.peer().scrapPile[0]->id, "y");
         }},
        {"use_item",
         [](RemotePlayerFixture& f) {
             f.peerMainPhase();
             UnitRef ally = f.put({.id = "ally", .name = "Ally", .hp = 10, .itemSlots = 2}, Player::player2, {6, 6});
             // The potion is equipped directly on the unit, and its hp is lowered from 10 to 3 so
             // that there is something to heal; at full hp the effect could not be seen.
             ally->equipItem(remoteCard("item_health_potion"), 0, f.state().isSunCycle());
             ally->currentHp = 3;
             return GameActionMessage{.action = "use_item", .unitId = ally->instanceId, .slotIndex = 0};
         },
         [](RemotePlayerFixture& f) {
             EXPECT_GT(f.state().getUnitAt({6, 6})->currentHp, 3);
         }},
        {"unequip_item",
         [](RemotePlayerFixture& f) {
             f.peerMainPhase();
             UnitRef ally = f.put({.id = "ally", .name = "Ally", .itemSlots = 2}, Player::player2, {6, 6});
             // Equipping past the action path leaves the unequip as the single step under test.
             ally->equipItem(remoteCard("item_sword_of_dawn"), 0, f.state().isSunCycle());
             return GameActionMessage{.action = "unequip_item", .unitId = ally->instanceId, .slotIndex = 0};
         },
         [](RemotePlayerFixture& f) {
             EXPECT_EQ(f.state().getUnitAt({6, 6})->getEquippedItem(0), nullptr);
         }},
        {"move",
         [](RemotePlayerFixture& f) {
             UnitRef runner = f.put({.id = "runner", .name = "Runner", .move = 2}, Player::player2, {6, 6});
             // The unit must stand on the board before its battle turn is opened, since the turn
             // is given to that very unit.
             f.peerBattleTurn(runner);
             return GameActionMessage::move(runner->instanceId, 7, 6);
         },
         [](RemotePlayerFixture& f) {
             ASSERT_NE(f.state().getUnitAt({7, 6}), nullptr);
             EXPECT_EQ(f.state().getUnitAt({7, 6})->card->id, "runner");
             EXPECT_EQ(f.state().getUnitAt({6, 6}), nullptr);
             EXPECT_FALSE(f.battleTurnDone) << "a move alone does not end the unit's turn";
         }},
        {"attack",
         [](RemotePlayerFixture& f) {
             UnitRef striker = f.put({.id = "striker",
                                      .name = "Striker",
                                      .atk = 4,
                                      .attackRange = 1,
                                      .manifestAtk = {{"slash", 4}},
                                      .basicAttackManifests = {"slash"}},
                                     Player::player2, {6, 6});
             // The target is one row away, within the striker's range of 1, and has no defence, so
             // the blow must bring it below its 10 hp.
             f.put({.id = "target", .name = "Target", .hp = 10, .def = 0}, Player::player1, {7, 6});
             f.peerBattleTurn(striker);
             return GameActionMessage::attack(striker->instanceId, f.state().getUnitAt({7, 6})->instanceId);
         },
         [](RemotePlayerFixture& f) {
             EXPECT_LT(f.state().getUnitAt({7, 6})->currentHp, 10);
             EXPECT_TRUE(f.state().getUnitAt({6, 6})->hasAttacked);
             EXPECT_FALSE(f.battleTurnDone) << "the peer ends the turn";
         }},
        // The person's attack on a tile upgrade reaches the peer as an attack on "tile_upgrade_<row>_<col>".
        {"attack on a tile upgrade",
         [](RemotePlayerFixture& f) {
             UnitRef striker = f.put({.id = "striker",
                                      .name = "Striker",
                                      .atk = 4,
                                      .attackRange = 1,
                                      .manifestAtk = {{"slash", 4}},
                                      .basicAttackManifests = {"slash"}},
                                     Player::player2, {6, 6});
             f.state().getTile({7, 6})->upgrade = TileUpgrade::bush();
             // The bush was written straight into the tile, so the peer's vision is worked out
             // afresh before the unit's turn opens and the attack is judged.
             calculateVision(f.state(), Player::player2);
             f.peerBattleTurn(striker);
             return GameActionMessage::attack(striker->instanceId, "tile_upgrade_7_6", "slash");
         },
         [](RemotePlayerFixture& f) {
             ASSERT_TRUE(f.state().getTile({7, 6})->upgrade);
             // The bush must still stand with 1 hp, although the striker has an attack of 4:
             // destroying it at one blow would fail here, and so would leaving it untouched if it
             // began with more.
             EXPECT_EQ(f.state().getTile({7, 6})->upgrade->hp, 1);
             EXPECT_TRUE(f.state().getUnitAt({6, 6})->hasAttacked);
             EXPECT_FALSE(f.battleTurnDone) << "the peer ends the turn";
         }},
    };

    for (const RemoteActionCase& row : cases) {
        SCOPED_TRACE(row.name);
        RemotePlayerFixture f;
        const GameActionMessage message = row.prepare(f);
        // Drops whatever the set-up sent, so that the one result counted below is the answer to
        // this message.
        f.sent.clear();
        f.apply(message, 4000);
        const std::vector<ActionResultMessage> results = f.results();
        // An ASSERT, not an EXPECT, because the next lines index the first result and must not run
        // on an empty list.
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].result, "success") << results[0].reason.value_or("");
        EXPECT_EQ(results[0].player, 2);
        // An online opponent learns of the action only from this result: it repeats every key of it.
        EXPECT_EQ(GameActionMessage::fromActionResult(results[0]).toJson().dump(), message.toJson().dump());
        // The effect is checked after the answer, so when an action is wrongly refused the printed
        // reason comes ahead of the failures that follow from it.
        row.check(f);
    }
}

// The plain unit has no ability, which makes a refusal certain; what matters is that the peer
// hears the match's own reason and not one worded separately for remote play.
TEST(RemotePlayerActions, ActivatedAbilityGoesThroughTheMatchsOwnCheck) {
    RemotePlayerFixture f;
    f.peerMainPhase();
    UnitRef plain = f.put({.id = "plain", .name = "Plain"}, Player::player2, {6, 6});
    // Asks the match directly, for the same unit and the same ability index 0, to learn the text
    // the remote answer must repeat.
    const std::optional<std::string> direct = GameManagerProbe::useActivatedAbility(f.game, plain, 0);
    // A value here is the reason of the refusal; were it empty, the comparison at the end would
    // prove nothing.
    ASSERT_TRUE(direct);
    f.apply({.action = "activate_ability", .unitId = plain->instanceId, .slotIndex = 0});
    ASSERT_EQ(f.results().size(), 1u);
    EXPECT_EQ(f.results()[0].result, "invalid");
    EXPECT_EQ(f.results()[0].reason, direct);
}

// ---- Refusals: nothing the local rules refuse is applied ----

TEST(RemotePlayerActions, RefusedBattleActionsChangeNothingAndAreLogged) {
    struct Case {
        std::string name;
        // Gets both units because the messages need their instance ids, and the fixture so that a
        // row can add a unit of its own.
        std::function<GameActionMessage(RemotePlayerFixture&, const UnitRef& mine, const UnitRef& theirs)> message;
        std::string reason;
    };
    // Ids are numbered from 100 across both seats in the order units are put: mine is
    // player2_unit_100 and theirs player1_unit_101, the id two of the reasons quote. Swapping the
    // two puts would break those rows. An empty reason means that the text is not checked.
    const std::vector<Case> cases = {
        {"move out of reach",
         [](RemotePlayerFixture&, const UnitRef& mine, const UnitRef&) {
             // Six columns away, for a unit that can move one cell.
             return GameActionMessage::move(mine->instanceId, 6, 12);
         },
         "Cannot move unit there"},
        {"move onto an occupied cell",
         [](RemotePlayerFixture&, const UnitRef& mine, const UnitRef&) {
             // The cell is within reach, one row down, so it is refused because the other unit
             // stands there.
             return GameActionMessage::move(mine->instanceId, 7, 6);
         },
         "Cannot move unit there"},
        {"move off the board",
         [](RemotePlayerFixture&, const UnitRef& mine, const UnitRef&) {
             // Rows and columns run from 0 to 14, so 15 is the first column past the edge; it gets
             // the reason for a bad position, not the one for a cell out of reach.
             return GameActionMessage::move(mine->instanceId, 6, 15);
         },
         "Position off the board: (6, 15)"},
        {"move the local seat's unit",
         [](RemotePlayerFixture&, const UnitRef&, const UnitRef& theirs) {
             return GameActionMessage::move(theirs->instanceId, 8, 6);
         },
         "Not the remote player's unit: player1_unit_101"},
        {"attack out of range",
         [](RemotePlayerFixture& f, const UnitRef& mine, const UnitRef&) {
             UnitRef far = f.put({.id = "far", .name = "Far"}, Player::player1, {12, 12});
             return GameActionMessage::attack(mine->instanceId, far->instanceId);
         },
         ""},
        {"attack with the local seat's unit",
         [](RemotePlayerFixture&, const UnitRef& mine, const UnitRef& theirs) {
             return GameActionMessage::attack(theirs->instanceId, mine->instanceId);
         },
         "Not the remote player's unit: player1_unit_101"},
        {"move without a target cell",
         [](RemotePlayerFixture&, const UnitRef& mine, const UnitRef&) {
             return GameActionMessage{.action = "move", .unitId = mine->instanceId};
         },
         "Missing unitId or target position"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        RemotePlayerFixture f;
        UnitRef mine = f.put({.id = "mine",
                              .name = "Mine",
                              .atk = 4,
                              .move = 1,
                              .attackRange = 1,
                              .manifestAtk = {{"slash", 4}},
                              .basicAttackManifests = {"slash"}},
                             Player::player2, {6, 6});
        UnitRef theirs = f.put({.id = "theirs", .name = "Theirs", .hp = 10}, Player::player1, {7, 6});
        // Built before the battle turn opens, because a row may still put a unit on the board, as
        // the one out of range does.
        const GameActionMessage message = row.message(f, mine, theirs);
        f.peerBattleTurn(mine);
        // One line per unit with id, cell and hp, for example "player2_unit_100@" followed by the
        // cell and ":" and the hp. Comparing the lists catches a unit moved, hurt, added or
        // removed.
        const std::vector<std::string> before = [&] {
            std::vector<std::string> cells;
            for (const UnitRef& unit : f.state().allUnits())
                cells.push_back(unit->instanceId + "@" + unit->position.toString() + ":" +
                                std::to_string(unit->currentHp));
            return cells;
        }();
        f.apply(message);
        ASSERT_EQ(f.results().size(), 1u);
        EXPECT_EQ(f.results()[0].result, "invalid");
        if (!row.reason.empty()) {
            EXPECT_EQ(f.results()[0].reason, row.reason);
        }
        // A refusal here means that the peer's copy allowed what this one does not, so besides the
        // answer a line must be printed that names the action and the same reason.
        EXPECT_TRUE(f.printed("[RemotePlayer] Copies parted: the peer's " + message.action +
                              " is refused here: " + f.results()[0].reason.value_or("")));
        std::vector<std::string> after;
        for (const UnitRef& unit : f.state().allUnits())
            after.push_back(unit->instanceId + "@" + unit->position.toString() + ":" + std::to_string(unit->currentHp));
        EXPECT_EQ(after, before) << "nothing was forced";
        // Had a refusal spent the move or the attack, the unit could no longer make a legal one in
        // the turn it keeps.
        EXPECT_FALSE(mine->hasMoved);
        EXPECT_FALSE(mine->hasAttacked);
        // A refused act leaves the unit its turn: the peer ends it, as it ended it on its side.
        EXPECT_FALSE(f.battleTurnDone);
    }
}

// The same promise for actions outside a battle turn: the reason is exact, and hand, flow, units
// and sockets stay as they were.
TEST(RemotePlayerActions, RefusedMainPhaseActionsAnswerWithTheirReason) {
    struct Case {
        std::string name;
        std::function<GameActionMessage(RemotePlayerFixture&)> prepare;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"summon without a cell",
         [](RemotePlayerFixture& f) {
             // The card is in hand at the index sent, so the missing cell is all that is wrong
             // with the message.
             f.peerMainPhase({remoteCard("unit_white_001")});
             return GameActionMessage{.action = "summon", .cardIndex = 0};
         },
         "Missing position for summon"},
        // The peer names a slot of its own seat: this seat's trigger in that slot is not its to switch.
        {"switch of an empty slot",
         [](RemotePlayerFixture& f) {
             f.peerMainPhase();
             // The local seat's slot 3 is filled while the peer's stays empty. The expected
             // answer, that no card is there, shows that the slot is looked up on the peer's side.
             f.state().player1.sockets[3] = SocketedCard("mine", remoteCard("socket_white_063"), Player::player1, 3, 1);
             return GameActionMessage{.action = "toggle_socket", .slotIndex = 3, .enabled = false};
         },
         "No card in socket slot 3"},
        {"switch of a slot past the last",
         [](RemotePlayerFixture& f) {
             f.peerMainPhase();
             // Slot 5 fails the range check, whereas slot 3 above passes it and is refused for
             // being empty; the two reasons must stay distinct.
             return GameActionMessage{.action = "toggle_socket", .slotIndex = 5, .enabled = false};
         },
         "Invalid socket slot 5"},
        {"switch of a card shown face up",
         [](RemotePlayerFixture& f) {
             f.peerMainPhase();
             // The last argument shows the card face up, which is what rules out the switch; the
             // next row builds the same card without it.
             f.peer().sockets[1] = SocketedCard("shown", remoteCard("socket_white_063"), Player::player2, 1, 1, true);
             return GameActionMessage{.action = "toggle_socket", .slotIndex = 1, .enabled = false};
         },
         "Socket slot 1 cannot be toggled"},
        {"switch after game over",
         [](RemotePlayerFixture& f) {
             // This card could be switched during play, so the refusal has to come from the phase
             // set on the next line.
             f.peer().sockets[1] = SocketedCard("shield", remoteCard("socket_white_063"), Player::player2, 1, 1);
             f.state().phase = GamePhase::gameOver;
             return GameActionMessage{.action = "toggle_socket", .slotIndex = 1, .enabled = false};
         },
         "The match is over"},
        {"summon after game over",
         [](RemotePlayerFixture& f) {
             const CardRef card = remoteCard("unit_white_001");
             f.peerMainPhase({card});
             // The cell is asked for while the main phase still holds. The summon is thus legal in
             // all but its timing, and the end of the match is the one ground for refusing it.
             const Position cell = f.game.validSummonPlacements(*card).front();
             f.state().phase = GamePhase::gameOver;
             return GameActionMessage::summon(card->id, 0, cell.row, cell.col);
         },
         "The match is over"},
        {"summon of a card not in hand",
         [](RemotePlayerFixture& f) {
             f.peerMainPhase();
             // Neither the index nor the id finds a card; if either did, the summon would be
             // judged by its cell instead.
             return GameActionMessage::summon("nowhere", 99, 1, 1);
         },
         "Card not found in hand (index: 99, id: nowhere)"},
        {"cast from a socket slot out of range",
         [](RemotePlayerFixture& f) {
             f.peerMainPhase();
             // This fits a 32-bit int but lies far beyond the slots: it must be turned away before
             // it is used as an index, and be quoted unchanged in the reason.
             return GameActionMessage{.action = "cast_from_socket", .slotIndex = 2'000'000'000};
         },
         "Invalid socket slot 2000000000"},
        {"cast from an empty socket slot",
         [](RemotePlayerFixture& f) {
             f.peerMainPhase();
             return GameActionMessage{.action = "cast_from_socket", .slotIndex = 3};
         },
         "No card in socket slot 3"},
        {"socket into a slot out of range",
         [](RemotePlayerFixture& f) {
             CardRef card = remoteCard("socket_white_051");
             f.peerMainPhase({card});
             // A negative slot has to be caught too, not just one that is too large.
             return GameActionMessage::socket(card->id, 0, -1, true);
         },
         "Failed to socket card"},
        {"equip onto an unknown unit",
         [](RemotePlayerFixture& f) {
             CardRef potion = remoteCard("item_health_potion");
             f.peerMainPhase({potion});
             GameActionMessage message{.action = "equip_item", .cardIndex = 0, .unitId = "ghost"};
             return message;
         },
         "Unit not found: ghost"},
        {"use an item of the local seat's unit",
         [](RemotePlayerFixture& f) {
             f.peerMainPhase();
             // The first unit put on the board gets number 100 whichever seat owns it, hence
             // player1_unit_100 in the reason.
             UnitRef theirs = f.put({.id = "theirs", .name = "Theirs", .itemSlots = 2}, Player::player1, {6, 6});
             return GameActionMessage{.action = "use_item", .unitId = theirs->instanceId, .slotIndex = 0};
         },
         "Not the remote player's unit: player1_unit_100"},
        {"demolish the local seat's wall",
         [](RemotePlayerFixture& f) {
             f.peerMainPhase();
             // The wall is real and its id correct; its owner is the ground for the refusal.
             const UnitRef& wall = f.state().getUnitAt(f.state().getWallPositions(Player::player1).front());
             return GameActionMessage{.action = "demolish_wall", .unitId = wall->instanceId};
         },
         "Not your wall"},
        {"demolish a wall by its cell outside the main phase",
         [](RemotePlayerFixture& f) {
             f.peerMainPhase();
             // Set after peerMainPhase, which would otherwise put the phase back; the wall and its
             // cell remain valid.
             f.state().phase = GamePhase::battlePhase;
             const Position cell = f.state().getWallPositions(Player::player2).front();
             return GameActionMessage{.action = "demolish_wall", .position = cell, .unitId = "peer_wall_7"};
         },
         "Not the remote player's turn"},  // this match has left the peer's main phase
        {"demolish the local seat's wall by its cell",
         [](RemotePlayerFixture& f) {
             f.peerMainPhase();
             // Naming a wall by its cell must not get round the check of its owner, so the reason
             // is the same as when it is named by id.
             const Position cell = f.state().getWallPositions(Player::player1).front();
             return GameActionMessage{.action = "demolish_wall", .position = cell, .unitId = "peer_wall_7"};
         },
         "Not your wall"},
        {"summon onto a cell off the board",
         [](RemotePlayerFixture& f) {
             f.peerMainPhase({remoteCard("unit_white_001")});
             // Both coordinates are off the board, one below 0 and one above 14, and the reason
             // repeats them as they were sent.
             return GameActionMessage::summon("unit_white_001", 0, -3, 400);
         },
         "Position off the board: (-3, 400)"},
        {"place the champion after set-up",
         [](RemotePlayerFixture& f) {
             f.peerMainPhase();
             return GameActionMessage::placeChampion(1, 7);
         },
         "Not in setup phase"},
        {"discard without ids",
         [](RemotePlayerFixture& f) {
             f.peerMainPhase({makeSpellCard()});
             GameActionMessage message{.action = "discard"};
             message.cardId = "";
             return message;
         },
         "Missing cardId for discard"},
        // The peer discards as the person does: in its own turn, at the end of its main phase, down to the
        // hand limit.
        {"discard in the other seat's turn",
         [](RemotePlayerFixture& f) {
             f.peerMainPhase(handOf({}, 8));
             // With 8 cards the discard would be due, so the refusal can come only from the seat
             // whose turn it is. The next row does the same for the phase.
             f.state().currentPlayer = Player::player1;
             return GameActionMessage{.action = "discard", .cardId = "filler0"};
         },
         "Not the remote player's turn"},
        {"discard in the battle phase",
         [](RemotePlayerFixture& f) {
             f.peerMainPhase(handOf({}, 8));
             f.state().phase = GamePhase::battlePhase;
             return GameActionMessage{.action = "discard", .cardId = "filler0"};
         },
         "Not the remote player's turn"},
        {"discard within the hand limit",
         [](RemotePlayerFixture& f) {
             // Six cards are exactly the limit, so there is no excess to discard.
             f.peerMainPhase(handOf({}, 6));
             return GameActionMessage{.action = "discard", .cardId = "filler0"};
         },
         "No cards to discard"},
        {"discard below the hand limit",
         [](RemotePlayerFixture& f) {
             f.peerMainPhase(handOf({}, 7));
             // Seven cards leave an excess of one, and two are named, hence "2 for 1". The whole
             // action is refused: not even the first card is taken, as the unchanged hand size
             // shows below.
             return GameActionMessage{.action = "discard", .cardId = "filler0,filler1"};
         },
         "Too many cards to discard (2 for 1)"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        RemotePlayerFixture f;
        const GameActionMessage message = row.prepare(f);
        // The figures are taken after prepare, which itself deals cards, fills sockets and changes
        // the phase; they must measure the message alone.
        const std::size_t handBefore = f.peer().hand.size();
        const int flowBefore = f.peer().flow;
        const std::size_t unitsBefore = f.state().unitsById.size();
        // Units are kept in two indexes, by id and by cell. Both are counted, since a half-done
        // action could change one and not the other.
        const std::size_t cellsBefore = f.state().unitsByPosition.size();
        // Writes each slot of both seats as the card id with on or off, or "-" when empty.
        // Including player1 shows it if the peer's switch reached the local seat's trigger.
        const auto socketsOf = [&f] {
            std::string text;
            for (const PlayerState* seat : {&f.state().player1, &f.state().player2})
                for (const auto& socket : seat->sockets)
                    text += socket ? socket->card->id + (socket->isEnabled ? " on," : " off,") : "-,";
            return text;
        };
        const std::string socketsBefore = socketsOf();
        f.apply(message, 4000);
        ASSERT_EQ(f.results().size(), 1u);
        EXPECT_EQ(f.results()[0].result, "invalid");
        if (!row.reason.empty()) {
            EXPECT_EQ(f.results()[0].reason, row.reason);
        }
        // An act that crosses the end of the match here is refused, but the copies have not parted on it.
        const std::string reason = f.results()[0].reason.value_or("");
        // The end of the match may be reached here before the peer's act arrives. That refusal has
        // its own line, and the line about parted copies must be absent; any other reason must
        // print the parting.
        EXPECT_TRUE(reason == "The match is over"
                        ? f.printed("[RemotePlayer] Refused after the end of the match here: " + message.action +
                                    " - " + reason) &&
                              !f.printed("[RemotePlayer] Copies parted: the peer's " + message.action +
                                         " is refused here: " + reason)
                        : f.printed("[RemotePlayer] Copies parted: the peer's " + message.action +
                                    " is refused here: " + reason));
        EXPECT_EQ(f.peer().hand.size(), handBefore);
        EXPECT_EQ(f.peer().flow, flowBefore);
        EXPECT_EQ(f.state().unitsById.size(), unitsBefore);
        EXPECT_EQ(f.state().unitsByPosition.size(), cellsBefore);
        EXPECT_EQ(socketsOf(), socketsBefore);
    }
}

// A card the peer is casting stays in its hand while the cast is shown, held by the cast: a discard of
// it waits for the cast, which takes the card to the pile once, and then finds it gone.
TEST(RemotePlayerActions, ACardBeingCastIsNotDiscardedDuringItsDisplay) {
    RemotePlayerFixture f;
    const CardRef spell = remoteCard("spell_neutral_sharpen_blade");
    // The spell and seven fillers make 8 cards, above the limit of 6, so the discard sent later is
    // not refused for want of an excess.
    f.peerMainPhase(handOf({spell}, 8));
    UnitRef ally = f.put({.id = "ally", .name = "Ally", .atk = 2}, Player::player2, {6, 6});
    f.apply(GameActionMessage::castSpell(spell->id, 0, {.targetUnitId = ally->instanceId}), 1000);
    // The test means something only if the cast is still being shown when the discard comes;
    // without this check it would pass just as well with the two actions one after the other.
    ASSERT_TRUE(f.game.activations().currentActivation());

    // Sent during the cast, with time enough for the cast to finish and for the waiting discard to
    // be judged after it.
    f.apply({.action = "discard", .cardId = spell->id}, 4000);
    const std::vector<ActionResultMessage> results = f.results();
    // Nothing was cleared between the two actions, so the list keeps the order of the answers: the
    // cast first, then the discard that waited for it.
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].action, "cast_spell");
    EXPECT_EQ(results[0].result, "success");
    EXPECT_EQ(results[1].action, "discard");
    EXPECT_EQ(results[1].result, "invalid");
    // After the cast 7 cards remain, still one too many, so the discard fails because its card is
    // gone and not because of the hand limit.
    EXPECT_EQ(results[1].reason, "Card not found in hand: " + spell->id);
    // Exactly one copy in the pile: cast and discard each taking the card there would make it two.
    EXPECT_EQ(std::count(f.peer().scrapPile.begin(), f.peer().scrapPile.end(), spell), 1);
    EXPECT_EQ(std::count(f.peer().hand.begin(), f.peer().hand.end(), spell), 0);
    EXPECT_EQ(f.peer().hand.size(), 7u);
}

TEST(RemotePlayerActions, WallNamedByItsCellLeavesBothBoardIndexes) {
    RemotePlayerFixture f;
    f.peerMainPhase();
    const Position cell = f.state().getWallPositions(Player::player2).front();
    // The id is read before the action, because once the wall is gone it can no longer be found
    // through its cell.
    const std::string id = f.state().getUnitAt(cell)->instanceId;
    f.apply({.action = "demolish_wall", .position = cell, .unitId = "peer_wall_7"});
    ASSERT_EQ(f.results().size(), 1u);
    EXPECT_EQ(f.results()[0].result, "success");
    EXPECT_EQ(f.state().getUnitAt(cell), nullptr);
    // A wall removed by cell but left in the index by id would still be found here, and would go
    // on counting as a unit of the peer.
    EXPECT_EQ(f.state().getUnitById(id), nullptr);
    EXPECT_EQ(f.state().log.back(), "Wall demolished at " + cell.toString());
}

// Unanswered (the peer's copy is answered by another), a refusal is still told plainly: the copies parted.
TEST(RemotePlayerActions, UnansweredRefusalsAreLoggedAsAParting) {
    RemotePlayerFixture f;
    f.peerMainPhase();
    // Switches off the answers, which leaves the printed lines as the one trace of a refusal; both
    // are checked below.
    f.remote->setSendsResults(false);
    f.apply({.action = "discard"});
    f.apply({.action = "teleport"});
    EXPECT_TRUE(f.sent.empty());
    EXPECT_TRUE(
        f.printed("[RemotePlayer] Copies parted: the peer's discard is refused here: Missing cardId for discard"));
    // An action of unknown name gets a line of its own and is not reported as a parting of the
    // copies.
    EXPECT_TRUE(f.printed("[RemotePlayer] Unknown action: teleport"));
}

// ---- Hostile input: what the peer's text can hold ----

TEST(RemotePlayerActions, HostileMessagesAreRefusedAndTheMatchGoesOn) {
    struct Case {
        std::string text;
        // True means that the text must decode and be refused later by the match. Empty leaves the
        // outcome open, as for 1e300 or 99999999999, numbers the reader may reject or convert;
        // either way the state must survive.
        std::optional<bool> readable;  // false: the reader refuses it before the remote player sees it
    };
    const std::vector<Case> cases = {
        {R"({"type":"game_action","action":"move","unit_id":"player2_unit_100"})", true},
        {R"({"type":"game_action","action":"move","unit_id":"player2_unit_100","to":{"row":6}})", false},
        {R"({"type":"game_action","action":"move","unit_id":7,"to":{"row":6,"col":7}})", false},
        {R"({"type":"game_action","action":"move","unit_id":"player2_unit_100","to":{"row":1e300,"col":2}})", {}},
        {R"({"type":"game_action","action":"cast_from_socket","slot_index":-9})", true},
        {R"({"type":"game_action","action":"summon","card_index":99999999999,"position":{"row":1,"col":1}})", {}},
        {R"({"type":"game_action","action":"attack","attacker_id":"nobody","defender_id":"nothing"})", true},
        {R"({"type":"game_action","action":"use_item","unit_id":"player2_unit_100","slot_index":2147483647})", true},
        {R"({"type":"game_action","action":"battle_ability","unit_id":"player2_unit_100","card_index":-5})", true},
        {R"({"type":"game_action","action":"place_castle","card_id":"castle","position":{"row":99,"col":0}})", true},
        {R"({"type":"game_action","action":{"nested":true}})", false},
        {R"({"type":"game_action"})", false},
        {R"([1,2,3])", false},
    };
    // One fixture serves all rows, unlike in the tables above: harm done by an early message would
    // carry on to the later ones and show in the final checks.
    RemotePlayerFixture f;
    f.peerMainPhase({makeSpellCard()});
    // As the first unit put, it gets the id player2_unit_100 that the texts name, so those
    // messages reach a real unit instead of failing at the lookup.
    UnitRef mine = f.put({.id = "mine", .name = "Mine"}, Player::player2, {6, 6});
    for (const Case& row : cases) {
        SCOPED_TRACE(row.text);
        std::optional<GameMessage> message;
        // Just the reader's own format error counts as a refusal. An exception of another type is
        // not caught and fails the test.
        try {
            message = GameMessage::decode(row.text);
        } catch (const JsonFormatError&) {
        }
        if (row.readable) {
            EXPECT_EQ(message.has_value(), *row.readable);
        }
        // Text that was refused leaves the message empty and is skipped; a decoded one is applied
        // only if it is a game action, the type that get asks for.
        if (message && message->is<GameActionMessage>())
            f.apply(message->get<GameActionMessage>(), 100);
    }
    for (const ActionResultMessage& result : f.results())
        EXPECT_EQ(result.result, "invalid") << result.action;
    // The very same unit must still stand on its cell, not merely some unit.
    EXPECT_EQ(f.state().getUnitAt({6, 6}), mine);
    EXPECT_EQ(f.peer().hand.size(), 1u);
    // Hand and flow are as they were dealt, one card and 10, so no message was partly paid for
    // before it was refused.
    EXPECT_EQ(f.peer().flow, 10);
}

}  // namespace
}  // namespace quorvane::testing
