/*
 * Checks the translation between game actions and their messages in both directions, against a
 * small match built by CodecMatch. A table pairs actions with JSON texts: encode must give the
 * text, decode must turn it into an action of the named kind, and encoding that again must give
 * the same text or the row's second one. Further tests cover actions that give no message and
 * messages that are refused with a reason. Hand positions, unit ids and socket slots in the texts
 * all refer to CodecMatch, so its hand order and ids cannot change without the tables.
 */
#include "net/game_action_codec.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/player_state.h"
#include "net/game_message.h"
#include "support/match_fixture.h"

namespace quorvane::testing {
namespace {

namespace codec = game_action_codec;
using CardRef = std::shared_ptr<const CardModel>;

// A match in the second seat's main phase: a hand of a unit, a spell, an item and a trap; two units of the
// seat and one of the other; a card in the seat's socket slot 1.
struct CodecMatch {
    CodecMatch() {
        // The constructor body runs after the members below are initialised, so the cards exist by
        // now. Their order fixes card_index in the tables: unit 0, spell 1, item 2, trap 3, and
        // the same spell again at 4.
        match.hand(Player::player2, {unitCard, spell, item, trap, spell});
        match.phase(GamePhase::mainPhase).current(Player::player2);
        mine = match.place({.card = {.id = "mine"}, .owner = Player::player2, .at = {6, 6}, .id = "m1"});
        // The cell matters too: the demolish row sends only this unit's id and expects row 6,
        // column 8 in the message.
        other = match.place({.card = {.id = "ally"}, .owner = Player::player2, .at = {6, 8}, .id = "m2"});
        // The one unit of the other seat. Rows use it as a target that is allowed, and as an actor
        // or tribute that must be refused.
        theirs = match.place({.card = {.id = "foe"}, .owner = Player::player1, .at = {7, 6}, .id = "t1"});
        // Slots count from 0. This is the filled one; the row that casts from an empty slot uses
        // slot 3.
        match->player2.sockets[1] = SocketedCard("s1", spell, Player::player2, 1, 1);
    }
    const GameState& state() { return match.state(); }

