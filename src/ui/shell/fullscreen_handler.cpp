/*
 * Sorts the application's events by type. A toggle key-down passes isToggleKey and then
 * isFreshPress before it reaches the fullscreen switch in UISettings, a key release updates the
 * stored key state, and a state change of the watched window schedules repaints. heldKey_,
 * releasedKey_ and releasedAt_ carry what one key event leaves for the next. Only toggle key-downs
 * are consumed; other events travel on to their receivers.
 */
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
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool FullscreenHandler::isToggleKey(const QKeyEvent& event) {
    if (event.type() != QEvent::KeyPress || event.isAutoRepeat())
        return false;
    if (event.key() == Qt::Key_F11)
        return true;
    // Qt names the main key Key_Return and the keypad's Key_Enter; the modifier test also turns
    // down a Return flagged as a keypad key.
    bool mainEnter = event.key() == Qt::Key_Return && !(event.modifiers() & Qt::KeypadModifier);
    return mainEnter && (event.modifiers() & Qt::AltModifier);
}

bool FullscreenHandler::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress: {
            // One key press reaches the filter once per widget it is offered to; act on the first delivery.
            auto* key = static_cast<QKeyEvent*>(event);
            if (!isToggleKey(*key))
                return false;
            if (isFreshPress(*key))
                safeToggleFullscreen();
            // Consumed even when it is a repeat, or a held F11 would leak through to the views.
            return true;
        }
        case QEvent::KeyRelease:
            onKeyRelease(*static_cast<QKeyEvent*>(event));
            return false;
        case QEvent::ApplicationDeactivate:
            // The release may go to another program; the next press is a fresh one.
            heldKey_ = 0;
            return false;
        case QEvent::WindowStateChange:
            if (watched == window_ && firstFrameDrawn_)
                scheduleRebuild();
            return false;
        default:
            return false;
    }
}

bool FullscreenHandler::isFreshPress(const QKeyEvent& event) {
    const int key = event.key();
    const bool held = heldKey_ == key;
    // With a release at 1000, a press of the same key at 1010 is a gap of 10 ms and counts as a
    // repeat, while one at 1200 is fresh.
    const bool repeatPair = releasedKey_ == key && event.timestamp() - releasedAt_ <= kRepeatGapMs;
    heldKey_ = key;
    return !held && !repeatPair;
}

void FullscreenHandler::onKeyRelease(const QKeyEvent& event) {
    // The first delivery of a release clears heldKey_, so later deliveries of the same release
    // stop here.
    if (event.isAutoRepeat() || event.key() != heldKey_)
        return;
    heldKey_ = 0;
    releasedKey_ = event.key();
    releasedAt_ = event.timestamp();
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
    // The timers capture a bare `this`, so each callback must test the token before it touches a
    // member.
    std::weak_ptr<bool> alive = guard_.token();
    for (int ms : {100, 300, 500}) {
        Clock::instance().singleShot(ms, [alive, this] {
            if (alive.expired() || !*alive.lock())
                return;
            if (window_)
                window_->update();
        });
    }
}

}  // namespace quorvane
