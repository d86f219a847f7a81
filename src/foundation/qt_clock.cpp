#include "foundation/qt_clock.h"

#include <algorithm>
#include <chrono>
#include <limits>

#include <QObject>
#include <QTimerEvent>

namespace quorvane {

// Receives the clock's timer events; its Qt timers live and die with it, on its thread.
class QtClock::TimerHost : public QObject {
public:
    explicit TimerHost(QtClock& clock) : clock_(clock) {}

protected:
    void timerEvent(QTimerEvent* event) override { clock_.fire(event->timerId()); }

private:
    QtClock& clock_;
};

QtClock::QtClock() : host_(std::make_unique<TimerHost>(*this)) {}

QtClock::~QtClock() {
    // The host stops its Qt timers as it goes; the callbacks are dropped once the clock knows none of them,
    // so that one that cancels another as it goes finds nothing to do.
    const std::unordered_map<TimerId, Timer> dropped = std::move(timers_);
    timers_.clear();
    byQtTimer_.clear();
    host_.reset();
}

std::int64_t QtClock::nowMicros() const {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

TimerId QtClock::start(std::int64_t ms, bool repeat, std::function<void()> callback) {
    const std::int64_t interval = std::clamp<std::int64_t>(ms, repeat ? 1 : 0, std::numeric_limits<int>::max());
    const int qtTimerId = host_->startTimer(static_cast<int>(interval), Qt::PreciseTimer);
    if (qtTimerId == 0)
        return 0;  // no event loop to run it (the thread is ending): nothing will fire
    const TimerId id = nextId_++;
    timers_.emplace(id, Timer{qtTimerId, repeat, std::make_shared<std::function<void()>>(std::move(callback))});
    byQtTimer_.emplace(qtTimerId, id);
    return id;
}

void QtClock::fire(int qtTimerId) {
    const auto found = byQtTimer_.find(qtTimerId);
    if (found == byQtTimer_.end()) {
        host_->killTimer(qtTimerId);
        return;
    }
    const auto it = timers_.find(found->second);
    // The callback is held here while it runs: it may cancel its own timer, or start others.
    std::shared_ptr<std::function<void()>> callback = it->second.callback;
    if (!it->second.repeat) {
        host_->killTimer(qtTimerId);
        byQtTimer_.erase(found);
        timers_.erase(it);
    }
    (*callback)();
}

TimerId QtClock::singleShot(std::int64_t ms, std::function<void()> callback) {
    return start(ms, false, std::move(callback));
}

TimerId QtClock::periodic(std::int64_t ms, std::function<void()> callback) {
    return start(ms, true, std::move(callback));
}

void QtClock::cancel(TimerId id) {
    const auto it = timers_.find(id);
    if (it == timers_.end())
        return;
    host_->killTimer(it->second.qtTimerId);
    byQtTimer_.erase(it->second.qtTimerId);
    // Dropping the callback may cancel other timers of this clock: it leaves the map first.
    const std::shared_ptr<std::function<void()>> callback = std::move(it->second.callback);
    timers_.erase(it);
}

}  // namespace quorvane
