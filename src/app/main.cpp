#include <memory>

#include <QApplication>

#include "content/app_mode_config.h"
#include "content/management_log_client.h"
#include "content/management_log_client_commands.h"
#include "foundation/log.h"
#include "foundation/task_guard.h"
#include "ui/main_window.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    QApplication::setOrganizationName(QStringLiteral("Quorvane"));
    quorvane::AppModeConfig::initialize();

    quorvane::MainWindow window;
    window.showCentred();
    quorvane::Log::line("App", "Window shown");

    // The development log channel: optional, retried in the background, never holding up start-up.
    auto logClient = std::make_shared<quorvane::ManagementLogClient>("quorvane_client", "Quorvane Client");
    logClient->setCommandHandler(
        quorvane::makeManagementCommandHandler(*logClient, quorvane::AppModeConfig::current()));
    quorvane::ManagementLogClient::setInstance(logClient);
    quorvane::spawnDetached(logClient->connect(), "GameClient");

    const int exitCode = QApplication::exec();
    quorvane::ManagementLogClient::setInstance(nullptr);
    return exitCode;
}
