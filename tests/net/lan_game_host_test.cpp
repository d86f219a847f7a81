/*
 * Drives a LanGameHost through real WebSocket connections on loopback and checks what it answers,
 * logs and reports. A connection first counts as waiting; an accepted join_request gives it the
 * one seat, after which its game actions reach the callback. The fixture's callbacks record joins,
 * actions and disconnects, and the tests compare these with the JSON each client received. Frames
 * of one connection are handled in order, so a ping's answer proves that everything sent before it
 * has been handled. Time moves only when a test advances the virtual clock.
 */
#include "net/lan_game_host.h"

#include <set>

#include <QCoreApplication>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "foundation/virtual_clock.h"
#include "net/log_capture.h"
#include "net/network_error.h"
#include "support/fake_servers.h"

namespace quorvane {
namespace {

using testing::RecordingWebSocketClient;
using testing::waitUntil;

// Needs at least one received message, so callers wait for one first. Comparing parsed JSON makes
// key order and spacing irrelevant.
Json lastJson(const RecordingWebSocketClient& client) {
    return Json::parse(client.received().back());
}

class LanGameHostTest : public ::testing::Test {
protected:
    // Port 0 lets the system pick a free port, so test programs running side by side do not
    // collide. The callbacks are set before hosting starts, so no event can come too early for
    // them.
    LanGameHostTest() : host(LanHostConfig{.bindAddress = QHostAddress::LocalHost, .port = 0}, &clock) {
        host.onPlayerJoined = [this](const std::string& name) { joined.push_back(name); };
        host.onClientDisconnected = [this] { ++disconnects; };
        host.onGameAction = [this](const GameActionMessage& action) { actions.push_back(action); };
        host.startHosting();
    }
    // The callbacks write to members declared after host, which are destroyed before it. Stopping
    // in the destructor's body ends the hosting while those members still exist.
    ~LanGameHostTest() override { host.stopHosting(); }

    // Reads the port at each call, because the system chooses it when hosting starts. The path is
    // arbitrary: the host takes connections on it all the same.
    QUrl url() const { return QUrl(QStringLiteral("ws://127.0.0.1:%1/any/path").arg(host.port())); }

    // A connection the host has taken in; it holds no seat until it joins.
    std::unique_ptr<RecordingWebSocketClient> connectClient() {
        // The count is taken before opening, since the host may take the connection in before
        // open() returns. The wait needs the count to grow, so this helper does not suit a
        // connection that is turned away at once or that pushes out an older one.
        const std::size_t before = host.waitingConnectionCount();
        auto client = std::make_unique<RecordingWebSocketClient>();
        EXPECT_TRUE(client->open(url()));
        EXPECT_TRUE(waitUntil([&] { return host.waitingConnectionCount() > before; }));
        return client;
    }

    // Sends and waits for the host's answer.
    Json request(RecordingWebSocketClient& client, const GameMessage& message) {
        // Counting first keeps an earlier message from passing for the answer. Use this only for
        // messages the host replies to; for a game_action the wait would fail.
        auto before = client.received().size();
        client.send(message.encode());
        EXPECT_TRUE(client.waitForMessages(before + 1));
        return lastJson(client);
    }

