#pragma once

#include <QMetaObject>
#include <QWidget>

#include "content/ui_settings.h"

namespace quorvane {

// The behaviour of a full-page screen towards the layout settings: while the screen exists, every change
// notification of UISettings (the fullscreen switch included) repaints it. Held as a member of the screen;
// the listener goes away with it.
class FullscreenAwareMixin {
public:
    explicit FullscreenAwareMixin(QWidget* screen)
        : connection_(QObject::connect(&UISettings::instance(), &UISettings::changed, screen,
                                       [screen] { screen->update(); })) {}
    ~FullscreenAwareMixin() { QObject::disconnect(connection_); }

    FullscreenAwareMixin(const FullscreenAwareMixin&) = delete;
    FullscreenAwareMixin& operator=(const FullscreenAwareMixin&) = delete;

private:
    QMetaObject::Connection connection_;
};

}  // namespace quorvane
