#pragma once

#include <functional>
#include <memory>
#include <string>

#include <QCoro/QCoroTask>

class QWidget;

namespace quorvane {

class DatabaseInitializer;

// Brings the client up in its fixed order: app mode, window, development log channel, then the content,
// presentation and audio services, each step guarded so that a failure is printed and reported and
// start-up goes on. Only running the root view may end start-up.
class Startup {
public:
    explicit Startup(QWidget& window);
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
    std::unique_ptr<DatabaseInitializer> databaseInitializer_;
};

}  // namespace quorvane
