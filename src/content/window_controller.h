#pragma once

#include <QCoro/QCoroTask>

namespace quorvane {

// The desktop window as the settings see it. The view layer implements it over the main window, so that
// the core never touches widgets. Both operations may fail (throw) when the window manager refuses.
class WindowController {
public:
    virtual ~WindowController() = default;

    // Hides the title bar (true) or restores the normal one (false).
    virtual QCoro::Task<void> setTitleBarHidden(bool hidden) = 0;
    // Turns fullscreen on or off.
    virtual QCoro::Task<void> setFullScreen(bool on) = 0;
};

}  // namespace quorvane
