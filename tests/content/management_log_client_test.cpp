/*
 * Drives the management client against a fake service on a loopback port, with a clock that the
 * tests advance by hand. Outgoing traffic starts with a register frame, followed by status, log
 * and ping frames; incoming commands go to a handler that records them. The tests compare the
 * frames the service received with the lines the client printed. Frames arrive asynchronously, so
 * a test waits for them before it looks, while pings and retries become due only when the clock is
 * advanced.
 */
#include "content/management_log_client.h"

#include <regex>

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <nlohmann/json.hpp>

#include "content/management_log_fake_service.h"
#include "support/virtual_time.h"

namespace quorvane {
namespace {

using testing::FakeManagementService;
using testing::waitUntil;

// Each test keeps its client in a local variable, so the client is gone before the members that
// its callback writes to.
class ManagementLogClientTest : public ::testing::Test {
protected:
    std::unique_ptr<ManagementLogClient> makeClient(int port) {
        return std::make_unique<ManagementLogClient>(
            "quorvane_test", "Quorvane Test", 0, "127.0.0.1", port,
            [this](const std::string& command) { commands.push_back(command); });
    }
    // Client and test share one process, so the pid in the frames is the test's own.
    std::string pidText() const { return std::to_string(QCoreApplication::applicationPid()); }

