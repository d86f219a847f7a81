// The two-bot online test against the stand-in server on 127.0.0.1: START TEST pressed on the form, both
// bots logged in, given decks, queued, matched and playing one online match, one shown and one headless.
// Virtual time moves only in the test's small steps, when the loop is idle, so no time limit runs out while a
// socket answers.

#include <QAbstractEventDispatcher>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QTime>

#include <algorithm>

#include "ai/ai_personality_manager.h"
#include "content/animation_config.h"
#include "content/online_bot_settings.h"
#include "controller/controller_fixture.h"
#include "controller/unified_game_controller.h"
#include "match/game_manager.h"
#include "model/game_state.h"
#include "support/stand_in_server/stand_in_server.h"
#include "ui/dev/dev_page.h"
#include "ui/dev/online_bot_test_screen.h"
#include "ui/game/selection_popup.h"
#include "ui/picture_test_fixture.h"
#include "ui/shell/my_app.h"
#include "ui/shell/router.h"

namespace quorvane::testing {
namespace {

// The log's lines without their time of day.
std::vector<std::string> botLogMessages(const std::vector<std::string>& log) {
    std::vector<std::string> messages;
    for (const std::string& line : log)
        messages.push_back(line.size() > 15 ? line.substr(15) : line);
    return messages;
}

// The whole log, a line each: what a failed wait shows.
std::string botLogText(const std::vector<std::string>& log) {
    std::string text;
    for (const std::string& line : log)
        text += line + "\n";
    return text;
}

bool botLogHas(const std::vector<std::string>& log, const std::string& needle) {
    return std::any_of(log.begin(), log.end(),
                       [&](const std::string& line) { return line.find(needle) != std::string::npos; });
}

class OnlineBotTestScreenTest : public UiTest {
protected:
    OnlineBotTestScreenTest() {
        AnimationConfig::instance().setSpeedMultiplier(AnimationConfig::kMinMultiplier);
        time.clock().setHoldWhile([] { return true; });
        DevMatchSources sources;
        sources.loadCards = [this](bool) {
            return [](UnifiedGameController::CardPool cards) -> QCoro::Task<UnifiedGameController::CardPool> {
                co_return cards;
            }(pool);
        };
        sources.loadPersonalities = []() -> QCoro::Task<DevMatchSources::Personalities> {
            AIPersonalityManager::instance().loadAll();
            co_return AIPersonalityManager::instance().enabled();
        };
        sources.makeContext = [this] {
            auto context = std::make_shared<MatchContext>(time.clock(), std::make_shared<Random>(seed++));
            context->diagnostics = [](const std::string&) {};
            return context;
        };
        sources.clock = &time.clock();
        DevMatchSources::setForTesting(sources);
        OnlineBotSettings settings;
        settings.apiUrl = server.accountUrl();
        settings.gameServerUrl = server.game().url();
        settings.password = "password1";
        settings.serviceKey = server.serviceKey;
        OnlineBotSettings::setForTesting(settings);
        server.addAccount("test", "password1");
        server.addAccount("test2", "password1");
        router.resize(1280, 720);
        MyApp::registerRoutes(router, "/main-menu");
        router.pushNamed("/main-menu");
        router.show();
    }
    ~OnlineBotTestScreenTest() override {
        while (router.depth() > 1)
            router.pop();
        processEvents();
        pass(1000);
        time.clock().setHoldWhile(nullptr);
        OnlineBotSettings::setForTesting(std::nullopt);
        DevMatchSources::setForTesting(std::nullopt);
        AnimationConfig::resetForTesting();
    }

