#pragma once

#include <QApplication>
#include <QCoreApplication>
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

    VirtualTime time;
    std::shared_ptr<MemoryPreferenceStore> store_ = std::make_shared<MemoryPreferenceStore>();
    std::vector<std::string> lines;

private:
    std::shared_ptr<PreferenceStore> previousStore_;
    std::shared_ptr<SoundControls> previousSound_;
    std::function<void(const std::string&)> previousHook_;
};

}  // namespace quorvane::testing
