/*
 * Checks that a refused action leaves the match untouched and names its reason. A table of cases,
 * each arranged on a fresh copy of one starting board, is put to the game's check and apply, and
 * then, where a case has a message form, sent as the peer's message. Both runs take a digest of
 * the state once the case is arranged and compare it after the refusal, so a case must finish its
 * setup before that point. The later tests take up what the table does not hold: a zone with no
 * free cell, a cell held by an unseen unit, a play sent while effects still run, and the damage
 * kind that strikes.
 */
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QCoro/QCoroTask>

#include "foundation/task_guard.h"
#include "model/card_stats.h"
#include "model/seat_sight.h"
#include "model/socketed_card.h"
#include "remote_player_fixture.h"
#include "support/match_digest.h"
#include "support/unit_fixtures.h"
#include "support/virtual_time.h"

// Refused actions through the match's one door, and the same actions sent by the network peer: each is
// refused with its reason and leaves the whole match as it was.

namespace quorvane::testing {
namespace {

using CardRef = std::shared_ptr<const CardModel>;

// The board every case starts from: the peer (player 2) has a unit beside one of the local seat's and
// another far away; both seats hold a card in socket slot 0, and only the local seat one in slot 1.
struct DoorBoard {
    // Stands at {6, 6}, one row from `theirs` at {7, 6} and three columns from `far` at {6, 9}.
    // With a move and an attack range of 1 it can strike the first and not the second.
    UnitRef mine;
    UnitRef theirs;
    UnitRef far;
    CardRef spell = makeSpellCard(2, "neutral", "spell_door");
    CardRef unitCard = makeUnitCard({.id = "unit_door", .name = "Door Unit"});
    CardRef socketCard = packagedCard("minor_arcana/socket_white_051");

    // Stands at {9, 9}, three rows from `far` at {6, 9}, which is the full reach of its magic.
    // Moving either unit changes what the damage kind cases prove.
    UnitRef archer;

