#include "foundation/qt_clock.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

namespace quorvane {
namespace {

// Counts the events of one type that the application delivers, to any object.
class DeliveredEvents : public QObject {
public:
    explicit DeliveredEvents(QEvent::Type type) : type_(type) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~DeliveredEvents() override { QCoreApplication::instance()->removeEventFilter(this); }
    int count() const { return count_; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        count_ += event->type() == type_ ? 1 : 0;
        return false;
    }

private:
    QEvent::Type type_;
    int count_ = 0;
};

// Runs the event loop until `done` holds (or a generous bound passes, which fails the caller's checks).
template <typename Done>
void runUntil(Done done) {
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    check.start(1);
    QTimer::singleShot(10'000, &loop, &QEventLoop::quit);
    loop.exec();
}

// A cancel can come from anywhere, also from a destructor that runs while Qt throws its queued events away
// at the program's end: it drops the callback there and then, and leaves nothing for the event loop.
TEST(QtClockTest, CancellingDropsTheCallbackAtOnceAndPostsNothing) {
    QtClock clock;
    auto held = std::make_shared<int>(0);
    const std::weak_ptr<int> callback = held;
    const TimerId single = clock.singleShot(60'000, [held] {});
    const TimerId repeating = clock.periodic(60'000, [held] {});
    held.reset();
    DeliveredEvents deferredDeletes(QEvent::DeferredDelete);
    clock.cancel(single);
    clock.cancel(repeating);
    clock.cancel(repeating);  // an unknown id is ignored
    EXPECT_TRUE(callback.expired());
    EXPECT_EQ(clock.pendingTimers(), 0u);
    QCoreApplication::sendPostedEvents(nullptr, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(deferredDeletes.count(), 0) << "a cancel leaves nothing to delete later";
}

TEST(QtClockTest, SingleShotsFireOnceAndPeriodicTimersUntilTheyCancelThemselves) {
    QtClock clock;
    std::vector<int> fired;
    DeliveredEvents deferredDeletes(QEvent::DeferredDelete);
    clock.singleShot(0, [&] { fired.push_back(0); });
    TimerId repeating = 0;
    int ticks = 0;
    repeating = clock.periodic(1, [&] {
        if (++ticks == 3)
            clock.cancel(repeating);  // from inside its own callback
    });
    // A single shot may start the next one from its callback.
    clock.singleShot(2, [&] { clock.singleShot(0, [&] { fired.push_back(2); }); });
    runUntil([&] { return ticks >= 3 && fired.size() >= 2 && clock.pendingTimers() == 0; });
    EXPECT_EQ(fired, (std::vector<int>{0, 2}));
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(clock.pendingTimers(), 0u);
    EXPECT_EQ(deferredDeletes.count(), 0);
}

TEST(QtClockTest, AClockThatGoesFirstDropsItsCallbacksWithoutFiringThem) {
    auto held = std::make_shared<int>(0);
    const std::weak_ptr<int> callback = held;
    bool fired = false;
    {
        QtClock clock;
        clock.singleShot(0, [held, &fired] { fired = true; });
        held.reset();
    }
    EXPECT_TRUE(callback.expired());
    QCoreApplication::processEvents();
    EXPECT_FALSE(fired);
}

}  // namespace
}  // namespace quorvane
