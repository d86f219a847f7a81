#include <gtest/gtest.h>
#include <QCoreApplication>

#include "support/detached_task_check.h"

// Every headless test program runs inside one Qt core application, so that event-loop and network tests
// have an event loop; nothing here needs a display.
int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    quorvane::testing::installDetachedTaskCheck();
    return quorvane::testing::finishDetachedTaskCheck(RUN_ALL_TESTS());
}