    // Runs before a case's own arrangement, so phase, turn and hand are still to be set when it
    // ends.
    explicit DoorBoard(RemotePlayerFixture& f) {
        mine = f.put({.id = "mine",
                      .name = "Mine",
                      .atk = 4,
                      .move = 1,
                      .attackRange = 1,
                      .manifestAtk = {{"slash", 4}},
                      .basicAttackManifests = {"slash"}},
                     Player::player2, {6, 6});
        theirs = f.put({.id = "theirs", .name = "Theirs"}, Player::player1, {7, 6});
        far = f.put({.id = "far", .name = "Far"}, Player::player1, {6, 9});
        // Slash reaches the next cell, magic three cells: `far` only by magic.
        archer = f.put(makeSlashAndMagicArcherCard(), Player::player2, {9, 9});
        // The peer's slot 1 stays empty and slot 2 free: the empty socket cases need the first,
        // and the socketing and cultist cases use the second.
        f.peer().sockets[0] =
            SocketedCard("p2_socket", packagedCard("minor_arcana/spell_neutral_sharpen_blade"), Player::player2, 0, 1);
        f.state().player1.sockets[0] = SocketedCard(
            "p1_socket_0", packagedCard("minor_arcana/spell_neutral_sharpen_blade"), Player::player1, 0, 1);
        // Filled for this seat alone, so that a lookup in the wrong seat's sockets would find a
        // card where the peer's slot 1 must be reported empty.
        f.state().player1.sockets[1] = SocketedCard(
            "p1_socket_1", packagedCard("minor_arcana/spell_neutral_sharpen_blade"), Player::player1, 1, 1);
        f.state().player1.flow = 10;
    }
};

// One refused action: how the match stands when it comes, the action through the door and as the
// peer's message (none where the peer's message takes another road), and the refusal each gets.
struct RefusedCase {
    std::string name;
    // Called once for each match, after the board is built and before the digest is taken;
    // whatever it changes belongs to the "before" state.
    std::function<void(RemotePlayerFixture&, DoorBoard&)> arrange;
    // A function and not a stored value, because the instance ids and cards it names exist only
    // once a board has been built. It is called twice in one match, for the dry run and for the
    // act, so it must not change the board.
    std::function<GameAction(DoorBoard&)> action;
    // Left null, it makes the message test pass over the row, and `peerReason` is then never read.
    std::function<GameActionMessage(DoorBoard&)> message;
    // Compared only for actions through the door; the peer's result is checked by its words.
    RefusalKind kind;
    std::string reason;      // through the door
    std::string peerReason;  // in the peer's "action_result"
};

// The order of the hand matters: the spell is at position 0, the unit card at 1 and the socket
// card at 2, and the messages name these positions beside the card ids.
void peerMain(RemotePlayerFixture& f, DoorBoard& b) {
    f.peerMainPhase({b.spell, b.unitCard, b.socketCard});
}

void peerBattle(RemotePlayerFixture& f, DoorBoard& b) {
    f.peerBattleTurn(b.mine);
}

void peerArcherBattle(RemotePlayerFixture& f, DoorBoard& b) {
    f.peerBattleTurn(b.archer);
}

// The peer's main phase with two cards more in hand than the hand limit allows.
void peerOverHandLimit(RemotePlayerFixture& f, DoorBoard& b) {
    peerMain(f, b);
    // Starts from the three cards just dealt and adds the same spell until the hand holds the
    // limit plus two, so the hand has many entries with one card id.
    while (f.peer().hand.size() < PlayerState::kHandLimit + 2)
        f.peer().hand.push_back(b.spell);
}

// Row 4 lies outside the peer's zone, which `fillPeerZone` takes as rows 0 to 2 and columns 5 to
// 9.
constexpr Position kOutOfPeerZone{4, 6};
// The last row and first column of that zone, so a legal target for a summon as far as the zone
// goes.
constexpr Position kInPeerZone{2, 5};

// An invisible unit of the local seat on the cell: the peer's seat cannot know it is there.
UnitRef hideLocalUnitAt(RemotePlayerFixture& f, Position cell) {
    const UnitRef shade = f.put({.id = "unit_shade", .name = "Shade"}, Player::player1, cell);
    shade->addStatusEffect("Invisible");
    // Sight is worked out again after the status is added; a view computed earlier would not take
    // the invisibility into account.
    calculateVision(f.state(), Player::player2);
    // Guards the premise of the callers: if the seat did know of the unit, their refusals would
    // prove nothing about hidden ones.
    EXPECT_FALSE(SeatSight(f.state(), Player::player2).knowsAnyCellOf(*shade));
    return shade;
}

// Every free cell of the peer's deployment zone holds one of its units.
void fillPeerZone(RemotePlayerFixture& f) {
    // Three rows of five columns, 15 cells in all. Cells already taken are skipped, so units put
    // there earlier keep their place.
    for (int row = 0; row <= 2; ++row)
        for (int col = 5; col <= 9; ++col)
            if (!f.state().getUnitAt({row, col}))
                f.put({.id = "unit_filler", .name = "Filler"}, Player::player2, {row, col});
}

// Several cards travel in the one `cardId` field, joined by commas: "a,b" names two cards, and ","
// names none but empty ids.
GameActionMessage discardMessage(const std::string& ids) {
    GameActionMessage discard;
    discard.action = "discard";
    discard.cardId = ids;
    return discard;
}

const std::vector<RefusedCase>& refusedCases() {
    using namespace game_action;
    // Being constexpr, it can be read in the lambdas below without a capture.
    constexpr Player peer = Player::player2;
    // Built once and shared by both table tests. The rows take the fixture and the board as
    // arguments and keep nothing of them, so one case cannot leak into the next.
    static const std::vector<RefusedCase> cases = {
        {"out of turn",
         [](RemotePlayerFixture& f, DoorBoard& b) {
             peerMain(f, b);
             f.state().currentPlayer = Player::player1;
         },
         [](DoorBoard& b) {
             return CastSpell{peer, b.spell};
         },
         [](DoorBoard& b) { return GameActionMessage::castSpell(b.spell->id, 0); }, RefusalKind::notYourTurn,
         "Not your turn", "Not the remote player's turn"},
        {"another seat's unit", peerBattle,
         [](DoorBoard& b) {
             // The target cell is free and one row from the unit at {7, 6}, so ownership is what
             // stands in the way. The peer's reason spells out the unit's instance id, which ties
             // it to the id `theirs` receives when the board is built.
             return Move{peer, b.theirs->instanceId, {8, 6}};
         },
         [](DoorBoard& b) { return GameActionMessage::move(b.theirs->instanceId, 8, 6); }, RefusalKind::notYourUnit,
         "Not your unit", "Not the remote player's unit: player1_unit_101"},
        {"a move beyond reach", peerBattle,
         [](DoorBoard& b) {
             // From {6, 6} this is three rows and three columns away, for a unit that moves 1.
             return Move{peer, b.mine->instanceId, {3, 3}};
         },
         [](DoorBoard& b) { return GameActionMessage::move(b.mine->instanceId, 3, 3); }, RefusalKind::outOfReach,
         "Cannot move unit there", "Cannot move unit there"},
        {"an attack out of range", peerBattle,
         [](DoorBoard& b) {
             return Attack{peer, b.mine->instanceId, b.far->instanceId};
         },
         [](DoorBoard& b) { return GameActionMessage::attack(b.mine->instanceId, b.far->instanceId); },
         RefusalKind::outOfRange, "Cannot attack", "Cannot attack"},
        {"an attack on the seat's own unit", peerBattle,
         [](DoorBoard& b) {
             return Attack{peer, b.mine->instanceId, b.mine->instanceId};
         },
         [](DoorBoard& b) { return GameActionMessage::attack(b.mine->instanceId, b.mine->instanceId); },
         RefusalKind::rule, "Cannot attack your own units", "Cannot attack your own units"},
        {"a second attack in one battle turn",
         [](RemotePlayerFixture& f, DoorBoard& b) {
             peerBattle(f, b);
             // The target is next to the attacker and in range, which leaves the spent attack as
             // the ground for refusal.
             b.mine->hasAttacked = true;
         },
         [](DoorBoard& b) {
             return Attack{peer, b.mine->instanceId, b.theirs->instanceId};
         },
         [](DoorBoard& b) { return GameActionMessage::attack(b.mine->instanceId, b.theirs->instanceId); },
         RefusalKind::alreadyActed, "Unit has already attacked this turn", "Unit has already attacked this turn"},
        {"an attack naming a damage kind the unit lacks", peerBattle,
         [](DoorBoard& b) {
             // Slash would reach this neighbour. The refusal shows that a named kind the unit
             // lacks is not quietly replaced by one it has.
             return Attack{peer, b.mine->instanceId, b.theirs->instanceId, "fire"};
         },
         [](DoorBoard& b) { return GameActionMessage::attack(b.mine->instanceId, b.theirs->instanceId, "fire"); },
         RefusalKind::outOfRange, "Target out of fire range", "Target out of fire range"},
        {"an attack naming a damage kind that does not reach the target", peerArcherBattle,
         [](DoorBoard& b) {
             // Magic would reach `far` from here, three cells away, and slash would not; the named
             // kind is held to even though another would do.
             return Attack{peer, b.archer->instanceId, b.far->instanceId, "slash"};
         },
         [](DoorBoard& b) { return GameActionMessage::attack(b.archer->instanceId, b.far->instanceId, "slash"); },
         RefusalKind::outOfRange, "Target out of slash range", "Target out of slash range"},
        {"a cast from a socket slot the acting seat has not filled", peerMain,
         [](DoorBoard&) {
             return CastFromSocket{peer, 1};
         },
         [](DoorBoard&) { return GameActionMessage{.action = "cast_from_socket", .slotIndex = 1}; },
         RefusalKind::emptySocket, "No card in that socket", "No card in socket slot 1"},
        {"a placement after a cast that never happened", peerMain,
         [](DoorBoard& b) {
             // The peer's side of this case is an ordinary summon of an id it does not hold, with
             // no hand position, which is why its reason speaks of the hand and prints a null
             // index.
             return PlaceAfterCast{peer, b.unitCard, {1, 7}};
         },
         [](DoorBoard&) { return GameActionMessage::summon("unit_never_cast", std::nullopt, 1, 7); },
         RefusalKind::nothingToPlace, "No unit waiting to be placed",
         "Card not found in hand (index: null, id: unit_never_cast)"},
        {"the other seat's Flow",
         [](RemotePlayerFixture& f, DoorBoard& b) {
             peerMain(f, b);
             f.state().currentPlayer = Player::player1;
         },
         [](DoorBoard&) {
             // The peer's slot 0 does hold a card, so the refusal must come from the turn and not
             // from an empty socket.
             return CastFromSocket{peer, 0};
         },
         [](DoorBoard&) { return GameActionMessage{.action = "cast_from_socket", .slotIndex = 0}; },
         RefusalKind::notYourTurn, "Not your turn", "Not the remote player's turn"},
        {"socketing in the battle phase",
         [](RemotePlayerFixture& f, DoorBoard& b) {
             peerMain(f, b);
             f.state().phase = GamePhase::battlePhase;
         },
         [](DoorBoard& b) {
             // The two roads word this differently: the door names the phase, while the peer's
             // message is turned away as not being its turn.
             return Socket{peer, b.socketCard, 2};
         },
         [](DoorBoard& b) { return GameActionMessage::socket(b.socketCard->id, 2, 2, false); }, RefusalKind::wrongPhase,
         "Can only socket cards during Main Phase", "Not the remote player's turn"},
        {"a card not in hand", peerMain,
         [](DoorBoard&) {
             // A new card object that was never dealt. The message also gives position 7, past the
             // three cards in hand, so neither the position nor the id can find a card.
             return CastSpell{peer, makeSpellCard(1, "neutral", "spell_elsewhere")};
         },
         [](DoorBoard&) { return GameActionMessage::castSpell("spell_elsewhere", 7); }, RefusalKind::notInHand,
         "Card not in hand", "Card not found in hand (index: 7, id: spell_elsewhere)"},
        {"a unit id that does not exist", peerBattle,
         [](DoorBoard&) {
             return Move{peer, "player2_unit_404", {5, 6}};
         },
         [](DoorBoard&) { return GameActionMessage::move("player2_unit_404", 5, 6); }, RefusalKind::unknownUnit,
         "Unit not found: player2_unit_404", "Unit not found: player2_unit_404"},
        {"an end of the main phase out of turn",
         [](RemotePlayerFixture& f, DoorBoard& b) {
             peerMain(f, b);
             f.state().currentPlayer = Player::player1;
         },
         [](DoorBoard&) { return EndPhase{peer}; }, nullptr, RefusalKind::notYourTurn, "Not your turn", ""},
        {"a discard of a card not in hand", peerOverHandLimit,
         [](DoorBoard&) {
             return Discard{peer, {makeSpellCard(1, "neutral", "spell_elsewhere")}};
         },
         [](DoorBoard&) { return discardMessage("spell_elsewhere"); }, RefusalKind::notInHand, "Card not in hand",
         "Card not found in hand: spell_elsewhere"},
        {"a discard naming a card of the hand and one that is not", peerOverHandLimit,
         [](DoorBoard& b) {
             // The first card is in hand and the second is not. The unchanged digest proves the
             // discard is judged whole, with the first card still held after the refusal.
             return Discard{peer, {b.spell, makeSpellCard(1, "neutral", "spell_elsewhere")}};
         },
         [](DoorBoard& b) { return discardMessage(b.spell->id + ",spell_elsewhere"); }, RefusalKind::notInHand,
         "Card not in hand", "Card not found in hand: spell_elsewhere"},
        {"an empty discard", peerOverHandLimit,
         [](DoorBoard&) {
             // The door is given an empty list, the peer's message a lone comma, so one is refused
             // for choosing nothing and the other for an empty id.
             return Discard{peer, {}};
         },
         [](DoorBoard&) { return discardMessage(","); }, RefusalKind::rule, "No cards chosen to discard",
         "Empty card id in discard"},
        {"an empty discard by hand position", peerOverHandLimit,
         [](DoorBoard&) {
             return DiscardAt{peer, {}};
         },
         nullptr, RefusalKind::rule, "No cards chosen to discard", ""},
        {"a discard by a position past the hand", peerOverHandLimit,
         [](DoorBoard&) {
             // Position 0 is valid and 99 is not; as with cards given by name, one bad entry
             // refuses the whole discard.
             return DiscardAt{peer, {0, 99}};
         },
         nullptr, RefusalKind::notInHand, "No such card in hand", ""},
        {"a discard naming one position twice", peerOverHandLimit,
         [](DoorBoard&) {
             return DiscardAt{peer, {1, 1}};
         },
         nullptr, RefusalKind::rule, "A card was chosen twice", ""},
        {"a discard by position within the hand limit", peerMain,
         [](DoorBoard&) {
             // Three cards are within the hand limit, so even a valid position is refused.
             return DiscardAt{peer, {0}};
         },
         nullptr, RefusalKind::rule, "No cards to discard", ""},
        {"a chosen discard in the battle phase", peerBattle,
         [](DoorBoard&) {
             return DiscardChosen{peer, 0};
         },
         nullptr, RefusalKind::wrongPhase, "Can only discard in your main phase", ""},
        {"a chosen discard by a position past the hand", peerMain,
         [](DoorBoard&) {
             return DiscardChosen{peer, 99};
         },
         nullptr, RefusalKind::notInHand, "No such card in hand", ""},
        {"a chosen discard by the seat out of turn", peerMain,
         [](DoorBoard&) {
             // Here the acting seat is the local one, while the arrangement gives the turn to the
             // peer.
             return DiscardChosen{Player::player1, 0};
         },
         nullptr, RefusalKind::notYourTurn, "Not your turn", ""},
        {"scrapping a socket card in the battle phase", peerBattle,
         [](DoorBoard&) {
             return ScrapSocket{peer, 0};
         },
         nullptr, RefusalKind::wrongPhase, "Can only cast from socket during Main Phase", ""},
        {"scrapping an empty socket slot", peerMain,
         [](DoorBoard&) {
             return ScrapSocket{peer, 1};
         },
         nullptr, RefusalKind::emptySocket, "No card in that socket", ""},
        {"scrapping the other seat's socket card out of turn",
         [](RemotePlayerFixture& f, DoorBoard& b) {
             peerMain(f, b);
             f.state().currentPlayer = Player::player1;
         },
         [](DoorBoard&) {
             // Slot 0 is filled for both seats, so whichever seat's socket were looked at, a
             // missing card could not explain the refusal.
             return ScrapSocket{peer, 0};
         },
         nullptr, RefusalKind::notYourTurn, "Not your turn", ""},
        {"a pass with no response window open", peerMain, [](DoorBoard&) { return PassPriority{peer}; }, nullptr,
         RefusalKind::wrongPhase, "No response window is open", ""},
        {"a response effect with no response window open", peerMain,
         [](DoorBoard&) {
             return UseResponse{peer, 0};
         },
         nullptr, RefusalKind::wrongPhase, "No response window is open", ""},
        {"the end of a standby phase in the main phase", peerMain, [](DoorBoard&) { return EndStandby{peer}; }, nullptr,
         RefusalKind::wrongPhase, "Not in Standby Phase", ""},
        {"the end of a standby phase that does not wait",
         [](RemotePlayerFixture& f, DoorBoard& b) {
             peerMain(f, b);
             // Only the phase is changed; nothing has made the standby phase wait, which sets this
             // case apart from the one before it, refused for the phase itself.
             f.state().phase = GamePhase::standbyPhase;
         },
         [](DoorBoard&) { return EndStandby{peer}; }, nullptr, RefusalKind::rule, "The standby phase is not waiting",
         ""},
        {"the resolution of a play when none is shown", peerMain, [](DoorBoard&) { return ResolveActivation{peer}; },
         nullptr, RefusalKind::rule, "No active activation", ""},
        {"the resolution of the other seat's play",
         [](RemotePlayerFixture& f, DoorBoard& b) {
             peerMain(f, b);
             f.state().currentPlayer = Player::player1;
             f.state().player1.hand = {b.spell};
             // A null result means the activation was accepted, so the local seat's spell is now
             // shown. A failed ASSERT here leaves only this lambda, and the test body goes on.
             ASSERT_EQ(GameManagerProbe::startCardActivation(f.game, b.spell), std::nullopt);
         },
         [](DoorBoard&) { return ResolveActivation{peer}; }, nullptr, RefusalKind::notYourTurn, "Not your activation",
         ""},
        {"the end of the mulligan after it", peerMain, [](DoorBoard&) { return EndMulligan{peer}; }, nullptr,
         RefusalKind::wrongPhase, "Not in mulligan phase", ""},
        {"a shown move of another seat's unit", peerBattle,
         [](DoorBoard& b) {
             return AnimatedMove{peer, b.theirs->instanceId, {8, 6}};
         },
         nullptr, RefusalKind::notYourUnit, "Not your unit", ""},
        {"a shown move onto an occupied cell", peerBattle,
         [](DoorBoard& b) {
             // The cell is {7, 6}, one step from the mover and within its move of 1, so it is
             // refused for being occupied and not for distance.
             return AnimatedMove{peer, b.mine->instanceId, b.theirs->position};
         },
         nullptr, RefusalKind::rule, "Cannot move unit there", ""},
        {"a shown move in the main phase", peerMain,
         [](DoorBoard& b) {
             // The cell is free and one row away, which leaves the phase as the obstacle.
             return AnimatedMove{peer, b.mine->instanceId, {5, 6}};
         },
         nullptr, RefusalKind::wrongPhase, "Can only move units during Battle Phase", ""},
        {"abandoning a match that is over",
         [](RemotePlayerFixture& f, DoorBoard& b) {
             peerMain(f, b);
             f.state().phase = GamePhase::gameOver;
         },
         [](DoorBoard&) {
             return Abandon{peer, "gone"};
         },
         nullptr, RefusalKind::wrongPhase, "The match is over", ""},
        {"a summon aimed out of its zone where an unseen unit stands",
         [](RemotePlayerFixture& f, DoorBoard& b) {
             peerMain(f, b);
             hideLocalUnitAt(f, kOutOfPeerZone);
         },
         [](DoorBoard& b) {
             // The answer must be the plain zone rule. Any other words would tell the peer that
             // something stands on a cell it sees as empty.
             return Summon{peer, b.unitCard, {.targetPosition = kOutOfPeerZone}};
         },
         [](DoorBoard& b) {
             return GameActionMessage::summon(b.unitCard->id, 1, kOutOfPeerZone.row, kOutOfPeerZone.col);
         },
         RefusalKind::rule, "Can only place units in your deployment zone",
         "Can only place units in your deployment zone"},
        {"a discard by the seat whose turn it is not",
         [](RemotePlayerFixture& f, DoorBoard& b) {
             peerOverHandLimit(f, b);
             f.state().currentPlayer = Player::player1;
         },
         [](DoorBoard& b) {
             // The card is in hand and the hand is over its limit, so only the turn is wrong; the
             // door reports that as a wrong phase.
             return Discard{peer, {b.spell}};
         },
         [](DoorBoard& b) { return discardMessage(b.spell->id); }, RefusalKind::wrongPhase,
         "Can only discard at the end of your main phase", "Not the remote player's turn"},
    };
    return cases;
}

// Each row gets its own fixture and board. The dry run goes first, with a digest check of its own,
// so that a change it made is not blamed on the act.
TEST(GameActionDoor, RefusedActionsChangeNothingAndSayWhy) {
    for (const RefusedCase& row : refusedCases()) {
        SCOPED_TRACE(row.name);
        RemotePlayerFixture f;
        DoorBoard board(f);
        row.arrange(f, board);
        const std::string before = matchDigest(f.state());
        // True only for the row that starts the other seat's play. The activation is compared on
        // its own after the act, so a refusal may neither open one nor close the one shown.
        const bool shown = f.game.activations().currentActivation().has_value();

        // The dry run gives the same refusal, and changes nothing either.
        const std::optional<ActionRefusal> dry = f.game.check(row.action(board));
        // Stops before an empty optional is read; as a fatal failure it also ends the test, so
        // later rows do not run.
        ASSERT_TRUE(dry);
        EXPECT_EQ(dry->kind, row.kind);
        EXPECT_EQ(dry->reason, row.reason);
        EXPECT_EQ(matchDigest(f.state()), before);

        const ActionResult result = f.game.apply(row.action(board));

        ASSERT_TRUE(result.refusal);
        EXPECT_EQ(result.refusal->kind, row.kind);
        EXPECT_EQ(result.refusal->reason, row.reason);
        // A refused action must hand back no sequence to run, since nothing was started.
        EXPECT_FALSE(result.sequence);
        EXPECT_EQ(matchDigest(f.state()), before);
        EXPECT_EQ(f.game.activations().currentActivation().has_value(), shown);
    }
}

// Checks the peer's road by its reply: exactly one result, marked invalid, with the reason that
// road gives, which may differ from the door's.
TEST(GameActionDoor, ThePeersMessagesMeetTheSameRefusals) {
    for (const RefusedCase& row : refusedCases()) {
        if (!row.message)
            continue;
        SCOPED_TRACE(row.name);
        RemotePlayerFixture f;
        DoorBoard board(f);
        row.arrange(f, board);
        const std::string before = matchDigest(f.state());

        f.apply(row.message(board), 4000);

        ASSERT_EQ(f.results().size(), 1u);
        EXPECT_EQ(f.results()[0].result, "invalid");
        EXPECT_EQ(f.results()[0].reason, row.peerReason);
        EXPECT_EQ(matchDigest(f.state()), before);
        // No row with a message opens an activation while being arranged, so none may be open
        // afterwards.
        EXPECT_FALSE(f.game.activations().currentActivation());
    }
}

// A unit card whose seat has no free cell in its zone is refused before anything is paid, in Summon's words,
// whichever way it comes: from the hand, from a socket slot, by a spell play naming it, or in the peer's frame
// of either cast.
TEST(GameActionDoor, AUnitWithNoFreeCellIsRefusedBeforeAnyPrice) {
    constexpr int kSlot = 2;
    // One road by which the unit card can come into play, with the act for the door and, if there
    // is one, the peer's frame.
    struct Way {
        const char* name;
        std::function<GameAction(const CardRef&)> act;
        std::function<GameActionMessage(const CardRef&)> message;  // none: the act alone
    };
    const std::vector<Way> ways{
        {"summoned from the hand",
         [](const CardRef& card) {
             return game_action::Summon{Player::player2, card};
         },
         nullptr},
        {"cast from its socket slot",
         [](const CardRef&) {
             return game_action::CastFromSocket{Player::player2, kSlot};
         },
         [](const CardRef&) { return GameActionMessage{.action = "cast_from_socket", .slotIndex = kSlot}; }},
        {"named by a spell play",
         [](const CardRef& card) {
             return game_action::CastSpell{Player::player2, card};
         },
         [](const CardRef& card) { return GameActionMessage::castSpell(card->id, 0); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // Both passes build the match anew, so a price wrongly taken in one cannot hide in the
        // other.
        for (const bool byFrame : {false, true}) {
            if (byFrame && !way.message)
                continue;
            SCOPED_TRACE(byFrame ? "the peer's frame" : "through the door");
            RemotePlayerFixture f;
            DoorBoard board(f);
            // `CardRef` points to a const card, so the cost is set through the callback while the
            // card is still being made. A cost above zero is needed for the check on Flow to mean
            // anything.
            const CardRef cultist =
                makeUnitCard({.id = "unit_cultist", .name = "Cultist"}, [](CardModel& card) { card.cost = 2; });
            f.peerMainPhase({cultist});
            // The same card lies in the hand at position 0 and in slot 2, so one arrangement
            // serves all three ways.
            f.peer().sockets[kSlot] = SocketedCard("p2_cultist", cultist, Player::player2, kSlot, 1);
            fillPeerZone(f);
            const std::string before = matchDigest(f.state());
            const std::string nowhere = "No valid placement positions for Cultist";

            if (byFrame) {
                f.apply(way.message(cultist), 4000);
                ASSERT_EQ(f.results().size(), 1u);
                EXPECT_EQ(f.results()[0].result, "invalid");
                EXPECT_EQ(f.results()[0].reason, nowhere);
            } else {
                EXPECT_EQ(f.game.check(way.act(cultist))->reason, nowhere);
                EXPECT_EQ(f.game.apply(way.act(cultist)).error(), nowhere);
            }
            EXPECT_EQ(matchDigest(f.state()), before);
            // The full 10 is still there; had the card been paid for, 8 would be left.
            EXPECT_EQ(f.peer().flow, 10);
            // A cast that got as far as leaving its unit to be placed would show up here.
            EXPECT_TRUE(f.peer().cardsAwaitingPlacement.empty());
            EXPECT_FALSE(f.game.activations().currentActivation());
        }
    }
}

// A unit aimed at a cell of its zone where a unit its seat could not see stands: the dry run, judging as the seat
// knows the board, takes it; the act meets the unit and refuses in words that do not tell what stands there, and
// takes nothing, the peer's frame alike.
TEST(GameActionDoor, AUnitAimedAtAnUnseenUnitIsRefusedWithoutNamingItAndCostsNothing) {
    for (const bool byFrame : {false, true}) {
        SCOPED_TRACE(byFrame ? "the peer's frame" : "through the door");
        RemotePlayerFixture f;
        DoorBoard board(f);
        peerMain(f, board);
        hideLocalUnitAt(f, kInPeerZone);
        const game_action::Summon summon{Player::player2, board.unitCard, {.targetPosition = kInPeerZone}};
        const std::string before = matchDigest(f.state());

        // No refusal is expected: the dry run may not reveal the hidden unit, so it has to accept
        // what the act will then refuse.
        EXPECT_FALSE(f.game.check(summon));
        if (byFrame) {
            f.apply(GameActionMessage::summon(board.unitCard->id, 1, kInPeerZone.row, kInPeerZone.col), 4000);
            ASSERT_EQ(f.results().size(), 1u);
            EXPECT_EQ(f.results()[0].reason, kUnseenOccupantRefusal);
        } else {
            const ActionResult result = f.game.apply(summon);
            EXPECT_EQ(result.error(), kUnseenOccupantRefusal);
            // The flag must be false, in keeping with the digest and with the three cards still in
            // hand below.
            EXPECT_FALSE(result.refusalTakes);
        }
        EXPECT_EQ(matchDigest(f.state()), before);
        EXPECT_EQ(f.peer().hand.size(), 3u);
    }
}

// Stands in for a spell's effects. The coroutine keeps a reference to the clock's owner, so that
// object has to outlive the task.
QCoro::Task<void> spellPause(VirtualTime& time, std::int64_t ms) {
    co_await time.clock().delay(ms);
}

// A spell's effects pause by each copy's own clock: until they have ended, the door takes no further play of
// the seat, and the peer's play waits for them instead of landing inside them.
TEST(GameActionDoor, APlayWaitsUntilTheLastSpellHasResolved) {
    RemotePlayerFixture f;
    DoorBoard board(f);
    // Two copies are dealt: one for the peer's delayed play, the other to show that the door is
    // open again afterwards.
    f.peerMainPhase({board.spell, board.spell});
    spawnDetached(GameManagerProbe::turns(f.game).runPlayEffects(spellPause(f.time, 400)), "test");
    // No time passes, so the whole pause of 400 ms is still ahead when the digest is taken.
    f.advance(0);
    const std::string before = matchDigest(f.state());

    EXPECT_EQ(f.game.check(game_action::CastSpell{Player::player2, board.spell})->reason,
              "The last spell is still resolving");
    const ActionResult early = f.game.apply(game_action::CastSpell{Player::player2, board.spell});
    ASSERT_TRUE(early.refusal);
    EXPECT_EQ(early.refusal->kind, RefusalKind::rule);
    EXPECT_EQ(early.refusal->reason, "The last spell is still resolving");
    EXPECT_EQ(matchDigest(f.state()), before);

    // 100 falls short of the 400 ms pause, so the play must still be waiting, with no result sent
    // and both cards in hand.
    f.apply(GameActionMessage::castSpell(board.spell->id, 0), 100);
    EXPECT_TRUE(f.results().empty()) << "the peer's play waits for the effects";
    EXPECT_EQ(f.peer().hand.size(), 2u);

    // Goes well past the end of the pause, so the waiting play is taken up and leaves the hand
    // with one card.
    f.advance(4000);
    ASSERT_EQ(f.results().size(), 1u);
    EXPECT_EQ(f.results()[0].result, "success") << f.results()[0].reason.value_or("");
    EXPECT_EQ(f.peer().hand.size(), 1u);
    EXPECT_FALSE(f.game.check(game_action::CastSpell{Player::player2, board.spell}));
    EXPECT_FALSE(f.game.apply(game_action::CastSpell{Player::player2, board.spell}).refusal);
}

// The kind named by any seat is the kind that strikes, once it reaches the target; the unit's best kind in
// reach is taken when none is named.
TEST(GameActionDoor, ANamedDamageKindThatReachesIsTheKindThatStrikes) {
    // With no kind named, magic must still be picked, as slash does not reach `far`; both passes
    // therefore expect the same damage.
    for (const std::optional<std::string>& named :
         {std::optional<std::string>("magic"), std::optional<std::string>()}) {
        SCOPED_TRACE(named.value_or("none named"));
        RemotePlayerFixture f;
        DoorBoard board(f);
        f.peerBattleTurn(board.archer);
        ActionResult started =
            f.game.apply(game_action::Attack{Player::player2, board.archer->instanceId, board.far->instanceId, named});
        ASSERT_TRUE(started.applied()) << started.error().value_or("");
        // The attack runs on after apply returns, and the hit points are read only once it has
        // finished. The result is moved away here, so it has to be checked before this line.
        EXPECT_EQ(runTask(ActionResult::finish(std::move(started))), std::nullopt);
        // Magic takes 5 of the target's 10 hit points.
        EXPECT_EQ(board.far->currentHp, 10 - 5);
    }
}

}  // namespace
}  // namespace quorvane::testing