    testing::ManualTimeAndLines env;
    std::vector<std::string> commands;
};

TEST_F(ManagementLogClientTest, RegistersThenReportsRunningLogsAndPingsEvery30s) {
    FakeManagementService service;
    auto client = makeClient(service.port());
    testing::runTask(client->connect());
    ASSERT_TRUE(client->isConnected());
    const std::string url = "ws://127.0.0.1:" + std::to_string(service.port());
    EXPECT_EQ(env.lines, (std::vector<std::string>{"[ManagementLogClient] ✓ Connected to Management GUI at " + url,
                                                   "[ManagementLogClient] Registration sent"}));

    // The lines above are there as soon as connect has finished, but the frame reaches the service
    // later and has to be waited for.
    ASSERT_TRUE(service.waitForFrames(1));
    EXPECT_EQ(service.frames[0],
              R"({"type":"register","service_id":"quorvane_test","service_name":"Quorvane Test","pid":)" + pidText() +
                  R"(,"port":0})");
    // The acknowledgement is what makes the client report itself as running, in the second frame.
    service.send(R"({"type":"register_ack"})");
    ASSERT_TRUE(service.waitForFrames(2));
    EXPECT_EQ(service.frames[1],
              R"({"type":"status","service_id":"quorvane_test","status":"running","pid":)" + pidText() + "}");
    EXPECT_TRUE(env.hasLine("[ManagementLogClient] ✓ Registration acknowledged"));

    client->log(ManagementLogLevel::warning, "low memory");
    ASSERT_TRUE(service.waitForFrames(3));
    const Json log = Json::parse(service.frames[2]);
    const std::string prefix =
        R"({"type":"log","service_id":"quorvane_test","level":"warning","message":"low memory","timestamp":)";
    // The time of sending varies, so the text before it is compared exactly and the timestamp only
    // by its pattern. rfind with position 0 tests for a prefix.
    EXPECT_EQ(service.frames[2].rfind(prefix, 0), 0u) << service.frames[2];
    EXPECT_TRUE(
        std::regex_match(log["timestamp"].get<std::string>(), std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{6})")))
        << log["timestamp"];

    // Together 60,000 ms pass, so pings fall due at 30,000 and 60,000 ms: two more frames on top
    // of the three already received.
    env.clock().advance(29'999);
    env.clock().advance(30'001);
    ASSERT_TRUE(service.waitForFrames(5));
    EXPECT_EQ(service.frames[3], R"({"type":"ping"})");
    EXPECT_EQ(service.frames[4], R"({"type":"ping"})");
    testing::runTask(client->disconnect());
}

TEST_F(ManagementLogClientTest, HandsCommandsOnAndReportsUnreadableFrames) {
    FakeManagementService service;
    auto client = makeClient(service.port());
    testing::runTask(client->connect());
    ASSERT_TRUE(service.waitForFrames(1));
    // Drops the lines printed while connecting, so that the expected list starts with the first
    // frame handled.
    env.lines.clear();

    for (const char* frame :
         {R"({"type":"command","command":"hot_reload"})", R"({"type":"command"})", R"({"type":"command","command":7})",
          R"({"type":"pong"})", R"({"type":"hello"})", R"({"command":"stop"})", "not json", "[1,2]", R"({"type":5})",
          R"({"type":"command","command":"anything at all"})"})
        service.send(frame);
    service.sendBinary(R"({"type":"command","command":"binary"})");
    // Frames are handled in the order sent, so once this last command has arrived the earlier ones
    // have been dealt with, and missing lines mean silence rather than delay.
    service.send(R"({"type":"command","command":"done"})");
    ASSERT_TRUE(waitUntil([&] { return !commands.empty() && commands.back() == "done"; }));

    EXPECT_EQ(commands, (std::vector<std::string>{"hot_reload", "anything at all", "done"}));
    // Twelve frames give nine lines: the command frame without a command, the pong and the binary
    // frame are passed over without a word.
    const std::vector<std::string> expected = {
        "[ManagementLogClient] Received command: hot_reload",
        "[ManagementLogClient] Failed to handle message: ",  // "command" is not a text
        "[ManagementLogClient] Unknown message type: hello",       "[ManagementLogClient] Unknown message type: null",
        "[ManagementLogClient] Failed to handle message: ",  // not JSON
        "[ManagementLogClient] Failed to handle message: ",  // not an object
        "[ManagementLogClient] Failed to handle message: ",  // "type" is not a text
        "[ManagementLogClient] Received command: anything at all", "[ManagementLogClient] Received command: done",
    };
    ASSERT_EQ(env.lines.size(), expected.size());
    // Only the beginning is compared, because the failure lines go on with an error text after the
    // colon.
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(env.lines[i].rfind(expected[i], 0), 0u) << env.lines[i];
    testing::runTask(client->disconnect());
}

TEST_F(ManagementLogClientTest, PrintsWhatTheServiceSendsEscapedAndRefusesOversizedFrames) {
    FakeManagementService service;
    auto client = makeClient(service.port());
    testing::runTask(client->connect());
    ASSERT_TRUE(service.waitForFrames(1));
    env.lines.clear();

    // JSON decoding turns \n into a real line feed. The handler gets it unchanged, but the printed
    // line shows a backslash and an n, so text from the service cannot start a log line of its
    // own. The escape character is likewise printed as \x1b.
    service.send(R"({"type":"command","command":"hot_reload\n[ManagementLogClient] Disconnected"})");
    service.send(R"({"type":"\u001b[2J"})");
    ASSERT_TRUE(waitUntil([&] { return env.lines.size() == 2; }));
    EXPECT_EQ(commands, std::vector<std::string>{"hot_reload\n[ManagementLogClient] Disconnected"});
    EXPECT_EQ(env.lines,
              (std::vector<std::string>{
                  R"([ManagementLogClient] Received command: hot_reload\n[ManagementLogClient] Disconnected)",
                  R"([ManagementLogClient] Unknown message type: \x1b[2J)"}));

    // A frame past the limit ends the connection (and a retry follows, as for any lost connection).
    service.send(R"({"type":"pong","pad":")" + std::string(ManagementLogClient::kMaxIncomingFrameBytes, 'x') + R"("})");
    ASSERT_TRUE(waitUntil([&] { return !client->isConnected(); }));
    testing::runTask(client->disconnect());
}

// Without the service the client says so once and retries in the background, waiting twice as long each
// time up to 5 minutes: five minutes without a service print one line, not sixty. Once the service
// listens the next retry connects, and the wait starts again at 5 s.
TEST_F(ManagementLogClientTest, WithoutAServiceSaysSoOnceAndRetriesLessAndLessOften) {
    // The port is chosen first and stays without a listener until the fake service opens on it at
    // the end of the test.
    const int port = testing::freeLoopbackPort();
    const std::string url = "ws://127.0.0.1:" + std::to_string(port);
    auto client = makeClient(port);
    testing::runTask(client->connect());
    EXPECT_FALSE(client->isConnected());
    ASSERT_EQ(env.lines.size(), 1u);
    EXPECT_EQ(env.lines[0].rfind("[ManagementLogClient] Failed to connect to " + url + ": ", 0), 0u) << env.lines[0];

    client->log(ManagementLogLevel::error, "lost");  // not connected: nothing sent, nothing printed
    client->sendStatus("running");
    EXPECT_EQ(env.lines.size(), 1u);

    std::int64_t elapsedMs = 0;
    int attempts = 0;
    // The six waits add up to 315,000 ms, just past five minutes. Doubling the last one would give
    // 320,000 ms, so the delay checked after the loop is the cap instead.
    for (const std::int64_t waitMs : {5'000, 10'000, 20'000, 40'000, 80'000, 160'000}) {
        ASSERT_EQ(client->reconnectDelayMs(), waitMs);
        // One millisecond short must not start a retry, and the next one must. The attempt is then
        // awaited until it fails, so that the next round reads the delay it left behind.
        env.clock().advance(waitMs - 1);
        EXPECT_FALSE(client->isConnecting()) << "a retry before its time, after " << elapsedMs + waitMs - 1 << " ms";
        env.clock().advance(1);
        EXPECT_TRUE(client->isConnecting()) << "no retry after " << elapsedMs + waitMs << " ms";
        ASSERT_TRUE(waitUntil([&] { return !client->isConnecting(); }));
        elapsedMs += waitMs;
        ++attempts;
    }
    EXPECT_GE(elapsedMs, 300'000);
    EXPECT_EQ(attempts, 6);
    EXPECT_EQ(env.lines.size(), 1u) << env.lines.back();
    EXPECT_EQ(client->reconnectDelayMs(), ManagementLogClient::kMaxReconnectDelayMs);

    FakeManagementService service(port);
    // Another process may have taken the port in the meantime, so this is settled before the clock
    // moves.
    ASSERT_TRUE(service.isListening());
    env.clock().advance(ManagementLogClient::kMaxReconnectDelayMs);
    ASSERT_TRUE(service.waitForFrames(1));
    EXPECT_TRUE(client->isConnected());
    EXPECT_EQ(Json::parse(service.frames[0])["type"], "register");
    EXPECT_TRUE(env.hasLine("[ManagementLogClient] ✓ Connected to Management GUI at " + url));
    EXPECT_EQ(client->reconnectDelayMs(), ManagementLogClient::kReconnectDelayMs);
    testing::runTask(client->disconnect());
}

TEST_F(ManagementLogClientTest, ALostConnectionIsRetried5sLater) {
    FakeManagementService service;
    auto client = makeClient(service.port());
    testing::runTask(client->connect());
    ASSERT_TRUE(service.waitForFrames(1));

    service.closeClient();
    ASSERT_TRUE(waitUntil([&] { return !client->isConnected(); }));
    EXPECT_TRUE(env.hasLine("[ManagementLogClient] WebSocket connection closed"));
    env.clock().advance(30'000);  // no ping while disconnected, and the retry is due after 5 s
    // A ping sent while disconnected would have no connection to travel on; the second frame has
    // to be the registration of the new connection.
    ASSERT_TRUE(service.waitForFrames(2));
    EXPECT_EQ(service.connections, 2);
    EXPECT_EQ(Json::parse(service.frames[1])["type"], "register");
    testing::runTask(client->disconnect());
}

TEST_F(ManagementLogClientTest, DisconnectReportsStoppedAndNeverReconnects) {
    FakeManagementService service;
    auto client = makeClient(service.port());
    testing::runTask(client->connect());
    ASSERT_TRUE(service.waitForFrames(1));

    testing::runTask(client->disconnect());
    EXPECT_FALSE(client->isConnected());
    EXPECT_FALSE(client->shouldReconnect());
    EXPECT_EQ(env.lines.back(), "[ManagementLogClient] Disconnected");
    // The stopped status still reaches the service, as the second and last frame after the
    // registration.
    ASSERT_TRUE(service.waitForFrames(2));
    EXPECT_EQ(Json::parse(service.frames[1])["status"], "stopped");

    // A minute would cover the 5 s retry and two pings, so one connection and two frames in total
    // show that neither goes on after disconnect. The log call must not add a frame either.
    env.clock().advance(60'000);
    client->log(ManagementLogLevel::info, "after the end");
    QCoreApplication::processEvents();
    EXPECT_EQ(service.connections, 1);
    EXPECT_EQ(service.frames.size(), 2u);
}

TEST(ManagementLogClientHost, OnlyLoopbackAddressesAreAccepted) {
    for (const char* host : {"localhost", "127.0.0.1", "127.3.2.1", "::1"})
        EXPECT_NO_THROW(ManagementLogClient("id", "name", 0, host)) << host;
    for (const char* host : {"192.168.1.10", "10.0.0.1", "example.com", "0.0.0.0", ""})
        EXPECT_THROW(ManagementLogClient("id", "name", 0, host), std::invalid_argument) << host;
}

}  // namespace
}  // namespace quorvane
