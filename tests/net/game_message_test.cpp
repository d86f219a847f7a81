/*
 * Checks how game messages turn into JSON text and back. A typed struct is wrapped in a
 * GameMessage, encoded with its type as the first key, and decoded by that type into an equal
 * value, or refused as a whole with JsonFormatError. Further tests fix the key order, the
 * treatment of null, unset and real-number values, and the keys each action factory fills. The
 * last part follows an action into its result and back, which must lose nothing that a replay
 * needs.
 */
#include "net/game_message.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace quorvane {
namespace {

// Comparing parsed values instead of text keeps the spacing and line breaks of the expected
// literals out of the comparison.
Json parsed(std::string_view text) {
    return Json::parse(text);
}

// Returns the error text, or the word "read" when decoding succeeds, so a message accepted by
// mistake shows up as a plain mismatch. Only JsonFormatError is caught; any other exception fails
// the test.
std::string readError(std::string_view text) {
    try {
        GameMessage::decode(text);
    } catch (const JsonFormatError& error) {
        return error.what();
    }
    return "read";
}

// Keys come out in the order the object stores them, which lets a test check order as well as
// presence.
std::vector<std::string> keysOf(const Json& json) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : json.items())
        keys.push_back(key);
    return keys;
}

// Every type survives writing and reading back, set and unset fields alike.
TEST(GameMessage, EveryTypeRoundTripsThroughItsText) {
    // The optional fields set below are a mixture, and the rest stay unset. A round trip must keep
    // that difference, not fill the gaps with defaults.
    ActionResultMessage result{.player = 2, .action = "cast_spell", .result = "invalid", .reason = "Not your turn"};
    result.targetSocketOwner2 = "player1";
    result.slotIndex2 = 4;
    result.damage = 7;
    result.discardedCardIndices = std::vector<int>{0, 3};
    GameStartMessage start{.yourPlayer = 2,
                           .p1Champion = "c1",
                           .p2Champion = "c2",
                           .p1Castle = "",
                           .p2Castle = "k2",
                           .p1HandSize = 4,
                           .p2HandSize = 5};
    // 4294967295 is 2^32 - 1, beyond a signed 32-bit integer's 2147483647, so a seed narrowed on
    // the way would come back different.
    start.seed = 4294967295LL;
    start.p1Deck = std::vector<std::string>{"a", "b"};
    // The avatar is carried as a piece of JSON, so its nested, empty slots object has to survive
    // too.
    start.p2Avatar = JsonBlob(Json{{"bodyType", "male"}, {"slots", Json::object()}});

    // Types with optional fields appear both short and filled. The deck x, x, y checks that
    // duplicates are kept, and {"u2", "u1"} that a list is not sorted. Nothing compares this list
    // with the set of known types, so a new type is covered only once it is added here.
    const std::vector<GameMessage> messages{
        JoinRequest{"Ann", "0.1.0"},
        JoinRequest{"Ann", "1.0.0", "tok", "room"},
        JoinAccepted{2, "ab12cd"},
        JoinRejected{"Game is full"},
        LanAnnounce{"Host", 41235, "0.1.0", 1, 2, "ab12cd"},
        GameSetupMessage{"deck_select"},
        PlayerReady{"champ", "castle", {}, std::nullopt, std::nullopt},
        PlayerReady{"champ", "castle", {"x", "x", "y"}, "relic", JsonBlob(Json{{"bodyType", "female"}})},
        start,
        GameActionMessage::castSpell("fireball", 2, {.targetUnitId = "player2_unit_3", .targetRow = 3, .targetCol = 4}),
        result,
        PhaseChangeMessage{"battlePhase", 1, std::vector<std::string>{"u1", "u2"}},
        CardDrawnMessage{"card_9"},
        OpponentDrewMessage{6},
        StateHashMessage{3, "abc"},
        GameOverMessage{0, "Draw"},
        UnitTurnMessage{"player1_unit_1"},
        BattleOrderMessage{{"u2", "u1"}},
        GambitPicksMessage{{4, 0, 2}},
        PingMessage{},
        PongMessage{},
    };
    for (const GameMessage& message : messages) {
        SCOPED_TRACE(message.encode());
        EXPECT_EQ(message.toJson().begin().key(), "type");
        EXPECT_EQ(message.toJson()["type"], message.type());
        // The trip goes through real text, not just a Json value, so escaping and number
        // formatting are included.
        EXPECT_EQ(GameMessage::decode(message.encode()), message);
    }
}

