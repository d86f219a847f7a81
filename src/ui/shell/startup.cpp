/*
 * Brings the client from an empty window to running services, one awaited step after another.
 * Startup::run sets the app mode, places the window, installs the log channel and then starts the
 * services through the StartupServices interface, whose production set calls the process-wide
 * singletons. Each service step runs inside guarded, which turns an exception into a console line
 * and a log line, so the next step still runs. The root view is started separately by runRootView,
 * which reports a failure and throws it on. The Startup object has to outlive the task of run,
 * since the steps use its members after suspending.
 */
#include "ui/shell/startup.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <nlohmann/json.hpp>

#include "content/app_mode_config.h"
#include "content/avatar_service.h"
#include "content/card_loader_service.h"
#include "content/database_helper.h"
#include "content/database_initializer.h"
#include "content/dev_card_sync.h"
#include "content/launch_config.h"
#include "content/management_log_client.h"
#include "content/management_log_client_commands.h"
#include "content/map_loader.h"
#include "content/tile_art_manager.h"
#include "content/ui_settings.h"
#include "foundation/completer.h"
#include "foundation/log.h"
#include "foundation/task_guard.h"
#include "presentation/sound_manager.h"
#include "presentation/vfx_controller.h"
#include "presentation/vfx_database.h"
#include "ui/shell/dev_log.h"
#include "ui/shell/sound_manager_controls.h"
#include "ui/window_controller_qt.h"

