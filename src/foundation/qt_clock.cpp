#include "foundation/qt_clock.h"

#include <chrono>

#include <QTimer>

namespace quorvane {

QtClock::~QtClock() {
    for (auto& [id, timer] : timers_)
        delete timer;
}

std::int64_t QtClock::nowMicros() const {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

TimerId QtClock::start(std::int64_t ms, bool repeat, std::function<void()> callback) {
    TimerId id = nextId_++;
    auto* timer = new QTimer();
    timer->setTimerType(Qt::PreciseTimer);
    timer->setSingleShot(!repeat);
    timer->setInterval(static_cast<int>(std::max<std::int64_t>(repeat ? 1 : 0, ms)));
    QObject::connect(timer, &QTimer::timeout, timer, [this, id, repeat, callback = std::move(callback)] {
        if (!repeat) {
            auto it = timers_.find(id);
            if (it != timers_.end()) {
                it->second->deleteLater();
                timers_.erase(it);
            }
        }
        callback();
    });
    timers_.emplace(id, timer);
    timer->start();
    return id;
}

TimerId QtClock::singleShot(std::int64_t ms, std::function<void()> callback) {
    return start(ms, false, std::move(callback));
}

TimerId QtClock::periodic(std::int64_t ms, std::function<void()> callback) {
    return start(ms, true, std::move(callback));
}

void QtClock::cancel(TimerId id) {
    auto it = timers_.find(id);
    if (it == timers_.end())
        return;
    it->second->stop();
    it->second->deleteLater();
    timers_.erase(it);
}

}  // namespace quorvane
