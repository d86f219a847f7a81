#pragma once

#include <QPointer>
#include <QWidget>

#include "content/window_controller.h"

namespace quorvane {

// Fullscreen switching over a top-level widget (the main window).
class WindowControllerQt : public WindowController {
public:
    explicit WindowControllerQt(QWidget* window) : window_(window) {}

    QCoro::Task<void> setTitleBarHidden(bool hidden) override;
    QCoro::Task<void> setFullScreen(bool on) override;

private:
    QWidget& window() const;

    QPointer<QWidget> window_;
};

}  // namespace quorvane
