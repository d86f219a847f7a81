#include "ui/window_controller_qt.h"

#include <stdexcept>

namespace quorvane {

QWidget& WindowControllerQt::window() const {
    if (!window_)
        throw std::runtime_error("The window is gone");
    return *window_;
}

QCoro::Task<void> WindowControllerQt::setTitleBarHidden(bool hidden) {
    QWidget& target = window();
    if (target.windowFlags().testFlag(Qt::FramelessWindowHint) != hidden) {
        const bool wasVisible = target.isVisible();
        target.setWindowFlag(Qt::FramelessWindowHint, hidden);
        // Changing window flags hides a top-level widget; show it again in its current state.
        if (wasVisible)
            target.show();
    }
    co_return;
}

QCoro::Task<void> WindowControllerQt::setFullScreen(bool on) {
    QWidget& target = window();
    if (on)
        target.showFullScreen();
    else
        target.showNormal();
    co_return;
}

}  // namespace quorvane
