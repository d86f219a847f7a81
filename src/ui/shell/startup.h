#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <QCoro/QCoroTask>

class QWidget;

namespace quorvane {

class DatabaseInitializer;

// The content, presentation and audio services that start-up brings up, one call per step. The
// production set calls the process-wide services; tests supply their own to check the steps' order,
// texts and guarding without touching the real services.
class StartupServices {
public:
    virtual ~StartupServices() = default;

    virtual void initializeDatabase() = 0;
    virtual bool devCardSyncEnabled() = 0;
    // Replaces the stored card definitions by the working copy's card files; returns how many were stored.
    virtual int syncCardsFromDisk() = 0;
    virtual QCoro::Task<void> loadUiSettings() = 0;
    virtual void initializeTileArt() = 0;
    virtual void loadMap() = 0;
    // Loads the effect catalogue and starts the effect controller; returns the number of effects.
    virtual std::size_t initializeVfx() = 0;
    // Starts audio; returns the number of sound spots.
    virtual QCoro::Task<std::size_t> initializeAudio() = 0;
    // Loads the avatar items and the saved loadout; returns the number of items.
    virtual QCoro::Task<std::size_t> initializeAvatars() = 0;

    static std::unique_ptr<StartupServices> production();
};

// Brings the client up in its fixed order: app mode, window, development log channel, then the content,
// presentation and audio services, each step guarded so that a failure is printed and reported and
// start-up goes on. Only running the root view may end start-up.
class Startup {
public:
    // How long start-up waits for the first connection attempt to the development log service. A running
    // service answers on loopback within milliseconds; a program that accepts the connection and never
    // answers holds start-up up for this long at most (the attempt itself goes on in the background).
    static constexpr std::int64_t kLogChannelConnectBoundMs = 1000;

    struct Options {
        std::string logHost = "localhost";
        int logPort = 9000;
        std::int64_t logConnectBoundMs = kLogChannelConnectBoundMs;
    };

    explicit Startup(QWidget& window);
    Startup(QWidget& window, std::unique_ptr<StartupServices> services, Options options);
    ~Startup();

    // Runs every step up to (not including) the root view.
    QCoro::Task<void> run();

    // The root view step: a failure here is printed, logged and thrown on.
    void runRootView(const std::function<void()>& showRootView);

private:
    QCoro::Task<void> prepareWindow();
    QCoro::Task<void> startLogChannel();
    QCoro::Task<void> startServices();

    QWidget& window_;
    std::unique_ptr<StartupServices> services_;
    Options options_;
};

}  // namespace quorvane