    // Declared first, so that it captures from before the host is built until after it is
    // destroyed.
    testing::LogCapture log;
    // Must stay above host, which is given its address: members are destroyed in reverse order, so
    // the clock outlives the host.
    VirtualClock clock{1767225600000000LL, /*autoAdvance=*/false};
    LanGameHost host;
    std::vector<std::string> joined;
    std::vector<GameActionMessage> actions;
    int disconnects = 0;
};

TEST_F(LanGameHostTest, JoinIsAcceptedForSeatTwoWithATidiedName) {
    auto client = connectClient();
    struct Case {
        std::string sent;
        std::string kept;
    };
    // In the second row the line break becomes a space, and "Eve [LanGameHost] Player joined:" is
    // exactly 32 characters (3+1+13+1+6+1+7), so " Admin" falls off. In the third, the first 32
    // characters are 31 x and one space, and trimming removes that space.
    const std::vector<Case> names{
        {"Ann", "Ann"},
        {"Eve\n[LanGameHost] Player joined: Admin", "Eve [LanGameHost] Player joined:"},  // cannot forge a line
        {std::string(31, 'x') + "  " + std::string(7, 'y'), std::string(31, 'x')},        // cut to 32, then trimmed
        {std::string(31, 'x') + "🇬🇧🇫🇷", std::string(31, 'x') + "🇬🇧"},                     // a flag is one of the 32
        {"Bea\u200b", "Bea"},                                                             // no invisible copy
        {"abc\u202eliat evil", "abcliat evil"},                                           // nothing reordered
        {"   ", "Player"},
        {"\u200b\u2060", "Player"},  // nothing that shows
        {"\u3164", "Player"},        // a Hangul filler
        {"", "Player"},
    };
    // All the names go over one connection: a client that already holds the seat may join again,
    // gets the same seat and room, and has its name replaced. The last row therefore decides
    // clientName() below.
    for (const auto& c : names) {
        Json answer = request(*client, JoinRequest{c.sent, "7.7.7"});
        EXPECT_EQ(answer, Json::parse(GameMessage(JoinAccepted{2, host.roomId()}).encode()));
        EXPECT_EQ(joined.back(), c.kept);
    }
    EXPECT_EQ(host.clientName(), "Player");
    EXPECT_EQ(log.count("[LanGameHost] Player joined: Ann (version: 7.7.7)"), 1);
}

TEST_F(LanGameHostTest, ClientMessagesAreDispatchedByType) {
    auto client = connectClient();
    // Until the client has taken the seat its actions are refused; pings are answered all the same.
    client->send(GameMessage(GameActionMessage::move("u1", 3, 4)).encode());
    EXPECT_EQ(request(*client, PingMessage{}), Json::parse(R"({"type":"pong"})"));
    EXPECT_TRUE(actions.empty());
    EXPECT_EQ(log.count("[LanGameHost] Ignoring game_action from a client that has not joined"), 1);
    request(*client, JoinRequest{"Ann", "0.1.0"});
    client->send(GameMessage(GameActionMessage::move("u1", 3, 4)).encode());
    // The host sends no reply to an action, so the ping is what shows that the action has been
    // handled before actions is read.
    request(*client, PingMessage{});
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0], GameActionMessage::move("u1", 3, 4));

    client->send(GameMessage(PlayerReady{"c", "k", {}}).encode());
    client->send(GameMessage(ActionResultMessage{.player = 1, .action = "move", .result = "success"}).encode());
    client->send(GameMessage(UnitTurnMessage{"player2_unit_1"}).encode());
    // This frame and the next are the two parse errors counted below: one is not JSON, the other
    // is JSON whose player_number is not a whole number.
    client->send("{broken");
    client->send(R"({"type":"join_accepted","player_number":1.5,"room_id":"x"})");
    request(*client, PingMessage{});  // everything before it has been handled
    EXPECT_EQ(log.count("[LanGameHost] Unhandled client message: ActionResultMessage"), 1);
    EXPECT_EQ(log.count("[LanGameHost] Client sent UnitTurnMessage for player2_unit_1 (CLIENT waiting for HOST to "
                        "act with this unit)"),
              1);
    int parseErrors = 0;
    // Matches the prefix only, because the rest of the line varies with the error. rfind with
    // position 0 looks at the line's start alone, and the comparison adds 1 or 0.
    for (const auto& line : log.lines())
        parseErrors += line.rfind("[LanGameHost] Error parsing client message: ", 0) == 0;
    EXPECT_EQ(parseErrors, 2);
    EXPECT_TRUE(client->isOpen());
    EXPECT_EQ(actions.size(), 1u);
}