// Whole texts are compared here, so a moved key, an added space or an unset field written as null
// would fail.
TEST(GameMessage, WritesKeysInTheirFixedOrderAndOnlyWhenSet) {
    EXPECT_EQ(GameMessage(PingMessage{}).encode(), R"({"type":"ping"})");
    EXPECT_EQ(GameMessage(PongMessage{}).encode(), R"({"type":"pong"})");
    EXPECT_EQ(GameMessage(GameActionMessage::endPhase()).encode(), R"({"type":"game_action","action":"end_phase"})");
    EXPECT_EQ(GameMessage(JoinRequest{"Ann", "0.1.0"}).encode(),
              R"({"type":"join_request","player_name":"Ann","version":"0.1.0"})");
    // The three fields below are assigned in a different order from the one expected: instance_id
    // is set last but written first. The order comes from the writer, not from the assignments.
    ActionResultMessage result{.player = 1, .action = "attack", .result = "success"};
    result.targetDestroyed = true;
    // False is a set value and is written; only a field without a value is left out, as reason is
    // here.
    result.faceUp = false;
    result.instanceId = "i";
    EXPECT_EQ(
        keysOf(GameMessage(result).toJson()),
        (std::vector<std::string>{"type", "player", "action", "result", "instance_id", "target_destroyed", "face_up"}));
}

TEST(GameMessage, NumbersAreTruncatedWhereTheFormatAllowsReals) {
    auto action =
        GameMessage::decode(
            R"({"type":"game_action","action":"summon","position":{"row":3.0,"col":4,"extra":1},"card_index":2.0,
            "discarded_card_indices":[1.9,2]})")
            .get<GameActionMessage>();
    // The position drops the unknown key "extra" and reads 3.0 as 3.
    EXPECT_EQ(action.position, Position(3, 4));
    EXPECT_EQ(action.cardIndex, 2);
    // 1.9 becomes 1, so reals are cut off and not rounded.
    EXPECT_EQ(action.discardedCardIndices, (std::vector<int>{1, 2}));
    // Here 2.0 is accepted for your_player, while join_accepted refuses 2.0 for player_number: the
    // leniency belongs to the key, not to numbers in general. The hand size 4.5 and the
    // real-valued seed need only be readable; they are not compared.
    EXPECT_EQ(GameMessage::decode(R"({"type":"game_start","your_player":2.0,"p1_champion":"a","p2_champion":"b",
        "p1_castle":"","p2_castle":"","p1_hand_size":4,"p2_hand_size":4.5,"seed":3000000000.0})")
                  .get<GameStartMessage>()
                  .yourPlayer,
              2);
    // A JSON null reads as not set.
    auto sparse = GameMessage::decode(R"({"type":"game_action","action":"end_phase","unit_id":null})");
    // Comparing with a fresh endPhase action shows that the null left no trace in any field.
    EXPECT_EQ(sparse.get<GameActionMessage>(), GameActionMessage::endPhase());
}

TEST(GameMessage, UnreadableMessagesAreRefusedWhole) {
    // A missing type and a null one give the same error, so both count as having no type.
    EXPECT_EQ(readError(R"({"player_name":"x"})"), "Unknown message type: null");
    EXPECT_EQ(readError(R"({"type":null})"), "Unknown message type: null");
    EXPECT_EQ(readError(R"({"type":"chat"})"), "Unknown message type: chat");
    // One wrong part refuses the whole message: a single number in a deck, a single text among the
    // indices, or a position without its col. Optional keys are no exception, since a token or
    // avatar of the wrong kind is an error and is not treated as unset.
    const std::vector<std::string> unreadable{
        "[]",
        "not json",
        R"({"type":"join_accepted","player_number":2.0,"room_id":"r"})",         // integer key in floating form
        R"({"type":"join_accepted","room_id":"r"})",                             // required key missing
        R"({"type":"join_request","player_name":"a","version":"1","token":5})",  // optional key of another kind
        R"({"type":"player_ready","champion_id":"c","castle_id":"k","deck_card_ids":["a",1]})",
        R"({"type":"game_action","action":"move","to":{"row":"3","col":4}})",
        R"({"type":"game_action","action":"move","to":{"row":3}})",
        R"({"type":"game_action","action":"move","to":[3,4]})",
        R"({"type":"game_action","action":"discard","discarded_card_indices":[1,"2"]})",
        R"({"type":"game_start","your_player":1,"p1_champion":"a","p2_champion":"b","p1_castle":"","p2_castle":"","p1_hand_size":4,"p2_hand_size":4,"p1_avatar":"x"})",
    };
    for (const auto& text : unreadable) {
        SCOPED_TRACE(text);
        EXPECT_THROW(GameMessage::decode(text), JsonFormatError);
    }
    // Extra keys are ignored, an empty deck is valid, and a start without a seed is readable.
    EXPECT_NO_THROW(GameMessage::decode(R"({"type":"ping","extra":[1]})"));
    // Empty ids pass as well: decoding checks the kind of a value, not whether it names a real
    // champion or castle.
    EXPECT_TRUE(GameMessage::decode(R"({"type":"player_ready","champion_id":"","castle_id":"","deck_card_ids":[]})")
                    .is<PlayerReady>());
    // The absent seed stays unset and is not read as 0, which a receiver could not tell from a
    // real seed.
    EXPECT_FALSE(GameMessage::decode(R"({"type":"game_start","your_player":1,"p1_champion":"a","p2_champion":"b",
        "p1_castle":"","p2_castle":"","p1_hand_size":4,"p2_hand_size":4})")
                     .get<GameStartMessage>()
                     .seed.has_value());
}

