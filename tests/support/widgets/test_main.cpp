#include <gtest/gtest.h>
#include <QApplication>

#include "support/detached_task_check.h"

// Every view test program runs inside one Qt application on the offscreen platform, so that widget tests
// need no display.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    quorvane::testing::installDetachedTaskCheck();
    return quorvane::testing::finishDetachedTaskCheck(RUN_ALL_TESTS());
}