namespace quorvane {
namespace {

constexpr const char* kComponent = "GameClient";

void print(const std::string& message) {
    Log::line(kComponent, message);
}

// The console and development-log texts of one guarded service step. Plain pointers to literals: the step
// is built inside co_await expressions, where GCC 12 may destroy a temporary with a destructor twice.
struct StepTexts {
    const char* consoleFailure;  // followed by the error's text
    ManagementLogLevel failureLevel;
    const char* logFailure;  // followed by the error's text
    // Error steps print where the failure came from; C++ keeps no stack trace for a caught exception.
    bool printsStackTrace = false;
};

// Runs one step and reports its exception instead of passing it on. The step is taken by value, so
// the closure lives in this coroutine's frame and its captures stay valid while the step is
// suspended.
template <typename Step>
QCoro::Task<void> guarded(StepTexts texts, Step step) {
    // Success leaves by the co_return inside the try, so the lines after the handlers run only
    // after a failure, even one whose text is empty.
    std::string failure;
    try {
        co_await step();
        co_return;
    } catch (const std::exception& error) {
        failure = error.what();
    } catch (...) {
        failure = "unknown error";
    }
    // For the database step and an error text "disk full", the console shows "ERROR: Database
    // initialization failed: disk full" and the log gets "Database initialization failed: disk
    // full" at error level.
    print(texts.consoleFailure + failure);
    if (texts.printsStackTrace)
        print("Stack trace: (not available)");
    devLog(texts.failureLevel, texts.logFailure + failure);
}

// Awaits `task` for at most `boundMs`: true when it finished in time, false when the bound passed first
// (the task then goes on by itself). An error of the task is passed on.
QCoro::Task<bool> finishesWithin(QCoro::Task<void> task, std::int64_t boundMs) {
    // Shared by the detached task, the timer callback and this coroutine, because the task may end
    // long after this function has returned. A late task still settles an outcome that the timer
    // has already completed, so this relies on Completer accepting that.
    auto outcome = std::make_shared<Completer<bool>>();
    // Task and completer are parameters, not captures: a coroutine keeps its parameters in its own
    // frame, while captures would vanish with this temporary closure at the first suspension.
    spawnDetached(
        [](QCoro::Task<void> awaited, std::shared_ptr<Completer<bool>> done) -> QCoro::Task<void> {
            try {
                co_await std::move(awaited);
                done->complete(true);
            } catch (...) {
                // Stored in the outcome, so that the error reaches whoever awaits it here and not
                // the detached runner.
                done->fail(std::current_exception());
            }
        }(std::move(task), outcome),
        kComponent);
    Clock& clock = Clock::instance();
    // Whichever comes first decides the result. With a bound of 1000, a task that ends after 30 ms
    // gives true and its timer is cancelled below; one still pending at 1000 ms gives false.
    TimerId bound = clock.singleShot(boundMs, [outcome] { outcome->complete(false); });
    bool finished = co_await outcome->future();
    clock.cancel(bound);
    co_return finished;
}

// The production steps. The returned counts are read from the services after their initialization
// has finished, so they tell what is loaded and not what was asked for.
class ProductionServices : public StartupServices {
public:
    void initializeDatabase() override {
        // Stored in the member before it runs, so the initializer stays owned here even when
        // initialize throws.
        databaseInitializer_ = std::make_unique<DatabaseInitializer>(DatabaseHelper::instance());
        databaseInitializer_->initialize();
    }
    bool devCardSyncEnabled() override { return sync_.enabled(); }
    int syncCardsFromDisk() override {
        // The loader works on the same DatabaseHelper instance that initializeDatabase hands to
        // its initializer, which is why the database step has to come first. The loader itself is
        // needed only for this call.
        CardLoaderService loader(DatabaseHelper::instance());
        return loader.loadCardsFromJsonStrings(sync_.loadCardJsonsFromDisk());
    }
    QCoro::Task<void> loadUiSettings() override { return UISettings::instance().load(); }
    void initializeTileArt() override { TileArtManager::instance().initialize(); }
    void loadMap() override { MapLoader::instance().initialize(); }
    std::size_t initializeVfx() override {
        // The effect database is filled before the controller starts, and the count is taken last.
        VfxDatabase::instance().initialize();
        vfxController().initialize();
        return VfxDatabase::instance().allVfx().size();
    }
    QCoro::Task<std::size_t> initializeAudio() override {
        co_await SoundManager::instance().init();
        // Reached only when init has finished without an exception. After a failed init the
        // settings screens' controls are not replaced by these.
        SoundControls::setInstance(std::make_shared<SoundManagerControls>());
        co_return SoundManager::instance().allSpots().size();
    }
    QCoro::Task<std::size_t> initializeAvatars() override {
        co_await AvatarService::instance().initialize();
        co_return AvatarService::instance().items().size();
    }

private:
    // Kept for the life of the process, as the services it set up are.
    std::unique_ptr<DatabaseInitializer> databaseInitializer_;
    DevCardSync sync_;
};

}  // namespace

std::unique_ptr<StartupServices> StartupServices::production() {
    return std::make_unique<ProductionServices>();
}

// Uses the default options: log service on localhost, port 9000, and a connection bound of 1000
// ms.
Startup::Startup(QWidget& window) : Startup(window, StartupServices::production(), Options()) {}

Startup::Startup(QWidget& window, std::unique_ptr<StartupServices> services, Options options)
    : window_(window), services_(std::move(services)), options_(std::move(options)) {}

Startup::~Startup() = default;

QCoro::Task<void> Startup::run() {
    // Comes first because the mode is read soon after: its name for the next line, and its current
    // value for the log channel's command handler.
    AppModeConfig::initialize();
    print("App mode: " + std::string(AppModeConfig::displayName()));
    co_await prepareWindow();
    if (LaunchConfig::startsFullscreen()) {
        print("Fullscreen mode enabled");
        // A local controller is enough, since the call is awaited before it goes out of scope. The
        // controller that UISettings keeps is a separate object made in prepareWindow.
        WindowControllerQt window(&window_);
        co_await window.setFullScreen(true);
    }
    // The channel is installed before the services start, so that their progress and failure lines
    // have somewhere to go.
    co_await startLogChannel();
    co_await startServices();
}

QCoro::Task<void> Startup::prepareWindow() {
    window_.resize(1280, 720);
    // Opens on the screen that holds the mouse pointer. screenAt gives null when no screen
    // contains the point; the primary screen is then used, and without any screen the window keeps
    // its position.
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        QRect visible = screen->availableGeometry();
        // The available area leaves out task bars and docks. For an area of 1920 by 1040 at the
        // origin, the centre is (959, 519), and a window of 1280 by 720 goes to (319, 159).
        window_.move(visible.center() - QPoint(window_.width() / 2, window_.height() / 2));
    }
    window_.showNormal();
    window_.raise();
    window_.activateWindow();
    // The controller is handed over before startServices loads the settings, so it is in place by
    // the time they are read.
    UISettings::instance().setWindowController(std::make_shared<WindowControllerQt>(&window_));
    // Nothing is awaited here; this statement is what makes the function a coroutine, so that run
    // can await it like the other steps.
    co_return;
}

