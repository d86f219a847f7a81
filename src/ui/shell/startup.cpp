#include "ui/shell/startup.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <nlohmann/json.hpp>

#include "content/app_mode_config.h"
#include "content/avatar_service.h"
#include "content/board_map_registry.h"
#include "content/card_loader_service.h"
#include "content/database_helper.h"
#include "content/database_initializer.h"
#include "content/dev_card_sync.h"
#include "content/launch_config.h"
#include "content/management_log_client.h"
#include "content/management_log_client_commands.h"
#include "content/tile_art_registry.h"
#include "content/ui_settings.h"
#include "foundation/log.h"
#include "foundation/task_guard.h"
#include "presentation/sound_manager.h"
#include "presentation/vfx_controller.h"
#include "presentation/vfx_database.h"
#include "ui/shell/sound_manager_controls.h"
#include "ui/window_controller_qt.h"

namespace quorvane {
namespace {

constexpr const char* kComponent = "GameClient";

void print(const std::string& message) { Log::line(kComponent, message); }

void devLog(ManagementLogLevel level, const std::string& message) {
    if (ManagementLogClient* client = ManagementLogClient::instance()) client->log(level, message);
}

// The console and development-log texts of one guarded service step. Plain pointers to literals: the step
// is built inside co_await expressions, where GCC 12 may destroy a temporary with a destructor twice.
struct StepTexts {
    const char* consoleFailure;  // followed by the error's text
    ManagementLogLevel failureLevel;
    const char* logFailure;  // followed by the error's text
};

template <typename Step>
QCoro::Task<void> guarded(StepTexts texts, Step step) {
    std::string failure;
    try {
        co_await step();
        co_return;
    } catch (const std::exception& error) {
        failure = error.what();
    } catch (...) {
        failure = "unknown error";
    }
    print(texts.consoleFailure + failure);
    devLog(texts.failureLevel, texts.logFailure + failure);
}

}  // namespace

Startup::Startup(QWidget& window) : window_(window) {}

Startup::~Startup() = default;

QCoro::Task<void> Startup::run() {
    AppModeConfig::initialize();
    print("App mode: " + std::string(AppModeConfig::displayName()));
    co_await prepareWindow();
    if (LaunchConfig::startsFullscreen()) {
        print("Fullscreen mode enabled");
        WindowControllerQt window(&window_);
        co_await window.setFullScreen(true);
    }
    co_await startLogChannel();
    co_await startServices();
}

QCoro::Task<void> Startup::prepareWindow() {
    window_.resize(1280, 720);
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (screen) {
        QRect visible = screen->availableGeometry();
        window_.move(visible.center() - QPoint(window_.width() / 2, window_.height() / 2));
    }
    window_.showNormal();
    window_.raise();
    window_.activateWindow();
    UISettings::instance().setWindowController(std::make_shared<WindowControllerQt>(&window_));
    co_return;
}

QCoro::Task<void> Startup::startLogChannel() {
    auto client = std::make_shared<ManagementLogClient>("quorvane_client", "Quorvane Client");
    client->setCommandHandler(makeManagementCommandHandler(*client, AppModeConfig::current()));
    ManagementLogClient::setInstance(client);
    // The connection attempt runs beside start-up rather than before it: a local program that accepts the
    // connection but never answers must not hold the client up.
    spawnDetached(guarded({"Failed to connect to Management GUI: ", ManagementLogLevel::error, "Failed to connect: "},
                          [client]() -> QCoro::Task<void> {
                              co_await client->connect();
                              client->log(ManagementLogLevel::info, "Quorvane client started");
                              client->log(ManagementLogLevel::info,
                                          "App mode: " + std::string(AppModeConfig::displayName()));
                              if (LaunchConfig::startsFullscreen())
                                  client->log(ManagementLogLevel::info, "Fullscreen mode enabled");
                          }),
                  kComponent);
    co_return;
}

QCoro::Task<void> Startup::startServices() {
    co_await guarded({"ERROR: Database initialization failed: ", ManagementLogLevel::error,
                      "Database initialization failed: "},
                     [this]() -> QCoro::Task<void> {
                         print("Initializing database...");
                         databaseInitializer_ = std::make_unique<DatabaseInitializer>(DatabaseHelper::instance());
                         databaseInitializer_->initialize();
                         devLog(ManagementLogLevel::info, "Database initialized successfully");
                         print("Database initialization complete");
                         co_return;
                     });

    DevCardSync sync;
    if (sync.enabled()) {
        co_await guarded({"ERROR: Dev card sync failed: ", ManagementLogLevel::error, "Dev card sync failed: "},
                         [&sync]() -> QCoro::Task<void> {
                             print("Dev card sync enabled - reloading cards from disk...");
                             devLog(ManagementLogLevel::info, "Dev card sync: reloading cards from disk");
                             CardLoaderService loader(DatabaseHelper::instance());
                             int count = loader.loadCardsFromJsonStrings(sync.loadCardJsonsFromDisk());
                             print("Dev card sync complete: " + std::to_string(count) + " cards loaded");
                             devLog(ManagementLogLevel::info,
                                    "Dev card sync: " + std::to_string(count) + " cards loaded from disk");
                             co_return;
                         });
    }

    co_await guarded({"ERROR: Failed to load UI settings: ", ManagementLogLevel::error,
                      "Failed to load UI settings: "},
                     []() -> QCoro::Task<void> {
                         print("Loading UI settings...");
                         co_await UISettings::instance().load();
                         devLog(ManagementLogLevel::info, "UI settings loaded");
                         print("UI settings loaded");
                     });

    co_await guarded({"WARNING: Tile art manager initialization failed: ", ManagementLogLevel::warning,
                      "Tile art manager failed: "},
                     []() -> QCoro::Task<void> {
                         print("Initializing tile art manager...");
                         TileArtManager::instance().initialize();
                         devLog(ManagementLogLevel::info, "Tile art manager initialized");
                         co_return;
                     });

    co_await guarded({"WARNING: Map loading failed: ", ManagementLogLevel::warning, "Map loading failed: "},
                     []() -> QCoro::Task<void> {
                         print("Loading map data...");
                         MapLoader::instance().initialize();
                         devLog(ManagementLogLevel::info, "Map data loaded");
                         co_return;
                     });

    co_await guarded({"ERROR: VFX database initialization failed: ", ManagementLogLevel::error,
                      "VFX database initialization failed: "},
                     []() -> QCoro::Task<void> {
                         print("Initializing VFX database...");
                         VfxDatabase::instance().initialize();
                         vfxController().initialize();
                         std::string count = std::to_string(VfxDatabase::instance().allVfx().size());
                         devLog(ManagementLogLevel::info, "VFX database initialized: " + count + " effects loaded");
                         print("VFX database initialized: " + count + " effects");
                         co_return;
                     });

    co_await guarded({"WARNING: Audio initialization failed: ", ManagementLogLevel::warning,
                      "Audio initialization failed: "},
                     []() -> QCoro::Task<void> {
                         print("Initializing audio system...");
                         co_await SoundManager::instance().init();
                         SoundControls::setInstance(std::make_shared<SoundManagerControls>());
                         std::string count = std::to_string(SoundManager::instance().allSpots().size());
                         devLog(ManagementLogLevel::info, "Audio system initialized: " + count + " sound spots loaded");
                         print("Audio system initialized: " + count + " sound spots");
                     });

    co_await guarded({"WARNING: Avatar initialization failed: ", ManagementLogLevel::warning,
                      "Avatar initialization failed: "},
                     []() -> QCoro::Task<void> {
                         print("Initializing avatar system...");
                         co_await AvatarService::instance().initialize();
                         std::string count = std::to_string(AvatarService::instance().items().size());
                         devLog(ManagementLogLevel::info, "Avatar system initialized: " + count + " items loaded");
                         print("Avatar system initialized: " + count + " items");
                     });
}

void Startup::runRootView(const std::function<void()>& showRootView) {
    try {
        print("Starting the user interface...");
        devLog(ManagementLogLevel::info, "Starting the user interface");
        showRootView();
        print("User interface started");
        devLog(ManagementLogLevel::info, "User interface started successfully");
    } catch (const std::exception& error) {
        print(std::string("FATAL ERROR starting app: ") + error.what());
        devLog(ManagementLogLevel::error, std::string("FATAL: Failed to start app: ") + error.what());
        throw;
    }
}

}  // namespace quorvane