    OnlineBotTestScreen* open() {
        router.pushNamed("/online-bot-test");
        auto* screen = qobject_cast<OnlineBotTestScreen*>(router.currentPage());
        EXPECT_TRUE(settle([&] { return screen && screen->view() == OnlineBotTestScreen::View::setup; }));
        return screen;
    }
    // Runs the loop until the condition holds (at most 60 s real). Virtual time moves 10 ms only after a
    // turn of the loop that found nothing to do, and not while the viewer waits for the headless bot's kept
    // hand: that bot's match is only being built then, and building it and the message's way through the
    // server take real time, which the viewer's time limit must not outrun.
    template <typename Condition>
    bool settle(Condition condition, int realMs = 60'000) {
        QDeadlineTimer deadline(realMs);
        while (!condition()) {
            if (deadline.hasExpired())
                return false;
            const bool worked = QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (!worked && !viewerAwaitsTheOtherHand())
                time.clock().advance(10);
            if (watch)
                watch();
        }
        return true;
    }
    bool viewerAwaitsTheOtherHand() const {
        auto* screen = qobject_cast<OnlineBotTestScreen*>(router.currentPage());
        const UnifiedGameController* viewer = screen ? screen->controller() : nullptr;
        if (!viewer || !viewer->match().hasMatch())
            return false;
        const GameState& state = viewer->match().state();
        return state.phase == GamePhase::mulligan &&
               state.getPlayerState(seatOf(viewer->config().localPlayerNumber)).mulliganUsed;
    }
    void pass(std::int64_t ms) {
        for (std::int64_t done = 0; done < ms; done += 50) {
            time.clock().advance(50);
            processEvents();
        }
    }
    static void press(QWidget* widget) {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }
    // Runs a test to its running view, recording the status texts on the way.
    bool runToMatch(OnlineBotTestScreen& screen) {
        statuses.clear();
        watch = [&] {
            if (screen.view() == OnlineBotTestScreen::View::busy &&
                (statuses.empty() || statuses.back() != screen.status()))
                statuses.push_back(screen.status());
        };
        press(screen.startButton());
        const bool running = settle([&] {
            return screen.view() == OnlineBotTestScreen::View::running ||
                   screen.view() == OnlineBotTestScreen::View::error;
        });
        watch = nullptr;
        return running && screen.view() == OnlineBotTestScreen::View::running;
    }
    void shoot(QWidget& window, const QString& name) {
        const QString folder = qEnvironmentVariable("QUORVANE_SCREENSHOT_DIR");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        const QSize before = window.size();
        for (const QSize size : {QSize(1280, 720), QSize(1920, 1080)}) {
            window.resize(size);
            processEvents();
            window.grab().save(QDir(folder).filePath(QStringLiteral("bot_test_%1_%2.png").arg(name).arg(size.width())));
        }
        window.resize(before);
        processEvents();
    }

    ControllerCardPool pool = packagedControllerPool();
    StandInServer server{pool};
    std::uint64_t seed = 11;
    Router router;
    std::vector<std::string> statuses;
    std::function<void()> watch;
};

TEST(OnlineBotLogLine, StartsWithTheTimeOfDayToTheMillisecond) {
    EXPECT_EQ(onlineBotLogLine(QTime(9, 5, 3, 7), "Bot 1 authenticated"), "[09:05:03.007] Bot 1 authenticated");
    EXPECT_EQ(onlineBotLogLine(QTime(23, 59, 59, 999), ""), "[23:59:59.999] ");
}

// The whole test: both bots matched into one room, each match set up and played until the server's result
// reaches both; Stop Test returns to the form with its values, and both seats leave the room.
TEST_F(OnlineBotTestScreenTest, PlaysBothSeatsOfOneMatchUntilTheServersResult) {
    OnlineBotTestScreen* screen = open();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(runToMatch(*screen)) << (screen->error() ? *screen->error() : "still " + screen->status());
    EXPECT_EQ(statuses,
              (std::vector<std::string>{"Authenticating bots...", "Cleaning up stale games...", "Syncing decks...",
                                        "Joining matchmaking...", "Waiting for match...", "Starting headless bot...",
                                        "Connecting viewer...", "Waiting for game start...", "Initializing game..."}));
    ASSERT_EQ(server.game().rooms().size(), 1u);
    const std::string room = server.game().rooms().begin()->first;
    const std::vector<std::string> log = botLogMessages(screen->log());
    const std::size_t cards = pool.size();
    const std::vector<std::string> opening{"Loading cards...",        "Loaded " + std::to_string(cards) + " cards",
                                           "Authenticating bot 1...", "Bot 1 authenticated",
                                           "Authenticating bot 2...", "Bot 2 authenticated",
                                           "Syncing bot 1 deck..."};
    ASSERT_GE(log.size(), opening.size());
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 7), opening);
    for (const std::string& expected : std::vector<std::string>{
             "Bot 1 joined queue", "Bot 2 joined queue", "Bot 1 matched! Player 1, room=" + room,
             "Bot 2 matched! Player 2, room=" + room, "Headless bot connected",
             "Viewer connected, waiting for GameStart...", "Viewer auto-kept hand, sent mulligan_done",
             "Game initialized, watching both AIs play!"})
        EXPECT_NE(std::find(log.begin(), log.end(), expected), log.end()) << expected;
    EXPECT_FALSE(botLogHas(screen->log(), "password1"));
    EXPECT_FALSE(botLogHas(screen->log(), server.serviceKey));

