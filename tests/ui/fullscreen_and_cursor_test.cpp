/*
 * Checks the fullscreen key and the drawn stream cursor, which both work through the UISettings
 * singleton. The key tests send hand-made events to a widget with a FullscreenHandler and count
 * the changes of the settings. The cursor tests call step() and tick() directly instead of waiting
 * for a frame timer, then read the drawn position, the painted pixels or the application's
 * override cursor. Since the settings are shared, a test that runs several cases has to reset them
 * in between.
 */
#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QPainter>
#include <QTest>
#include <QWidget>

#include "ui/shell/fullscreen_handler.h"
#include "ui/shell/stream_cursor_overlay.h"
#include "ui_test_fixture.h"

namespace quorvane {
namespace {

// A widget that records the keys that reach it.
class KeySink : public QWidget {
public:
    std::vector<int> keys;

protected:
    // Records what the handler let through; a key it consumed leaves no trace here.
    void keyPressEvent(QKeyEvent* event) override { keys.push_back(event->key()); }
};

TEST(FullscreenHandlerTest, OnlyKeyDownsOfF11AndAltWithTheMainEnterToggle) {
    struct Case {
        QEvent::Type type;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool repeat;
        bool toggles;
    };
    // Qt reports the main Enter as Key_Return and the keypad's as Key_Enter, which is why Alt with
    // the latter is expected not to toggle.
    const Case cases[] = {
        {QEvent::KeyPress, Qt::Key_F11, Qt::NoModifier, false, true},
        {QEvent::KeyPress, Qt::Key_F11, Qt::NoModifier, true, false},  // held down: repeats ignored
        {QEvent::KeyRelease, Qt::Key_F11, Qt::NoModifier, false, false},
        {QEvent::KeyPress, Qt::Key_Return, Qt::AltModifier, false, true},
        {QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, false, false},
        {QEvent::KeyPress, Qt::Key_Enter, Qt::AltModifier | Qt::KeypadModifier, false, false},
        {QEvent::KeyPress, Qt::Key_Space, Qt::AltModifier, false, false},
    };
    for (const Case& c : cases) {
        QKeyEvent event(c.type, c.key, c.modifiers, QString(), c.repeat);
        EXPECT_EQ(FullscreenHandler::isToggleKey(event), c.toggles) << c.key << " " << c.type;
    }
}

class FullscreenHandlerFlowTest : public testing::UiTest {};

TEST_F(FullscreenHandlerFlowTest, F11TogglesTheSettingAndNeverReachesTheFocusedScreen) {
    // From here the clock moves only when the test advances it.
    time.clock().setAutoAdvance(false);
    KeySink window;
    FullscreenHandler handler(&window);
    int notifications = 0;
    QObject::connect(&UISettings::instance(), &UISettings::changed, [&] { ++notifications; });

    QKeyEvent f11(QEvent::KeyPress, Qt::Key_F11, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &f11);
    // The counterpart to F11: without a key that does arrive, an empty list could also mean that
    // the widget receives nothing at all.
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &letter);
    processEvents();
    time.clock().advance(200);
    processEvents();