    MatchFixture match;
    CardRef unitCard = makeUnitCard({.id = "unit_card"});
    CardRef spell = makeSpellCard(1, "neutral", "spell_card");
    // Left at the helper's defaults, which give it the id item_test that the equip rows expect.
    CardRef item = makeItemCard({});
    // Built like the spell above and different from it only in its id, so the codec has nothing
    // but the id to tell them apart.
    CardRef trap = makeSpellCard(1, "neutral", "trap_card");
    // Kept from place() so that tests can compare a decoded target with the unit that stands in
    // the match.
    UnitRef mine, other, theirs;
};

Json wire(const std::string& text) {
    // Both sides are compared as parsed values, so the line breaks inside the raw strings below do
    // not count.
    return Json::parse(text);
}

GameActionMessage messageOf(const std::string& text) {
    // Reads the text as a whole message first and then takes the action out of it, so the table's
    // texts are checked at both levels.
    return GameMessage::decode(text).get<GameActionMessage>();
}

// Owner of the hand and of m1 and m2. The messages do not name the acting seat, so decode has to
// be given it.
constexpr Player kSeat = Player::player2;

// ---- Every kind both ways ----

struct KindCase {
    std::string name;
    // A function and not a ready action, because an action may point to cards and units of a match
    // that is built later, when the row runs.
    std::function<GameAction(CodecMatch&)> action;
    std::string wire;    // today's message for it
    std::size_t readAs;  // the index of the kind it is read back as
    // What that reading encodes to, when it differs from `wire` (a kind sent as another kind).
    std::string readBack = {};
};

template <class Action>
constexpr std::size_t kindOf() {
    // An empty action is built just to learn its place in the variant, so the table holds if the
    // alternatives are reordered. The action type must be default-constructible.
    return GameAction(Action{}).index();
}

TEST(GameActionCodec, EveryKindEncodesToTodaysWireAndReadsBack) {
    using namespace game_action;
    const std::vector<KindCase> cases = {
        {"summon",
         [](CodecMatch& m) {
             // The action holds the card itself; card_index 0 is found by looking it up in the
             // hand.
             return Summon{kSeat, m.unitCard, {.targetPosition = Position{5, 5}}};
         },
         R"({"type":"game_action","action":"summon","card_index":0,"position":{"row":5,"col":5},"card_id":"unit_card"})",
         kindOf<Summon>()},
        {"a cast unit's placement",
         [](CodecMatch& m) {
             // This placement is sent without a hand position. It reads back as a Summon, and
             // because the unit card is still in this match's hand, encoding that adds card_index
             // 0. Hence the second text.
             return PlaceAfterCast{kSeat, m.unitCard, {5, 5}};
         },
         R"({"type":"game_action","action":"summon","position":{"row":5,"col":5},"card_id":"unit_card"})",
         kindOf<Summon>(),
         R"({"type":"game_action","action":"summon","card_index":0,"position":{"row":5,"col":5},
             "card_id":"unit_card"})"},
        // A tribute summon names the units it sacrifices; placed after its cast, it names those its cast took.
        {"tribute summon",
         [](CodecMatch& m) {
             // Tributes are units in this action but travel as ids, in the order given.
             return Summon{kSeat,
                           m.unitCard,
                           {.targetPosition = Position{5, 5}, .tributeUnits = std::vector<UnitRef>{m.mine, m.other}}};
         },
         R"({"type":"game_action","action":"summon","card_index":0,"position":{"row":5,"col":5},"card_id":"unit_card",
             "tribute_unit_ids":["m1","m2"]})",
         kindOf<Summon>()},
        {"a tribute unit's placement",
         [](CodecMatch& m) {
             // Here the tributes are ids already, yet the message has the same tribute_unit_ids as
             // a Summon gives.
             return PlaceAfterCast{kSeat, m.unitCard, {5, 5}, {"m1", "m2"}};
         },
         R"({"type":"game_action","action":"summon","position":{"row":5,"col":5},"card_id":"unit_card",
             "tribute_unit_ids":["m1","m2"]})",
         kindOf<Summon>(),
         R"({"type":"game_action","action":"summon","card_index":0,"position":{"row":5,"col":5},
             "card_id":"unit_card","tribute_unit_ids":["m1","m2"]})"},
        {"spell with every target",
         [](CodecMatch& m) {
             // Sets all the targets at once, with different values for the two units, slots and
             // seats, so that a mix-up between first and second shows. The plain keys carry the
             // first of each pair, those with a 2 the second. The discard pick 4 is the last place
             // of the five-card hand.
             return CastSpell{kSeat,
                              m.spell,
                              {.targetPosition = Position{1, 2},
                               .targetUnit = m.mine,
                               .swapTargetUnit = m.theirs,
                               .targetSocketOwner = Player::player1,
                               .targetSocketSlot = 3,
                               .targetSocketOwner2 = Player::player2,
                               .targetSocketSlot2 = 4,
                               .discardedCardIndices = std::vector<int>{4}}};
         },
         R"({"type":"game_action","action":"cast_spell","card_index":1,"position":{"row":1,"col":2},"unit_id":"m1",
             "slot_index":3,"card_id":"spell_card","target_unit_id_2":"t1","target_socket_owner":"player1",
             "target_socket_owner_2":"player2","slot_index_2":4,"discarded_card_indices":[4]})",
         kindOf<CastSpell>()},
        {"equip",
         [](CodecMatch& m) {
             return Equip{kSeat, m.item, {.targetUnit = m.mine}};
         },
         R"({"type":"game_action","action":"equip_item","card_index":2,"unit_id":"m1","card_id":"item_test"})",
         kindOf<Equip>()},
        {"equip at once",
         [](CodecMatch& m) {
             // Gives the very message of Equip, with the unit named by id. Nothing in the text
             // tells the two apart, so it reads back as Equip.
             return EquipNow{kSeat, m.item, "m1"};
         },
         R"({"type":"game_action","action":"equip_item","card_index":2,"unit_id":"m1","card_id":"item_test"})",
         kindOf<Equip>()},
        {"cast from a socket",
         [](CodecMatch& m) {
             // The action names a slot only; card_id is read from the match, where slot 1 holds
             // the spell. slot_index is the slot cast from here, not a target.
             return CastFromSocket{kSeat, 1, {.targetUnit = m.theirs, .targetSocketOwner = kSeat}};
         },
         R"({"type":"game_action","action":"cast_from_socket","unit_id":"t1","slot_index":1,"card_id":"spell_card",
             "target_socket_owner":"player2"})",
         kindOf<CastFromSocket>()},
        {"socket",
         [](CodecMatch& m) {
             // The spell is in the hand twice, at 1 and 4, and the first place is the one sent.
             return Socket{kSeat, m.spell, 2, true};
         },
         R"({"type":"game_action","action":"socket","card_index":1,"slot_index":2,"card_id":"spell_card",
             "face_up":true})",
         kindOf<Socket>()},
        {"scrap a socketed card",
         [](CodecMatch&) {
             // Unlike a cast from a socket, this message carries the slot without the card's id.
             return ScrapSocket{kSeat, 1};
         },
         R"({"type":"game_action","action":"scrap_socket","slot_index":1})", kindOf<ScrapSocket>()},
        {"switch a socket off",
         [](CodecMatch&) {
             // Slot 3 is empty in this match, so switching a socket does not depend on a card in
             // it. The false has to be written out: decode refuses a message without "enabled".
             return ToggleSocket{kSeat, 3, false};
         },
         R"({"type":"game_action","action":"toggle_socket","slot_index":3,"enabled":false})", kindOf<ToggleSocket>()},
        {"switch a socket on",
         [](CodecMatch&) {
             return ToggleSocket{kSeat, 1, true};
         },
         R"({"type":"game_action","action":"toggle_socket","slot_index":1,"enabled":true})", kindOf<ToggleSocket>()},
        {"trap",
         [](CodecMatch& m) {
             return PlaceTrap{kSeat, m.trap, {4, 4}};
         },
         R"({"type":"game_action","action":"place_trap","card_index":3,"position":{"row":4,"col":4},
             "card_id":"trap_card"})",
         kindOf<PlaceTrap>()},
        {"move",
         [](CodecMatch&) {
             return Move{kSeat, "m1", {5, 6}};
         },
         R"({"type":"game_action","action":"move","unit_id":"m1","to":{"row":5,"col":6}})", kindOf<Move>()},
        {"attack",
         [](CodecMatch&) {
             return Attack{kSeat, "m1", "t1", "slash"};
         },
         R"({"type":"game_action","action":"attack","attacker_id":"m1","defender_id":"t1","attack_type":"slash"})",
         kindOf<Attack>()},
        {"attack on a tile upgrade",
         [](CodecMatch&) {
             // The cell is packed into defender_id as tile_upgrade_row_col. Both attacks share the
             // action name "attack", so this form of the id is what makes decode choose
             // AttackTileUpgrade.
             return AttackTileUpgrade{kSeat, "m1", {7, 7}};
         },
         R"({"type":"game_action","action":"attack","attacker_id":"m1","defender_id":"tile_upgrade_7_7"})",
         kindOf<AttackTileUpgrade>()},
        {"berserk turn",
         [](CodecMatch&) {
             return BerserkTurn{kSeat, "m1", Position{6, 7}, "t1"};
         },
         R"({"type":"game_action","action":"berserk","unit_id":"m1","to":{"row":6,"col":7},"defender_id":"t1"})",
         kindOf<BerserkTurn>()},
        {"berserk turn that waits",
         [](CodecMatch&) {
             // With no cell and no target both keys are left out, and what remains is still a full
             // message that reads back as the same kind.
             return BerserkTurn{kSeat, "m1"};
         },
         R"({"type":"game_action","action":"berserk","unit_id":"m1"})", kindOf<BerserkTurn>()},
        {"battle ability",
         [](CodecMatch& m) {
             // card_index carries the action's own last value, 2, and not a hand position: the
             // spell stands at 1 in the hand.
             return UseBattleAbility{kSeat, "m1", m.spell, Position{5, 5}, 2};
         },
         R"({"type":"game_action","action":"battle_ability","card_index":2,"position":{"row":5,"col":5},
             "unit_id":"m1","card_id":"spell_card"})",
         kindOf<UseBattleAbility>()},
        {"activated ability",
         [](CodecMatch&) {
             // slot_index is used again for another purpose: here it carries the 1 of the action
             // and no socket.
             return ActivateAbility{kSeat, "m2", 1, Position{3, 3}};
         },
         R"({"type":"game_action","action":"activate_ability","position":{"row":3,"col":3},"unit_id":"m2",
             "slot_index":1})",
         kindOf<ActivateAbility>()},
        {"use an item",
         [](CodecMatch&) {
             return UseItem{kSeat, "m1", 1};
         },
         R"({"type":"game_action","action":"use_item","unit_id":"m1","slot_index":1})", kindOf<UseItem>()},
        {"unequip an item",
         [](CodecMatch&) {
             // A zero is a real slot and is written out, not treated as absent.
             return UnequipItem{kSeat, "m2", 0};
         },
         R"({"type":"game_action","action":"unequip_item","unit_id":"m2","slot_index":0})", kindOf<UnequipItem>()},
        {"demolish a wall",
         [](CodecMatch&) {
             // The action holds an id only; the position is filled in from where m2 stands in the
             // match.
             return DemolishWall{kSeat, "m2"};
         },
         R"({"type":"game_action","action":"demolish_wall","position":{"row":6,"col":8},"unit_id":"m2"})",
         kindOf<DemolishWall>()},
        {"end the phase", [](CodecMatch&) { return EndPhase{kSeat}; }, R"({"type":"game_action","action":"end_phase"})",
         kindOf<EndPhase>()},
        {"skip a battle turn",
         [](CodecMatch&) {
             return EndBattleTurn{kSeat, true};
         },
         R"({"type":"game_action","action":"skip_battle"})", kindOf<EndBattleTurn>()},
        {"keep the hand",
         [](CodecMatch&) {
             // card_index serves as a flag in this message: 0 keeps the hand and 1, in the next
             // row, redraws it.
             return MulliganDone{kSeat, false};
         },
         R"({"type":"game_action","action":"mulligan_done","card_index":0})", kindOf<MulliganDone>()},
        {"redraw the hand",
         [](CodecMatch&) {
             return MulliganDone{kSeat, true};
         },
         R"({"type":"game_action","action":"mulligan_done","card_index":1})", kindOf<MulliganDone>()},
        {"champion",
         [](CodecMatch&) {
             // The card id is a fixed word that names no card in the hand, so reading this message
             // needs no look-up there.
             return PlaceChampion{kSeat, {1, 7}};
         },
         R"({"type":"game_action","action":"place_champion","position":{"row":1,"col":7},"card_id":"champion"})",
         kindOf<PlaceChampion>()},
        {"castle",
         [](CodecMatch&) {
             return PlaceCastle{kSeat, {0, 7}};
         },
         R"({"type":"game_action","action":"place_castle","position":{"row":0,"col":7},"card_id":"castle"})",
         kindOf<PlaceCastle>()},
        {"discard",
         [](CodecMatch& m) {
             // The ids go into a single card_id, joined by commas in the order given.
             return Discard{kSeat, {m.spell, m.trap}};
         },
         R"({"type":"game_action","action":"discard","card_id":"spell_card,trap_card"})", kindOf<Discard>()},
        {"discard by positions",
         [](CodecMatch&) {
             // Places 4 and 0 turn into ids in that order. The places themselves are not sent, so
             // the message reads back as a Discard of cards, and which of the two spells was meant
             // is no longer known.
             return DiscardAt{kSeat, {4, 0}};
         },
         R"({"type":"game_action","action":"discard","card_id":"spell_card,unit_card"})", kindOf<Discard>()},
    };
    for (const KindCase& row : cases) {
        SCOPED_TRACE(row.name);
        // A match for each row, so that no row can rest on what another did to it.
        CodecMatch m;
        const std::optional<GameActionMessage> sent = codec::encode(row.action(m), m.state());
        ASSERT_TRUE(sent);
        EXPECT_EQ(GameMessage(*sent).toJson(), wire(row.wire));

        // Today's message reads back as the action, which encodes to the same message again.
        const codec::Decoded read = codec::decode(messageOf(row.wire), kSeat, m.state());
        // The text after << is evaluated only when the assertion fails, and so when there is no
        // action to be had.
        ASSERT_TRUE(std::holds_alternative<GameAction>(read)) << std::get<codec::Refusal>(read).reason;
        const GameAction& action = std::get<GameAction>(read);
        // The index checks the kind; the contents are checked by encoding again below, where a
        // field lost in reading would be missing.
        EXPECT_EQ(action.index(), row.readAs);
        // The seat comes from the argument to decode, as the message does not hold it.
        EXPECT_EQ(actingSeat(action), kSeat);
        const std::optional<GameActionMessage> again = codec::encode(action, m.state());
        ASSERT_TRUE(again);
        EXPECT_EQ(GameMessage(*again).toJson(), wire(row.readBack.empty() ? row.wire : row.readBack));
        // Whatever name encode writes has to be one that isKnownKind accepts.
        EXPECT_TRUE(codec::isKnownKind(sent->action));
    }
}