    // Both matches get through set-up into their turns.
    UnifiedGameController* viewer = screen->controller();
    ASSERT_TRUE(settle([&] {
        UnifiedGameController* headless = screen->headlessController();
        return headless && viewer->match().state().phase != GamePhase::setup &&
               viewer->match().state().phase != GamePhase::mulligan &&
               headless->match().state().phase != GamePhase::setup &&
               headless->match().state().phase != GamePhase::mulligan;
    })) << botLogText(screen->log());
    EXPECT_TRUE(botLogHas(screen->log(), "Viewer auto-placed champion at Position("));
    EXPECT_TRUE(botLogHas(screen->log(), "[HeadlessBot] Initialized — champion at Position("));
    EXPECT_FALSE(botLogHas(screen->log(), "rejected"));
    pass(3000);

    server.game().endMatch(room, 2, "Castle destroyed");
    UnifiedGameController* headless = screen->headlessController();
    ASSERT_TRUE(
        settle([&] { return viewer->session().result().winnerName && headless->session().result().winnerName; }));
    EXPECT_EQ(viewer->session().result().winnerSeat, Player::player2);
    EXPECT_EQ(headless->session().result().winnerSeat, Player::player2);
    EXPECT_EQ(viewer->session().result().reason, "Castle destroyed");
    EXPECT_TRUE(botLogHas(screen->log(), "GAME OVER: winner=2, reason=Castle destroyed"));
    EXPECT_TRUE(botLogHas(screen->log(), "[HeadlessBot] Game over: winner=2"));

    screen->field(QStringLiteral("Bot 1 Username"))->setText(QStringLiteral("test"));
    press(screen->stopButton());
    ASSERT_TRUE(settle([&] { return screen->view() == OnlineBotTestScreen::View::setup; }));
    EXPECT_EQ(screen->field(QStringLiteral("Bot 2 Username"))->text(), QStringLiteral("test2"));
    EXPECT_EQ(screen->field(QStringLiteral("API URL"))->text().toStdString(), server.accountUrl());
    EXPECT_TRUE(botLogHas(screen->log(), "[Bot:Bot 2] Bot stopped"));
    const StandInRoom& ended = *server.game().room(room);
    EXPECT_TRUE(settle([&] { return !ended.sockets[0] && !ended.sockets[1]; }));
}

// Stopped in the middle of a match, both bots leave the room; the next run starts with an empty log,
// cleans the stale game up with the service key and plays a new match with new connections.
TEST_F(OnlineBotTestScreenTest, StoppingMidMatchEndsBothBotsAndTheNextRunStartsAfresh) {
    OnlineBotTestScreen* screen = open();
    ASSERT_TRUE(runToMatch(*screen));
    const std::string first = server.game().rooms().begin()->first;
    pass(2000);
    UnifiedGameController* headless = screen->headlessController();
    ASSERT_TRUE(headless);
    press(screen->stopButton());
    ASSERT_TRUE(settle([&] { return screen->view() == OnlineBotTestScreen::View::setup; }));
    const StandInRoom& left = *server.game().room(first);
    EXPECT_TRUE(settle([&] { return !left.sockets[0] && !left.sockets[1]; }));
    EXPECT_EQ(screen->headlessController(), nullptr);

    press(screen->startButton());
    ASSERT_TRUE(settle([&] { return !screen->log().empty(); }));
    EXPECT_EQ(botLogMessages(screen->log()).front(), "Loading cards...");
    ASSERT_TRUE(settle([&] { return screen->view() == OnlineBotTestScreen::View::running; }))
        << (screen->error() ? *screen->error() : screen->status());
    EXPECT_EQ(server.abandonedRooms, std::vector<std::string>{first});
    EXPECT_TRUE(botLogHas(screen->log(), "Bot 1 has stale active game (room=" + first + ") — force-cleaning..."));
    EXPECT_TRUE(botLogHas(screen->log(), "Bot 1 stale game cleaned (status=200)"));
    EXPECT_EQ(server.game().rooms().size(), 2u);
}

