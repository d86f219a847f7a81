/*
 * Checks how the start-up's handler answers commands from the management service: each command
 * sent here is reported back in a log frame, and only stop in a debug build goes further and ends
 * the run. The exit function is replaced by one that records the code, so the test process lives
 * on. A test calls start first, sends commands through the fake service and then compares the
 * frames, shortened to texts by reported.
 */
#include "content/management_log_client_commands.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "content/management_log_fake_service.h"
#include "support/virtual_time.h"

namespace quorvane {
namespace {

using testing::FakeManagementService;
using testing::waitUntil;

// A client connected to a fake service, with the start-up's command handler installed.
class ManagementCommandsTest : public ::testing::Test {
protected:
    // Can be called again within a test: the fake service stays, and the new client replaces the
    // old one.
    void start(AppMode mode) {
        service.frames.clear();
        client =
            std::make_unique<ManagementLogClient>("quorvane_test", "Quorvane Test", 0, "127.0.0.1", service.port());
        // The handler reports through the client, so the client must exist first; installing it
        // before connect means no command can arrive without a handler.
        client->setCommandHandler(
            makeManagementCommandHandler(*client, mode, [this](int code) { exits.push_back(code); }));
        testing::runTask(client->connect());
        // Frames of an earlier client may still be arriving: wait for this one's registration.
        ASSERT_TRUE(waitUntil([&] {
            return std::any_of(service.frames.begin(), service.frames.end(), [](const std::string& frame) {
                return frame.find(R"("register")") != std::string::npos;
            });
        }));
        // From here on the tests count frames from zero. The registration is never acknowledged,
        // so no running status mixes with the reports.
        service.frames.clear();
        env.lines.clear();
    }

    // The messages of the "log" frames and the statuses of the "status" frames, in order.
    std::vector<std::string> reported() const {
        std::vector<std::string> result;
        // A frame that is not a log is read as a status, so this must not be called once a ping
        // may have arrived.
        for (const Json& frame : service.parsed())
            result.push_back(frame["type"] == "log"
                                 ? frame["level"].get<std::string>() + ": " + frame["message"].get<std::string>()
                                 : "status: " + frame["status"].get<std::string>());
        return result;
    }

    testing::ManualTimeAndLines env;
    FakeManagementService service;
    std::unique_ptr<ManagementLogClient> client;
    std::vector<int> exits;
};

TEST_F(ManagementCommandsTest, StopInADebugBuildReportsStoppedDisconnectsAndExits100MsLater) {
    start(AppMode::debug);
    service.send(R"({"type":"command","command":"stop"})");
    ASSERT_TRUE(waitUntil([&] { return !client->isConnected() && env.hasLine("[ManagementLogClient] Disconnected"); }));
    // The status stopped appears twice: the stop command sends one, and the disconnect that
    // follows sends its own.
    EXPECT_EQ(reported(), (std::vector<std::string>{"info: Received command: stop",
                                                    "info: Shutting down via Management GUI command", "status: stopped",
                                                    "status: stopped"}));
    EXPECT_TRUE(env.hasLine("[GameClient] Received command from Management GUI: stop"));
    EXPECT_TRUE(env.hasLine("[GameClient] Executing stop command..."));

    env.clock().advance(99);
    EXPECT_TRUE(exits.empty());
    env.clock().advance(1);
    EXPECT_EQ(exits, std::vector<int>{0});
    EXPECT_EQ(env.lines.back(), "[GameClient] Exiting gracefully...");
}

TEST_F(ManagementCommandsTest, StopOutsideADebugBuildIsLoggedNotObeyed) {
    for (AppMode mode : {AppMode::demo, AppMode::release}) {
        start(mode);
        service.send(R"({"type":"command","command":"stop"})");
        ASSERT_TRUE(service.waitForFrames(2));
        EXPECT_EQ(reported(), (std::vector<std::string>{"info: Received command: stop",
                                                        "warning: Ignored stop command: only debug builds obey it"}));
        // Far longer than the 100 ms a debug build takes to exit, yet short of the first ping at
        // 30 s.
        env.clock().advance(10'000);
        EXPECT_TRUE(client->isConnected());
        EXPECT_TRUE(exits.empty());
        testing::runTask(client->disconnect());
    }
}

TEST_F(ManagementCommandsTest, ReloadAndRestartCommandsAreOnlyLogged) {
    start(AppMode::debug);
    for (const char* command : {"hot_reload", "hot_restart", "restart", "dance"})
        service.send(std::string(R"({"type":"command","command":")") + command + R"("})");
    // Seven frames: two for each of the three known commands, and one for dance, which is received
    // but has no message of its own.
    ASSERT_TRUE(service.waitForFrames(7));
    EXPECT_EQ(reported(), (std::vector<std::string>{"info: Received command: hot_reload", "info: Hot reload triggered",
                                                    "info: Received command: hot_restart",
                                                    "info: Hot restart requested", "info: Received command: restart",
                                                    "info: Full restart requested via Management GUI",
                                                    "info: Received command: dance"}));
    EXPECT_TRUE(env.hasLine("[GameClient] Hot reload triggered via Management GUI"));
    EXPECT_TRUE(env.hasLine("[GameClient] Hot restart requested via Management GUI"));
    env.clock().advance(1'000);
    EXPECT_TRUE(client->isConnected());
    EXPECT_TRUE(exits.empty());
    testing::runTask(client->disconnect());
}

}  // namespace
}  // namespace quorvane
