#include <QApplication>
#include <gtest/gtest.h>

// Every test executable runs inside one Qt application on the offscreen platform, so that event-loop,
// network and widget tests need no display.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
