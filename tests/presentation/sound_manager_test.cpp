/*
 * Tests the sound facade together with the audio controller behind it, from preferences and
 * definitions down to the voices of the fake engine. Each test prepares engine flags, preferences
 * or files, calls start(), and then drives the facade through runTask(). Outcomes are judged by
 * the returned handles, the recorded voices, the stored preferences and the exact log lines.
 * Failures to play are expected to yield no handle instead of an exception.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "sound_fixture.h"

namespace quorvane {
namespace {

using testing::runFor;
using testing::runTask;

class SoundManagerTest : public testing::SoundFixture {};

TEST_F(SoundManagerTest, WithoutAnAudioDeviceSoundsAreRefusedAndSettingsSurvive) {
    // Flags and preferences must be set before start(), because initialization is when the device
    // is opened and the saved settings are read.
    engine->failStart = true;
    preferences->setDouble("audio_music_volume", 0.3);
    preferences->setBool("audio_sfx_muted", true);
    start();

    // The facade counts as initialized although the audio controller does not, and the sound spots
    // are loaded all the same.
    EXPECT_TRUE(sound().isInitialized());
    EXPECT_FALSE(audio().isInitialized());
    EXPECT_TRUE(log.contains("[AudioController] Failed to initialize audio engine: no audio output device"));
    // The spot without a sound is counted too.
    EXPECT_EQ(sound().allSpots().size(), 2u);

    EXPECT_EQ(runTask(sound().playSfx("ping")), std::nullopt);
    EXPECT_TRUE(log.contains("[AudioController] Cannot play \"ping\": init=false, headless=false, muted=false"));
    runTask(sound().setMusicContext("menu"));
    EXPECT_TRUE(engine->voices.empty());

    // Changing one setting on such a machine keeps the others the user saved.
    runTask(sound().setMasterVolume(0.8));
    // A change writes the whole set of settings, not just the one altered. The saved values must
    // therefore have been read despite the missing device; otherwise the defaults 0.6 and false
    // would overwrite them here.
    EXPECT_EQ(preferences->getDouble("audio_music_volume"), 0.3);
    EXPECT_EQ(preferences->getBool("audio_sfx_muted"), true);
    EXPECT_EQ(preferences->getDouble("audio_master_volume"), 0.8);
}

TEST_F(SoundManagerTest, VolumeSettingsAreReadWrittenAndClamped) {
    start();
    EXPECT_EQ(sound().masterVolume(), 1.0);
    EXPECT_EQ(sound().sfxVolume(), 1.0);
    EXPECT_EQ(sound().musicVolume(), 0.6);
    EXPECT_FALSE(sound().isMuted() || sound().isSfxMuted() || sound().isMusicMuted());
    EXPECT_TRUE(preferences->keys().empty());  // nothing written before the first change
    EXPECT_TRUE(log.contains("[AudioController] Volume settings: master=1.0, sfx=1.0, music=0.6, muted=false"));

    // Values are limited to the range 0 to 1, so 1.7 is stored as 1.0 and -0.2 as 0.0.
    runTask(sound().setMusicVolume(1.7));
    runTask(sound().setSfxVolume(-0.2));
    runTask(sound().toggleSfxMute());
    // Three settings were changed, yet six keys exist, because saving writes all of them together.
    EXPECT_EQ(preferences->keys().size(), 6u);
    EXPECT_EQ(preferences->getDouble("audio_music_volume"), 1.0);
    EXPECT_EQ(preferences->getDouble("audio_sfx_volume"), 0.0);
    EXPECT_EQ(preferences->getBool("audio_sfx_muted"), true);
    EXPECT_EQ(preferences->getBool("audio_muted"), false);
}

TEST_F(SoundManagerTest, ReadingStopsAtAStoredValueOfAnotherType) {
    preferences->setDouble("audio_master_volume", 0.9);
    preferences->setDouble("audio_sfx_volume", 0.4);
    // The settings are read in a fixed order and reading ends at the first value of the wrong
    // type. Master and effect volume come before this text and are taken over. The music volume
    // keeps its default of 0.6, and the stored mute flag, which comes later, is not reached.
    preferences->setString("audio_music_volume", "loud");
    preferences->setBool("audio_muted", true);
    start();
    EXPECT_EQ(sound().masterVolume(), 0.9);
    EXPECT_EQ(sound().sfxVolume(), 0.4);
    EXPECT_EQ(sound().musicVolume(), 0.6);
    EXPECT_FALSE(sound().isMuted());
}

TEST_F(SoundManagerTest, SoundEffectPlaysAtTheProductOfItsVolumesFromACachedSource) {
    start();
    runTask(sound().setMasterVolume(0.8));
    runTask(sound().setSfxVolume(0.5));
    auto first = runTask(sound().playSfx("ping"));
    auto second = runTask(sound().playSfx("ping"));
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    // Definition volume times effect volume times master volume: 0.5 * 0.5 * 0.8 = 0.2.
    EXPECT_DOUBLE_EQ(engine->at(*first).volume, 0.5 * 0.5 * 0.8);
    EXPECT_EQ(engine->at(*first).speed, std::nullopt);  // pitch 1.0 leaves the speed alone
    // The second play reuses the cached source, so two voices come from one load.
    EXPECT_EQ(engine->loads, 1);
    EXPECT_TRUE(log.contains("[AudioController] Using cached source: assets/audio/sfx/ping.wav"));
    EXPECT_TRUE(log.contains("[AudioController] SFX ping playing successfully (handle=1)"));

    auto low = runTask(sound().playSfx("low"));
    EXPECT_EQ(engine->at(*low).speed, 0.8);
    // The variance is random, so a number of plays are sampled. With pitch 1.0 and variance 0.1
    // the speed lies from 0.9 up to, but not including, 1.1. A voice whose speed was left alone
    // counts as 1.0.
    for (int i = 0; i < 20; ++i) {
        auto handle = runTask(sound().playSfx("wobble"));
        ASSERT_TRUE(handle);
        double speed = engine->at(*handle).speed.value_or(1.0);
        EXPECT_GE(speed, 0.9);
        EXPECT_LT(speed, 1.1);
    }
}

TEST_F(SoundManagerTest, SoundEffectsThatCannotPlayGiveNoHandle) {
    start();
    EXPECT_EQ(runTask(sound().playSfx("nope")), std::nullopt);
    EXPECT_TRUE(log.contains("[AudioController] SFX definition not found: nope"));
    EXPECT_EQ(runTask(sound().playSfx("pathless")), std::nullopt);
    EXPECT_TRUE(log.contains("[AudioController] SFX pathless has no asset path"));

    // Played twice to show that a failure is not cached: both calls reach the engine and the load
    // count becomes 2.
    EXPECT_EQ(runTask(sound().playSfx("broken")), std::nullopt);
    EXPECT_EQ(runTask(sound().playSfx("broken")), std::nullopt);
    EXPECT_EQ(engine->loads, 2);  // a failed load is tried again
    EXPECT_TRUE(
        log.contains("[AudioController] FAILED to load audio source: assets/audio/sfx/broken.wav \u2014 "
                     "cannot decode assets/audio/sfx/broken.wav"));
    // One failure leaves two lines: the loading step reports the engine's message, and the playing
    // step then reports that it got no source.
    EXPECT_TRUE(log.contains("[AudioController] Source load returned null for broken, cannot play"));

    engine->failPlay = true;
    EXPECT_EQ(runTask(sound().playSfx("ping")), std::nullopt);
    EXPECT_TRUE(log.contains("[AudioController] FAILED to play SFX ping: voice refused"));

    engine->failPlay = false;
    // Mute starts out false, so a single toggle turns it on. The sound is then refused before it
    // reaches the engine, and the log line shows which condition was to blame.
    runTask(sound().toggleMute());
    EXPECT_EQ(runTask(sound().playSfx("ping")), std::nullopt);
    EXPECT_TRUE(log.contains("[AudioController] Cannot play \"ping\": init=true, headless=false, muted=true"));
}

TEST_F(SoundManagerTest, SpotsPlayTheirSoundOrSayTheyHaveNone) {
    start();
    runTask(sound().playSpot("card_play"));
    EXPECT_TRUE(log.contains("[SoundManager] playSpot: card_play -> sfxId=ping"));
    EXPECT_EQ(engine->voices.size(), 1u);
    // A known spot without a sound and an unknown spot are treated alike: one log line and no new
    // voice.
    runTask(sound().playSpot("silent"));
    runTask(sound().playSpot("unknown"));
    EXPECT_TRUE(log.contains("[SoundManager] Spot \"silent\" has no SFX assigned"));
    EXPECT_TRUE(log.contains("[SoundManager] Spot \"unknown\" has no SFX assigned"));
    EXPECT_EQ(engine->voices.size(), 1u);
}

TEST_F(SoundManagerTest, BrokenSpotFileKeepsTheSpotsBeforeTheFault) {
    // Replaces a file the bundle already lists, so no rescan is needed; it must happen before
    // start(), which reads the spots.
    write("assets/audio/sound_spots.json", R"({"spots": {"ui_confirm": {"sfx_id": "ping"}, "bad": {"sfx_id": 3}}})");
    start();
    // Reading ends at "bad", whose sound id is a number instead of text. Since "bad" sorts before
    // "ui_confirm", keeping the latter shows that entries are taken in file order, not by name.
    EXPECT_EQ(sound().allSpots().size(), 1u);
    EXPECT_EQ(sound().allSpots().at("ui_confirm").sfxId, "ping");
}

}  // namespace
}  // namespace quorvane