TEST(GameActionCodec, ReadCardsAndUnitsAreTheMatchsOwn) {
    CodecMatch m;
    const codec::Decoded read =
        codec::decode(messageOf(R"({"type":"game_action","action":"cast_spell","card_id":"spell_card","unit_id":"t1",
                      "target_unit_id_2":"m2"})"),
                      kSeat, m.state());
    // std::get throws if the message was refused, which ends the test here instead of reading a
    // wrong alternative.
    const auto& cast = std::get<game_action::CastSpell>(std::get<GameAction>(read));
    // Cards are shared pointers, so this compares addresses: an equal copy of the card would not
    // pass.
    EXPECT_EQ(cast.card, m.spell);
    // A unit of the other seat is a valid target for a spell, though a move of the same unit is
    // refused.
    EXPECT_EQ(cast.targets.targetUnit, m.theirs);
    EXPECT_EQ(cast.targets.swapTargetUnit, m.other);
    // A hand position names the card when its id is not in the hand.
    const codec::Decoded byIndex = codec::decode(
        messageOf(R"({"type":"game_action","action":"socket","card_index":2,"card_id":"gone","slot_index":0})"), kSeat,
        m.state());
    // No card has the id "gone", so position 2 decides, and that is the item.
    EXPECT_EQ(std::get<game_action::Socket>(std::get<GameAction>(byIndex)).card, m.item);
}

