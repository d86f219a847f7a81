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

int main(int argc, char** argv) {
    quorvane::ClientApplication application(argc, argv);
    quorvane::AudioController::setEngineFactory([] { return std::make_unique<quorvane::QtAudioEngine>(); });
    quorvane::theme::apply(application);
    quorvane::MainWindow window;
    quorvane::Startup startup(window);

    quorvane::spawnDetached(
        [&]() -> QCoro::Task<void> {
            co_await startup.run();
            try {
                startup.runRootView([&] {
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
        }(),
        "GameClient");
    return quorvane::ClientApplication::exec();
}
