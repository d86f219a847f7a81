#include <QTimer>

#include "foundation/task_guard.h"
#include "ui/main_window.h"
#include "ui/shell/client_application.h"
#include "ui/shell/startup.h"

int main(int argc, char** argv) {
    quorvane::ClientApplication application(argc, argv);
    quorvane::MainWindow window;
    quorvane::Startup startup(window);

    quorvane::spawnDetached(
        [&]() -> QCoro::Task<void> {
            co_await startup.run();
            try {
                startup.runRootView([&] { window.setFocus(); });
            } catch (...) {
                QCoreApplication::exit(1);
            }
        }(),
        "GameClient");
    return quorvane::ClientApplication::exec();
}
