#pragma once

#include <QObject>
#include <QPointer>

#include "foundation/task_guard.h"

class QKeyEvent;
class QWidget;

namespace quorvane {

// Turns F11 and Alt+Enter into a fullscreen toggle from every screen: an application-wide event filter
// takes those key-downs before any view sees them, so screens that react to any key never get them.
// After the window enters or leaves fullscreen it asks for three more frames, 100, 300 and 500 ms later.
// A toggle key held down toggles once, also where the platform reports its repeats as fresh presses: a
// press of the key that is already down, or one that follows its release within kRepeatGapMs (repeats
// that come as release and press pairs), is taken as a repeat.
class FullscreenHandler : public QObject {
    Q_OBJECT

public:
    // `window` is the top-level window whose fullscreen changes are watched and repainted.
    explicit FullscreenHandler(QWidget* window, QObject* parent = nullptr);
    ~FullscreenHandler() override;

    // Whether a key event is one of the two toggles: a key-down (not a repeat) of F11, or of the main
    // Enter key (not the keypad's) while Alt is held.
    static bool isToggleKey(const QKeyEvent& event);

    // The longest gap between a release and the next press of the same key that still counts as a
    // repeat. Repeat pairs carry the same time stamp; no person releases and presses again this fast.
    static constexpr quint64 kRepeatGapMs = 30;

    // Called once the first frame is shown; fullscreen changes before it ask for no extra frames.
    void setFirstFrameDrawn() { firstFrameDrawn_ = true; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Whether a toggle key-down is a press of the key held down rather than a repeat of it.
    bool isFreshPress(const QKeyEvent& event);
    void onKeyRelease(const QKeyEvent& event);
    void safeToggleFullscreen();
    void scheduleRebuild();

    QPointer<QWidget> window_;
    bool firstFrameDrawn_ = false;
    int heldKey_ = 0;      // the toggle key that is down, or 0
    int releasedKey_ = 0;  // the toggle key released last, and when
    quint64 releasedAt_ = 0;
    TaskGuard guard_;
};

}  // namespace quorvane
