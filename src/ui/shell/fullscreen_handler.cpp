#include "ui/shell/fullscreen_handler.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include "content/ui_settings.h"
#include "foundation/clock.h"
#include "foundation/log.h"

namespace quorvane {

FullscreenHandler::FullscreenHandler(QWidget* window, QObject* parent) : QObject(parent), window_(window) {
    QCoreApplication::instance()->installEventFilter(this);
}

FullscreenHandler::~FullscreenHandler() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

bool FullscreenHandler::isToggleKey(const QKeyEvent& event) {
    if (event.type() != QEvent::KeyPress || event.isAutoRepeat()) return false;
    if (event.key() == Qt::Key_F11) return true;
    bool mainEnter = event.key() == Qt::Key_Return && !(event.modifiers() & Qt::KeypadModifier);
    return mainEnter && (event.modifiers() & Qt::AltModifier);
}

bool FullscreenHandler::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress: {
            // One key press reaches the filter once per widget it is offered to; act on the first delivery.
            auto* key = static_cast<QKeyEvent*>(event);
            if (!isToggleKey(*key)) return false;
            safeToggleFullscreen();
            return true;
        }
        case QEvent::WindowStateChange:
            if (watched == window_ && firstFrameDrawn_) scheduleRebuild();
            return false;
        default:
            return false;
    }
}

void FullscreenHandler::safeToggleFullscreen() {
    try {
        spawnDetached(UISettings::instance().toggleFullscreen(), "FullscreenHandler");
    } catch (const std::exception& error) {
        Log::line("FullscreenHandler", std::string("ERROR toggling fullscreen: ") + error.what());
        Log::line("FullscreenHandler", "Stack trace: (not available)");
    }
}

void FullscreenHandler::scheduleRebuild() {
    std::weak_ptr<bool> alive = guard_.token();
    for (int ms : {100, 300, 500}) {
        Clock::instance().singleShot(ms, [alive, this] {
            if (alive.expired() || !*alive.lock()) return;
            if (window_) window_->update();
        });
    }
}

}  // namespace quorvane
