/*
 * Follows the packaged sound settings down to the assets they name: a spot leads to a sound effect
 * and its file, a music context to its tracks and their wave data. The fixture rebuilds the shared
 * singletons before each test and puts the previous asset bundle back afterwards.
 */
#include <gtest/gtest.h>

#include "audio/qt_audio_engine.h"
#include "foundation/asset_bundle.h"
#include "presentation/audio_controller.h"
#include "presentation/music_controller.h"
#include "presentation/presentation_test_support.h"
#include "presentation/sound_manager.h"
#include "presentation/vfx_database.h"

namespace quorvane {
namespace {

// The packaged sound configuration, read through the program's own asset bundle.
class PackagedAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousBundle_ = AssetBundle::setInstance(nullptr);
        VfxDatabase::resetForTesting();
        VfxDatabase::instance().initialize();
        // A fake engine takes the place of a real one, so the tests need no audio device.
        AudioController::resetForTesting(std::make_unique<testing::FakeAudioEngine>());
        MusicController::resetForTesting();
        SoundManager::resetForTesting();
        testing::runTask(SoundManager::instance().init());
    }
    // The singletons are reset before the bundle is restored, so what they loaded here does not
    // carry over into another test.
    void TearDown() override {
        MusicController::resetForTesting();
        SoundManager::resetForTesting();
        VfxDatabase::resetForTesting();
        AssetBundle::setInstance(previousBundle_);
    }

    // As members, these two exist before SetUp runs and last until after TearDown.
    testing::VirtualTime time;
    testing::CapturedLog log;
    std::shared_ptr<AssetBundle> previousBundle_;
};

TEST_F(PackagedAudioTest, EverySpotTheMatchPlaysNamesAKnownSound) {
    const auto& spots = SoundManager::instance().allSpots();
    for (const char* name :
         {"card_play", "turn_start_player", "turn_start_opponent", "phase_draw", "phase_main", "phase_battle",
          "phase_end", "game_victory", "game_defeat", "unit_summon_white", "unit_summon_neutral", "ui_confirm"}) {
        SCOPED_TRACE(name);
        // Fatal, because at() below throws for a missing name.
        ASSERT_TRUE(spots.contains(name));
        SfxDefinitionPtr sound = VfxDatabase::instance().getSfx(spots.at(name).sfxId);
        ASSERT_TRUE(sound);
        EXPECT_TRUE(AssetBundle::instance().contains(sound->assetPath));
    }
}

TEST_F(PackagedAudioTest, BattleMusicTracksArePackagedWavesWithAKnownLength) {
    const MusicController& music = MusicController::instance();
    ASSERT_TRUE(music.contexts().contains("gameplay_battle"));
    const MusicContext& battle = music.contexts().at("gameplay_battle");
    EXPECT_GE(battle.tracks.size(), 2u);
    for (const std::string& track : battle.tracks) {
        SCOPED_TRACE(track);
        std::string key = MusicContext::trackAssetKey(track);
        ASSERT_TRUE(AssetBundle::instance().contains(key));
        auto length = QtAudioEngine::wavLengthMs(AssetBundle::instance().readBytes(key));
        // An empty result means no length could be read, and must be ruled out before the value is
        // dereferenced.
        ASSERT_TRUE(length);
        // Two fades of 2000 ms make 4000, and the comparison is strict: a track of exactly 4000 ms
        // fails.
        EXPECT_GT(*length, 4000);  // long enough for the 2 s crossfade at both ends
    }
}

}  // namespace
}  // namespace quorvane
