/*
 * Gives the rest of the program one object for sound and passes its calls on to the audio and
 * music controllers. Its own state is the table of named spots, which playSpot() turns into
 * sound-effect ids. Volumes and switches live in the audio controller; after changing one that
 * affects music, the methods here tell the music controller to apply it.
 */
#include "presentation/sound_manager.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "foundation/asset_bundle.h"
#include "foundation/log.h"
#include "presentation/audio_controller.h"
#include "presentation/music_controller.h"

namespace quorvane {
namespace {

std::unique_ptr<SoundManager>& soundManagerSlot() {
    static std::unique_ptr<SoundManager> manager;
    return manager;
}

AudioController& audio() {
    return AudioController::instance();
}
MusicController& music() {
    return MusicController::instance();
}

}  // namespace

SoundManager& SoundManager::instance() {
    auto& manager = soundManagerSlot();
    // The constructor is private, so std::make_unique could not call it.
    if (!manager)
        manager.reset(new SoundManager());
    return *manager;
}

void SoundManager::resetForTesting() {
    soundManagerSlot().reset(new SoundManager());
}

QCoro::Task<void> SoundManager::init() {
    if (initialized_)
        co_return;
    // Audio comes first because the music controller ignores setContext() until the audio
    // controller is initialized.
    co_await audio().init();
    co_await music().init();
    loadSoundSpots();
    initialized_ = true;
}

void SoundManager::loadSoundSpots() {
    try {
        Json document = json::parse(AssetBundle::instance().readText(kSpotsAsset), kSpotsAsset);
        json::requireObject(document, kSpotsAsset);
        if (!json::has(document, "spots"))
            return;
        // Spots are stored one by one, so a malformed entry ends the reading but keeps those
        // before it.
        for (const auto& [name, value] : json::requireObjectAt(document, "spots").items())
            spots_.insert_or_assign(name, SoundSpot::fromJson(value));
    } catch (const std::exception&) {
        // A missing or broken file leaves the spots read so far; every other spot plays nothing.
    }
}

QCoro::Task<std::optional<VoiceHandle>> SoundManager::playSfx(std::string sfxId) {
    co_return co_await audio().playSfx(std::move(sfxId));
}

QCoro::Task<void> SoundManager::playSpot(std::string name) {
    auto spot = spots_.find(name);
    // A spot with an empty id is treated like an unknown name: it is logged and nothing plays.
    if (spot != spots_.end() && !spot->second.sfxId.empty()) {
        // Copied so that nothing after the wait depends on the iterator into spots_.
        std::string sfxId = spot->second.sfxId;
        Log::line("SoundManager", "playSpot: " + name + " -> sfxId=" + sfxId);
        co_await audio().playSfx(sfxId);
        co_return;
    }
    Log::line("SoundManager", "Spot \"" + name + "\" has no SFX assigned");
}

QCoro::Task<void> SoundManager::setMusicContext(std::string context) {
    co_await music().setContext(std::move(context));
}

QCoro::Task<void> SoundManager::stopMusic() {
    co_await music().stop();
}

double SoundManager::masterVolume() const {
    return audio().masterVolume();
}
double SoundManager::sfxVolume() const {
    return audio().sfxVolume();
}
double SoundManager::musicVolume() const {
    return audio().musicVolume();
}
bool SoundManager::isMuted() const {
    return audio().isMuted();
}
bool SoundManager::isSfxMuted() const {
    return audio().isSfxMuted();
}
bool SoundManager::isMusicMuted() const {
    return audio().isMusicMuted();
}

QCoro::Task<void> SoundManager::toggleMute() {
    co_await audio().toggleMute();
    // Has to follow the wait, because updateVolume() reads the switch from the audio controller.
    music().updateVolume();
}

QCoro::Task<void> SoundManager::toggleSfxMute() {
    // The music level does not depend on the sound-effect switch or volume, so no music update is
    // needed.
    co_await audio().toggleSfxMute();
}

QCoro::Task<void> SoundManager::toggleMusicMute() {
    co_await audio().toggleMusicMute();
    music().updateVolume();
}

QCoro::Task<void> SoundManager::setMasterVolume(double volume) {
    co_await audio().setMasterVolume(volume);
    // With a context at 0.5 and music at 0.8, lowering master from 1.0 to 0.5 takes the playing
    // voice from 0.4 to 0.2.
    music().updateVolume();
}

QCoro::Task<void> SoundManager::setSfxVolume(double volume) {
    co_await audio().setSfxVolume(volume);
}

QCoro::Task<void> SoundManager::setMusicVolume(double volume) {
    co_await audio().setMusicVolume(volume);
    music().updateVolume();
}

}  // namespace quorvane
