/*
 * Runs a game connection over real loopback sockets, against a real LAN host and against a
 * scripted WebSocket server, while a virtual clock replaces real waiting. A test starts connect or
 * join as a task, lets waitUntil run until the socket work shows, and advances the clock by hand
 * to reach a ping, a retry or a time-out. Results are read from what the callbacks recorded, from
 * the captured log and from the connection's state. Sockets and clock move independently, so a
 * socket effect has to be awaited before the clock goes on. Frame reading is also tested alone,
 * without a socket.
 */
#include "net/game_connection.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "foundation/outside_text.h"
#include "net/lan_game_host.h"
#include "net/log_capture.h"
#include "net/message_limits.h"
#include "support/fake_servers.h"
#include "support/virtual_time.h"

namespace quorvane {
namespace {

using testing::FakeWebSocketServer;
using testing::runTask;
using testing::waitUntil;
using Answer = GameConnection::JoinOutcome::Answer;

// Gives a loopback address for a known port: the one the LAN host reports, or one where nothing
// listens. The fake server supplies its own URL instead.
std::string wsUrl(quint16 port) {
    return "ws://127.0.0.1:" + std::to_string(port);
}

// A connection on a virtual clock that moves only when the test says so (real sockets keep the event loop
// busy-idle, which would let an auto-advancing clock race ahead of them), recording what it reports.
class GameConnectionTest : public ::testing::Test {
protected:
    // Auto-advance goes off before a test can open a socket, and the callbacks are set here so
    // that nothing reported during connect is missed.
    GameConnectionTest() {
        time.clock().setAutoAdvance(false);
        connection.onMessage = [this](const GameMessage& message) { messages.push_back(message); };
        connection.onDisconnected = [this](const std::string& reason) { disconnects.push_back(reason); };
        connection.onError = [this](const std::string& error) { errors.push_back(error); };
    }
    // Disconnecting in the body, while the members still exist, matters because the three vectors
    // are declared after the connection and are destroyed before it. A callback that ran later
    // than this would push into a vector that is gone.
    ~GameConnectionTest() override { connection.disconnect(); }

    // With start position 0, rfind can match only at the very beginning, so a line that merely
    // contains the prefix does not count; each comparison adds 0 or 1. It serves lines whose
    // ending varies, such as a URL or an error text, where log.count is given the whole line.
    int linesStartingWith(const std::string& prefix) const {
        int count = 0;
        for (const auto& line : log.lines())
            count += line.rfind(prefix, 0) == 0;
        return count;
    }

    // Members are built in this order and destroyed in reverse. The clock has to stand before the
    // connection, which is given its address on construction.
    testing::VirtualTime time;
    testing::LogCapture log;
    GameConnection connection{&time.clock()};
    std::vector<GameMessage> messages;
    std::vector<std::string> disconnects;
    std::vector<std::string> errors;
};

// Calling readFrame directly lets the error text tell the size, nesting, type and body checks
// apart.
TEST(GameConnectionFrames, FramesAreReadStrictlyAndBoundedBeforeParsing) {
    // A ping padded with an unknown key to exactly the size limit is still read.
    std::string atLimit = R"({"type":"ping","pad":")";
    // The opening text is 22 characters and the closing quote and brace are 2, so 1,048,576 - 22 -
    // 2 = 1,048,552 letters fill the frame to the limit. The size is taken before the append, so
    // it still counts the opening alone.
    atLimit += std::string(kMaxIncomingMessageBytes - atLimit.size() - 2, 'x') + "\"}";
    ASSERT_EQ(atLimit.size(), kMaxIncomingMessageBytes);

