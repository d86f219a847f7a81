/*
 * Checks that changes made through the settings screen's sound controls can be read back and end
 * up in the preference store.
 */
#include "ui/shell/sound_manager_controls.h"

#include <gtest/gtest.h>

#include "foundation/preference_store.h"
#include "presentation/sound_manager.h"
#include "support/virtual_time.h"

namespace quorvane {
namespace {

TEST(SoundManagerControls, SettingsScreenChangesReachTheSoundFacadeAndItsPreferences) {
    testing::VirtualTime time;
    auto preferences = std::make_shared<MemoryPreferenceStore>();
    auto previous = PreferenceStore::setInstance(preferences);
    // Reset once the test's store is in place, so that the sound manager starts again with that
    // store and not with state from an earlier test.
    SoundManager::resetForTesting();

    SoundManagerControls controls;
    controls.setMusicVolume(0.25);
    controls.toggleSfxMute();
    QCoreApplication::processEvents();

    EXPECT_DOUBLE_EQ(controls.musicVolume(), 0.25);
    EXPECT_TRUE(controls.isSfxMuted());
    EXPECT_EQ(preferences->getDouble("audio_music_volume"), 0.25);
    EXPECT_EQ(preferences->getBool("audio_sfx_muted"), true);

    SoundManager::resetForTesting();
    PreferenceStore::setInstance(previous);
}

}  // namespace
}  // namespace quorvane
