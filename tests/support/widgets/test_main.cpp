#include <gtest/gtest.h>
#include <QApplication>
#include <QThreadPool>

#include "support/detached_task_check.h"

// Every view test program runs inside one Qt application on the offscreen platform, so that widget tests
// need no display.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // As in the client: Qt's painting keeps to one worker of the global pool (waking and joining more
    // threads for each frame costs more than it saves, all the more with test programs side by side).
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    ::testing::InitGoogleTest(&argc, argv);
    quorvane::testing::installDetachedTaskCheck();
    return quorvane::testing::finishDetachedTaskCheck(RUN_ALL_TESTS());
}