    // Type and message are expected separately because a frame can name a readable type and still
    // have an unreadable body: join_accepted with player_number 2.0 keeps its type, yields no
    // message and blames player_number.
    struct Case {
        std::string frame;
        std::optional<std::string> type;  // as read before the message itself
        std::optional<GameMessage> message;
        std::string errorPart;
    };
    // The space after atLimit would be harmless JSON, so one byte of excess alone refuses it. The
    // 200,000 brackets stay under the size limit, so the nesting limit is what stops them. A
    // missing type reads as the text null, and a numeric one as its digits.
    const std::vector<Case> cases{
        {R"({"type":"game_action","action":"move","unit_id":"u1","to":{"row":3.0,"col":4}})", "game_action",
         GameActionMessage::move("u1", 3, 4), ""},
        {atLimit, "ping", PingMessage{}, ""},
        {atLimit + " ", std::nullopt, std::nullopt, "above the limit of 1048576 bytes"},
        {"[]", std::nullopt, std::nullopt, "must be a JSON object, found array"},
        {"{broken", std::nullopt, std::nullopt, "message"},
        {std::string(200'000, '['), std::nullopt, std::nullopt, "nested deeper than 128 levels"},
        {"{}", "null", std::nullopt, "Unknown message type: null"},
        {R"({"type":7})", "7", std::nullopt, "Unknown message type: 7"},
        {R"({"type":"join_accepted","player_number":2.0,"room_id":"r"})", "join_accepted", std::nullopt,
         "player_number"},
        {R"({"type":"game_over","winner":"1","reason":"x"})", "game_over", std::nullopt, "winner"},
    };
    for (const auto& c : cases) {
        const auto frame = GameConnection::readFrame(c.frame);
        // Two of the frames are about a megabyte long, so a failure prints just the first 80
        // characters.
        const std::string shown = c.frame.substr(0, 80);
        EXPECT_EQ(frame.type, c.type) << shown;
        EXPECT_EQ(frame.message, c.message) << shown;
        // A frame gives either a message or an error, never both or neither. This check covers the
        // readable cases, since the search below finds their empty errorPart in any text.
        EXPECT_EQ(frame.error.empty(), c.message.has_value()) << shown;
        EXPECT_NE(frame.error.find(c.errorPart), std::string::npos) << shown << ": " << frame.error;
    }
}

TEST_F(GameConnectionTest, JoinsARealLanHostAndExchangesGameMessages) {
    // Port 0 asks the system for a free port, so parallel runs do not collide; the real number is
    // read through host.port() after hosting has started.
    LanGameHost host(LanHostConfig{.bindAddress = QHostAddress::LocalHost, .port = 0});
    std::vector<std::string> joined;
    std::vector<GameActionMessage> actions;
    int hostLostClient = 0;
    host.onPlayerJoined = [&](const std::string& name) { joined.push_back(name); };
    host.onGameAction = [&](const GameActionMessage& action) { actions.push_back(action); };
    host.onClientDisconnected = [&] { ++hostLostClient; };
    host.startHosting();

    ASSERT_TRUE(runTask(connection.connect(wsUrl(host.port()))));
    EXPECT_EQ(connection.state(), ConnectionState::connected);
    EXPECT_EQ(log.count("[GameConnection] Connected to " + wsUrl(host.port())), 1);

    // The join sends the request and takes the answer itself. The virtual clock stands still here,
    // so the time-out cannot fire however slow the sockets are.
    auto outcome = runTask(connection.join(JoinRequest{"Ann", "0.1.0"}, GameConnection::kLanJoinTimeoutMs));
    ASSERT_EQ(outcome.answer, Answer::accepted);
    EXPECT_EQ(outcome.seat, (JoinAccepted{2, host.roomId()}));
    EXPECT_EQ(joined, std::vector<std::string>{"Ann"});
    EXPECT_TRUE(messages.empty());  // the answer went to the join, not to onMessage

    connection.send(GameActionMessage::move("player2_unit_3", 5, 6));
    ASSERT_TRUE(waitUntil([&] { return actions.size() == 1; }));
    EXPECT_EQ(actions[0], GameActionMessage::move("player2_unit_3", 5, 6));

    // Both are sent before either is awaited, so the indices below also check that messages are
    // delivered in sending order.
    host.sendToClient(PhaseChangeMessage{"battlePhase", 1});
    host.sendToClient(GameOverMessage{1, "Castle destroyed"});
    ASSERT_TRUE(waitUntil([&] { return messages.size() == 2; }));
    EXPECT_EQ(messages[0], GameMessage(PhaseChangeMessage{"battlePhase", 1}));
    EXPECT_EQ(messages[1], GameMessage(GameOverMessage{1, "Castle destroyed"}));
    // The length is that of the JSON text: {"type":"game_over","winner":1,"reason":"Castle
    // destroyed"} has 59 characters.
    EXPECT_EQ(log.count("[GameConnection] Received message type=game_over, 59 chars"), 1);

    // The ping every 15 s is answered by the host; the pong is swallowed.
    time.clock().advance(GameConnection::kPingIntervalMs);
    EXPECT_EQ(log.count("[GameConnection] Sending ping: 15 chars"), 1);
    host.sendToClient(UnitTurnMessage{"player2_unit_3"});  // arrives after the pong
    ASSERT_TRUE(waitUntil([&] { return messages.size() == 3; }));
    EXPECT_TRUE(messages[2].is<UnitTurnMessage>());

    // A LAN join runs without reconnection: the host going away ends the connection once, for good.
    host.stopHosting();
    ASSERT_TRUE(waitUntil([&] { return !disconnects.empty(); }));
    EXPECT_EQ(disconnects, std::vector<std::string>{"Connection closed"});
    EXPECT_EQ(connection.state(), ConnectionState::disconnected);
    // A minute is longer than the five retry pauses together (0.5 + 1 + 2 + 4 + 8 = 15.5 s), so a
    // retry left scheduled would have come due and logged a second opening.
    time.clock().advance(60'000);
    EXPECT_EQ(linesStartingWith("[GameConnection] Connecting to "), 1);
    EXPECT_TRUE(errors.empty());
    // The host ended the session itself, so it does not report a lost client.
    EXPECT_EQ(hostLostClient, 0);
}

TEST_F(GameConnectionTest, AnswersPingsAndDropsWhatCannotBeReadWhileStayingOpen) {
    FakeWebSocketServer server;
    ASSERT_TRUE(runTask(connection.connect(server.url().toString().toStdString())));

    server.sendToAll(R"({"type":"ping"})");
    ASSERT_TRUE(waitUntil([&] { return server.received().size() == 1; }));
    EXPECT_EQ(server.received()[0], R"({"type":"pong"})");

    // Of these seven frames the pong is dropped without complaint and the other six each log one
    // parsing error. The 20,000 brackets are balanced, so it is their depth that refuses them, not
    // a missing end.
    const std::vector<std::string> hostile{
        R"({"type":"pong"})",  // swallowed
        "[]",
        "{broken",
        std::string(10'000, '[') + std::string(10'000, ']'),
        R"({"type":"game_start","your_player":"2","p1_champion":"a","p2_champion":"b","p1_castle":"","p2_castle":"","p1_hand_size":4,"p2_hand_size":4})",
        R"({"type":"join_accepted","player_number":2.5,"room_id":"r"})",
        "{\"type\":\"x\n[GameConnection] Connected to ws://evil\"}",
    };
    for (const auto& frame : hostile)
        server.sendToAll(frame);
    // One socket keeps its frames in order, so once this readable card arrives, the frames before
    // it have been dealt with and the counts below are final.
    server.sendToAll(R"({"type":"card_drawn","card_id":"c1"})");
    ASSERT_TRUE(waitUntil([&] { return !messages.empty(); }));
    EXPECT_EQ(messages, std::vector<GameMessage>{CardDrawnMessage{"c1"}});
    EXPECT_EQ(connection.state(), ConnectionState::connected);
    EXPECT_EQ(linesStartingWith("[GameConnection] Error parsing message: "), 6);
    // The type is logged before the body is read, so the join_accepted frame with seat 2.5 leaves
    // this line as well as a parsing error.
    EXPECT_EQ(linesStartingWith("[GameConnection] Received message type=join_accepted, "), 1);
    // The last bad frame holds a real line feed followed by text shaped like the connection's own
    // log line; copied raw, it would look like a second entry. The length bound rests on a
    // constant, not on the frame's size, so a long frame cannot flood the log.
    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.find('\n'), std::string::npos);  // the peer cannot forge a line
        EXPECT_LE(line.size(), 2 * kMaxOutsideTextBytes + 100);
    }
    EXPECT_TRUE(disconnects.empty());

    // Past the size limit the message is refused unread and the connection ends, reported once.
    server.sendToAll(R"({"type":"card_drawn","card_id":")" + std::string(kMaxIncomingMessageBytes, 'x') + "\"}");
    ASSERT_TRUE(waitUntil([&] { return !disconnects.empty(); }));
    EXPECT_EQ(messages.size(), 1u);
    // The state is disconnected rather than reconnecting because connect was called without
    // autoReconnect.
    EXPECT_EQ(connection.state(), ConnectionState::disconnected);
}

TEST_F(GameConnectionTest, PingsEveryFifteenSecondsWithoutWaitingForAnswers) {
    FakeWebSocketServer server;
    ASSERT_TRUE(runTask(connection.connect(server.url().toString().toStdString())));
    time.clock().advance(GameConnection::kPingIntervalMs - 1);
    // Gives the sockets a turn before the check, since a ping sent too early would otherwise still
    // be on its way and go unnoticed.
    QCoreApplication::processEvents();
    EXPECT_TRUE(server.received().empty());
    time.clock().advance(1);
    ASSERT_TRUE(waitUntil([&] { return server.received().size() == 1; }));
    // Two intervals pass in a single step, and both pings must still go out: 1 + 2 = 3 received.
    time.clock().advance(2 * GameConnection::kPingIntervalMs);  // no pong ever came: still pinging
    ASSERT_TRUE(waitUntil([&] { return server.received().size() == 3; }));
    EXPECT_EQ(server.received(), std::vector<std::string>(3, R"({"type":"ping"})"));
    EXPECT_EQ(connection.state(), ConnectionState::connected);
}

TEST_F(GameConnectionTest, RefusedOpeningsAreRetriedFiveTimesWithDoublingPausesThenGivenUp) {
    // Nothing listens on this port, so each opening is refused at once and no time-out is
    // involved.
    const std::string url = wsUrl(testing::closedLoopbackPort());
    EXPECT_FALSE(runTask(connection.connect(url, /*autoReconnect=*/true)));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].starts_with("Connection failed: ")) << errors[0];
    EXPECT_EQ(connection.state(), ConnectionState::reconnecting);

