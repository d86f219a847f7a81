/*
 * Runs the client's start-up with fake services and checks what it logs, both as local lines and
 * as frames received by a log service on the loopback address. A fake service can throw in one
 * chosen step, which shows that the failure is logged and the next step still runs. The log
 * service itself is tried in three states: answering, absent, and accepting the connection but
 * staying silent. The clock does not advance by itself, so the last case can measure how long
 * start-up waits for the log channel.
 */
#include "ui/shell/startup.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QVBoxLayout>
#include <stdexcept>

#include "content/launch_config.h"
#include "content/management_log_client.h"
#include "content/management_log_fake_service.h"
#include "ui/shell/my_app.h"
#include "ui_test_fixture.h"

namespace quorvane {
namespace {

// Services that succeed at once with fixed counts, or fail in the step named by `failing`.
class FakeServices : public StartupServices {
public:
    explicit FakeServices(std::string failing = {}) : failing_(std::move(failing)) {}

    void initializeDatabase() override { step("database"); }
    // With the sync off, the expected logs below hold no line about cards.
    bool devCardSyncEnabled() override { return false; }
    int syncCardsFromDisk() override { return 0; }
    // co_return makes this a coroutine, so an exception from step() is kept in the task and thrown
    // where the task is awaited.
    QCoro::Task<void> loadUiSettings() override {
        step("settings");
        co_return;
    }
    void initializeTileArt() override { step("tile art"); }
    void loadMap() override { step("map"); }
    std::size_t initializeVfx() override {
        step("vfx");
        // This count and the 7 and 3 below appear in the expected log lines, so change them
        // together.
        return 12;
    }
    QCoro::Task<std::size_t> initializeAudio() override {
        step("audio");
        co_return std::size_t{7};
    }
    QCoro::Task<std::size_t> initializeAvatars() override {
        step("avatars");
        co_return std::size_t{3};
    }

private:
    // Throws when the name equals the one given to the constructor. A name that matches no step
    // makes nothing fail, and the text "disk full" is part of the expected log lines.
    void step(const std::string& name) {
        if (name == failing_)
            throw std::runtime_error("disk full");
    }
    std::string failing_;
};

class StartupTest : public testing::UiTest {
protected:
    StartupTest() { time.clock().setAutoAdvance(false); }
    // A start-up leaves a global log client set. Clearing it keeps one test's client from reaching
    // the next test.
    ~StartupTest() override { ManagementLogClient::setInstance(nullptr); }

    // Startup refers to the fixture's window, so it must go first; the tests hold it in a local
    // variable, which ends before the fixture does.
    std::unique_ptr<Startup> makeStartup(int logPort, std::string failing = {}) {
        Startup::Options options;
        options.logHost = "127.0.0.1";
        options.logPort = logPort;
        return std::make_unique<Startup>(window, std::make_unique<FakeServices>(std::move(failing)), options);
    }

    // Runs start-up to the end and shows the root view, as the entry point does.
    void startUp(Startup& startup) {
        testing::runTask(startup.run());
        startup.runRootView([this] {
            // The window owns the layout and MyApp and deletes them. A widget takes one layout, so
            // call startUp() once per test.
            auto* layout = new QVBoxLayout(&window);
            layout->addWidget(new MyApp(&window));
        });
    }

    // Picks out the tagged lines in their order, so that other output in the same list cannot
    // upset an exact comparison.
    std::vector<std::string> gameClientLines() const {
        std::vector<std::string> result;
        for (const std::string& line : lines) {
            if (line.starts_with("[GameClient] "))
                result.push_back(line);
        }
        return result;
    }

