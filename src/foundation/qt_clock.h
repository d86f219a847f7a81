#pragma once

#include <unordered_map>

#include "foundation/clock.h"

class QTimer;

namespace quorvane {

// The production clock: wall time and Qt timers on the calling thread's event loop.
class QtClock : public Clock {
public:
    QtClock() = default;
    ~QtClock() override;

    std::int64_t nowMicros() const override;
    TimerId singleShot(std::int64_t ms, std::function<void()> callback) override;
    TimerId periodic(std::int64_t ms, std::function<void()> callback) override;
    void cancel(TimerId id) override;

private:
    TimerId start(std::int64_t ms, bool repeat, std::function<void()> callback);

    TimerId nextId_ = 1;
    std::unordered_map<TimerId, QTimer*> timers_;
};

}  // namespace quorvane
