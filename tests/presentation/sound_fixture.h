/*
 * Builds a self-contained sound environment for each test. SetUp writes a small asset folder,
 * installs bundle and preferences over it, loads the sound definitions, and only then resets the
 * audio, music and facade singletons around a fake engine. A test arranges failures or preferences
 * first and then calls start(), which initializes the facade. TearDown replaces the controllers
 * before it restores the preferences and the bundle that were installed earlier.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <QTemporaryDir>

#include "foundation/asset_bundle.h"
#include "foundation/preference_store.h"
#include "presentation/audio_controller.h"
#include "presentation/music_controller.h"
#include "presentation/sound_manager.h"
#include "presentation/vfx_database.h"
#include "presentation_test_support.h"

namespace quorvane::testing {

// The sound singletons over a fake engine, an in-memory preference store and a small asset folder
// with a few sound definitions, sound spots and music contexts.
class SoundFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without a
        // folder.
        ASSERT_TRUE(folder_.isValid());
        root_ = folder_.path().toStdString();
        // Besides ordinary sounds there is one for each special case: a varying pitch, a fixed
        // pitch, an empty path and a file that the engine refuses to load.
        write("assets/vfx/sounds/ui.json", R"({"sounds": [
            {"id": "ping", "asset_path": "assets/audio/sfx/ping.wav", "volume": 0.5},
            {"id": "wobble", "asset_path": "assets/audio/sfx/wobble.wav", "pitch_variance": 0.1},
            {"id": "low", "asset_path": "assets/audio/sfx/low.wav", "pitch": 0.8},
            {"id": "pathless", "asset_path": ""},
            {"id": "broken", "asset_path": "assets/audio/sfx/broken.wav"}]})");
        // The second spot has no sound id, so it exists without being playable.
        write("assets/audio/sound_spots.json", R"({"spots": {
            "card_play": {"sfx_id": "ping", "category": "ui"},
            "silent": {"category": "ui"}}})");
        write("assets/audio/music_config.json", R"({"contexts": {
            "gameplay_battle": {"tracks": ["a.wav", "b.wav"], "volume": 0.5, "crossfade_ms": 1000},
            "menu": {"tracks": ["menu.wav"]},
            "quiet": {"tracks": []},
            "unreadable": {"tracks": ["missing.wav"]}}})");
        // The files have to be written before this, as the bundle lists the folder when it is
        // made. rescanAssets() installs a new bundle but leaves previousBundle_ alone, so TearDown
        // still returns to the one from before the test.
        previousBundle_ = AssetBundle::setInstance(std::make_shared<AssetBundle>(root_));
        preferences = std::make_shared<MemoryPreferenceStore>();
        previousPreferences_ = PreferenceStore::setInstance(preferences);
        VfxDatabase::resetForTesting();
        VfxDatabase::instance().initialize();

        auto fakeEngine = std::make_unique<FakeAudioEngine>();
        // The controller takes ownership of the engine below; this plain pointer stays for the
        // test to arrange failures and inspect voices, and must not be used once TearDown has
        // replaced the engine.
        engine = fakeEngine.get();
        // No audio files are written at all. The fake engine goes by the key alone, so just these
        // two fail to load.
        engine->failingAssets = {"assets/audio/sfx/broken.wav", "assets/audio/music/missing.wav"};
        AudioController::resetForTesting(std::move(fakeEngine));
        MusicController::resetForTesting(7);
        SoundManager::resetForTesting();
    }

    void TearDown() override {
        // Fresh idle controllers, so that nothing outlives this test's virtual clock.
        MusicController::resetForTesting();
        AudioController::resetForTesting(std::make_unique<FakeAudioEngine>());
        SoundManager::resetForTesting();
        VfxDatabase::resetForTesting();
        PreferenceStore::setInstance(previousPreferences_);
        AssetBundle::setInstance(previousBundle_);
    }

    void write(const std::string& key, const std::string& text) {
        std::filesystem::path file = root_ / key;
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream is closed at the end of this statement, so the text is on disk when
        // the function returns. An existing file is overwritten.
        std::ofstream(file) << text;
    }

    // Lists files added by write() since the bundle was made.
    void rescanAssets() { AssetBundle::setInstance(std::make_shared<AssetBundle>(root_)); }

    // Starts the facade with the log captured from here on.
    void start() { runTask(SoundManager::instance().init()); }

    SoundManager& sound() { return SoundManager::instance(); }
    AudioController& audio() { return AudioController::instance(); }
    MusicController& music() { return MusicController::instance(); }

    // Declared ahead of the other members, so the virtual clock is destroyed after them.
    VirtualTime time;
    CapturedLog log;
    FakeAudioEngine* engine = nullptr;
    std::shared_ptr<MemoryPreferenceStore> preferences;

private:
    QTemporaryDir folder_;
    std::filesystem::path root_;
    std::shared_ptr<AssetBundle> previousBundle_;
    std::shared_ptr<PreferenceStore> previousPreferences_;
};

}  // namespace quorvane::testing
