#include "foundation/task_guard.h"

#include <atomic>

#include "foundation/log.h"

namespace quorvane {
namespace {
std::atomic<std::size_t> detachedTasksAlive{0};

// Counts a detached task's frame from its start to its end.
struct DetachedTaskCount {
    DetachedTaskCount() { ++detachedTasksAlive; }
    DetachedTaskCount(const DetachedTaskCount&) = delete;
    DetachedTaskCount& operator=(const DetachedTaskCount&) = delete;
    ~DetachedTaskCount() { --detachedTasksAlive; }
};

QCoro::Task<void> runToEnd(QCoro::Task<void> task, std::string component) {
    const DetachedTaskCount counted;
    try {
        co_await std::move(task);
    } catch (const TaskCancelled&) {
    } catch (const std::exception& error) {
        Log::line(component, std::string("Unhandled error: ") + error.what());
    } catch (...) {
        Log::line(component, "Unhandled error");
    }
}
}  // namespace

void spawnDetached(QCoro::Task<void> task, std::string component) {
    // The returned task is dropped at once; its coroutine frame lives on until the task finishes.
    (void)runToEnd(std::move(task), std::move(component));
}

std::size_t liveDetachedTasks() {
    return detachedTasksAlive.load();
}

}  // namespace quorvane
