/*
 * Keeps the one sound settings object that the whole process shares and limits the volumes written
 * to it, so 1.4 is stored as 1.0.
 */
#include "ui/shell/sound_controls.h"

#include <algorithm>

namespace quorvane {
namespace {

std::shared_ptr<SoundControls>& soundControlsSlot() {
    static std::shared_ptr<SoundControls> controls = std::make_shared<SoundControls>();
    return controls;
}

}  // namespace

void SoundControls::setMasterVolume(double value) {
    master_ = std::clamp(value, 0.0, 1.0);
}
void SoundControls::setMusicVolume(double value) {
    music_ = std::clamp(value, 0.0, 1.0);
}
void SoundControls::setSfxVolume(double value) {
    sfx_ = std::clamp(value, 0.0, 1.0);
}

SoundControls& SoundControls::instance() {
    return *soundControlsSlot();
}

std::shared_ptr<SoundControls> SoundControls::setInstance(std::shared_ptr<SoundControls> controls) {
    auto previous = soundControlsSlot();
    // A null argument becomes a fresh default object, so the slot is never null and instance() can
    // dereference it unchecked.
    soundControlsSlot() = controls ? std::move(controls) : std::make_shared<SoundControls>();
    return previous;
}

}  // namespace quorvane
