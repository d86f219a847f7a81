/*
 * Plays sound effects over one process-wide engine and holds the volume and mute settings that go
 * with them. init() has to start the engine first, since playSfx() refuses everything until that
 * has succeeded. A request then passes from the effect's definition through a cache of loaded
 * sources to the engine, which returns the voice's handle. Settings live in members, are read from
 * the preference store during init() and are written back after each change. Failures of loading
 * and playing end as a log line and an empty result rather than an exception.
 */
#include "presentation/audio_controller.h"

#include <algorithm>
#include <exception>

#include "foundation/log.h"
#include "foundation/preference_store.h"
#include "foundation/random.h"
#include "foundation/task_guard.h"
#include "presentation/music_controller.h"
#include "presentation/real_text.h"
#include "presentation/vfx_database.h"

namespace quorvane {
namespace {

constexpr std::string_view kComponent = "AudioController";

void log(const std::string& message) {
    Log::line(kComponent, message);
}

// Never destroyed at exit: its audio objects must not outlive the Qt application's teardown.
std::unique_ptr<AudioController>& slot() {
    static auto* controller = new std::unique_ptr<AudioController>();
    return *controller;
}

// A function-local static is built on first call, so the factory can be set from any other static
// initialiser without depending on their order.
std::function<std::unique_ptr<AudioEngine>()>& engineFactory() {
    static std::function<std::unique_ptr<AudioEngine>()> factory;
    return factory;
}

// The engine of a client built without sound: it never starts.
class NoAudioEngine : public AudioEngine {
public:
    // The unreachable co_return makes this a coroutine. Without it the exception would leave the
    // plain call itself instead of being stored in the task and rethrown at co_await; loadAsset()
    // and play() rely on the same.
    QCoro::Task<void> start() override {
        throw refused();
        co_return;
    }
    QCoro::Task<AudioSourcePtr> loadAsset(std::string) override {
        throw refused();
        co_return AudioSourcePtr{};
    }
    QCoro::Task<VoiceHandle> play(AudioSourcePtr, double, bool) override {
        throw refused();
        co_return 0;
    }
    // Stopping and adjusting do nothing instead of throwing: play() never hands out a voice here,
    // so there is nothing to act on.
    QCoro::Task<void> stop(VoiceHandle) override { co_return; }
    void setRelativePlaySpeed(VoiceHandle, double) override {}
    void setVolume(VoiceHandle, double) override {}
    void fadeVolume(VoiceHandle, double, std::int64_t) override {}
    bool isValidVoiceHandle(VoiceHandle) override { return false; }
    std::int64_t lengthMs(const AudioSourcePtr&) override { throw refused(); }

private:
    static AudioEngineError refused() { return AudioEngineError("no audio engine in this build"); }
};

const char* boolText(bool value) {
    return value ? "true" : "false";
}

// The read stops at the first key holding a value of another type; the values read before it stay.
struct StopReading {};

// An absent key gives the fallback and lets the read go on, while a key that is present but yields
// no double ends the whole read through the throw.
double readReal(const PreferenceStore& store, const char* key, double fallback) {
    if (!store.contains(key))
        return fallback;
    if (auto value = store.getDouble(key))
        return *value;
    throw StopReading{};
}

bool readBoolean(const PreferenceStore& store, const char* key, bool fallback) {
    if (!store.contains(key))
        return fallback;
    if (auto value = store.getBool(key))
        return *value;
    throw StopReading{};
}

}  // namespace

AudioController::AudioController(std::unique_ptr<AudioEngine> engine) : engine_(std::move(engine)) {}

// The engine is chosen once, when the controller is first built; a factory set after that does not
// change an existing instance.
AudioController& AudioController::instance() {
    auto& controller = slot();
    if (!controller) {
        auto& factory = engineFactory();
        controller = std::make_unique<AudioController>(factory ? factory() : std::make_unique<NoAudioEngine>());
    }
    return *controller;
}

void AudioController::setEngineFactory(std::function<std::unique_ptr<AudioEngine>()> factory) {
    engineFactory() = std::move(factory);
}

// The previous controller is destroyed with its engine and source cache, so references obtained
// earlier from instance() must not be used afterwards.
void AudioController::resetForTesting(std::unique_ptr<AudioEngine> engine) {
    slot() = std::make_unique<AudioController>(std::move(engine));
}

// Once started, further calls return at once. After a failed start initialized_ stays false, so a
// later call tries the engine again.
QCoro::Task<void> AudioController::init() {
    if (initialized_)
        co_return;
    headless_ = false;
    try {
        co_await engine_->start();
    } catch (const std::exception& error) {
        log(std::string("Failed to initialize audio engine: ") + error.what());
        // The settings are read all the same, so that a change made on a machine without sound
        // writes back the user's other values instead of the defaults.
        loadVolumeSettings();
        co_return;
    }
    initialized_ = true;
    log("Audio engine initialized");
    loadVolumeSettings();
    log("Volume settings: master=" + realText(masterVolume_) + ", sfx=" + realText(sfxVolume_) +
        ", music=" + realText(musicVolume_) + ", muted=" + boolText(muted_));
}

// Each current member serves as its own fallback, so absent keys change nothing. If the music
// volume has the wrong type, the master and effect volumes just read are kept, while the music
// volume and all three mute flags stay as they were. The catch must take every type because
// StopReading is not a std::exception.
void AudioController::loadVolumeSettings() {
    try {
        const PreferenceStore& store = PreferenceStore::instance();
        masterVolume_ = readReal(store, kMasterVolumeKey, masterVolume_);
        sfxVolume_ = readReal(store, kSfxVolumeKey, sfxVolume_);
        musicVolume_ = readReal(store, kMusicVolumeKey, musicVolume_);
        muted_ = readBoolean(store, kMutedKey, muted_);
        sfxMuted_ = readBoolean(store, kSfxMutedKey, sfxMuted_);
        musicMuted_ = readBoolean(store, kMusicMutedKey, musicMuted_);
    } catch (...) {
    }
}

// An exception from the store is swallowed, so the new setting still holds in memory for this run.
void AudioController::saveVolumeSettings() const {
    try {
        PreferenceStore& store = PreferenceStore::instance();
        store.setDouble(kMasterVolumeKey, masterVolume_);
        store.setDouble(kSfxVolumeKey, sfxVolume_);
        store.setDouble(kMusicVolumeKey, musicVolume_);
        store.setBool(kMutedKey, muted_);
        store.setBool(kSfxMutedKey, sfxMuted_);
        store.setBool(kMusicMutedKey, musicMuted_);
    } catch (...) {
    }
}

QCoro::Task<void> AudioController::toggleMute() {
    muted_ = !muted_;
    saveVolumeSettings();
    co_return;
}

QCoro::Task<void> AudioController::toggleSfxMute() {
    sfxMuted_ = !sfxMuted_;
    saveVolumeSettings();
    co_return;
}

QCoro::Task<void> AudioController::toggleMusicMute() {
    musicMuted_ = !musicMuted_;
    saveVolumeSettings();
    co_return;
}

QCoro::Task<void> AudioController::setMasterVolume(double volume) {
    // Out-of-range input is pulled to the nearest bound: 1.7 is stored as 1.0 and -0.2 as 0.0.
    masterVolume_ = std::clamp(volume, 0.0, 1.0);
    saveVolumeSettings();
    co_return;
}

QCoro::Task<void> AudioController::setSfxVolume(double volume) {
    sfxVolume_ = std::clamp(volume, 0.0, 1.0);
    saveVolumeSettings();
    co_return;
}

QCoro::Task<void> AudioController::setMusicVolume(double volume) {
    musicVolume_ = std::clamp(volume, 0.0, 1.0);
    saveVolumeSettings();
    co_return;
}

// The id is taken by value because it is still needed after the coroutine has suspended, when a
// caller's string might be gone.
QCoro::Task<std::optional<VoiceHandle>> AudioController::playSfx(std::string sfxId) {
    if (!initialized_ || muted_ || sfxMuted_) {
        log("Cannot play \"" + sfxId + "\": init=" + boolText(initialized_) + ", headless=" + boolText(headless_) +
            ", muted=" + boolText(muted_));
        co_return std::nullopt;
    }
    SfxDefinitionPtr definition = VfxDatabase::instance().getSfx(sfxId);
    if (!definition) {
        log("SFX definition not found: " + sfxId);
        co_return std::nullopt;
    }
    log("Playing SFX: " + sfxId + " -> " + definition->assetPath);

    if (definition->assetPath.empty()) {
        log("SFX " + sfxId + " has no asset path");
        co_return std::nullopt;
    }
    AudioSourcePtr source = co_await loadSource(definition->assetPath);
    if (!source) {
        log("Source load returned null for " + sfxId + ", cannot play");
        co_return std::nullopt;
    }
    // The three factors multiply: a definition at 0.8 with effects at 0.5 and master at 0.5 plays
    // at 0.2. The setters only store values, so this product is worked out afresh for each sound.
    double volume = definition->volume * sfxVolume_ * masterVolume_;
    double pitch = definition->pitch;
    // A draw r between 0 and 1 is spread to -1..1 before scaling. With pitch 1.0 and variance 0.1,
    // r = 0.25 gives 1.0 - 0.05 = 0.95.
    if (definition->pitchVariance > 0)
        pitch += (Random().nextDouble() * 2 - 1) * definition->pitchVariance;
    log("Playing " + sfxId + ": vol=" + realText(volume) + ", pitch=" + realText(pitch));

    VoiceHandle handle = 0;
    try {
        handle = co_await engine_->play(source, volume, definition->loop);
        if (pitch != 1.0)
            engine_->setRelativePlaySpeed(handle, pitch);
    } catch (const std::exception& error) {
        log("FAILED to play SFX " + sfxId + ": " + error.what());
        co_return std::nullopt;
    }
    log("SFX " + sfxId + " playing successfully (handle=" + std::to_string(handle) + ")");
    // Runs detached so that the caller gets its handle without waiting for the music controller.
    spawnDetached(MusicController::instance().retryPendingContext(), "MusicController");
    co_return handle;
}

// Returns null instead of throwing when loading fails. Only a loaded source enters the cache, so a
// failed path is tried again on the next request.
QCoro::Task<AudioSourcePtr> AudioController::loadSource(std::string path) {
    // Kept out of an if-statement's initialiser: the compiler mishandles those in coroutine frames.
    AudioSourcePtr cached;
    if (auto it = sources_.find(path); it != sources_.end())
        cached = it->second;
    if (cached) {
        log("Using cached source: " + path);
        co_return cached;
    }
    log("Loading new audio source: " + path);
    try {
        AudioSourcePtr source = co_await engine_->loadAsset(path);
        // Turns a null result into an exception, so it takes the same logged path as a failed load
        // and is never cached.
        if (!source)
            throw AudioEngineError("no source");
        sources_[path] = source;
        log("Successfully loaded: " + path);
        co_return source;
    } catch (const std::exception& error) {
        log("FAILED to load audio source: " + path + " \u2014 " + error.what());
        co_return AudioSourcePtr{};
    }
}

QCoro::Task<void> AudioController::stopHandle(VoiceHandle handle) {
    if (!initialized_)
        co_return;
    try {
        co_await engine_->stop(handle);
    } catch (...) {
    }
}

}  // namespace quorvane
