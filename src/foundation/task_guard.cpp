#include "foundation/task_guard.h"

#include <atomic>
#include <memory>
#include <vector>

#include "foundation/log.h"

namespace quorvane {
namespace {
std::atomic<std::size_t> detachedTasksAlive{0};

// The counts of the tallies open on this thread.
std::vector<std::shared_ptr<std::size_t>>& openTallies() {
    thread_local std::vector<std::shared_ptr<std::size_t>> open;
    return open;
}

// Counts a detached task's frame from its start to its end, in the total and in the tallies open when it
// started.
struct DetachedTaskCount {
    DetachedTaskCount() : tallies(openTallies()) {
        ++detachedTasksAlive;
        for (const auto& tally : tallies)
            ++*tally;
    }
    DetachedTaskCount(const DetachedTaskCount&) = delete;
    DetachedTaskCount& operator=(const DetachedTaskCount&) = delete;
    ~DetachedTaskCount() {
        --detachedTasksAlive;
        for (const auto& tally : tallies)
            --*tally;
    }

    std::vector<std::shared_ptr<std::size_t>> tallies;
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

DetachedTaskTally::DetachedTaskTally() : live_(std::make_shared<std::size_t>(0)) {
    openTallies().push_back(live_);
}

DetachedTaskTally::~DetachedTaskTally() {
    close();
}

void DetachedTaskTally::close() {
    if (!open_)
        return;
    open_ = false;
    std::erase(openTallies(), live_);
}

}  // namespace quorvane