TEST_F(LanGameHostTest, HostileFramesAreRefusedShortlyAndTheConnectionStays) {
    auto client = connectClient();
    const std::string deep(100'000, '[');
    // Each frame fails in its own way: nesting in a field the host reads, nesting in an extra
    // field, an unclosed string, a number beyond the range of a double, and a raw line break
    // inside a string.
    const std::vector<std::string> frames{
        R"({"type":)" + deep + std::string(100'000, ']') + "}",
        R"({"type":"player_ready","champion_id":"c","castle_id":"k","deck_card_ids":[],"avatar":)" +
            std::string(100'000, '{') + "}",
        R"({"type":"join_request","player_name":")" + std::string(300'000, 'x'),  // a string never closed
        R"({"type":"game_action","action":"move","card_index":1e400})",
        R"({"type":"no such type
[LanGameHost] Player joined: Admin"})",
    };
    for (const auto& frame : frames)
        client->send(frame);
    // The pong shows that five bad frames in a row neither closed the connection nor stopped the
    // host from reading on.
    EXPECT_EQ(request(*client, PingMessage{})["type"], "pong");
    EXPECT_TRUE(actions.empty());
    EXPECT_TRUE(joined.empty());

    std::vector<std::string> errors;
    for (const auto& line : log.lines())
        if (line.starts_with("[LanGameHost] Error parsing client message: "))
            errors.push_back(line);
    // One line for each frame, in sending order, is what lets errors[i] be matched with frames[i]
    // below. It is an ASSERT because the indexing would otherwise run past the end.
    ASSERT_EQ(errors.size(), frames.size());
    EXPECT_NE(errors[0].find("nested deeper than 128 levels"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("nested deeper than 128 levels"), std::string::npos) << errors[1];
    EXPECT_NE(errors[3].find("card_index"), std::string::npos) << errors[3];
    for (const auto& line : errors) {
        // The logged text is bounded whatever the frame's size: the third frame alone is over
        // 300,000 characters. A line break copied from the last frame would let a client write a
        // log line of its own.
        EXPECT_LE(line.size(), 4200u);
        EXPECT_EQ(line.find('\n'), std::string::npos);
    }

    // A message past the size limit ends the connection instead of being buffered; it had not joined, so
    // it held no seat and its end is not reported.
    client->send(R"({"type":"ping","pad":")" + std::string(2 * 1024 * 1024, 'x') + R"("})");
    EXPECT_TRUE(client->waitForClose());
    EXPECT_TRUE(waitUntil([&] { return host.waitingConnectionCount() == 0; }));
    EXPECT_EQ(disconnects, 0);
}

// The seat goes to the first accepted "join_request", not to the first connection: a program that
// connects and stays silent keeps nobody out, and is closed once the join limit has passed.
TEST_F(LanGameHostTest, ASilentConnectionHoldsNoSeatAndIsClosedAfterTheJoinLimit) {
    auto silent = connectClient();
    auto late = connectClient();
    auto player = connectClient();
    EXPECT_FALSE(host.hasClient());
    EXPECT_EQ(request(*player, JoinRequest{"Ann", "0.1.0"})["type"], "join_accepted");
    EXPECT_EQ(host.clientName(), "Ann");

    // The seat is taken now: a waiting connection's own join is turned away.
    late->send(GameMessage(JoinRequest{"Eve", "0.1.0"}).encode());
    ASSERT_TRUE(late->waitForMessages(1));
    EXPECT_EQ(lastJson(*late), Json::parse(R"({"type":"join_rejected","reason":"Game is full"})"));
    EXPECT_TRUE(late->waitForClose());

    // Stops 1 ms short of the limit and runs the event loop, so that a close made too early would
    // have a chance to show. The next millisecond reaches the limit exactly.
    clock.advance(LanGameHost::kJoinTimeoutMs - 1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(silent->isOpen());
    clock.advance(1);
    EXPECT_TRUE(silent->waitForClose());
    // Nobody is left waiting: the player moved to the seat, late was rejected and silent timed
    // out. Only silent accounts for the log line checked next.
    EXPECT_EQ(host.waitingConnectionCount(), 0u);
    EXPECT_EQ(log.count("[LanGameHost] Closing a connection that sent no join_request within 10 s"), 1);
    EXPECT_EQ(request(*player, PingMessage{})["type"], "pong");
    EXPECT_EQ(disconnects, 0);
    EXPECT_EQ(joined, std::vector<std::string>{"Ann"});
}

TEST_F(LanGameHostTest, TooManyWaitingConnectionsCloseTheOldest) {
    // connectClient() returns only once the host has counted the connection, so the vector is in
    // order of arrival and front() is the oldest.
    std::vector<std::unique_ptr<RecordingWebSocketClient>> waiting;
    for (std::size_t i = 0; i < LanGameHost::kMaxWaitingConnections; ++i)
        waiting.push_back(connectClient());
    // Opened directly: the oldest connection makes way, so the count ends at the limit again and
    // connectClient() would wait for growth.
    RecordingWebSocketClient newest;
    ASSERT_TRUE(newest.open(url()));
    EXPECT_TRUE(waiting.front()->waitForClose());
    EXPECT_EQ(host.waitingConnectionCount(), LanGameHost::kMaxWaitingConnections);
    EXPECT_EQ(request(newest, JoinRequest{"Ann", "0.1.0"})["type"], "join_accepted");
}

TEST_F(LanGameHostTest, SecondConnectionIsTurnedAwayAndTheFirstStays) {
    auto first = connectClient();
    request(*first, JoinRequest{"Ann", "0.1.0"});
    // While a joined client is connected, a newcomer is rejected without having sent anything, so
    // it never stays among the waiting connections.
    RecordingWebSocketClient second;
    ASSERT_TRUE(second.open(url()));
    ASSERT_TRUE(second.waitForMessages(1));
    EXPECT_EQ(lastJson(second), Json::parse(R"({"type":"join_rejected","reason":"Game is full"})"));
    EXPECT_TRUE(second.waitForClose());
    EXPECT_EQ(request(*first, PingMessage{})["type"], "pong");
    EXPECT_EQ(disconnects, 0);
    EXPECT_EQ(host.clientName(), "Ann");
}

TEST_F(LanGameHostTest, LostClientFreesTheSlotForAnotherJoin) {
    auto first = connectClient();
    request(*first, JoinRequest{"Ann", "0.1.0"});
    // abort() drops the socket without a WebSocket closing handshake, as when the player's program
    // dies. The host must notice this too and free the seat.
    first->socket().abort();
    ASSERT_TRUE(waitUntil([&] { return disconnects == 1; }));
    EXPECT_FALSE(host.hasClient());
    EXPECT_EQ(log.count("[LanGameHost] Client \"Ann\" disconnected"), 1);

    host.sendToClient(PingMessage{});
    EXPECT_EQ(log.count("[LanGameHost] Cannot send: no client connected"), 1);

    auto second = connectClient();
    EXPECT_EQ(request(*second, JoinRequest{"Bob", "0.1.0"})["room_id"], host.roomId());
    host.sendToClient(GameOverMessage{1, "Castle destroyed"});
    // Two messages: the join_accepted already read by request(), then the game_over.
    ASSERT_TRUE(second->waitForMessages(2));
    EXPECT_EQ(lastJson(*second)["type"], "game_over");
    EXPECT_EQ(disconnects, 1);
}

// Once the match has begun its seat is its player's: after that player leaves, another machine's join is
// refused and it never reaches the match; hosting anew opens the seat again.
TEST_F(LanGameHostTest, ASeatKeptForTheMatchIsNotTakenAfterItsPlayerLeft) {
    auto first = connectClient();
    request(*first, JoinRequest{"Ann", "0.1.0"});
    host.keepSeatForClient();
    first->socket().abort();
    ASSERT_TRUE(waitUntil([&] { return disconnects == 1; }));

    // With the seat kept but its player gone, a newcomer is still taken in as a waiting
    // connection; the refusal comes only in answer to its join_request.
    auto intruder = connectClient();
    EXPECT_EQ(request(*intruder, JoinRequest{"Eve", "0.1.0"}),
              Json::parse(R"({"type":"join_rejected","reason":"Game is full"})"));
    EXPECT_TRUE(intruder->waitForClose());
    EXPECT_FALSE(host.hasClient());
    EXPECT_TRUE(joined == std::vector<std::string>{"Ann"});
    host.sendToClient(PingMessage{});
    EXPECT_EQ(log.count("[LanGameHost] Cannot send: no client connected"), 1);

    // Only a stop and a new start release the kept seat; the disconnect alone did not.
    host.stopHosting();
    host.startHosting();
    RecordingWebSocketClient again;
    ASSERT_TRUE(again.open(url()));
    EXPECT_EQ(request(again, JoinRequest{"Cy", "0.1.0"})["type"], "join_accepted");
}

// The client sends no join_request here, so it is a waiting connection that stopHosting() closes.
TEST_F(LanGameHostTest, StoppingClosesTheClientWithoutReportingIt) {
    auto client = connectClient();
    host.startHosting();
    EXPECT_EQ(log.count("[LanGameHost] Already hosting"), 1);
    host.stopHosting();
    EXPECT_TRUE(client->waitForClose());
    QCoreApplication::processEvents();
    EXPECT_EQ(disconnects, 0);
    EXPECT_FALSE(host.isHosting());

    // A stopped host starts again with the same room.
    std::string room = host.roomId();
    host.startHosting();
    RecordingWebSocketClient again;
    // url() is called again because a restart on port 0 may be given another port.
    ASSERT_TRUE(again.open(url()));
    EXPECT_EQ(request(again, JoinRequest{"Cy", "0.1.0"})["room_id"], room);
}

TEST(LanGameHost, BindFailureIsRaisedAndTheHostStaysIdle) {
    // Stays listening for the whole test, so its port is taken when the second host asks for the
    // same address and port.
    LanGameHost first(LanHostConfig{.bindAddress = QHostAddress::LocalHost, .port = 0});
    first.startHosting();
    LanGameHost second(LanHostConfig{.bindAddress = QHostAddress::LocalHost, .port = first.port()});
    // Created after the first host has started, so the captured lines come from the second host's
    // attempt.
    testing::LogCapture log;
    EXPECT_THROW(second.startHosting(), NetworkError);
    EXPECT_FALSE(second.isHosting());
    EXPECT_TRUE(log.containsPrefix("[LanGameHost] Failed to start hosting: "));
}

TEST(LanGameHost, ListensOnlyOnTheAddressItWasGiven) {
    testing::LogCapture log;
    LanGameHost host(LanHostConfig{.bindAddress = QHostAddress::LocalHost, .port = 0});
    host.startHosting();
    // 127.0.0.2 is this machine too, but not the address the host was told to listen on.
    RecordingWebSocketClient elsewhere;
    EXPECT_FALSE(elsewhere.open(QUrl(QStringLiteral("ws://127.0.0.2:%1").arg(host.port()))));
    // Shows that the host is up, so the refusal above was due to the address. A host listening on
    // every interface would have accepted both.
    RecordingWebSocketClient here;
    EXPECT_TRUE(here.open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(host.port()))));
    host.stopHosting();
}

TEST(LanGameHost, RoomIdsAreSixLowerCaseLettersOrDigits) {
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        std::string id = LanGameHost::generateRoomId();
        ASSERT_EQ(id.size(), 6u);
        for (char c : id)
            EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) << id;
        seen.insert(id);
    }
    // With 36^6, about 2.2 billion, possible ids, even one repeat in 200 draws is very unlikely.
    // The bound still tolerates nine, so chance does not fail the test while a fixed or
    // short-cycled id does.
    EXPECT_GT(seen.size(), 190u);  // drawn afresh, not fixed
}

}  // namespace
}  // namespace quorvane
