#include "foundation/task_guard.h"

#include "foundation/log.h"

namespace quorvane {
namespace {
QCoro::Task<void> runToEnd(QCoro::Task<void> task, std::string component) {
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

}  // namespace quorvane
