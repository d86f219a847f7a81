#include "ui/shell/client_application.h"

#include <QThreadPool>
#include <QWidget>
#include <QtGlobal>

#include "content/management_log_client.h"
#include "foundation/later_queue.h"
#include "foundation/log.h"
#include "story/story_progress_service.h"
#include "ui/shell/quit_on_signals.h"

namespace quorvane {
namespace {

// Enough for any chain of work that ends; a chain that queues itself for ever stops here.
constexpr int kQuitDrainTurns = 10'000;

}  // namespace

ClientApplication::ClientApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("Quorvane"));
    setOrganizationName(QStringLiteral("Quorvane"));
    // Qt's raster painting hands large scalings, conversions and fills of one frame to the global thread
    // pool. For the window sizes we paint, waking and joining those threads costs more CPU than the
    // split saves (a splash frame took three times the CPU of painting it in one thread, a spectated
    // match's frame 1.7 times), so the pool keeps a single worker. Qt offers no way to keep that work on
    // the painting thread itself. Nothing of ours runs on that pool.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    quitOnSignals_ = std::make_unique<QuitOnSignals>();
}

ClientApplication::~ClientApplication() = default;

bool ClientApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        reportUiError(error.what());
    } catch (...) {
        reportUiError("unknown error");
    }
    return false;
}

void ClientApplication::reportUiError(const std::string& what) {
    Log::line("GameClient", "User interface error: " + what);
    if (ManagementLogClient* client = ManagementLogClient::instance())
        client->log(ManagementLogLevel::error, "UI error: " + what);
    qWarning("User interface error: %s", what.c_str());
}

void ClientApplication::closeDown(QWidget& window) {
    qDeleteAll(window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    sendPostedEvents(nullptr, QEvent::DeferredDelete);
    LaterQueue::runUntilEmpty(kQuitDrainTurns);
    // Progress still waiting for its delayed save (an episode finished a moment ago) is written now.
    StoryProgressService::savePendingOfInstance();
}

}  // namespace quorvane
