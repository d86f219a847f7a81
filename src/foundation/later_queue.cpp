#include "foundation/later_queue.h"

#include <deque>
#include <mutex>
#include <utility>

#include <QCoreApplication>
#include <QMetaObject>

namespace quorvane {
namespace {

struct LaterQueueState {
    std::mutex mutex;
    std::deque<std::function<void()>> pending;
    bool turnPosted = false;
    std::uint64_t activity = 0;
};

LaterQueueState& laterQueueState() {
    static LaterQueueState state;
    return state;
}

// Runs the work queued before this turn began; what it queues goes to the next turn.
void runLaterQueueTurn() {
    LaterQueueState& state = laterQueueState();
    std::deque<std::function<void()>> turn;
    {
        std::lock_guard lock(state.mutex);
        turn.swap(state.pending);
        state.turnPosted = false;
    }
    for (auto& work : turn)
        work();
}

}  // namespace

void LaterQueue::post(std::function<void()> work) {
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return;
    LaterQueueState& state = laterQueueState();
    std::lock_guard lock(state.mutex);
    state.pending.push_back(std::move(work));
    ++state.activity;
    if (state.turnPosted)
        return;
    state.turnPosted = true;
    QMetaObject::invokeMethod(
        application, [] { runLaterQueueTurn(); }, Qt::QueuedConnection);
}

bool LaterQueue::hasPending() {
    LaterQueueState& state = laterQueueState();
    std::lock_guard lock(state.mutex);
    return !state.pending.empty();
}

bool LaterQueue::runUntilEmpty(int maxTurns) {
    for (int turn = 0; turn < maxTurns && hasPending(); ++turn)
        runLaterQueueTurn();
    return !hasPending();
}

std::uint64_t LaterQueue::activity() {
    LaterQueueState& state = laterQueueState();
    std::lock_guard lock(state.mutex);
    return state.activity;
}

void LaterQueue::noteResume() {
    LaterQueueState& state = laterQueueState();
    std::lock_guard lock(state.mutex);
    ++state.activity;
}

}  // namespace quorvane
