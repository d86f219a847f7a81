// The client's application with a story change waiting for its delayed save, left running until something
// ends it. A test starts it as a child process (LOCALAPPDATA naming its data folder), waits for the line
// "waiting with a pending save", sends it a signal, and reads the store it leaves.
//
//   quorvane_signal_quit_probe
//
// Time stands still (a virtual clock that only a test would move), so the delayed save never comes due by
// itself: only the client's quit writes it. Ends as the client ends: the window's screens go, then the
// application; prints "quit" once its event loop has ended.

#include <cstdio>

#include <QTimer>
#include <QWidget>

#include "content/database_helper.h"
#include "foundation/preference_store.h"
#include "foundation/task_guard.h"
#include "foundation/virtual_clock.h"
#include "story/story_progress_service.h"
#include "ui/shell/client_application.h"

namespace {

QCoro::Task<void> startAnEpisode() {
    co_await quorvane::StoryProgressService::instance().startEpisode("ep_01_awakening");
    std::puts(quorvane::StoryProgressService::instance().isSavePending() ? "waiting with a pending save"
                                                                         : "nothing pending");
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    quorvane::ClientApplication application(argc, argv);
    quorvane::Clock::setInstance(std::make_shared<quorvane::VirtualClock>(1767225600000000LL, false));
    quorvane::PreferenceStore::setInstance(std::make_shared<quorvane::MemoryPreferenceStore>());
    quorvane::DatabaseHelper::initializeDatabaseFactory();
    QWidget window;
    window.show();
    QTimer::singleShot(0, [] { quorvane::spawnDetached(startAnEpisode(), "SignalQuitProbe"); });
    const int result = quorvane::ClientApplication::exec();
    std::puts("quit");
    std::fflush(stdout);
    quorvane::ClientApplication::closeDown(window);
    return result;
}
