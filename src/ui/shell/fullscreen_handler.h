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
class FullscreenHandler : public QObject {
    Q_OBJECT

public:
    // `window` is the top-level window whose fullscreen changes are watched and repainted.
    explicit FullscreenHandler(QWidget* window, QObject* parent = nullptr);
    ~FullscreenHandler() override;

    // Whether a key event is one of the two toggles: a key-down (not a repeat) of F11, or of the main
    // Enter key (not the keypad's) while Alt is held.
    static bool isToggleKey(const QKeyEvent& event);

    // Called once the first frame is shown; fullscreen changes before it ask for no extra frames.
    void setFirstFrameDrawn() { firstFrameDrawn_ = true; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void safeToggleFullscreen();
    void scheduleRebuild();

    QPointer<QWidget> window_;
    bool firstFrameDrawn_ = false;
    TaskGuard guard_;
};

}  // namespace quorvane