    QWidget window;
};

TEST_F(StartupTest, ARunningLogServiceReceivesEveryStartupLineInOrder) {
    testing::FakeManagementService service;
    auto startup = makeStartup(service.port(), "avatars");
    startUp(*startup);

    // The app mode and launch setting are the build's own.
    const std::string appMode = "App mode: " + std::string(AppModeConfig::displayName());
    // The failing avatar step sends a warning in place of its info line, and the user interface
    // lines follow as usual. The app mode is expected twice, near the start and again after the
    // launch setting.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"info", "Quorvane client started"},
        {"info", appMode},
        {"info", "Database initialized successfully"},
        {"info", "UI settings loaded"},
        {"info", "Tile art manager initialized"},
        {"info", "Map data loaded"},
        {"info", "VFX database initialized: 12 effects loaded"},
        {"info", "Audio system initialized: 7 sound spots loaded"},
        {"warning", "Avatar initialization failed: disk full"},
        {"info", "Starting the user interface"},
        {"info", "Building app UI with routes"},
        {"info", "Launch setting: " + displayForm(LaunchConfig::current())},
        {"info", appMode},
        {"info", "Splash screen initializing"},
        {"info", "User interface started successfully"},
    };
    // Rebuilds the list from the received frames at each call, so it can be polled, and skips
    // frames that are not log entries.
    auto logLines = [&] {
        std::vector<std::pair<std::string, std::string>> received;
        for (const Json& frame : service.parsed()) {
            if (frame["type"] == "log")
                received.emplace_back(frame["level"], frame["message"]);
        }
        return received;
    };
    // The lines cross a socket, so the test first waits until enough have come. The comparison
    // after it then checks their levels, text and order.
    ASSERT_TRUE(testing::waitUntil([&] { return logLines().size() >= expected.size(); }));
    EXPECT_EQ(logLines(), expected);
}

TEST_F(StartupTest, StepsRunInOrderAndAFailingStepDoesNotStopStartup) {
    auto startup = makeStartup(testing::freeLoopbackPort(), "database");
    // Nothing listens on this port, so start-up has to go on without the log service.
    startUp(*startup);

    // The local lines are not the same as those sent to the service: tile art and the map write
    // one line before their work here and none after it. The failed database step adds an error
    // and a stack trace line, and the UI settings follow.
    EXPECT_EQ(gameClientLines(), (std::vector<std::string>{
                                     "[GameClient] App mode: " + std::string(AppModeConfig::displayName()),
                                     "[GameClient] Initializing database...",
                                     "[GameClient] ERROR: Database initialization failed: disk full",
                                     "[GameClient] Stack trace: (not available)",
                                     "[GameClient] Loading UI settings...",
                                     "[GameClient] UI settings loaded",
                                     "[GameClient] Initializing tile art manager...",
                                     "[GameClient] Loading map data...",
                                     "[GameClient] Initializing VFX database...",
                                     "[GameClient] VFX database initialized: 12 effects",
                                     "[GameClient] Initializing audio system...",
                                     "[GameClient] Audio system initialized: 7 sound spots",
                                     "[GameClient] Initializing avatar system...",
                                     "[GameClient] Avatar system initialized: 3 items",
                                     "[GameClient] Starting the user interface...",
                                     "[GameClient] Building MyApp widget",
                                     "[GameClient] User interface started",
                                 }));
    // No service: the channel retries later and start-up never waited for it.
    ASSERT_NE(ManagementLogClient::instance(), nullptr);
    EXPECT_FALSE(ManagementLogClient::instance()->isConnected());
}

TEST_F(StartupTest, AServiceThatNeverAnswersHoldsStartupUpForTheBoundOnly) {
    // Accepts the connection and never says a word: the WebSocket handshake never ends.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    bool accepted = false;
    // The server owns the accepted socket and keeps it open, so the client sees a live peer that
    // says nothing and not a closed connection.
    QObject::connect(&silent, &QTcpServer::newConnection,
                     [&] { accepted = silent.nextPendingConnection() != nullptr; });

    auto startup = makeStartup(silent.serverPort());
    bool finished = false;
    // The lambda captures nothing and takes references as parameters, because the lambda object is
    // gone after this statement while the parameters live on in the coroutine. startup and
    // finished must outlive the run.
    spawnDetached(
        [](Startup& s, bool& done) -> QCoro::Task<void> {
            co_await s.run();
            done = true;
        }(*startup, finished),
        "test");
    // The clock stands still until the server has the connection, so the client is already waiting
    // on the silent peer when the bound is measured.
    ASSERT_TRUE(testing::waitUntil([&] { return accepted; }));
    time.clock().advance(Startup::kLogChannelConnectBoundMs - 1);
    processEvents();
    EXPECT_FALSE(finished);
    time.clock().advance(1);
    ASSERT_TRUE(testing::waitUntil([&] { return finished; }));
    // runRootView() is not called here, so the avatar step, the last one in run(), writes the last
    // line.
    EXPECT_EQ(gameClientLines().back(), "[GameClient] Avatar system initialized: 3 items");
}

}  // namespace
}  // namespace quorvane