TEST(GameActionCodec, KindsThatStayOnThisClientEncodeToNothing) {
    using namespace game_action;
    CodecMatch m;
    // Most of these kinds have no message at all. The last two do, but lack what it needs: the
    // Summon has no target cell and the DiscardAt no places.
    for (const GameAction& action : {GameAction(EndMulligan{kSeat}), GameAction(PassPriority{kSeat}),
                                     GameAction(UseResponse{kSeat, 0}), GameAction(EndStandby{kSeat}),
                                     GameAction(Abandon{kSeat, "gone"}), GameAction(AnimatedMove{kSeat, "m1", {5, 6}}),
                                     GameAction(DiscardChosen{kSeat, 0}), GameAction(ResolveActivation{kSeat}),
                                     GameAction(Summon{kSeat, m.unitCard, {}}), GameAction(DiscardAt{kSeat, {}})})
        EXPECT_FALSE(codec::encode(action, m.state())) << action.index();

    // The end of a unit's battle turn is sent whether the unit acted or waited: the peer ends the turn with it.
    for (const bool skipped : {true, false}) {
        const std::optional<GameActionMessage> ended = codec::encode(EndBattleTurn{kSeat, skipped}, m.state());
        ASSERT_TRUE(ended);
        EXPECT_EQ(ended->action, "skip_battle");
    }

    // Each side resolves the play on show by its own time: "pass" is read, never written.
    const codec::Decoded pass = codec::decode(messageOf(R"({"type":"game_action","action":"pass"})"), kSeat, m.state());
    ASSERT_TRUE(std::holds_alternative<GameAction>(pass));
    EXPECT_TRUE(std::holds_alternative<ResolveActivation>(std::get<GameAction>(pass)));
    EXPECT_EQ(codec::kindOf("pass"), codec::Kind::pass);
    // An unknown name gives no kind instead of some default, in line with the "Unknown action"
    // refusal in the table below.
    EXPECT_EQ(codec::kindOf("unknown"), std::nullopt);

    // A seat's chosen move shown cell by cell reaches the peer as its move when it lands.
    const std::optional<GameActionMessage> landed = codec::encode(AnimatedMove{kSeat, "m1", {5, 6}, true}, m.state());
    ASSERT_TRUE(landed);
    // The last value, true, sets this move apart from the one in the list above, which encodes to
    // nothing. The whole message is compared, so the peer cannot tell it from a plain Move.
    EXPECT_EQ(*landed, *codec::encode(Move{kSeat, "m1", {5, 6}}, m.state()));
}

