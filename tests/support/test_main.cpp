#include <gtest/gtest.h>
#include <QCoreApplication>

// Every headless test program runs inside one Qt core application, so that event-loop and network tests
// have an event loop; nothing here needs a display.
int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
