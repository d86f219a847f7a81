#include <memory>

#include <QTimer>
#include <QVBoxLayout>

#include "audio/qt_audio_engine.h"
#include "foundation/task_guard.h"
#include "presentation/audio_controller.h"
#include "ui/main_window.h"
#include "ui/shell/client_application.h"
#include "ui/shell/my_app.h"
#include "ui/shell/startup.h"
#include "ui/theme.h"

namespace {

// Brings the client up and shows the root view. The window and start-up belong to main() and outlive
// this task; once `guard` is disposed (at quit) a start-up still under way ends without showing it.
QCoro::Task<void> runClient(quorvane::Startup& startup, quorvane::MainWindow& window,
                            const quorvane::TaskGuard& guard) {
    co_await guard(startup.run());
    try {
        startup.runRootView([&window] {
            auto* layout = new QVBoxLayout(&window);
            layout->setContentsMargins(0, 0, 0, 0);
            auto* root = new quorvane::MyApp(&window);
            layout->addWidget(root);
            root->show();
            root->setFocus();
        });
    } catch (...) {
        QCoreApplication::exit(1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    quorvane::ClientApplication application(argc, argv);
    quorvane::AudioController::setEngineFactory([] { return std::make_unique<quorvane::QtAudioEngine>(); });
    quorvane::theme::apply(application);
    quorvane::MainWindow window;
    quorvane::Startup startup(window);
    quorvane::TaskGuard clientGuard;

    quorvane::spawnDetached(runClient(startup, window, clientGuard), "GameClient");
    const int result = quorvane::ClientApplication::exec();

    // At quit start-up ends, then the screens go while the window, start-up and the application still exist.
    clientGuard.dispose();
    quorvane::ClientApplication::closeDown(window);
    return result;
}
