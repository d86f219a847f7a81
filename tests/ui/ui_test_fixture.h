#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QScrollArea>
#include <QTest>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/app_mode_config.h"
#include "content/ui_settings.h"
#include "foundation/log.h"
#include "foundation/preference_store.h"
#include "support/virtual_time.h"
#include "ui/shell/sound_controls.h"

namespace quorvane::testing {

// Each view test runs in virtual time, over an in-memory preference store, fresh layout settings and sound
// controls, in the debug app mode, with console lines captured.
class UiTest : public ::testing::Test {
protected:
    UiTest() {
        previousStore_ = PreferenceStore::setInstance(store_);
        UISettings::resetForTesting();
        AppModeConfig::setCurrentForTesting(AppMode::debug);
        previousSound_ = SoundControls::setInstance(nullptr);
        previousHook_ = Log::setCaptureHook([this](const std::string& line) { lines.push_back(line); });
    }
    ~UiTest() override {
        Log::setCaptureHook(previousHook_);
        SoundControls::setInstance(previousSound_);
        AppModeConfig::resetForTesting();
        UISettings::resetForTesting();
        PreferenceStore::setInstance(previousStore_);
    }

    // Lets queued events and deferred deletions run.
    static void processEvents() {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A person's click at the widget's centre, once the lists that hold it are scrolled to it: it goes to
    // the topmost widget of the window there. True when that is the widget (or a part of it), false when
    // something covers it.
    static bool clickOnTop(QWidget* widget) {
        if (!widget)
            return false;
        for (QWidget* up = widget->parentWidget(); up; up = up->parentWidget())
            if (auto* list = qobject_cast<QScrollArea*>(up))
                list->ensureWidgetVisible(widget);
        processEvents();
        QWidget* window = widget->window();
        const QPoint at = widget->mapTo(window, widget->rect().center());
        QWidget* top = window->childAt(at);
        if (!top)
            top = window;
        QTest::mouseClick(top, Qt::LeftButton, {}, top->mapFrom(window, at));
        processEvents();
        processEvents();
        return top == widget || widget->isAncestorOf(top);
    }

    VirtualTime time;
    std::shared_ptr<MemoryPreferenceStore> store_ = std::make_shared<MemoryPreferenceStore>();
    std::vector<std::string> lines;

private:
    std::shared_ptr<PreferenceStore> previousStore_;
    std::shared_ptr<SoundControls> previousSound_;
    std::function<void(const std::string&)> previousHook_;
};

}  // namespace quorvane::testing
