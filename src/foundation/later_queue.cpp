/*
 * Queued callables gather in one mutex-guarded deque, and a turn takes the whole deque and runs
 * it. A turn starts from an event posted to the Qt application or from a direct runUntilEmpty()
 * call. Both paths share the state below, so an event that arrives after its work has already been
 * run finds the deque empty and does nothing.
 */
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
    int drivenScopes = 0;  // while above zero, the driver runs the turns: no event is posted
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
        // Swapped out under the lock but run after its release, because work may call post(),
        // which takes this non-recursive mutex. If A queues C while A and B run, C lands in
        // pending and waits.
        std::lock_guard lock(state.mutex);
        turn.swap(state.pending);
        // Cleared before the work runs, so that its first post() can request a new event.
        state.turnPosted = false;
    }
    for (auto& work : turn)
        work();
}

// Asks the event loop for a turn of the queue; called with the state's mutex held.
void postLaterQueueTurn(LaterQueueState& state, QCoreApplication* application) {
    state.turnPosted = true;
    // The queued connection defers the turn even on the same thread; a direct call would lock the
    // held mutex again.
    QMetaObject::invokeMethod(
        application, [] { runLaterQueueTurn(); }, Qt::QueuedConnection);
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
    if (state.turnPosted || state.drivenScopes > 0)
        return;
    postLaterQueueTurn(state, application);
}

LaterQueue::DrivenInProcess::DrivenInProcess() {
    LaterQueueState& state = laterQueueState();
    std::lock_guard lock(state.mutex);
    ++state.drivenScopes;
}

LaterQueue::DrivenInProcess::~DrivenInProcess() {
    LaterQueueState& state = laterQueueState();
    std::lock_guard lock(state.mutex);
    --state.drivenScopes;
    QCoreApplication* application = QCoreApplication::instance();
    // Scopes nest by count: ending one of two leaves 1 and posts nothing.
    if (state.drivenScopes == 0 && !state.turnPosted && !state.pending.empty() && application)
        postLaterQueueTurn(state, application);
}

bool LaterQueue::hasPending() {
    LaterQueueState& state = laterQueueState();
    std::lock_guard lock(state.mutex);
    return !state.pending.empty();
}

bool LaterQueue::runUntilEmpty(int maxTurns) {
    // With maxTurns 1 and work A that queues B, A runs and the result is false.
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