    EXPECT_TRUE(UISettings::instance().isFullscreen());
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(window.keys, std::vector<int>{Qt::Key_A});
}

// A held key and two quick presses can look alike, so the cases differ in the gap between release
// and press. In the pairs case both carry the same stamp, 500 and 500, and count as one hold; the
// person's release at 120 and press at 300 lie 180 ms apart and count as two.
TEST_F(FullscreenHandlerFlowTest, HoldingF11TogglesOnceHoweverThePlatformReportsTheRepeats) {
    // Each key event: press or release, and its time stamp in ms.
    struct KeyStep {
        QEvent::Type type;
        quint64 at;
        bool autoRepeat = false;
    };
    struct Case {
        const char* name;
        std::vector<KeyStep> steps;
        int toggles;
    };
    const auto press = QEvent::KeyPress;
    const auto release = QEvent::KeyRelease;
    const Case cases[] = {
        {"repeats flagged as such", {{press, 0}, {press, 500, true}, {press, 533, true}, {release, 600}}, 1},
        {"repeats as fresh presses", {{press, 0}, {press, 500}, {press, 533}, {press, 566}, {release, 600}}, 1},
        {"repeats as release and press pairs",
         {{press, 0}, {release, 500}, {press, 500}, {release, 533}, {press, 533}, {release, 600}},
         1},
        {"two presses by a person", {{press, 0}, {release, 120}, {press, 300}, {release, 400}}, 2},
    };
    for (const Case& c : cases) {
        // Comes before the connection below, so that a change caused by the reset is not counted
        // as a toggle.
        UISettings::resetForTesting();
        KeySink window;
        FullscreenHandler handler(&window);
        int toggles = 0;
        QObject::connect(&UISettings::instance(), &UISettings::changed, [&] { ++toggles; });
        for (const KeyStep& step : c.steps) {
            QKeyEvent event(step.type, Qt::Key_F11, Qt::NoModifier, QString(), step.autoRepeat);
            // An event built by hand has no useful time stamp of its own, and the test makes no
            // pause between the steps, so the gaps have to be written into the events.
            event.setTimestamp(step.at);
            QCoreApplication::sendEvent(&window, &event);
            processEvents();
        }
        // Gives anything the handler may have put off time to happen before the toggles are
        // counted.
        time.clock().advance(1000);
        processEvents();
        EXPECT_EQ(toggles, c.toggles) << c.name;
    }
}

TEST(StreamCursorTest, GlidesFortyFivePercentAndLandsOnThePointer) {
    std::optional<QPointF> drawn = StreamCursorOverlay::step(std::nullopt, QPointF(100, 100));
    EXPECT_EQ(drawn, QPointF(100, 100));  // first sight: at the pointer at once
    // A step covers 45 percent of what is left: 100 + 0.45 * 100 = 145.
    drawn = StreamCursorOverlay::step(drawn, QPointF(200, 100));
    EXPECT_EQ(drawn, QPointF(145, 100));
    // The gap shrinks to 55 percent per step, 100, 55, 30.25 and so on, and falls below half a
    // pixel after about nine steps, so 30 are ample. Without the snap it would shrink on and the
    // positions would not become equal.
    for (int i = 0; i < 30 && drawn != QPointF(200, 100); ++i)
        drawn = StreamCursorOverlay::step(drawn, QPointF(200, 100));
    EXPECT_EQ(drawn, QPointF(200, 100));                                      // snaps once closer than half a pixel
    EXPECT_EQ(StreamCursorOverlay::step(drawn, std::nullopt), std::nullopt);  // pointer left
}

class StreamCursorOverlayTest : public testing::UiTest {};

TEST_F(StreamCursorOverlayTest, PaintsTheChosenStyleOnlyWhileTheSettingIsOn) {
    QWidget root;
    root.resize(100, 100);
    StreamCursorOverlay overlay(&root);
    overlay.setTarget(QPointF(50, 50));
    overlay.tick();
    EXPECT_EQ(overlay.drawnPosition(), std::nullopt);  // off: nothing follows the pointer

    UISettings::instance().setStreamCursorEnabled(true);
    UISettings::instance().setCursorStyle(CursorStyle::dot);
    // With no earlier drawn position the first tick lands on the target at once, so a single tick
    // is enough to paint at 50, 50.
    overlay.setTarget(QPointF(50, 50));
    overlay.tick();
    QImage frame = overlay.grab().toImage();
    // Reads image pixels at widget coordinates, which agree at a device pixel ratio of 1.
    EXPECT_EQ(QColor(frame.pixel(50, 50)), QColor(Qt::white));
    EXPECT_EQ(QColor(frame.pixel(54, 50)).lightness() < 60, true);  // black outline around the white dot

    UISettings::instance().setStreamCursorEnabled(false);
    // No tick in between: switching the setting off must clear the position by itself.
    EXPECT_EQ(overlay.drawnPosition(), std::nullopt);
}

TEST_F(StreamCursorOverlayTest, ThePointerIsHiddenOnlyOverTheWindowThatDrawsTheCursor) {
    UISettings::instance().setStreamCursorEnabled(true);
    QWidget root;
    root.resize(400, 300);
    auto* combo = new QComboBox(&root);
    combo->addItems({"Arrow", "Crosshair", "Dot", "Diamond"});
    combo->setGeometry(20, 20, 160, 30);
    StreamCursorOverlay overlay(&root);
    root.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&root));
    // The override cursor belongs to the whole application and is null when none is set, hence the
    // check before its shape is read.
    auto pointerHidden = [] {
        return QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::BlankCursor;
    };

    QTest::mouseMove(&root, QPoint(200, 200));
    EXPECT_TRUE(pointerHidden());
    EXPECT_TRUE(overlay.isGliding());

    combo->showPopup();
    // The open list is a top-level window of its own, so the overlay inside root cannot draw above
    // it. The system pointer has to come back there, or the person would see none.
    QWidget* popup = combo->view()->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
    QTest::mouseMove(combo->view()->viewport(), QPoint(10, 10));
    EXPECT_FALSE(pointerHidden());
    overlay.tick();
    EXPECT_EQ(overlay.drawnPosition(), std::nullopt);  // nothing is drawn under the list

    combo->hidePopup();
    processEvents();
    QTest::mouseMove(&root, QPoint(300, 250));
    EXPECT_TRUE(pointerHidden());

    // The pointer is not moved after this, so the override cursor must be taken back by the change
    // of the setting itself.
    UISettings::instance().setStreamCursorEnabled(false);
    EXPECT_FALSE(pointerHidden());
    EXPECT_FALSE(overlay.isGliding());  // no frame timer while nothing moves
}

}  // namespace
}  // namespace quorvane
