#include <memory>

#include <QTimer>
#include <QVBoxLayout>

#include "audio/qt_audio_engine.h"
#include "foundation/later_queue.h"
#include "foundation/task_guard.h"
#include "presentation/audio_controller.h"
#include "story/story_progress_service.h"
#include "ui/main_window.h"
#include "ui/shell/client_application.h"
#include "ui/shell/my_app.h"
#include "ui/shell/startup.h"
#include "ui/theme.h"

namespace {

// Enough for any chain of work that ends; a chain that queues itself for ever stops here.
constexpr int kQuitDrainTurns = 10'000;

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

    // At quit the screens (and the controllers they own) go first; then the work they left for later runs
    // out while the window, start-up and the application still exist to take it.
    clientGuard.dispose();
    qDeleteAll(window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    quorvane::ClientApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    quorvane::LaterQueue::runUntilEmpty(kQuitDrainTurns);
    // Progress still waiting for its delayed save (an episode finished a moment ago) is written now.
    quorvane::StoryProgressService::savePendingOfInstance();
    return result;
}
