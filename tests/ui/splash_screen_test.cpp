/*
 * Drives the splash screen through its pause, its wait for input and its timed exit by moving the
 * test clock by hand, so a delay can be checked one millisecond before its end and again at its
 * end. The fixture builds a new screen for each test and counts how often it asks for the menu.
 * Keys go straight to the screen's key handler, whose result tells whether the key was taken,
 * while clicks arrive as Qt events. The last test needs no screen and checks the static scale and
 * exit functions at chosen points.
 */
#include "ui/splash/splash_screen.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "ui_test_fixture.h"

namespace quorvane {
namespace {

class SplashScreenTest : public testing::UiTest {
protected:
    SplashScreenTest() {
        // Turned off before the screen is built, because its pause counts from construction.
        time.clock().setAutoAdvance(false);
        splash = std::make_unique<SplashScreen>();
        splash->resize(640, 360);
        splash->setNavigateToMenu([this] { ++navigations; });
    }

    bool key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, QEvent::Type type = QEvent::KeyPress,
             bool repeat = false) {
        QKeyEvent event(type, key, modifiers, QString(), repeat);
        return splash->handleKeyEvent(event);
    }
    void click(Qt::MouseButton button) {
        QMouseEvent event(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10), button, button, Qt::NoModifier);
        // sendEvent() delivers the press before it returns, so a test can check the state on the
        // next line.
        QCoreApplication::sendEvent(splash.get(), &event);
    }

    std::unique_ptr<SplashScreen> splash;
    int navigations = 0;
};

TEST_F(SplashScreenTest, InputDuringThePauseDoesNothing) {
    EXPECT_FALSE(key(Qt::Key_Space));
    click(Qt::LeftButton);
    time.clock().advance(SplashScreen::kPauseMs - 1);
    EXPECT_TRUE(splash->isLoading());
    EXPECT_FALSE(splash->isExiting());
    time.clock().advance(1);
    EXPECT_FALSE(splash->isLoading());
    EXPECT_TRUE(splash->isReady());
}

TEST_F(SplashScreenTest, FullscreenKeysKeyUpsRepeatsAndSecondaryClicksNeverStartTheExit) {
    time.clock().advance(SplashScreen::kPauseMs);
    // The pause is over here, so each refusal comes from the input itself.
    EXPECT_FALSE(key(Qt::Key_F11));
    EXPECT_FALSE(key(Qt::Key_Return, Qt::AltModifier));
    EXPECT_FALSE(key(Qt::Key_A, Qt::NoModifier, QEvent::KeyRelease));
    EXPECT_FALSE(key(Qt::Key_A, Qt::NoModifier, QEvent::KeyPress, true));
    click(Qt::RightButton);
    EXPECT_FALSE(splash->isExiting());
    EXPECT_TRUE(key(Qt::Key_Return));  // Enter alone counts
    EXPECT_TRUE(splash->isExiting());
}

TEST_F(SplashScreenTest, TheFirstAcceptedInputLeadsToTheMenuOnce600MillisecondsLater) {
    time.clock().advance(SplashScreen::kPauseMs);
    click(Qt::LeftButton);
    EXPECT_TRUE(splash->isExiting());
    EXPECT_FALSE(key(Qt::Key_Space));  // ignored during the exit
    click(Qt::LeftButton);
    time.clock().advance(SplashScreen::kNavigateDelayMs - 1);
    EXPECT_EQ(navigations, 0);
    time.clock().advance(1);
    // Exactly 1 shows that neither the ignored key nor the second click queued a navigation of its
    // own.
    EXPECT_EQ(navigations, 1);
    time.clock().advance(5000);
    EXPECT_EQ(navigations, 1);
}

TEST_F(SplashScreenTest, AScreenClosedBeforeItsDelaysEndChangesNothing) {
    time.clock().advance(SplashScreen::kPauseMs);
    key(Qt::Key_Space);
    // The exit is already under way, so its pending navigation must end with the screen or the
    // count would rise.
    splash.reset();
    time.clock().advance(2000);
    EXPECT_EQ(navigations, 0);

    auto early = std::make_unique<SplashScreen>();
    early.reset();
    time.clock().advance(2000);  // the pause ends after the screen has gone
    processEvents();
}

TEST(SplashLayoutTest, ContentScaleAndExitTweens) {
    struct Case {
        double height, scale;
    };
    // The expected scales fit height / 600 held between 0.5 and 1: 450 gives 0.75, 200 would give
    // 0.33 and is raised to 0.5, and 1000 is cut to 1.
    for (Case c : {Case{200, 0.5}, Case{300, 0.5}, Case{450, 0.75}, Case{600, 1.0}, Case{1000, 1.0}}) {
        EXPECT_DOUBLE_EQ(SplashScreen::contentScale(c.height), c.scale) << c.height;
    }
    SplashScreen::ExitValues start = SplashScreen::exitValues(0.0);
    EXPECT_EQ(start.buttonFade, 1.0);
    EXPECT_EQ(start.planetZoom, 1.0);
    EXPECT_EQ(SplashScreen::exitValues(0.3).buttonFade, 0.0);  // prompt gone at T + 300 ms
    EXPECT_GT(SplashScreen::exitValues(0.3).uiFade, 0.0);
    EXPECT_EQ(SplashScreen::exitValues(0.6).uiFade, 0.0);  // title gone at T + 600 ms
    EXPECT_DOUBLE_EQ(SplashScreen::exitValues(0.8).planetZoom, 1.08);
    EXPECT_DOUBLE_EQ(SplashScreen::exitValues(0.8).vignette, 0.7);
}

}  // namespace
}  // namespace quorvane