// ---- Hostile messages: each is refused with its reason, nothing out of range is used ----

TEST(GameActionCodec, HostileMessagesAreRefused) {
    struct Case {
        std::string name;
        std::string message;
        std::string reason;
    };
    // 100,001 zeros. Each is a valid hand position by itself, so checking single values for range
    // would let the list pass.
    const std::string huge = [] {
        std::string list = "0";
        for (int i = 0; i < 100'000; ++i)
            list += ",0";
        return list;
    }();
    // 100,001 ids of a card that is in the hand. The expected reason is "Too many cards", so the
    // number is judged before the ids are looked up one by one.
    const std::string manyIds = [] {
        std::string ids = "spell_card";
        for (int i = 0; i < 100'000; ++i)
            ids += ",spell_card";
        return ids;
    }();
    // Reasons are compared word for word, with bad numbers shown as they were sent. Slot 5 is the
    // first above the range, since slot 4 is accepted in the table above. The ends of the 32-bit
    // range appear as a row and as a slot: a check that adds to or negates them first would
    // overflow. A hand card can be discarded once per copy, so unit_card named twice is refused at
    // the second mention. A tribute list fails as a whole, even when its first unit is valid.
    const std::vector<Case> cases = {
        {"unknown kind", R"({"action":"teleport"})", "Unknown action: teleport"},
        {"summon without a cell", R"({"action":"summon","card_id":"unit_card"})", "Missing position for summon"},
        {"summon without a card", R"({"action":"summon","position":{"row":1,"col":1}})",
         "Missing both cardIndex and cardId for summon"},
        {"summon of a card not in hand", R"({"action":"summon","card_index":99,"position":{"row":1,"col":1}})",
         "Card not found in hand (index: 99, id: null)"},
        {"negative hand position", R"({"action":"summon","card_index":-5,"position":{"row":1,"col":1}})",
         "Card not found in hand (index: -5, id: null)"},
        {"summon off the board", R"({"action":"summon","card_id":"unit_card","position":{"row":-3,"col":400}})",
         "Position off the board: (-3, 400)"},
        {"tribute of an unknown unit",
         R"({"action":"summon","card_id":"unit_card","position":{"row":5,"col":5},"tribute_unit_ids":["ghost"]})",
         "Tribute unit not found: ghost"},
        {"tribute of the other seat's unit",
         R"({"action":"summon","card_id":"unit_card","position":{"row":5,"col":5},"tribute_unit_ids":["m1","t1"]})",
         "Tribute unit not found: t1"},
        {"tribute naming a unit twice",
         R"({"action":"summon","card_id":"unit_card","position":{"row":5,"col":5},"tribute_unit_ids":["m1","m1"]})",
         "Tribute unit named twice: m1"},
        {"move off the board", R"({"action":"move","unit_id":"m1","to":{"row":2147483647,"col":0}})",
         "Position off the board: (2147483647, 0)"},
        {"move without a cell", R"({"action":"move","unit_id":"m1"})", "Missing unitId or target position"},
        {"move of an unknown unit", R"({"action":"move","unit_id":"ghost","to":{"row":5,"col":5}})",
         "Unit not found: ghost"},
        {"move of the other seat's unit", R"({"action":"move","unit_id":"t1","to":{"row":5,"col":5}})",
         "Not the remote player's unit: t1"},
        {"attack without a defender", R"({"action":"attack","attacker_id":"m1"})", "Missing attacker or defender"},
        {"attack on an unknown unit", R"({"action":"attack","attacker_id":"m1","defender_id":"ghost"})",
         "Unit not found"},
        {"attack on an upgrade off the board",
         R"({"action":"attack","attacker_id":"m1","defender_id":"tile_upgrade_99999_1"})", "Unit not found"},
        {"cast from a slot out of range", R"({"action":"cast_from_socket","slot_index":2000000000})",
         "Invalid socket slot 2000000000"},
        {"cast from a negative slot", R"({"action":"cast_from_socket","slot_index":-1})", "Invalid socket slot -1"},
        {"cast from an empty slot", R"({"action":"cast_from_socket","slot_index":3})", "No card in socket slot 3"},
        {"scrap from a slot out of range", R"({"action":"scrap_socket","slot_index":-4})", "Invalid socket slot -4"},
        {"switch that names no state", R"({"action":"toggle_socket","slot_index":1})",
         "Missing enabled for toggle_socket"},
        {"switch of a slot out of range", R"({"action":"toggle_socket","slot_index":5,"enabled":true})",
         "Invalid socket slot 5"},
        {"switch of a negative slot", R"({"action":"toggle_socket","slot_index":-2147483648,"enabled":false})",
         "Invalid socket slot -2147483648"},
        {"berserk turn of the other seat's unit", R"({"action":"berserk","unit_id":"t1"})",
         "Not the remote player's unit: t1"},
        {"berserk attack on an unknown unit", R"({"action":"berserk","unit_id":"m1","defender_id":"ghost"})",
         "Unit not found: ghost"},
        {"berserk move off the board", R"({"action":"berserk","unit_id":"m1","to":{"row":15,"col":2}})",
         "Position off the board: (15, 2)"},
        {"spell aimed at a socket out of range",
         R"({"action":"cast_spell","card_id":"spell_card","target_socket_owner":"player1","slot_index":77})",
         "Invalid socket slot 77"},
        {"spell aimed at a seat that does not exist",
         R"({"action":"cast_spell","card_id":"spell_card","target_socket_owner":"player9","slot_index":1})",
         "Unknown seat: player9"},
        {"discard picks out of range",
         R"({"action":"cast_spell","card_id":"spell_card","discarded_card_indices":[1,40]})",
         "Invalid discard selection"},
        {"a huge list of discard picks",
         R"({"action":"cast_spell","card_id":"spell_card","discarded_card_indices":[)" + huge + "]}",
         "Invalid discard selection"},
        {"equip onto an unknown unit", R"({"action":"equip_item","card_index":2,"unit_id":"ghost"})",
         "Unit not found: ghost"},
        {"use an item of the other seat", R"({"action":"use_item","unit_id":"t1","slot_index":0})",
         "Not the remote player's unit: t1"},
        {"demolish an unknown wall", R"({"action":"demolish_wall","unit_id":"w9"})", "Wall not found: w9"},
        {"demolish the other seat's unit", R"({"action":"demolish_wall","unit_id":"t1"})", "Not your wall"},
        {"discard without ids", R"({"action":"discard"})", "Missing cardId for discard"},
        {"discard of an empty id", R"({"action":"discard","card_id":"spell_card,"})", "Empty card id in discard"},
        {"discard of a card not in hand", R"({"action":"discard","card_id":"nope"})", "Card not found in hand: nope"},
        {"discard of one copy twice", R"({"action":"discard","card_id":"unit_card,unit_card"})",
         "Card not found in hand: unit_card"},
        {"discard of more cards than the hand holds",
         std::string(R"({"action":"discard","card_id":")") + manyIds + "\"}", "Too many cards to discard"},
        {"champion without a cell", R"({"action":"place_champion","card_id":"champion"})",
         "Missing cardId or position"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        CodecMatch m;
        Json json = Json::parse(row.message);
        // The rows leave the type out, as it is the same for all of them.
        json["type"] = "game_action";
        // This step has to succeed for the rows: their messages are well formed, and it is the
        // codec that must refuse them.
        const codec::Decoded read = codec::decode(GameActionMessage::fromJson(json), kSeat, m.state());
        ASSERT_TRUE(std::holds_alternative<codec::Refusal>(read));
        // std::get is sure of its alternative here because the ASSERT above has checked it.
        EXPECT_EQ(std::get<codec::Refusal>(read).reason, row.reason);
    }

    // A longer tribute list is not read off the wire (the message test shows it); one built here is refused all
    // the same.
    CodecMatch m;
    // Built in code, so the list set below does not pass through the reader and its limit.
    GameActionMessage summon = GameActionMessage::summon("unit_card", std::nullopt, 5, 5);
    // Nine ids, of which only m1 and m2 exist in the match. The length has to be judged first, or
    // the reason would be that unit a was not found.
    summon.tributeUnitIds = std::vector<std::string>{"m1", "m2", "a", "b", "c", "d", "e", "f", "g"};
    const codec::Decoded read = codec::decode(summon, kSeat, m.state());
    ASSERT_TRUE(std::holds_alternative<codec::Refusal>(read));
    EXPECT_EQ(std::get<codec::Refusal>(read).reason, "Too many tribute units");
}

// Keys of the wrong kind never reach the codec: the message itself is refused when it is read.
TEST(GameActionCodec, KeysOfTheWrongKindAreRefusedWhenTheMessageIsRead) {
    // No value is converted to fit: a number is not taken for an id, nor a string for a list, and
    // "enabled" accepts neither "off" nor 0. The last text has no action at all and is refused in
    // the same way.
    for (const char* text : {R"({"type":"game_action","action":"move","unit_id":7})",
                             R"({"type":"game_action","action":"move","to":{"row":"x","col":1}})",
                             R"({"type":"game_action","action":"cast_spell","discarded_card_indices":"0"})",
                             R"({"type":"game_action","action":"toggle_socket","slot_index":1,"enabled":"off"})",
                             R"({"type":"game_action","action":"toggle_socket","slot_index":1,"enabled":0})",
                             R"({"type":"game_action","action":3})", R"({"type":"game_action"})"}) {
        SCOPED_TRACE(text);
        // EXPECT_THROW also fails on an exception of another type, so the reader has to report
        // each of these as a JsonFormatError.
        EXPECT_THROW(GameMessage::decode(text), JsonFormatError);
    }
}

}  // namespace
}  // namespace quorvane::testing
