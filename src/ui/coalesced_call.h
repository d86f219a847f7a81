#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <utility>

namespace quorvane {

// A call run once on the event loop's next turn, however often it is asked for before then. The pending
// call goes with its owner, whose member this is.
class CoalescedCall {
public:
    CoalescedCall(QObject* owner, std::function<void()> call) : owner_(owner), call_(std::move(call)) {}
    CoalescedCall(const CoalescedCall&) = delete;
    CoalescedCall& operator=(const CoalescedCall&) = delete;

    void schedule() {
        if (queued_)
            return;
        queued_ = true;
        QTimer::singleShot(0, owner_, [this] {
            queued_ = false;
            call_();
        });
    }

private:
    QObject* owner_;
    std::function<void()> call_;
    bool queued_ = false;
};

}  // namespace quorvane