// Each action is compared with its complete JSON, so a factory that fills one key too many fails
// just like one that forgets a key.
TEST(GameActionFactories, FillOnlyTheKeysOfTheirKind) {
    struct Case {
        GameActionMessage message;
        const char* json;
    };
    // A spell's position needs both row and column: with targetRow 3 alone, no position is
    // written. A spell's first target uses the general keys unit_id and slot_index, and its second
    // uses keys ending in _2. Champion and castle placements carry the fixed card ids "champion"
    // and "castle".
    const std::vector<Case> cases{
        {GameActionMessage::summon("knight", 2, 12, 6),
         R"({"type":"game_action","action":"summon","card_index":2,"position":{"row":12,"col":6},"card_id":"knight"})"},
        {GameActionMessage::summon("knight", std::nullopt, 12, 6),
         R"({"type":"game_action","action":"summon","position":{"row":12,"col":6},"card_id":"knight"})"},
        {GameActionMessage::castSpell("bolt", 1, {.targetRow = 3}),
         R"({"type":"game_action","action":"cast_spell","card_index":1,"card_id":"bolt"})"},
        {GameActionMessage::castSpell("swap", 0,
                                      {.targetUnitId = "a",
                                       .targetRow = 1,
                                       .targetCol = 2,
                                       .targetUnitId2 = "b",
                                       .targetSocketOwner = "player1",
                                       .targetSocketSlot = 3,
                                       .targetSocketOwner2 = "player2",
                                       .targetSocketSlot2 = 4,
                                       .discardedCardIndices = std::vector<int>{5}}),
         R"({"type":"game_action","action":"cast_spell","card_index":0,"position":{"row":1,"col":2},"unit_id":"a","slot_index":3,"card_id":"swap","target_unit_id_2":"b","target_socket_owner":"player1","target_socket_owner_2":"player2","slot_index_2":4,"discarded_card_indices":[5]})"},
        {GameActionMessage::attack("a", "d"),
         R"({"type":"game_action","action":"attack","attacker_id":"a","defender_id":"d"})"},
        {GameActionMessage::attack("a", "d", "fire"),
         R"({"type":"game_action","action":"attack","attacker_id":"a","defender_id":"d","attack_type":"fire"})"},
        {GameActionMessage::move("u", 3, 4),
         R"({"type":"game_action","action":"move","unit_id":"u","to":{"row":3,"col":4}})"},
        {GameActionMessage::socket("s", 1, 4, true),
         R"({"type":"game_action","action":"socket","card_index":1,"slot_index":4,"card_id":"s","face_up":true})"},
        {GameActionMessage::placeChampion(13, 7),
         R"({"type":"game_action","action":"place_champion","position":{"row":13,"col":7},"card_id":"champion"})"},
        {GameActionMessage::placeCastle(1, 7),
         R"({"type":"game_action","action":"place_castle","position":{"row":1,"col":7},"card_id":"castle"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(GameMessage(c.message).toJson(), parsed(c.json));
    }
}

// An action built from a result keeps what describes the act, and drops player, result, reason,
// instance_id, damage and target_destroyed, which describe its outcome.
TEST(GameActionFactories, ResultBecomesActionWithoutItsOwnKeys) {
    ActionResultMessage result{.player = 2,
                               .action = "cast_spell",
                               .result = "invalid",
                               .reason = "No target",
                               .cardIndex = 1,
                               .position = Position(2, 3),
                               .unitId = "u"};
    result.targetSocketOwner2 = "player1";
    // Slot 0 is a real value, so it must appear in the action; a test for non-zero instead of set
    // would lose it.
    result.slotIndex2 = 0;
    result.instanceId = "x";
    result.damage = 3;
    result.targetDestroyed = false;
    // Unlike target_destroyed, face_up belongs to the action as well as to the result, so it is
    // carried over.
    result.faceUp = true;
    EXPECT_EQ(GameMessage(GameActionMessage::fromActionResult(result)).toJson(),
              parsed(R"({"type":"game_action","action":"cast_spell","card_index":1,"position":{"row":2,"col":3},
                  "unit_id":"u","target_socket_owner_2":"player1","slot_index_2":0,"face_up":true})"));
}

// A summon's tribute travels with the act and with its result, which the online client replays: every copy
// sacrifices the same units. The list is read on a "summon" alone and refused beyond a summon's eight units.
TEST(GameActionFactories, ATributeListTravelsOnlyWithASummonAndAtMostEightIds) {
    GameActionMessage summon = GameActionMessage::summon("overlord", 3, 12, 6);
    summon.tributeUnitIds = std::vector<std::string>{"p1_unit_4", "p1_unit_7"};
    // The result copies the action's fields, including the tribute list, which is then sent
    // through text as a client would receive it.
    const ActionResultMessage result = ActionResultMessage::success(1, summon);
    const GameMessage relayed = GameMessage::decode(GameMessage(result).encode());
    ASSERT_TRUE(relayed.is<ActionResultMessage>());
    EXPECT_EQ(relayed.get<ActionResultMessage>().tributeUnitIds, summon.tributeUnitIds);
    // Comparing the whole action, not just the tributes, shows that the way through the result and
    // back changes no field.
    EXPECT_EQ(GameActionMessage::fromActionResult(relayed.get<ActionResultMessage>()), summon);

    // Builds distinct ids, u0 up to u(count - 1), so lists of any length can be made around the
    // limit.
    const auto idsOf = [](int count) {
        Json ids = Json::array();
        for (int i = 0; i < count; ++i)
            ids.push_back("u" + std::to_string(i));
        return ids;
    };
    for (const std::string_view type : {GameActionMessage::kType, ActionResultMessage::kType}) {
        SCOPED_TRACE(std::string(type));
        // One object serves both types: the action result uses player and result, and the game
        // action ignores them as extra keys.
        Json json = {{"type", type}, {"player", 2}, {"result", "success"}, {"action", "summon"}};
        // The lambda holds json by reference, so each call encodes its current state and later
        // changes to the list or the action take effect.
        const auto read = [&json] {
            const GameMessage message = GameMessage::decode(json.dump());
            return message.is<GameActionMessage>() ? message.get<GameActionMessage>().tributeUnitIds
                                                   : message.get<ActionResultMessage>().tributeUnitIds;
        };
        // Eight is the largest accepted list; the loop below starts at nine, the first one
        // refused.
        json["tribute_unit_ids"] = idsOf(8);
        EXPECT_EQ(read()->size(), 8u);
        for (const int count : {9, 20'000}) {
            json["tribute_unit_ids"] = idsOf(count);
            try {
                read();
                // Reached only if nothing was thrown, so an oversized list that is accepted fails
                // the test here.
                ADD_FAILURE() << count << " ids were read";
            } catch (const JsonFormatError& error) {
                // The error names the key and the problem separately, and the count given is the
                // list's full length, 20,000 included.
                EXPECT_EQ(error.key(), "tribute_unit_ids");
                EXPECT_EQ(error.problem(), std::to_string(count) + " units, more than a summon's 8");
            }
        }
        // Another kind sacrifices nothing: its list, of any length, is not read.
        json["action"] = "move";
        // The list still holds the 20,000 ids from the last loop step. Decoding must succeed and
        // leave the tributes unset, which shows that the limit is not applied to a move.
        EXPECT_FALSE(read());
    }
}

// Unlike the JSON, which leaves unset fields out, the log form names them with null.
TEST(GameActionFactories, LogFormPrintsUnsetFieldsAsNull) {
    EXPECT_EQ(GameActionMessage::move("u1", 3, 4).toString(),
              "GameActionMessage(action: move, cardIndex: null, position: null, unitId: u1, to: {row: 3, col: 4}, "
              "attackerId: null, defenderId: null)");
}

// The name depends on the type held and not on the contents, so default-built messages are enough.
// JoinRequest shows that "Message" is not simply added to each name.
TEST(GameMessage, ClassNamesForLogLines) {
    EXPECT_EQ(GameMessage(ActionResultMessage{}).className(), "ActionResultMessage");
    EXPECT_EQ(GameMessage(JoinRequest{}).className(), "JoinRequest");
}

}  // namespace
}  // namespace quorvane