// A failed step ends the run on the error view; Back to Setup keeps the form. A game server that never
// starts the match ends the wait for it after its limit instead of spinning for good.
TEST_F(OnlineBotTestScreenTest, FailuresEndOnTheErrorView) {
    OnlineBotTestScreen* screen = open();
    screen->field(QStringLiteral("Bot 2 Password"))->setText(QStringLiteral("wrong"));
    EXPECT_FALSE(runToMatch(*screen));
    ASSERT_EQ(screen->view(), OnlineBotTestScreen::View::error);
    const std::string refused = R"(Exception: Auth failed for test2: 401 {"error":"Invalid username or password"})";
    EXPECT_EQ(screen->error(), refused);
    EXPECT_EQ(screen->page()->title(), QStringLiteral("Online Bot Test - Error"));
    EXPECT_EQ(botLogMessages(screen->log()).back(), "ERROR: " + refused);
    // The error view, like the form, can also be left at once.
    EXPECT_EQ(Router::backControlOf(screen), screen->page()->backButton());
    press(screen->page()->button(QStringLiteral("Back to Setup")));
    ASSERT_TRUE(settle([&] { return screen->view() == OnlineBotTestScreen::View::setup; }));
    EXPECT_EQ(screen->field(QStringLiteral("Bot 2 Password"))->text(), QStringLiteral("wrong"));

    // Escape on the form leaves the screen; the menu shows again.
    QTest::keyClick(screen, Qt::Key_Escape);
    processEvents();
    EXPECT_EQ(router.currentRouteName(), "/main-menu");
    screen = open();
    ASSERT_NE(screen, nullptr);
    screen->field(QStringLiteral("Bot 2 Password"))->setText(QStringLiteral("password1"));
    server.game().joinAnswer = StandInGameServer::JoinAnswer::ignore;
    press(screen->startButton());
    ASSERT_TRUE(settle([&] { return screen->status() == "Waiting for game start..."; }))
        << screen->status() << " / " << botLogMessages(screen->log()).back();
    pass(OnlineBotTestScreen::kGameStartLimitMs);
    ASSERT_TRUE(settle([&] { return screen->view() == OnlineBotTestScreen::View::error; }));
    EXPECT_EQ(screen->error(), "Exception: GameStart not received within 30s");
}

// The typed game server address must pass the online hub's rule before any bot logs in: a plain ws://
// address of another machine would receive the game tokens unencrypted.
TEST_F(OnlineBotTestScreenTest, AnInsecureGameServerAddressIsRefusedBeforeAnyLogin) {
    OnlineBotTestScreen* screen = open();
    screen->field(QStringLiteral("Game Server URL"))->setText(QStringLiteral("ws://192.0.2.7:8080"));
    EXPECT_FALSE(runToMatch(*screen));
    ASSERT_EQ(screen->view(), OnlineBotTestScreen::View::error);
    EXPECT_EQ(screen->error(),
              "Exception: Game server address is not secure: game tokens go only to a wss:// "
              "address, or a ws:// address on this machine");
    EXPECT_FALSE(botLogHas(screen->log(), "Authenticating")) << botLogText(screen->log());
}

TEST_F(OnlineBotTestScreenTest, TheRoutesAndTheMenuButtonExistOnlyInTheDebugMode) {
    for (AppMode mode : {AppMode::debug, AppMode::demo, AppMode::release}) {
        SCOPED_TRACE(std::string(displayForm(mode)));
        AppModeConfig::setCurrentForTesting(mode);
        Router fresh;
        MyApp::registerRoutes(fresh, "/gameplay");
        EXPECT_EQ(fresh.pushNamed("/online-bot-test"), mode == AppMode::debug);
        EXPECT_EQ(fresh.pushNamed("/gameplay"), mode == AppMode::debug);
        processEvents();
    }
    AppModeConfig::setCurrentForTesting(AppMode::debug);
    Router other;
    MyApp::registerRoutes(other, "/main-menu");
    EXPECT_FALSE(other.pushNamed("/gameplay"));
}

// The pictures for review at both sizes: the form, the loading view with its log, the running view and the
// error view.
TEST_F(OnlineBotTestScreenTest, WritesTheOnlineBotTestShots) {
    if (qEnvironmentVariable("QUORVANE_SCREENSHOT_DIR").isEmpty())
        GTEST_SKIP() << "set QUORVANE_SCREENSHOT_DIR to write the pictures";
    const StartUpAssets assets;
    OnlineBotTestScreen* screen = open();
    shoot(router, QStringLiteral("01_form"));
    press(screen->startButton());
    ASSERT_TRUE(settle([&] { return screen->status() == "Waiting for match..."; }));
    shoot(router, QStringLiteral("02_loading"));
    ASSERT_TRUE(settle([&] { return screen->view() == OnlineBotTestScreen::View::running; }));
    pass(4000);
    shoot(router, QStringLiteral("03_running"));
    press(screen->stopButton());
    ASSERT_TRUE(settle([&] { return screen->view() == OnlineBotTestScreen::View::setup; }));
    screen->field(QStringLiteral("Bot 2 Password"))->setText(QStringLiteral("wrong"));
    press(screen->startButton());
    ASSERT_TRUE(settle([&] { return screen->view() == OnlineBotTestScreen::View::error; }));
    shoot(router, QStringLiteral("04_error"));
}

}  // namespace
}  // namespace quorvane::testing