QCoro::Task<void> Startup::startLogChannel() {
    auto client = std::make_shared<ManagementLogClient>("quorvane_client", "Quorvane Client", 0, options_.logHost,
                                                        options_.logPort);
    // The handler gets the client by reference and not as a shared pointer, so it must not be used
    // after the client is gone. AppModeConfig must already be initialized here.
    client->setCommandHandler(makeManagementCommandHandler(*client, AppModeConfig::current()));
    // Installed before the connection attempt, so the channel stays in use even when the attempt
    // fails or outlasts the bound.
    ManagementLogClient::setInstance(client);
    const std::int64_t boundMs = options_.logConnectBoundMs;
    // A plain pointer (the process-wide instance keeps the client): see StepTexts on GCC 12 temporaries.
    ManagementLogClient* channel = client.get();
    co_await guarded({"Failed to connect to Management GUI: ", ManagementLogLevel::error, "Failed to connect: "},
                     [channel, boundMs]() -> QCoro::Task<void> {
                         // A running service is connected before the first line is sent, so that it receives
                         // every start-up line; one that accepts the connection and never answers costs
                         // start-up the bound and no more. A failed attempt is retried by the channel itself.
                         co_await finishesWithin(channel->connect(), boundMs);
                         // The result of finishesWithin is not looked at: these lines are logged
                         // both after a connection in time and after the bound has passed. Only an
                         // exception from connect skips them, and guarded then reports it.
                         channel->log(ManagementLogLevel::info, "Quorvane client started");
                         channel->log(ManagementLogLevel::info,
                                      "App mode: " + std::string(AppModeConfig::displayName()));
                         if (LaunchConfig::startsFullscreen())
                             channel->log(ManagementLogLevel::info, "Fullscreen mode enabled");
                     });
}

