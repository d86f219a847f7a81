#include "foundation/virtual_clock.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QThread>

#include "foundation/later_queue.h"

namespace quorvane {

VirtualClock::VirtualClock(std::int64_t startMicros, bool autoAdvance) : now_(startMicros), autoAdvance_(false) {
    setAutoAdvance(autoAdvance);
}

VirtualClock::~VirtualClock() {
    QObject::disconnect(idleConnection_);
}

void VirtualClock::setAutoAdvance(bool on) {
    if (on == autoAdvance_)
        return;
    autoAdvance_ = on;
    QObject::disconnect(idleConnection_);
    if (!on)
        return;
    auto* dispatcher = QAbstractEventDispatcher::instance(QThread::currentThread());
    if (dispatcher)
        idleConnection_ = connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &VirtualClock::onIdle,
                                  Qt::DirectConnection);
}

void VirtualClock::onIdle() {
    // The loop is about to wait: nothing else is pending. Jump to the next timer on the next turn, so
    // that its callback runs as an ordinary event, never inside the dispatcher's bookkeeping.
    // Work already queued for a later turn means the loop is not idle yet (the dispatcher may announce a
    // wait before it delivers that work): stepping in the same turn would run past a wait that the work
    // ends. The next announcement, once that work has run, takes the step.
    if (advanceScheduled_ || queue_.empty() || LaterQueue::hasPending() || (holdWhile_ && holdWhile_()))
        return;
    advanceScheduled_ = true;
    LaterQueue::post([clock = QPointer<VirtualClock>(this)] {
        if (clock)
            clock->stepWhileQuiet();
    });
}

// A step that queued no work and resumed nothing leaves the loop with nothing to do but the next step:
// take it at once instead of another turn of the loop, a bounded number of times, so that the loop still
// looks at its sockets now and then.
void VirtualClock::stepWhileQuiet() {
    advanceScheduled_ = false;
    for (int step = 0; step < kQuietStepLimit; ++step) {
        const std::uint64_t activity = LaterQueue::activity();
        if (!runNext() || LaterQueue::activity() != activity || LaterQueue::hasPending() ||
            (holdWhile_ && holdWhile_()))
            return;
    }
}

TimerId VirtualClock::schedule(std::int64_t ms, bool repeat, std::function<void()> callback) {
    std::int64_t interval = std::max<std::int64_t>(repeat ? 1 : 0, ms) * 1000;
    TimerId id = nextId_++;
    Key key{now_ + interval, sequence_++};
    queue_.emplace(key, id);
    timers_.emplace(id, std::pair{key, Timer{interval, repeat, std::move(callback)}});
    return id;
}

TimerId VirtualClock::singleShot(std::int64_t ms, std::function<void()> callback) {
    return schedule(ms, false, std::move(callback));
}

TimerId VirtualClock::periodic(std::int64_t ms, std::function<void()> callback) {
    return schedule(ms, true, std::move(callback));
}

void VirtualClock::cancel(TimerId id) {
    auto it = timers_.find(id);
    if (it == timers_.end())
        return;
    queue_.erase(it->second.first);
    timers_.erase(it);
}

void VirtualClock::fire(Key key) {
    TimerId id = queue_.at(key);
    queue_.erase(key);
    auto it = timers_.find(id);
    if (key.first > now_)
        now_ = key.first;
    if (it->second.second.repeat) {
        Key next{key.first + it->second.second.intervalMicros, sequence_++};
        it->second.first = next;
        queue_.emplace(next, id);
        auto callback = it->second.second.callback;  // the callback may cancel its own timer
        callback();
    } else {
        auto callback = std::move(it->second.second.callback);
        timers_.erase(it);
        callback();
    }
}

bool VirtualClock::runNext() {
    if (queue_.empty())
        return false;
    fire(queue_.begin()->first);
    return true;
}

void VirtualClock::runUntil(const std::function<bool()>& done) {
    LaterQueue::DrivenInProcess driven;
    while (!done()) {
        // Work queued for a later turn goes first; the clock steps only once the queue is empty, as it
        // does when the event loop falls idle.
        if (LaterQueue::hasPending()) {
            LaterQueue::runUntilEmpty(1);
            continue;
        }
        if (!(holdWhile_ && holdWhile_()) && runNext())
            continue;
        // Nothing in-process to do: what comes next comes from outside (a socket, a posted event).
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

void VirtualClock::advance(std::int64_t ms) {
    std::int64_t target = now_ + ms * 1000;
    while (!queue_.empty() && queue_.begin()->first.first <= target) {
        fire(queue_.begin()->first);
        QCoreApplication::processEvents();
    }
    now_ = std::max(now_, target);
}

}  // namespace quorvane
