#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "remote_player_fixture.h"
#include "support/match_digest.h"

// Refused actions through the match's one door, and the same actions sent by the network peer: each is
// refused with its reason and leaves the whole match as it was.

namespace quorvane::testing {
namespace {

using CardRef = std::shared_ptr<const CardModel>;

// The board every case starts from: the peer (player 2) has a unit beside one of the local seat's and
// another far away; both seats hold a card in socket slot 0, and only the local seat one in slot 1.
struct DoorBoard {
    UnitRef mine;
    UnitRef theirs;
    UnitRef far;
    CardRef spell = makeSpellCard(2, "neutral", "spell_door");
    CardRef unitCard = makeUnitCard({.id = "unit_door", .name = "Door Unit"});
    CardRef socketCard = packagedCard("minor_arcana/socket_white_051");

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
        f.peer().sockets[0] =
            SocketedCard("p2_socket", packagedCard("minor_arcana/spell_neutral_sharpen_blade"), Player::player2, 0, 1);
        f.state().player1.sockets[0] = SocketedCard(
            "p1_socket_0", packagedCard("minor_arcana/spell_neutral_sharpen_blade"), Player::player1, 0, 1);
        f.state().player1.sockets[1] = SocketedCard(
            "p1_socket_1", packagedCard("minor_arcana/spell_neutral_sharpen_blade"), Player::player1, 1, 1);
        f.state().player1.flow = 10;
    }
};

// One refused action: how the match stands when it comes, the action through the door and as the
// peer's message (none where the peer's message takes another road), and the refusal each gets.
struct RefusedCase {
    std::string name;
    std::function<void(RemotePlayerFixture&, DoorBoard&)> arrange;
    std::function<GameAction(DoorBoard&)> action;
    std::function<GameActionMessage(DoorBoard&)> message;
    RefusalKind kind;
    std::string reason;      // through the door
    std::string peerReason;  // in the peer's "action_result"
};

void peerMain(RemotePlayerFixture& f, DoorBoard& b) {
    f.peerMainPhase({b.spell, b.unitCard, b.socketCard});
}

void peerBattle(RemotePlayerFixture& f, DoorBoard& b) {
    f.peerBattleTurn(b.mine);
}

// The peer's main phase with one card more in hand than the hand limit allows.
void peerOverHandLimit(RemotePlayerFixture& f, DoorBoard& b) {
    peerMain(f, b);
    while (f.peer().hand.size() <= PlayerState::kHandLimit)
        f.peer().hand.push_back(b.spell);
}

const std::vector<RefusedCase>& refusedCases() {
    using namespace game_action;
    constexpr Player peer = Player::player2;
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
             return Move{peer, b.theirs->instanceId, {8, 6}};
         },
         [](DoorBoard& b) { return GameActionMessage::move(b.theirs->instanceId, 8, 6); }, RefusalKind::notYourUnit,
         "Not your unit", "Not the remote player's unit: player1_unit_101"},
        {"a move beyond reach", peerBattle,
         [](DoorBoard& b) {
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
        {"a second attack in one battle turn",
         [](RemotePlayerFixture& f, DoorBoard& b) {
             peerBattle(f, b);
             b.mine->hasAttacked = true;
         },
         [](DoorBoard& b) {
             return Attack{peer, b.mine->instanceId, b.theirs->instanceId};
         },
         [](DoorBoard& b) { return GameActionMessage::attack(b.mine->instanceId, b.theirs->instanceId); },
         RefusalKind::alreadyActed, "Unit has already attacked this turn", "Unit has already attacked this turn"},
        {"a cast from a socket slot the acting seat has not filled", peerMain,
         [](DoorBoard&) {
             return CastFromSocket{peer, 1};
         },
         [](DoorBoard&) { return GameActionMessage{.action = "cast_from_socket", .slotIndex = 1}; },
         RefusalKind::emptySocket, "No card in that socket", "No card in socket slot 1"},
        {"a placement after a cast that never happened", peerMain,
         [](DoorBoard& b) {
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
             return Socket{peer, b.socketCard, 2};
         },
         [](DoorBoard& b) { return GameActionMessage::socket(b.socketCard->id, 2, 2, false); }, RefusalKind::wrongPhase,
         "Can only socket cards during Main Phase", "Not the remote player's turn"},
        {"a card not in hand", peerMain,
         [](DoorBoard&) {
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
         nullptr, RefusalKind::notInHand, "Card not in hand", ""},
        {"a discard by the seat whose turn it is not",
         [](RemotePlayerFixture& f, DoorBoard& b) {
             peerOverHandLimit(f, b);
             f.state().currentPlayer = Player::player1;
         },
         [](DoorBoard& b) {
             return Discard{peer, {b.spell}};
         },
         [](DoorBoard& b) {
             GameActionMessage discard;
             discard.action = "discard";
             discard.cardId = b.spell->id;
             return discard;
         },
         RefusalKind::wrongPhase, "Can only discard at the end of your main phase",
         "Can only discard at the end of your main phase"},
    };
    return cases;
}

TEST(GameActionDoor, RefusedActionsChangeNothingAndSayWhy) {
    for (const RefusedCase& row : refusedCases()) {
        SCOPED_TRACE(row.name);
        RemotePlayerFixture f;
        DoorBoard board(f);
        row.arrange(f, board);
        const std::string before = matchDigest(f.state());

        const ActionResult result = f.game.apply(row.action(board));

        ASSERT_TRUE(result.refusal);
        EXPECT_EQ(result.refusal->kind, row.kind);
        EXPECT_EQ(result.refusal->reason, row.reason);
        EXPECT_FALSE(result.sequence);
        EXPECT_EQ(matchDigest(f.state()), before);
        EXPECT_FALSE(f.game.activations().currentActivation());
    }
}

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
        EXPECT_FALSE(f.game.activations().currentActivation());
    }
}

}  // namespace
}  // namespace quorvane::testing