    // While no socket is open nothing is sent, and nothing is kept for later.
    connection.send(PingMessage{});
    EXPECT_EQ(log.count("[GameConnection] Cannot send: not connected (state=ConnectionState.reconnecting, "
                        "channel=false)"),
              1);

    // Each pause is twice the one before, starting at 500 ms. The line announcing it is logged
    // when the pause begins, which is why the loop looks for it before moving the clock.
    const std::int64_t pauses[] = {500, 1000, 2000, 4000, 8000};
    for (std::size_t attempt = 0; attempt < std::size(pauses); ++attempt) {
        EXPECT_EQ(log.count("[GameConnection] Reconnecting in " + std::to_string(pauses[attempt]) + "ms (attempt " +
                            std::to_string(attempt + 1) + "/5)"),
                  1);
        // Stopping 1 ms short and then adding that 1 ms pins the pause from both sides: no new
        // error before it ends, one after.
        time.clock().advance(pauses[attempt] - 1);
        QCoreApplication::processEvents();
        EXPECT_EQ(errors.size(), attempt + 1) << "retried early, attempt " << attempt + 1;
        time.clock().advance(1);
        // The comparison is >= because the fifth retry's failure may be followed at once by the
        // final error: for attempt 4 the loop needs 6 errors but may already see 7.
        ASSERT_TRUE(waitUntil([&] { return errors.size() >= attempt + 2; })) << "attempt " << attempt + 1;
        EXPECT_TRUE(errors[attempt + 1].starts_with("Connection failed: ")) << errors[attempt + 1];
    }
    // The seven errors are the first refusal, five refused retries and the closing text. That
    // matches the six "Connecting to" lines below, as the closing text opens nothing.
    ASSERT_TRUE(waitUntil([&] { return errors.size() == 7; }));
    EXPECT_EQ(errors.back(), "Max reconnect attempts reached");
    EXPECT_EQ(connection.state(), ConnectionState::disconnected);
    time.clock().advance(600'000);
    EXPECT_EQ(errors.size(), 7u);
    EXPECT_EQ(linesStartingWith("[GameConnection] Connecting to "), 6);
    // No socket was ever open, so there was no connection whose loss could be reported.
    EXPECT_TRUE(disconnects.empty());
}

TEST_F(GameConnectionTest, DroppedConnectionReconnectsQuietlyThenGivesUpWhenThePeerIsGoneForGood) {
    // Held by pointer so that the test can destroy the server midway and leave its port without a
    // listener.
    auto server = std::make_unique<FakeWebSocketServer>();
    ASSERT_TRUE(runTask(connection.connect(server->url().toString().toStdString(), /*autoReconnect=*/true)));
    connection.send(JoinRequest{"Ann", "1.0.0", "token", "room"});
    ASSERT_TRUE(waitUntil([&] { return server->received().size() == 1; }));

    server->dropClients();
    ASSERT_TRUE(waitUntil([&] { return disconnects.size() == 1; }));
    EXPECT_EQ(connection.state(), ConnectionState::reconnecting);
    // The counter already includes the retry that is still waiting, so it reads 1 before any new
    // socket is opened.
    EXPECT_EQ(connection.reconnectAttempts(), 1);

    time.clock().advance(500);
    ASSERT_TRUE(waitUntil([&] { return connection.state() == ConnectionState::connected; }));
    // Success sets the counter back to 0, which gives the next outage its full five retries,
    // starting again at 500 ms.
    EXPECT_EQ(connection.reconnectAttempts(), 0);
    EXPECT_EQ(server->connectionCount(), 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(server->received().size(), 1u);  // no join request of its own after reopening
    EXPECT_TRUE(errors.empty());

    // The peer goes away for good: one drop, five failed retries, and the text the player is shown.
    server.reset();
    ASSERT_TRUE(waitUntil([&] { return disconnects.size() == 2; }));
    for (std::int64_t pause : {500, 1000, 2000, 4000, 8000}) {
        const auto before = errors.size();
        time.clock().advance(pause);
        ASSERT_TRUE(waitUntil([&] { return errors.size() > before; }));
    }
    // One fewer than when the first opening is refused: here that opening succeeded, so only five
    // failed retries and the closing text are reported.
    ASSERT_TRUE(waitUntil([&] { return errors.size() == 6; }));
    EXPECT_EQ(errors.back(), "Max reconnect attempts reached");
    EXPECT_EQ(connection.state(), ConnectionState::disconnected);
    // Failed retries go to onError alone; onDisconnected counts just the two connections that had
    // been open.
    EXPECT_EQ(disconnects.size(), 2u);
}

TEST_F(GameConnectionTest, DisconnectCancelsAPendingRetryAndASecondConnectOpensNoSecondSocket) {
    FakeWebSocketServer server;
    const std::string url = server.url().toString().toStdString();
    // The work starts when connect is called, not when its task is awaited, so the state is
    // already connecting for the next call.
    auto first = connection.connect(url, /*autoReconnect=*/true);
    // A second connect starts nothing in either case, but its result differs: false while the
    // first is still opening, true once the connection is open.
    EXPECT_FALSE(runTask(connection.connect(url)));  // still connecting
    EXPECT_EQ(log.count("[GameConnection] Already connected or connecting"), 1);
    EXPECT_TRUE(runTask(std::move(first)));
    EXPECT_TRUE(runTask(connection.connect(url)));  // already connected
    EXPECT_EQ(server.connectionCount(), 1);

    server.dropClients();
    ASSERT_TRUE(waitUntil([&] { return connection.state() == ConnectionState::reconnecting; }));
    // A retry is waiting on the clock at this point. Disconnecting must cancel it, or the minute
    // that follows would bring a second socket to the server. It also reports nothing itself: the
    // one recorded disconnect is the drop.
    connection.disconnect();
    time.clock().advance(60'000);
    QCoreApplication::processEvents();
    EXPECT_EQ(server.connectionCount(), 1);
    EXPECT_EQ(connection.state(), ConnectionState::disconnected);
    EXPECT_EQ(disconnects.size(), 1u);
    EXPECT_TRUE(errors.empty());
}

// A screen that closes when the match ends may drop its connection from inside the connection's callback.
TEST(GameConnectionOwner, MayDropTheConnectionFromInsideItsCallbacks) {
    testing::VirtualTime time;
    time.clock().setAutoAdvance(false);
    testing::LogCapture log;
    FakeWebSocketServer server;
    // The first pass destroys the connection from inside onMessage, the second from inside
    // onDisconnected.
    for (bool onDrop : {false, true}) {
        auto connection = std::make_unique<GameConnection>(&time.clock());
        // Resetting the pointer destroys the connection while its own code is still calling this
        // lambda, so that code must not touch its members once the callback returns.
        connection->onMessage = [&](const GameMessage&) { connection.reset(); };
        connection->onDisconnected = [&](const std::string&) { connection.reset(); };
        // Reconnection is switched on so that the drop could schedule a retry, which gives the
        // later clock step something to catch.
        ASSERT_TRUE(runTask(connection->connect(server.url().toString().toStdString(), /*autoReconnect=*/true)));
        if (onDrop)
            server.dropClients();
        else
            server.sendToAll(R"({"type":"game_over","winner":1,"reason":"Castle destroyed"})");
        ASSERT_TRUE(waitUntil([&] { return connection == nullptr; }));
        time.clock().advance(60'000);  // no retry of a connection that is gone
        QCoreApplication::processEvents();
    }
    // One connection for each pass, and no retry from either.
    EXPECT_EQ(server.connectionCount(), 2);
}

// All four joins share one socket, so the server's received count runs on from 1 to 4, and each
// wait below names the running total.
TEST_F(GameConnectionTest, JoinEndsOnRefusalSilenceOrALostConnection) {
    FakeWebSocketServer server;
    const std::string url = server.url().toString().toStdString();
    ASSERT_TRUE(runTask(connection.connect(url)));

    server.autoReply = [](const std::string&) { return R"({"type":"join_rejected","reason":"Game is full"})"; };
    auto refused = runTask(connection.join(JoinRequest{"Ann", "0.1.0"}, GameConnection::kLanJoinTimeoutMs));
    EXPECT_EQ(refused.answer, Answer::rejected);
    EXPECT_EQ(refused.reason, "Game is full");

    // Silence: the wait lasts exactly its time-out. Messages that arrive meanwhile are not the answer.
    server.autoReply = [](const std::string&) { return R"({"type":"card_drawn","card_id":"c1"})"; };
    auto silent = connection.join(JoinRequest{"Ann", "0.1.0"}, GameConnection::kOnlineJoinTimeoutMs);
    // The request has to reach the server before the clock moves. The time-out is then checked
    // from both sides, 1 ms short and exactly on time.
    ASSERT_TRUE(waitUntil([&] { return server.received().size() == 2; }));
    QCoreApplication::processEvents();
    time.clock().advance(GameConnection::kOnlineJoinTimeoutMs - 1);
    QCoreApplication::processEvents();
    EXPECT_FALSE(silent.isReady());
    time.clock().advance(1);
    EXPECT_EQ(runTask(std::move(silent)).answer, Answer::timedOut);
    // The card_drawn that came during the wait neither ended the join nor reached onMessage.
    EXPECT_TRUE(messages.empty());

    // The callbacks are given back, and what follows the answer reaches them.
    server.autoReply = [](const std::string&) { return R"({"type":"join_accepted","player_number":1,"room_id":"r"})"; };
    auto accepted = connection.join(JoinRequest{"Ann", "1.0.0", "t", "r"}, GameConnection::kOnlineJoinTimeoutMs);
    // The task is ready but its result has not been taken yet. The next message must already reach
    // onMessage, so the join gives the callbacks back when the answer arrives, not when the result
    // is read.
    ASSERT_TRUE(waitUntil([&] { return accepted.isReady(); }));
    server.sendToAll(R"({"type":"opponent_drew","hand_size":5})");
    ASSERT_TRUE(waitUntil([&] { return messages.size() == 1; }));
    EXPECT_EQ(runTask(std::move(accepted)).seat, (JoinAccepted{1, "r"}));
    EXPECT_EQ(messages[0], GameMessage(OpponentDrewMessage{5}));

    // A connection lost during the wait ends it at once.
    server.autoReply = nullptr;
    auto lost = connection.join(JoinRequest{"Ann", "0.1.0"}, GameConnection::kOnlineJoinTimeoutMs);
    ASSERT_TRUE(waitUntil([&] { return server.received().size() == 4; }));
    server.dropClients();
    // The clock is not advanced here, so it is the drop that ends the wait and not the time-out.
    auto outcome = runTask(std::move(lost));
    EXPECT_EQ(outcome.answer, Answer::failed);
    EXPECT_FALSE(outcome.reason.empty());
    EXPECT_TRUE(disconnects.empty());  // the drop came while the join held the callback
}

}  // namespace
}  // namespace quorvane