// Runs the steps strictly one after another; a failed step does not stop the later ones, so a step
// may find an earlier service not set up. Database, card sync, settings and effects fail as errors
// with the stack trace line; tile art, map, audio and avatars fail as warnings without it.
QCoro::Task<void> Startup::startServices() {
    StartupServices& services = *services_;
    co_await guarded({"ERROR: Database initialization failed: ", ManagementLogLevel::error,
                      "Database initialization failed: ", true},
                     [&services]() -> QCoro::Task<void> {
                         print("Initializing database...");
                         services.initializeDatabase();
                         devLog(ManagementLogLevel::info, "Database initialized successfully");
                         print("Database initialization complete");
                         // Needed although nothing is awaited: without a coroutine keyword the
                         // lambda would be a plain function that has to return a task object.
                         co_return;
                     });

    // Runs after the database step because it replaces card definitions that are stored there.
    // When sync is off, nothing is printed or logged about it.
    if (services.devCardSyncEnabled()) {
        co_await guarded({"ERROR: Dev card sync failed: ", ManagementLogLevel::error, "Dev card sync failed: ", true},
                         [&services]() -> QCoro::Task<void> {
                             print("Dev card sync enabled - reloading cards from disk...");
                             devLog(ManagementLogLevel::info, "Dev card sync: reloading cards from disk");
                             int count = services.syncCardsFromDisk();
                             print("Dev card sync complete: " + std::to_string(count) + " cards loaded");
                             devLog(ManagementLogLevel::info,
                                    "Dev card sync: " + std::to_string(count) + " cards loaded from disk");
                             co_return;
                         });
    }

    co_await guarded(
        {"ERROR: Failed to load UI settings: ", ManagementLogLevel::error, "Failed to load UI settings: ", true},
        [&services]() -> QCoro::Task<void> {
            print("Loading UI settings...");
            co_await services.loadUiSettings();
            // Follows the await, so success is reported only once loading has really ended; an
            // exception jumps past both lines to guarded.
            devLog(ManagementLogLevel::info, "UI settings loaded");
            print("UI settings loaded");
        });

    // Only three texts are given, so printsStackTrace keeps its default of false. The warning
    // steps below do the same.
    co_await guarded(
        {"WARNING: Tile art manager initialization failed: ", ManagementLogLevel::warning, "Tile art manager failed: "},
        [&services]() -> QCoro::Task<void> {
            print("Initializing tile art manager...");
            services.initializeTileArt();
            devLog(ManagementLogLevel::info, "Tile art manager initialized");
            co_return;
        });

    co_await guarded({"WARNING: Map loading failed: ", ManagementLogLevel::warning, "Map loading failed: "},
                     [&services]() -> QCoro::Task<void> {
                         print("Loading map data...");
                         services.loadMap();
                         devLog(ManagementLogLevel::info, "Map data loaded");
                         co_return;
                     });

    co_await guarded({"ERROR: VFX database initialization failed: ", ManagementLogLevel::error,
                      "VFX database initialization failed: ", true},
                     [&services]() -> QCoro::Task<void> {
                         print("Initializing VFX database...");
                         // Turned into text once, for both reports. With 42 effects the log line
                         // ends in "42 effects loaded" and the console line in "42 effects".
                         std::string count = std::to_string(services.initializeVfx());
                         devLog(ManagementLogLevel::info, "VFX database initialized: " + count + " effects loaded");
                         print("VFX database initialized: " + count + " effects");
                         co_return;
                     });

    co_await guarded(
        {"WARNING: Audio initialization failed: ", ManagementLogLevel::warning, "Audio initialization failed: "},
        [&services]() -> QCoro::Task<void> {
            print("Initializing audio system...");
            // The step suspends here until audio is up, and the count is converted only then.
            std::string count = std::to_string(co_await services.initializeAudio());
            devLog(ManagementLogLevel::info, "Audio system initialized: " + count + " sound spots loaded");
            print("Audio system initialized: " + count + " sound spots");
        });

    co_await guarded(
        {"WARNING: Avatar initialization failed: ", ManagementLogLevel::warning, "Avatar initialization failed: "},
        [&services]() -> QCoro::Task<void> {
            print("Initializing avatar system...");
            std::string count = std::to_string(co_await services.initializeAvatars());
            devLog(ManagementLogLevel::info, "Avatar system initialized: " + count + " items loaded");
            print("Avatar system initialized: " + count + " items");
        });
}

// Unlike the guarded steps, this one does not swallow its failure: without a root view there is
// nothing to go on with, so the caller has to decide what happens next.
void Startup::runRootView(const std::function<void()>& showRootView) {
    try {
        print("Starting the user interface...");
        devLog(ManagementLogLevel::info, "Starting the user interface");
        showRootView();
        print("User interface started");
        devLog(ManagementLogLevel::info, "User interface started successfully");
    } catch (const std::exception& error) {
        print(std::string("FATAL ERROR starting app: ") + error.what());
        print("Stack trace: (not available)");
        devLog(ManagementLogLevel::error, std::string("FATAL: Failed to start app: ") + error.what());
        // Rethrows the same exception object, so the caller still sees its original type and not a
        // plain std::exception.
        throw;
    }
}

}  // namespace quorvane
